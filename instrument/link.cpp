#include "instrument/link.h"

#include <algorithm>

#include "acquisition/records.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/usb.h"

namespace kelta {
namespace {

constexpr int kReplyMax = 50;
constexpr char kCR = 13;
// Serial-number texts of the discovery are text[300].
constexpr std::size_t kUsbSerialMax = 299;

// The bridge's serial-number text as discovery keeps it: up to its first NUL, at most
// kUsbSerialMax bytes.
std::string SerialText(std::string serial) {
    if (const auto nul = serial.find('\0'); nul != std::string::npos) serial.erase(nul);
    if (serial.size() > kUsbSerialMax) serial.resize(kUsbSerialMax);
    return serial;
}

void BlanksToUnderscores(std::string& s) { std::replace(s.begin(), s.end(), ' ', '_'); }

// A bridge whose port another channel already uses belongs to that channel's instrument: the
// trial open below would close that channel's link.
bool PortOfAnotherChannel(int ch, int port) {
    for (int other = 0; other < kChannels; ++other)
        if (other != ch && Mesure[static_cast<std::size_t>(other)].port != 0 &&
            Mesure[static_cast<std::size_t>(other)].port % 1000 == port)
            return true;
    return false;
}

}  // namespace

int sendData(int port, const std::string& text) {
    FlushInQ(port);
    FlushOutQ(port);
    ComWrt(port, text.data(), static_cast<int>(text.size()));
    Delay(0.1);
    return ReturnRS232Err();
}

int readData(int port, char* buffer) {
    ComRdTerm(port, buffer, kReplyMax, kCR);
    return ReturnRS232Err();
}

int GetPortNumXP2000Vista(int vid, int pid, std::string& serial) {
    BlanksToUnderscores(serial);
    UsbBridges& bridges = Bridges();
    const int count = bridges.GetNumDevices();
    for (int i = 0; i < count; ++i) {
        const int handle = bridges.Open(i);
        if (handle <= 0) continue;   // its device cannot be named without opening it
        const int v = bridges.GetVid(handle);
        const int p = bridges.GetPid(handle);
        std::string s = SerialText(bridges.GetSerialNumber(handle));
        const std::string path = bridges.GetDevicePath(handle);
        bridges.Close(handle);
        BlanksToUnderscores(s);
        if (v == vid && p == pid && s == serial && !path.empty()) return SerialPortForUsbDevice(path);
    }
    return -1;
}

int DiscoverUsbPort(int ch, int flaggedPort) {
    int result = flaggedPort;
    UsbBridges& bridges = Bridges();
    // Every attached bridge is tried, however many there are (the serial numbers are not
    // kept in a table, so there is no limit of 20).
    const int count = bridges.GetNumDevices();
    for (int i = 0; i < count; ++i) {
        const int handle = bridges.Open(i);
        if (handle <= 0) {
            result %= 1000;   // the plain number the user chose
            continue;
        }
        const int vid = bridges.GetVid(handle);
        const int pid = bridges.GetPid(handle);
        std::string serial = SerialText(bridges.GetSerialNumber(handle));
        bridges.Close(handle);   // released before its serial port is opened

        const int port = GetPortNumXP2000Vista(vid, pid, serial);
        if (port < 1 || PortOfAnotherChannel(ch, port)) continue;
        if (OpenComConfig(port, "", baudTable[0], 0, 8, 1, 5000, 512) != 0) continue;
        CloseCom(port);
        result = port;
        if (ch >= 0 && ch < kChannels) Mesure[static_cast<std::size_t>(ch)].port = port + 1000;
        break;
    }
    return result;
}

}  // namespace kelta
