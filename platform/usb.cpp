/*
 * Lists the machine's USB serial ports through libserialport and serves them through the
 * UsbBridges interface, with one process-wide instance that can be replaced. GetNumDevices
 * rebuilds a vector of Device records from a fresh port list. Open checks only that the device
 * node can be opened now, then returns the index plus one as a handle. The getters look handles up
 * in that vector, so handles must come after the latest GetNumDevices, which clears and refills
 * it. SetBridges swaps the instance that Bridges returns and falls back to a new SerialPortBridges
 * on nullptr.
 */
#include "platform/usb.h"

#include <fcntl.h>
#include <libserialport.h>
#include <unistd.h>

#include <vector>

#include "platform/text.h"

namespace kelta {
namespace {

// Serial texts are cut to this many bytes after conversion, which keeps the header's 255-byte
// limit.
constexpr std::size_t kSerialNumberMax = 255;

// The USB serial ports that libserialport lists. GetNumDevices takes a snapshot; handles are
// indexes into it plus one, valid until the next GetNumDevices.
class SerialPortBridges final : public UsbBridges {
public:
    int GetNumDevices() override {
        devices_.clear();
        sp_port** list = nullptr;
        // On failure devices_ is already empty, so every earlier handle turns invalid and 0 is
        // returned.
        if (sp_list_ports(&list) != SP_OK || !list) return 0;
        for (sp_port** it = list; *it; ++it) {
            if (sp_get_port_transport(*it) != SP_TRANSPORT_USB) continue;
            Device d;
            int vid = 0, pid = 0;
            // A port whose ids cannot be read keeps 0 for both.
            if (sp_get_port_usb_vid_pid(*it, &vid, &pid) == SP_OK) {
                d.vid = vid;
                d.pid = pid;
            }
            if (const char* serial = sp_get_port_usb_serial(*it)) d.serial = Cp1252FromUtf8(serial);
            if (d.serial.size() > kSerialNumberMax) d.serial.resize(kSerialNumberMax);
            if (const char* name = sp_get_port_name(*it)) d.path = name;  // a path: system bytes
            devices_.push_back(d);
        }
        sp_free_port_list(list);
        return static_cast<int>(devices_.size());
    }

    // A bridge "opens" when its serial device can be opened for reading and writing now.
    int Open(int index) override {
        if (index < 0 || index >= static_cast<int>(devices_.size())) return 0;
        const std::string& path = devices_[static_cast<std::size_t>(index)].path;
        if (path.empty()) return 0;
        // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK keeps
        // open from waiting on the line. The descriptor is closed at once, so Close has nothing to
        // release.
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return 0;
        ::close(fd);
        // Index 0 gives handle 1, and At subtracts the one again.
        return index + 1;
    }

    int GetVid(int handle) override { return Valid(handle) ? At(handle).vid : 0; }
    int GetPid(int handle) override { return Valid(handle) ? At(handle).pid : 0; }
    std::string GetSerialNumber(int handle) override { return Valid(handle) ? At(handle).serial : std::string(); }
    std::string GetDevicePath(int handle) override { return Valid(handle) ? At(handle).path : std::string(); }
    void Close(int) override {}

private:
    struct Device {
        int vid = 0;
        int pid = 0;
        std::string serial;
        std::string path;
    };

    bool Valid(int handle) const { return handle >= 1 && handle <= static_cast<int>(devices_.size()); }
    const Device& At(int handle) const { return devices_[static_cast<std::size_t>(handle - 1)]; }

    std::vector<Device> devices_;
};

std::shared_ptr<UsbBridges>& Current() {
    static std::shared_ptr<UsbBridges> bridges = std::make_shared<SerialPortBridges>();
    return bridges;
}

}  // namespace

UsbBridges& Bridges() { return *Current(); }

void SetBridges(std::shared_ptr<UsbBridges> bridges) {
    // A reference taken from Bridges before this call refers to the replaced object, which is
    // destroyed here unless another shared_ptr holds it.
    Current() = bridges ? std::move(bridges) : std::make_shared<SerialPortBridges>();
}

}  // namespace kelta
