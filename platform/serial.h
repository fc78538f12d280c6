#pragma once
// Serial ports over POSIX termios, addressed by port number as the instrument drivers know
// them. Port n is the device named for n in the port map (kelta.ports in the program
// directory, lines "n path" read by the rules of platform/keyfile.h, or a mapping made at run
// time), else /dev/ttyS{n-1}. Device paths are the system's bytes.
//
// Every operation records its outcome as the last serial error (ReturnRS232Err): 0 on
// success, else one of the negative codes below. Reads and writes give up after the port's
// time-out (SetComTime) and then leave kSerialTimeout.
#include <string>

namespace kelta {

inline constexpr int kSerialUnknownSystemError = -1;
inline constexpr int kSerialInvalidPort = -2;   // not a usable port number / no such device
inline constexpr int kSerialPortNotOpen = -3;
inline constexpr int kSerialIoError = -4;       // the device failed (unplugged, hang-up)
inline constexpr int kSerialCannotOpen = -7;    // exists but cannot be opened (busy, no access)
inline constexpr int kSerialInvalidParameter = -10;
inline constexpr int kSerialTimeout = -99;

inline constexpr int kMaxPortNumber = 1000;

// Opens port with 8-bit settings; parity 0 none, 1 odd, 2 even; stop bits 1 or 2. Queue
// sizes are accepted for compatibility (the kernel's queues are used). 57200 baud is set
// exactly where the device accepts it, else the nearest standard speed 57600. Opening a port
// that is already open closes and reopens it. Returns 0, kSerialInvalidPort,
// kSerialCannotOpen or (settings out of range) kSerialInvalidParameter.
int OpenComConfig(int port, const std::string& deviceName, long baud, int parity, int dataBits, int stopBits,
                  int inputQueueSize, int outputQueueSize);
int CloseCom(int port);                          // 0, or kSerialPortNotOpen
int SetComTime(int port, double seconds);        // time-out of later reads and writes
int SetXMode(int port, int on);                  // XON/XOFF
int SetCTSMode(int port, int on);                // RTS/CTS
int FlushInQ(int port);
int FlushOutQ(int port);                         // drops bytes written and not yet sent
// Waits until every byte written has been sent (the driver's queue and a UART's transmitter
// are empty), at most the port's time-out: 0, kSerialTimeout when bytes remain, or the
// negative error. After a 0, a FlushOutQ before the next write has nothing to drop and
// leaves the sent bytes alone (on a pseudo-terminal too, where written bytes are at once
// with the other end).
int DrainOutQ(int port);
// Writes count bytes; returns the count written (fewer when the time-out came first, leaving
// kSerialTimeout), or a negative error.
int ComWrt(int port, const char* bytes, int count);
// Reads up to maxCount bytes, stopping after the terminator byte (consumed, not stored).
// Returns the number of bytes stored (0 included); a time-out leaves kSerialTimeout as last
// error. A port not open or a failed device returns the negative error.
int ComRdTerm(int port, char* buffer, int maxCount, int terminator);
// Reads exactly count bytes unless the time-out comes first; returns the bytes stored.
int ComRd(int port, char* buffer, int count);
// The next byte (0..255), or a negative error at time-out.
int ComRdByte(int port);
// Bytes waiting in the input queue, or a negative error.
int GetInQLen(int port);
// The last serial error of this thread's most recent serial operation.
int ReturnRS232Err();
// Text of an error code, for diagnostics.
const char* GetRS232ErrorString(int error);

// ---- port map -------------------------------------------------------------------------------
// Device path of port n (kSerialInvalidPort cases give "").
std::string SerialDevicePath(int port);
// Port number of a device path: its number in the port map, else k+1 for /dev/ttyS{k}, else
// -1. Devices are compared after resolving symbolic links.
int SerialPortOfDevice(const std::string& devicePath);
// Port number for a USB serial device found by discovery: as SerialPortOfDevice, else
// 101+k for /dev/ttyUSB{k} and 201+k for /dev/ttyACM{k}, mapped for the rest of the run;
// -1 for any other unmapped device.
int SerialPortForUsbDevice(const std::string& devicePath);
// What a port number means on this machine, without opening the device (opening raises the
// modem lines, which some instruments take as a reset).
struct SerialPortStatus {
    enum State { Available, Missing, NoPermission, NotSerial, InvalidNumber };
    State state = InvalidNumber;
    std::string device;  // the device path the number maps to ("" for an invalid number)
    std::string group;   // NoPermission: the group owning the device, when it has read-write access
};
SerialPortStatus DescribeSerialPort(int port);
// Maps port n to a device for the rest of the run (demo, tests, discovered USB bridges).
void MapSerialPort(int port, const std::string& devicePath);
void ClearSerialPortMap();           // forget run-time mappings and reread kelta.ports
// Scales every serial time-out (tests with instant simulators); 1 in the program.
void SetSerialTimeScale(double scale);

}  // namespace kelta
