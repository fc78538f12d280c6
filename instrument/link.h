#pragma once
// Link layer shared by the instrument drivers: the connection speeds, the two line
// primitives of the text-command family, and the discovery of the serial port of a quiro
// instrument plugged in through a USB bridge.
#include <array>
#include <string>

namespace kelta {

// Speeds tried in turn when connecting. The fourth entry is 57200 baud, as the instruments
// expect it.
inline constexpr std::array<long, 4> baudTable = {9600, 19200, 38400, 57200};

// Empties both queues, writes text (all its bytes), waits 0.1 s; returns the last serial
// error (0 on success).
int sendData(int port, const std::string& text);
// Reads at most 50 bytes into buffer, stopping at CR (consumed, not stored); returns the
// last serial error (0 on success). The buffer is not terminated: callers that use the reply
// as a string zero at least 51 bytes first.
int readData(int port, char* buffer);

// The serial port number the system gave to the USB device with that vendor id, product id
// and serial number, or -1. Blanks of serial become underscores (in place).
int GetPortNumXP2000Vista(int vid, int pid, std::string& serial);

// USB discovery for channel ch whose port is flagged (above 1000): returns the port number
// to connect to and, when a bridge's port could be opened, stores it + 1000 in the channel's
// Mesure.port.
int DiscoverUsbPort(int ch, int flaggedPort);

}  // namespace kelta
