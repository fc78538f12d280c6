#pragma once
// USB-to-UART bridges attached to the machine, as the bridge maker's manufacturing library
// presents them: count, open by index, vendor id, product id, serial number, close. The
// program's implementation enumerates serial ports with libserialport; tests install a fake.
#include <memory>
#include <string>

namespace kelta {

class UsbBridges {
public:
    virtual ~UsbBridges() = default;
    virtual int GetNumDevices() = 0;
    // A handle > 0, or <= 0 when the bridge cannot be opened.
    virtual int Open(int index) = 0;
    virtual int GetVid(int handle) = 0;
    virtual int GetPid(int handle) = 0;
    // The serial-number text (at most 255 bytes).
    virtual std::string GetSerialNumber(int handle) = 0;
    // The serial device of the bridge ("/dev/ttyUSB0"), "" when unknown.
    virtual std::string GetDevicePath(int handle) = 0;
    virtual void Close(int handle) = 0;
};

// The bridges in use (libserialport unless replaced); nullptr restores the default.
UsbBridges& Bridges();
void SetBridges(std::shared_ptr<UsbBridges> bridges);

}  // namespace kelta
