/*
 * SimPort scales the program's waits on construction and gives them back in Release. In between,
 * plugging an instrument closes the port, replaces the previous instrument and maps the port
 * number to the new device.
 */
#include "tests/support/sim_port.h"

#include <chrono>
#include <thread>

#include "platform/serial.h"
#include "platform/system.h"

namespace kelta::test {

// DelayScale is read in the initialiser, before the body changes it, so that Release can restore
// it.
SimPort::SimPort(int port, WaitScales scales) : port_(port), delayBefore_(DelayScale()) {
    ClearSerialPortMap();
    SetSerialTimeScale(scales.serial);
    SetDelayScale(scales.delay);
}

SimPort::~SimPort() { Release(); }

void SimPort::PlugInstrument(std::unique_ptr<sim::PtyInstrument> instrument) {
    // The port is closed before the assignment below destroys the previous instrument.
    CloseCom(port_);
    instrument_ = std::move(instrument);
    if (!instrument_->Start()) {
        ADD_FAILURE() << "no pseudo-terminal for the simulated instrument of port " << port_;
        return;
    }
    MapSerialPort(port_, instrument_->DevicePath());
}

void SimPort::Unplug() {
    if (instrument_) instrument_->Unplug();
}

int SimPort::Open(long baud, double seconds) {
    const int r = OpenComConfig(port_, "", baud, 0, 8, 1, 512, 512);
    if (r == 0) SetComTime(port_, seconds);
    return r;
}

int SimPort::Write(const std::string& bytes) { return ComWrt(port_, bytes.data(), static_cast<int>(bytes.size())); }

void CannedInstrument::OnBytes(const char* data, std::size_t size) {
    // Each end byte sends the whole reply, so a chunk holding two end bytes gets two replies; no
    // other byte is kept.
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == end_) Send(reply_);
}

int SimPort::WaitForInQ(int n) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int length = GetInQLen(port_);
    // The loop stops on exactly n, on a negative length or at the deadline; with 3 bytes queued
    // and n of 2, it waits the full five seconds and returns 3.
    while (length != n && length >= 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        length = GetInQLen(port_);
    }
    return length;
}

void SimPort::Release() {
    // The flag makes a Release followed by the destructor undo everything only once.
    if (released_) return;
    released_ = true;
    CloseCom(port_);
    instrument_.reset();
    ClearSerialPortMap();
    SetSerialTimeScale(1.0);
    SetDelayScale(delayBefore_);
}

}  // namespace kelta::test
