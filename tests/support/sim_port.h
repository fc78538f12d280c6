#pragma once
// A simulated instrument as a test's serial port: the instrument serves a pseudo-terminal,
// a port number names its device, and the program's waits are scaled for instant replies.
// Everything is undone at the end, so that the next test starts from the real waits and an
// empty port map.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "model/site_config.h"
#include "sim/pty_instrument.h"
#include "tests/support/program.h"

namespace kelta::test {

// How much of its real length each wait of the program takes during a test.
struct WaitScales {
    double serial = 1.0;   // serial time-outs (SetSerialTimeScale)
    double delay = 0.0;    // Delay (SetDelayScale); 0, as in every test, returns at once
};

// An instrument that answers every request (the bytes up to each `end` byte) with one fixed
// text: a reply recorded from an instrument, or one of an exact length.
class CannedInstrument : public sim::PtyInstrument {
public:
    CannedInstrument(std::string reply, char end) : reply_(std::move(reply)), end_(end) {}
    ~CannedInstrument() override { Stop(); }

protected:
    void OnBytes(const char* data, std::size_t size) override;

private:
    const std::string reply_;
    const char end_;
};

// One instrument on one port number. Construction scales the waits; Release (or destruction)
// closes the port, stops the instrument, forgets the run-time port map and gives the waits
// their real length back. The port map is the program's own: one SimPort at a time.
class SimPort {
public:
    explicit SimPort(int port, WaitScales scales = {});
    ~SimPort();
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    int port() const { return port_; }

    // Starts instrument and maps the port number to its device, in place of the instrument
    // plugged before (stopped, and the port closed). An instrument that cannot start (no
    // pseudo-terminal) is a test failure; it stays plugged, not running.
    template <class Instrument>
    Instrument& Plug(std::unique_ptr<Instrument> instrument) {
        Instrument& plugged = *instrument;
        PlugInstrument(std::move(instrument));
        return plugged;
    }
    sim::PtyInstrument* instrument() const { return instrument_.get(); }
    // Pulls the cable: the device disappears and the program's exchanges on it fail.
    void Unplug();

    // Opens the port as the drivers do (8 data bits, no parity, one stop bit) with a time-out
    // of `seconds` before scaling; returns OpenComConfig's result.
    int Open(long baud, double seconds);
    // Writes bytes to the port; returns ComWrt's result.
    int Write(const std::string& bytes);
    // Waits (five seconds at most) until exactly n bytes are queued on the port, or reading the
    // queue fails; returns the last length read. Bytes take a moment through the terminal.
    int WaitForInQ(int n) const;

    void Release();

private:
    void PlugInstrument(std::unique_ptr<sim::PtyInstrument> instrument);

    int port_;
    double delayBefore_;
    std::unique_ptr<sim::PtyInstrument> instrument_;
    bool released_ = false;
};

// The fixture of a suite that exchanges with one simulated instrument of type Sim on port
// number `port`: fresh records and a temporary home (ProgramTest), kelta.conf read afresh,
// the waits scaled, and sim_ started on the port before each test.
template <class Sim>
class SimPortTest : public ProgramTest {
protected:
    explicit SimPortTest(int port, WaitScales scales = {}) : portNumber_(port), scales_(scales) {}

    void SetUp() override {
        ProgramTest::SetUp();
        ReloadSiteSettings();
        line_.emplace(portNumber_, scales_);
        Plug(std::make_unique<Sim>());
        ASSERT_TRUE(sim_->Running());
    }
    void TearDown() override {
        line_.reset();
        sim_ = nullptr;
        ReloadSiteSettings();
        ProgramTest::TearDown();
    }

    SimPort& Port() { return *line_; }
    // Plugs another instrument in place of the one on the port; sim_ follows it (nullptr when
    // it is no Sim).
    template <class Instrument>
    Instrument& Plug(std::unique_ptr<Instrument> instrument) {
        Instrument& plugged = line_->Plug(std::move(instrument));
        if constexpr (std::is_base_of_v<Sim, Instrument>) {
            sim_ = &plugged;
        } else {
            sim_ = nullptr;
        }
        return plugged;
    }
    // Writes bytes to the port, all of them or the test fails.
    void Write(const std::string& bytes) {
        ASSERT_EQ(line_->Write(bytes), static_cast<int>(bytes.size()));
    }

    Sim* sim_ = nullptr;

private:
    const int portNumber_;
    const WaitScales scales_;
    std::optional<SimPort> line_;
};

}  // namespace kelta::test
