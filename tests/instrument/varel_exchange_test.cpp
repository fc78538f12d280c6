// Exchanges of the varel driver against the simulated instrument over a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "acquisition/records.h"
#include "model/site_config.h"
#include "instrument/instrument.h"
#include "instrument/link.h"
#include "instrument/varel/varel.h"
#include "instrument/varel/varel_protocol.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/varel_sim.h"
#include "tests/support/fixture_file.h"
#include "tests/support/import_capture.h"
#include "tests/support/sim_port.h"

namespace kelta {
namespace {

using sim::VarelFault;
using sim::VarelRecording;
using sim::VarelSim;
using sim::Wave;
using sim::Waveform;

// Checks the varel driver functions against a simulated instrument on serial port 9: the bytes and
// command lines each call sends, how replies become numbers and display texts, which result codes
// faults give, how catalogue lines are laid out, and how a memory transfer fills the data rows,
// the point and ptx buffers and the progress bar. VarelExchangeTest plugs a VarelSim on the port,
// clears the driver's global reply strings before each test, opens the port with Connect and reads
// the simulator's command log. CommandsAfter and CommandsSoFar wait until that log is complete.
// FastTimeouts shortens serial time-outs only around exchanges that are meant to time out, and
// VarelMemoryTest adds the channel and position buffers that a transfer writes into.
constexpr int kPort = 9;
// A marker stored in the outputs before a call, so a test can see that the driver left them alone;
// no reading in these tests comes near this value.
constexpr double kUnset = -777.0;
// The pause after each command, scaled to 20 ms: every command empties the port's output
// queue before it is written, so without the pause a command would take the one before it off
// the line before the terminal has passed it on.
constexpr double kDelayScale = 0.2;

// Exchanges meant to end in a time-out wait a tenth of it (50 ms); all others keep the real
// time-out, so that a loaded machine never turns a late reply into a failure.
class FastTimeouts {
public:
    // Works by scope: the destructor sets 1.0 back rather than any earlier scale, so each test
    // puts the instance in a block around just the exchange that should time out.
    FastTimeouts() { SetSerialTimeScale(0.1); }
    ~FastTimeouts() { SetSerialTimeScale(1.0); }
};

// The lines of a file under tests/fixtures/, without their LF.
std::vector<std::string> FixtureLines(const std::string& name) {
    // std::getline splits at LF only, so a CR before the LF stays in the line; a last line without
    // LF is kept, and nothing is added for an empty text after the final LF.
    std::vector<std::string> lines;
    std::istringstream in(test::FixtureText(name));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Only the wave kind and the offset are set; every other field of the Waveform keeps its default.
Waveform Constant(double value) {
    Waveform w;
    w.wave = Wave::Constant;
    w.offset = value;
    return w;
}

// Runs the serial layer at its real time scale, while each command's pause is scaled by
// kDelayScale.
class VarelExchangeTest : public test::SimPortTest<VarelSim> {
protected:
    VarelExchangeTest() : SimPortTest(kPort, {.serial = 1.0, .delay = kDelayScale}) {}
    // varel_smeasure1..3 are globals of the driver that outlive a test, so they are cleared here;
    // otherwise a test could see a text left by an earlier one.
    void SetUp() override {
        SimPortTest::SetUp();
        varel_smeasure1.clear();
        varel_smeasure2.clear();
        varel_smeasure3.clear();
    }
    // An ASSERT here ends only this helper and not the calling test. The log is cleared so that
    // the *IDN? sent by init does not show up in the command lists the test checks later.
    void Connect() {
        ASSERT_EQ(varel_init(kPort, 9600, 1, 0), 0);
        sim_->ClearLog();
    }
    // GetInQLen gives a negative code, kSerialPortNotOpen, for a closed port and a length of 0 or
    // more for an open one.
    static bool PortOpen() { return GetInQLen(kPort) >= 0; }
    // The instrument's log once it holds n lines (bounded wait: the last line of an operation
    // may still be on its way when the operation returns).
    std::vector<std::string> CommandsAfter(std::size_t n) {
        // Once 5 s have passed it returns whatever the log holds, so a missing line makes the
        // comparison fail instead of blocking the test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto log = sim_->Commands();
        while (log.size() < n && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            log = sim_->Commands();
        }
        return log;
    }
    // Everything the instrument received up to now: a query that is answered comes after it.
    std::vector<std::string> CommandsSoFar() {
        // The error query acts as a barrier: its reply comes back only after the instrument has
        // handled everything sent before it. The query is then removed from the log, but only when
        // it is the last entry.
        std::string reply;
        EXPECT_EQ(varel_error(kPort, reply), 0);
        auto log = sim_->Commands();
        if (!log.empty() && log.back() == "SYST:ERR?") log.pop_back();
        return log;
    }
    int Measure(double& v1, double& v2, double& v3) { return varel_measure(kPort, v1, v2, v3); }
};

// ---- identification ------------------------------------------------------------------------

TEST_F(VarelExchangeTest, InitIdentifies) {
    // On the wire the identification starts with a lone CR, which the command log does not show as
    // a line.
    EXPECT_EQ(varel_init(kPort, 9600, 1, 0), 0);
    EXPECT_TRUE(PortOpen());
    EXPECT_EQ(CommandsAfter(1), std::vector<std::string>({"*IDN?"}));
    EXPECT_EQ(sim_->Received(), "\r*IDN?\r");
}

TEST_F(VarelExchangeTest, InitAtEverySpeedOfTheTable) {
    // Streaming the speed means a failure names the baud rate that was refused.
    for (long speed : baudTable) EXPECT_EQ(varel_init(kPort, speed, 1, 0), 0) << speed;
}

TEST_F(VarelExchangeTest, InitWithReset) {
    // The reset goes out after the identification, and both are logged in that order.
    EXPECT_EQ(varel_init(kPort, 19200, 1, 1), 0);
    EXPECT_EQ(CommandsAfter(2), std::vector<std::string>({"*IDN?", "*RST"}));
}

TEST_F(VarelExchangeTest, InitWithoutIdentifying) {
    // With identification off and reset off, init sends nothing: the only line logged is
    // CommandsSoFar's own error query, and that one is removed.
    EXPECT_EQ(varel_init(kPort, 9600, 0, 0), 0);
    EXPECT_TRUE(CommandsSoFar().empty());
}

TEST_F(VarelExchangeTest, IdentificationIsSearchedCaseInsensitively) {
    // The default prefix is found in lower case and after another field, so neither its case nor
    // its position counts.
    sim_->SetIdentification("serial 5, kelta labs, vx-5, firmware 2");
    EXPECT_EQ(varel_init(kPort, 9600, 1, 0), 0);
    EXPECT_TRUE(PortOpen());
}

TEST_F(VarelExchangeTest, IdentificationFailures) {
    struct Case {
        const char* name;
        std::function<void(VarelSim&)> fault;
    };
    // In "prefix without its blank" the second comma has no blank after it, so the default prefix
    // "KELTA LABS, VX-5, " does not occur in the reply.
    const Case cases[] = {
        {"other maker", [](VarelSim& s) { s.SetIdentification("ACME INSTRUMENTS, DM-1, 1, 1"); }},
        {"prefix without its blank", [](VarelSim& s) { s.SetIdentification("KELTA LABS, VX-5,SN1"); }},
        {"silence", [](VarelSim& s) { s.SetFault(VarelFault::Silence); }},
        {"empty reply", [](VarelSim& s) { s.SetFault(VarelFault::Empty); }},
        {"garbage", [](VarelSim& s) { s.SetFault(VarelFault::Garbage); }},
        {"short reply", [](VarelSim& s) { s.SetFault(VarelFault::Short); }},
    };
    // One FastTimeouts covers the whole loop, because every case here ends in failure.
    const FastTimeouts fast;
    for (const Case& c : cases) {
        // A fresh simulator is plugged for each case, so the fault set for the previous case is
        // gone.
        ASSERT_TRUE(Plug(std::make_unique<VarelSim>()).Running());
        c.fault(*sim_);
        EXPECT_EQ(varel_init(kPort, 9600, 1, 0), kResultNoReply) << c.name;
        // A failed identification leaves the port closed, so nothing else can use it.
        EXPECT_FALSE(PortOpen()) << c.name;
        EXPECT_EQ(GetInQLen(kPort), kSerialPortNotOpen) << c.name;
    }
}

TEST_F(VarelExchangeTest, IdentificationPrefixFromKeltaConf) {
    // The site settings come from the fixture; after reloading, the driver looks for the prefix
    // they give instead of the default.
    test::WriteFile(Home() + "/kelta.conf", test::FixtureText("site/kelta.conf"));
    ReloadSiteSettings();
    EXPECT_EQ(VarelIdentPrefix(), "ACME, DM-9, ");
    // The simulator still answers with its default identification, which lacks "ACME, DM-9, ", so
    // init fails.
    EXPECT_EQ(varel_init(kPort, 9600, 1, 0), kResultNoReply);   // the default identification
    sim_->SetIdentification("ACME, DM-9, 0042, 3.1");
    EXPECT_EQ(varel_init(kPort, 9600, 1, 0), 0);
}

TEST_F(VarelExchangeTest, DefaultIdentificationPrefix) {
    EXPECT_EQ(VarelIdentPrefix(), "KELTA LABS, VX-5, ");
    // The setting is used as written: the trailing comma is kept and no blank is added after it.
    test::WriteFile(Home() + "/kelta.conf", "varelIdentPrefix = ACME, DM-9,\n");
    ReloadSiteSettings();
    EXPECT_EQ(VarelIdentPrefix(), "ACME, DM-9,");
}

TEST_F(VarelExchangeTest, OpenErrorsPassUnchanged) {
    // Ports 0 and 1001 are outside the valid numbers; for a port mapped to a missing device the
    // open error comes back negative and unchanged.
    EXPECT_EQ(varel_init(0, 9600, 1, 0), kSerialInvalidPort);
    EXPECT_EQ(varel_init(1001, 9600, 1, 0), kSerialInvalidPort);
    MapSerialPort(kPort + 1, "/nonexistent/kelta-varel");
    EXPECT_LT(varel_init(kPort + 1, 9600, 1, 0), 0);
}

// The queries and commands that are no set-up reach the instrument as these bytes exactly.
TEST_F(VarelExchangeTest, EachQueryAndCommandIsSentAsItsBytes) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string bytes;
    };
    // The lambdas capture reply and the three values by reference, so these must be declared
    // before the case table.
    std::string reply;
    double v1 = 0, v2 = 0, v3 = 0;
    // Only the identification starts with a CR. Init with identification off and reset on sends
    // just "*RST\r", and init on a port that is already open still sends its bytes.
    const Case cases[] = {
        {"identify", [] { varel_init(kPort, 9600, 1, 0); }, "\r*IDN?\r"},
        {"reset", [] { varel_init(kPort, 9600, 0, 1); }, "*RST\r"},
        {"measure", [&] { varel_measure(kPort, v1, v2, v3); }, "MEAS?\r"},
        {"error queue", [&] { varel_error(kPort, reply); }, "SYST:ERR?\r"},
        {"catalogue", [&] { varel_catalog_store(kPort, reply); }, "TRAC:CAT?\r"},
        {"transfer of recording 0", [] { varel_mem_store(kPort, 0, 0, ImportSink{}); }, "TRAC:VAL? MEM0\r"},
        {"transfer of recording 7", [] { varel_mem_store(kPort, 7, 0, ImportSink{}); }, "TRAC:VAL? MEM7\r"},
        {"clear the memory", [] { varel_clear_store(kPort); }, "TRAC:DEL:ALL\r"},
        {"back to local", [] { varel_close(kPort); }, "SYST:LOC\r"},
    };
    // The port is opened once. The init cases open it again, and every later case still finds it
    // open.
    Connect();
    for (const Case& c : cases) {
        sim_->ClearLog();
        c.run();
        // Waits until as many bytes as expected have arrived. The comparison after that is exact,
        // so any extra byte makes the case fail.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sim_->Received().size() < c.bytes.size() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(sim_->Received(), c.bytes) << c.name;
    }
}

// ---- set-up ----------------------------------------------------------------------------------

struct SetupCase {
    const char* name;
    std::function<int()> run;
    std::vector<std::string> lines;   // as the instrument received them
};

// Each set-up call sends a fixed sequence of lines, and these must reach the instrument in that
// order.
TEST_F(VarelExchangeTest, SetupOperationsSendTheirLinesInOrder) {
    Connect();
    // The arguments are table indices. For example, voltage range 3 sends RANG 10.000000, current
    // range 2 sends 0.001000, frequency range 4 sends 1000 and threshold 2 sends 1.000000, while
    // resistance modes 1 and 2 send only the function. Date arguments 5,3,24 go out as "24,3,5".
    // Print, math and store send their settings first and the state last, and when turned off they
    // send only the state.
    const SetupCase cases[] = {
        {"voltage", [] { return varel_voltage(kPort, 1, 3, 3); },
         {"FUNC \"VOLT\"", "INP:COUP AC", "RANG 10.000000", "SENS:SEC 3"}},
        {"voltage peak", [] { return varel_voltage(kPort, 2, -1, 6); },
         {"FUNC \"VOLT\"", "INP:COUP ACDC", "RANG:AUTO:PEAK 1", "SENS:SEC 6"}},
        {"current", [] { return varel_current(kPort, 0, 2, 0); },
         {"FUNC \"CURR\"", "INP:COUP DC", "RANG 0.001000", "SENS:SEC 0"}},
        {"frequency", [] { return varel_frequency(kPort, 4, 2, 0); },
         {"FUNC \"FREQ\"", "RANG 1000.000000", "FREQ:THR:VOLT:RANG 1.000000", "SENS:SEC 0"}},
        {"resistance", [] { return varel_resistance(kPort, 0, 0); }, {"FUNC \"RES\"", "RANG:AUTO 1"}},
        {"continuity", [] { return varel_resistance(kPort, 1, 0); }, {"FUNC \"CONT\""}},
        {"diode", [] { return varel_resistance(kPort, 2, 0); }, {"FUNC \"DIOD\""}},
        {"capacitance", [] { return varel_capacitance(kPort, 1); }, {"FUNC \"CAPA\"", "RANG 0.00000001"}},
        {"temperature", [] { return varel_temperature(kPort, 1, 1); },
         {"FUNC \"TEMP\"", "UNIT:TEMP F", "TEMP:TRAN PT100"}},
        {"power reference", [] { return varel_ref_ohm(kPort, 0, 8); }, {"MENU:WATT:IMP 8"}},
        {"dBm reference", [] { return varel_ref_ohm(kPort, 1, 600); }, {"MENU:DBM:IMP 600"}},
        {"rejection", [] { return varel_rejection(kPort, 1); }, {"MENU:REJEC 1"}},
        {"filter", [] { return varel_filter(kPort, 2); }, {"FILT 2"}},
        {"input impedance", [] { return varel_input_impedance(kPort, 1); }, {"INP:IMP 1.0e+09"}},
        {"date and time", [] { return varel_date_time(kPort, 5, 3, 24, 13, 7, 9); },
         {"SYST:DATE 24,3,5", "SYST:TIME 13,7,9"}},
        {"beep and contrast", [] { return varel_beep_contrast(kPort, 0, 3); },
         {"SYST:BEEP:STAT 0", "DISP:CONT 3.000000"}},
        {"print on", [] { return varel_set_print(kPort, 1, 10); }, {"HCOPY:RATE 10.000000", "HCOPY:STAT 1"}},
        {"print off", [] { return varel_set_print(kPort, 0, 10); }, {"HCOPY:STAT 0"}},
        {"math on", [] { return varel_set_math(kPort, 1, 3, 2, 2.0, -1.0, 0.5, "Hz"); },
         {"CALC:MATH:MFUNC \"FREQ\"", "CALC:MATH:RANG 100.000000", "CALC:MATH:MAF 2.000000",
          "CALC:MATH:MBF -1.000000", "CALC:MATH:MCOEFF 0.500000", "CALC:MATH:MUN \"Hz\"", "CALC:MATH:STAT 1"}},
        {"math off", [] { return varel_set_math(kPort, 0, 0, 0, 1, 0, 1, ""); }, {"CALC:MATH:STAT 0"}},
        {"store on", [] { return varel_set_store(kPort, 1, 0.5, 250); },
         {"TRAC:RATE 0.500000", "TRAC:POIN 250", "TRAC:STO:STAT 1"}},
        {"store off", [] { return varel_set_store(kPort, 0, 0.5, 250); }, {"TRAC:STO:STAT 0"}},
        {"clear store", [] { return varel_clear_store(kPort); }, {"TRAC:DEL:ALL"}},
    };
    // The log is cleared before each case, and the wait is for exactly that case's number of
    // lines.
    for (const SetupCase& c : cases) {
        sim_->ClearLog();
        EXPECT_EQ(c.run(), 0) << c.name;
        EXPECT_EQ(CommandsAfter(c.lines.size()), c.lines) << c.name;
    }
    // Every line reached the instrument as sent: no error was queued.
    std::string error;
    // The simulator queues an error for a line it does not accept, so an empty queue here means
    // every line was accepted.
    EXPECT_EQ(varel_error(kPort, error), 0);
    EXPECT_EQ(error, "0,\"No error\"");
}

TEST_F(VarelExchangeTest, InstrumentFollowsTheSetup) {
    Connect();
    // The current set-up sends four lines and the capacitance set-up two, six in all.
    ASSERT_EQ(varel_current(kPort, 1, 4, 6), 0);
    ASSERT_EQ(varel_capacitance(kPort, 2), 0);
    EXPECT_EQ(CommandsAfter(6).size(), 6u);
    // Capacitance sends only its function and range, so the AC coupling and secondary 6 from the
    // current set-up stay in force.
    EXPECT_EQ(sim_->Function(), "CAPA");
    EXPECT_EQ(sim_->RangeIndex(), 2);
    EXPECT_EQ(sim_->Setting("INP:COUP"), "AC");
    EXPECT_EQ(sim_->Secondary(), 6);
}

TEST_F(VarelExchangeTest, RefusedCombinationsSendNothing) {
    Connect();
    // A refused combination returns kResultRefused before anything is written. Voltage mode 0
    // refuses secondaries 4 and 1, current range 2 refuses secondary 5, and math function 2
    // refuses range 6 while function 0 refuses range 5.
    EXPECT_EQ(varel_voltage(kPort, 0, 0, 4), kResultRefused);
    EXPECT_EQ(varel_voltage(kPort, 0, 0, 1), kResultRefused);
    EXPECT_EQ(varel_current(kPort, 0, 2, 5), kResultRefused);
    EXPECT_EQ(varel_set_math(kPort, 1, 2, 6, 1, 0, 1, "x"), kResultRefused);
    EXPECT_EQ(varel_set_math(kPort, 1, 0, 5, 1, 0, 1, "x"), kResultRefused);
    EXPECT_EQ(varel_voltage(kPort, 0, 6, 0), kResultRefused);      // range outside the table
    EXPECT_EQ(varel_capacitance(kPort, 9), kResultRefused);
    EXPECT_EQ(varel_input_impedance(kPort, 5), kResultRefused);
    EXPECT_TRUE(CommandsSoFar().empty());
    // This accepted call comes after the emptiness check, so its lines cannot affect it.
    EXPECT_EQ(varel_set_math(kPort, 1, 2, 5, 1, 0, 1, "x"), 0);   // RES accepts range 5
}

TEST_F(VarelExchangeTest, SetupOnAClosedPortGivesTheSerialError) {
    // The arguments are valid, so the call gets as far as writing, and the write returns the
    // serial error.
    EXPECT_EQ(varel_voltage(kPort, 0, 0, 0), kSerialPortNotOpen);
    EXPECT_EQ(varel_temperature(kPort, 0, 0), kSerialPortNotOpen);
    EXPECT_EQ(varel_clear_store(kPort), kSerialPortNotOpen);
}

// ---- readings --------------------------------------------------------------------------------

TEST_F(VarelExchangeTest, MeasureOneValue) {
    sim_->SetWaveform(Constant(0.5));   // automatic ranging: the 1 V range
    Connect();
    double v1 = kUnset, v2 = kUnset, v3 = kUnset;
    // A one-value reply fills only v1 and varel_smeasure1; v2 and v3 keep the marker.
    EXPECT_EQ(Measure(v1, v2, v3), 0);
    EXPECT_DOUBLE_EQ(v1, 0.5);
    EXPECT_EQ(v2, kUnset);   // a reply of 20 characters or fewer leaves them
    EXPECT_EQ(v3, kUnset);
    EXPECT_EQ(varel_smeasure1, " 0.5000 ");
    EXPECT_EQ(CommandsAfter(1), std::vector<std::string>({"MEAS?"}));
}

TEST_F(VarelExchangeTest, MeasureNegativeWithPrefixAndJoinedSign) {
    // The m prefix scales by 1e-3, so "- 12.50m" reads as -0.0125; in the stored text the sign is
    // moved next to the digits and the leading blank is kept.
    sim_->SetWaveform(Constant(-0.0125));   // 100 mV range: "- 12.50m" on the wire
    Connect();
    double v1 = 0, v2 = kUnset, v3 = kUnset;
    EXPECT_EQ(Measure(v1, v2, v3), 0);
    EXPECT_DOUBLE_EQ(v1, -0.0125);
    EXPECT_EQ(varel_smeasure1, " -12.50m");
}

TEST_F(VarelExchangeTest, MeasureFixedRanges) {
    struct Case {
        std::function<int()> setup;
        double value;
        std::string text;
    };
    // Each waveform is set before its fixed-range set-up. Only the start of varel_smeasure1 is
    // compared, up to the length of the expected text; "\xB5" is the micro prefix byte of 25e-6 A.
    const Case cases[] = {
        {[] { return varel_voltage(kPort, 0, 5, 0); }, 230.0, " 230.00 "},
        {[] { return varel_voltage(kPort, 0, 3, 0); }, 1.5, "  1.500 "},
        {[] { return varel_current(kPort, 0, 1, 0); }, 25e-6, "  25.00\xB5"},
        {[] { return varel_resistance(kPort, 0, 6); }, 4.7e6, "  4.700M"},
        {[] { return varel_frequency(kPort, 5, 2, 0); }, 1000.0, "  1.000k"},
        {[] { return varel_temperature(kPort, 0, 0); }, 23.4, "  023.4 "},
    };
    Connect();
    for (const Case& c : cases) {
        sim_->SetWaveform(Constant(c.value));
        ASSERT_EQ(c.setup(), 0);
        double v1 = 0, v2 = 0, v3 = 0;
        EXPECT_EQ(Measure(v1, v2, v3), 0) << c.text;
        // The tolerance is relative: one part in 1e9 of the expected value.
        EXPECT_NEAR(v1, c.value, std::fabs(c.value) * 1e-9) << c.text;
        EXPECT_EQ(varel_smeasure1.substr(0, c.text.size()), c.text);
    }
}

TEST_F(VarelExchangeTest, MeasureThreeValues) {
    sim_->SetWaveform(Constant(2.5));
    // The reply then holds three fields: the main value, the line frequency and the value again,
    // each with its own 8-character text.
    sim_->SetThreeValues(true);
    Connect();
    double v1 = 0, v2 = 0, v3 = 0;
    EXPECT_EQ(Measure(v1, v2, v3), 0);
    EXPECT_DOUBLE_EQ(v1, 2.5);
    EXPECT_DOUBLE_EQ(v2, VarelSim::kLineFrequency);
    EXPECT_DOUBLE_EQ(v3, 2.5);
    EXPECT_EQ(varel_smeasure1, "  2.500 ");
    EXPECT_EQ(varel_smeasure2, " 50.000 ");
    EXPECT_EQ(varel_smeasure3, " 2.5000 ");
}

TEST_F(VarelExchangeTest, MeasureDbmAndPowerInTheThirdValue) {
    Connect();
    // 0.7746 V into 600 ohms is 1 mW: 0 dBm.
    sim_->SetWaveform(Constant(0.7746));
    // The reference is set first, so that v2 reports 600. For dBm, 0.7746² / 600 × 1e3 ≈ 1.00001
    // mW, which gives about 0 dBm in v3.
    ASSERT_EQ(varel_ref_ohm(kPort, 1, 600), 0);
    ASSERT_EQ(varel_voltage(kPort, 1, 0, 3), 0);
    double v1 = 0, v2 = 0, v3 = 0;
    EXPECT_EQ(Measure(v1, v2, v3), 0);
    EXPECT_DOUBLE_EQ(v2, 600.0);   // the reference
    EXPECT_NEAR(v3, 10 * std::log10(0.7746 * 0.7746 / 600 * 1e3), 1e-3);
    // 0.1 A through 8 ohms: 80 mW.
    sim_->SetWaveform(Constant(0.1));
    ASSERT_EQ(varel_ref_ohm(kPort, 0, 8), 0);
    // With secondary 6 the third value is I² × R: 0.1² × 8 = 0.08 W, shown as " 80.000m".
    ASSERT_EQ(varel_current(kPort, 1, 0, 6), 0);
    EXPECT_EQ(Measure(v1, v2, v3), 0);
    EXPECT_DOUBLE_EQ(v1, 0.1);
    EXPECT_DOUBLE_EQ(v2, 8.0);
    EXPECT_NEAR(v3, 0.08, 1e-9);
    EXPECT_EQ(varel_smeasure3, " 80.000m");
}

TEST_F(VarelExchangeTest, OtherSecondaryDisplays) {
    struct Case {
        int secondary;
        double v2, v3;
    };
    // At 2.0 on the AC mode: secondary 1 gives 0.02 s and 50 Hz; 2 gives 20·log10(2) ≈ 6.0206 dB;
    // 4 gives the peak 2√2 ≈ 2.828 and the crest factor √2; 5 gives -2.828 and 2.828.
    const Case cases[] = {
        {1, 0.02, 50.0},                            // period, frequency
        {2, 20 * std::log10(2.0), 50.0},            // dB, frequency
        {4, 2 * std::sqrt(2.0), std::sqrt(2.0)},    // peak, crest factor
        {5, -2 * std::sqrt(2.0), 2 * std::sqrt(2.0)},
    };
    sim_->SetWaveform(Constant(2.0));
    Connect();
    for (const Case& c : cases) {
        // The voltage set-up is sent again before each reading, so that the secondary display of
        // that case is the one in force.
        ASSERT_EQ(varel_voltage(kPort, 1, 0, c.secondary), 0);
        double v1 = 0, v2 = 0, v3 = 0;
        EXPECT_EQ(Measure(v1, v2, v3), 0) << c.secondary;
        EXPECT_DOUBLE_EQ(v1, 2.0);
        EXPECT_NEAR(v2, c.v2, 1e-4) << c.secondary;
        EXPECT_NEAR(v3, c.v3, 1e-4) << c.secondary;
    }
}

TEST_F(VarelExchangeTest, OverRangeTakesTheSignOfThePreviousReading) {
    Connect();
    double v1 = 0, v2 = 0, v3 = 0;
    sim_->SetWaveform(Constant(-1.0));
    ASSERT_EQ(Measure(v1, v2, v3), 0);
    sim_->SetOverRange(+1);
    // The reading before was negative, so an over-range now counts as under range, and the stored
    // text starts with '-'.
    EXPECT_EQ(Measure(v1, v2, v3), kResultUnderRange);
    EXPECT_EQ(varel_smeasure1[0], '-');
    EXPECT_EQ(Measure(v1, v2, v3), kResultUnderRange);   // the previous is the over range itself
    sim_->SetOverRange(0);
    sim_->SetWaveform(Constant(1.0));
    ASSERT_EQ(Measure(v1, v2, v3), 0);
    sim_->SetOverRange(-1);   // the instrument's own sign does not count
    // The reading before was positive, so this is over range even though the instrument's text
    // starts with '-'.
    EXPECT_EQ(Measure(v1, v2, v3), kResultOverRange);
    EXPECT_EQ(varel_smeasure1, "-X.XXXX ");
    // Beyond 1.2 times a fixed range, after a positive reading.
    sim_->SetOverRange(0);
    ASSERT_EQ(Measure(v1, v2, v3), 0);
    sim_->SetWaveform(Constant(13.0));
    ASSERT_EQ(varel_voltage(kPort, 0, 3, 0), 0);
    // 13 V on range 3, the 10 V range, is beyond 1.2 × 10 = 12 V, so the reading is over range.
    EXPECT_EQ(Measure(v1, v2, v3), kResultOverRange);
    EXPECT_EQ(varel_smeasure1, " XX.XXX ");
}

TEST_F(VarelExchangeTest, ReadingFaults) {
    struct Case {
        const char* name;
        VarelFault fault;
        bool three;
        int result;
    };
    // A missing or unterminated reply times out. An empty reply, garbage or 200 bytes count as no
    // reply. A short three-value reply still succeeds, with the main value 2.0.
    const Case cases[] = {
        {"silence", VarelFault::Silence, false, kSerialTimeout},
        {"no CR", VarelFault::Unterminated, false, kSerialTimeout},
        {"empty", VarelFault::Empty, false, kResultNoReply},
        {"garbage", VarelFault::Garbage, false, kResultNoReply},
        {"200 bytes", VarelFault::Long, false, kResultNoReply},
        {"short three-value reply", VarelFault::Short, true, 0},   // "  2" still holds the main value
    };
    sim_->SetWaveform(Constant(2.5));
    Connect();
    for (const Case& c : cases) {
        sim_->SetThreeValues(c.three);
        double v1 = kUnset, v2 = kUnset, v3 = kUnset;
        // These strings are seeded so the test can tell whether a failed reading kept the previous
        // texts.
        varel_smeasure1 = "prev1";
        varel_smeasure2 = "prev2";
        varel_smeasure3 = "prev3";
        // The 1 limits the fault to the next reply, as the sound reading that follows in each case
        // shows.
        sim_->SetFault(c.fault, 1);
        {
            // Only the faulty reading gets the shortened time-out; the reading after it keeps the
            // real one.
            const FastTimeouts fast;
            EXPECT_EQ(Measure(v1, v2, v3), c.result) << c.name;
        }
        // A failure leaves v1 and the first text as they were; the short reply gives 2.0 from "
        // 2".
        if (c.result != 0) {
            EXPECT_EQ(v1, kUnset) << c.name;
            EXPECT_EQ(varel_smeasure1, "prev1") << c.name;
        } else {
            EXPECT_DOUBLE_EQ(v1, 2.0) << c.name;
        }
        // v2, v3 and their texts stay untouched in every case, including the short reply that
        // succeeds.
        EXPECT_EQ(v2, kUnset) << c.name;
        EXPECT_EQ(v3, kUnset) << c.name;
        EXPECT_EQ(varel_smeasure2, "prev2") << c.name;
        EXPECT_EQ(varel_smeasure3, "prev3") << c.name;
        // The next reading is sound again (what was left of the reply is flushed).
        EXPECT_EQ(Measure(v1, v2, v3), 0) << c.name;
        EXPECT_DOUBLE_EQ(v1, 2.5) << c.name;
    }
}

TEST_F(VarelExchangeTest, LongReplyAfterThreeValuesStillReads) {
    sim_->SetWaveform(Constant(-3.0));
    sim_->SetThreeValues(true);
    Connect();
    // The next reply is 200 bytes long.
    sim_->SetFault(VarelFault::Long, 1);
    double v1 = 0, v2 = 0, v3 = 0;
    EXPECT_EQ(Measure(v1, v2, v3), 0);   // 50 of the 200 bytes: the three fields and padding
    EXPECT_DOUBLE_EQ(v1, -3.0);
    EXPECT_DOUBLE_EQ(v3, -3.0);
    // A second reading succeeds, so the 150 bytes left over from the long reply do not disturb it.
    EXPECT_EQ(Measure(v1, v2, v3), 0);
}

TEST_F(VarelExchangeTest, ChunkedRepliesAndStrayCharacters) {
    sim_->SetWaveform(Constant(0.5));
    // The simulator sends each reply in several pieces, which the driver must put back together.
    sim_->SetChunkedReplies(true);
    Connect();
    double v1 = 0, v2 = 0, v3 = 0;
    EXPECT_EQ(Measure(v1, v2, v3), 0);
    EXPECT_DOUBLE_EQ(v1, 0.5);
    // A lone CR, as the layer sends after a failed reading, is ignored by the instrument.
    ASSERT_EQ(ComWrt(kPort, "\r", 1), 1);
    EXPECT_EQ(Measure(v1, v2, v3), 0);
    // Only two commands are logged, so the lone CR did not produce a command line.
    EXPECT_EQ(CommandsAfter(2), std::vector<std::string>({"MEAS?", "MEAS?"}));
}

TEST_F(VarelExchangeTest, UnpluggedInstrument) {
    Connect();
    Port().Unplug();
    double v1 = kUnset, v2 = kUnset, v3 = kUnset;
    // The serial error comes back as it is, not turned into kResultNoReply, and v1 keeps the
    // marker.
    const int r = Measure(v1, v2, v3);
    EXPECT_LT(r, 0);
    EXPECT_NE(r, kResultNoReply);
    EXPECT_EQ(v1, kUnset);
}

// ---- error queue and close -------------------------------------------------------------------

TEST_F(VarelExchangeTest, ErrorQueueIsCutAtTheLineFeed) {
    Connect();
    std::string reply;
    EXPECT_EQ(varel_error(kPort, reply), 0);
    EXPECT_EQ(reply, "0,\"No error\"");
    // A transfer of a recording that does not exist: no reply, an error queued.
    {
        const FastTimeouts fast;
        // Recording 3 does not exist, so the instrument sends no data and queues error -222.
        EXPECT_EQ(varel_mem_store(kPort, 3, 1, ImportSink{}), kResultNoReply);
    }
    EXPECT_EQ(varel_error(kPort, reply), 0);
    EXPECT_EQ(reply, "-222,\"Data out of range\"");
    // Without a LF the reply stays as it is.
    sim_->SetFault(VarelFault::Garbage, 1);
    EXPECT_EQ(varel_error(kPort, reply), 0);
    EXPECT_EQ(reply, "#?*@!abc&%\x01\xFE");
    sim_->SetFault(VarelFault::Silence, 1);
    {
        const FastTimeouts fast;
        // After the time-out the reply is empty, not the previous garbage, so a failed query
        // clears it.
        EXPECT_EQ(varel_error(kPort, reply), kSerialTimeout);
    }
    EXPECT_EQ(reply, "");
}

TEST_F(VarelExchangeTest, CloseReturnsToLocalAndClosesThePort) {
    Connect();
    // Close sends SYST:LOC and closes the port, so a second close gets kSerialPortNotOpen.
    EXPECT_EQ(varel_close(kPort), 0);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(CommandsAfter(1), std::vector<std::string>({"SYST:LOC"}));
    EXPECT_EQ(varel_close(kPort), kSerialPortNotOpen);
}

// ---- memory ----------------------------------------------------------------------------------

// What the instrument layer reads from a catalogue line: 5 characters skipped, then
// "%i.%i.%i %i:%i:%i  (%i" within the first 30 characters, and "%f %i" from column 30.
struct CatalogFields {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0, points = 0;
    double interval = 0;
    int type = 0;
};
// A line needs at least 31 characters, because column 30 must hold the interval. head is columns 5
// to 29: for "MEM0 5.3.09 08:09:07  (1234   2.000000 13" it holds the date, time and "(1234", and
// column 30 starts at "2.000000".
bool ParseCatalogLine(const std::string& line, CatalogFields& f) {
    if (line.size() < 31) return false;
    const std::string head = line.substr(5, 25);
    // Decimal fields (the run-time's %i); C's %i would read "08" as octal.
    int used = 0;
    // The %n count is not among the seven fields that sscanf returns.
    if (std::sscanf(head.c_str(), "%d.%d.%d %d:%d:%d  (%d%n", &f.day, &f.month, &f.year, &f.hour, &f.minute, &f.second,
                    &f.points, &used) != 7)
        return false;
    // %c reads any character after the type, a blank included, which makes the count 3 and rejects
    // the line; so the type must end the line.
    char tail = 0;
    return std::sscanf(line.c_str() + 30, "%lf %d%c", &f.interval, &f.type, &tail) == 2;
}

// Every sample starts at 08:09:07 and the samples are 2 s apart. values1 repeats every 1000
// samples (sample 999 is base + 0.999, sample 1000 is base again). A type whose last digit is not
// 0 has three values: values2 cycles through 0 to -3 in steps of -0.5, and values3 through 1000 to
// 11000. So type 13 has three values, while 0 and 90 have one.
VarelRecording Recording(int samples, int type, double base, int day = 5, int month = 3, int year = 2009) {
    VarelRecording r;
    r.day = day;
    r.month = month;
    r.year = year;
    r.hour = 8;
    r.minute = 9;
    r.second = 7;
    r.interval = 2;
    r.type = type;
    for (int i = 0; i < samples; ++i) {
        r.values1.push_back(base + 0.001 * (i % 1000));
        if (type % 10 != 0) {
            r.values2.push_back(-0.5 * (i % 7));
            r.values3.push_back(1e3 * (1 + i % 11));
        }
    }
    return r;
}

TEST_F(VarelExchangeTest, CatalogueLinesAsTheLayerParsesThem) {
    // AddRecording returns the index the recording got, so the first one gets 0.
    ASSERT_EQ(sim_->AddRecording(Recording(1234, 13, 1.0)), 0);
    ASSERT_EQ(sim_->AddRecording(Recording(30000, 0, 1.0, 31, 12, 2099)), 1);
    Connect();
    std::string reply;
    EXPECT_EQ(varel_catalog_store(kPort, reply), 0);
    EXPECT_EQ(CommandsAfter(1), std::vector<std::string>({"TRAC:CAT?"}));
    const auto lf = reply.find('\n');
    ASSERT_NE(lf, std::string::npos);
    // The lines are joined by a LF alone, and the closing CR is not part of the reply.
    EXPECT_EQ(reply.find('\r'), std::string::npos);
    const std::string first = reply.substr(0, lf), second = reply.substr(lf + 1);
    // Day and month carry no leading zero, the year has two digits, and the sample count follows
    // "(".
    EXPECT_EQ(first, "MEM0 5.3.09 08:09:07  (1234   2.000000 13");
    CatalogFields f;
    ASSERT_TRUE(ParseCatalogLine(first, f));
    EXPECT_EQ(f.day, 5);
    EXPECT_EQ(f.month, 3);
    EXPECT_EQ(f.year, 9);
    EXPECT_EQ(f.hour, 8);
    EXPECT_EQ(f.minute, 9);
    EXPECT_EQ(f.second, 7);
    EXPECT_EQ(f.points, 1234);
    EXPECT_EQ(f.interval, 2.0);
    EXPECT_EQ(f.type, 13);
    ASSERT_TRUE(ParseCatalogLine(second, f));
    EXPECT_EQ(f.day, 31);
    EXPECT_EQ(f.month, 12);
    EXPECT_EQ(f.year, 99);
    EXPECT_EQ(f.points, 30000);
    EXPECT_EQ(f.type, 0);
}

TEST_F(VarelExchangeTest, FullCatalogueFitsTheReply) {
    // Fills the memory; one recording more is refused with -1.
    for (int i = 0; i < VarelSim::kMaxRecordings; ++i)
        ASSERT_EQ(sim_->AddRecording(Recording(30000, 113, 1.0, 28, 12, 2024)), i);
    EXPECT_EQ(sim_->AddRecording(Recording(1, 0, 1.0)), -1);
    Connect();
    std::string reply;
    EXPECT_EQ(varel_catalog_store(kPort, reply), 0);
    EXPECT_LE(reply.size(), static_cast<std::size_t>(varel::kCatalogMax));
    std::size_t lines = 0;
    // The loop runs while p <= size, so a last line without a LF is parsed and counted too.
    for (std::size_t p = 0; p <= reply.size(); ++lines) {
        std::size_t e = reply.find('\n', p);
        if (e == std::string::npos) e = reply.size();
        CatalogFields f;
        EXPECT_TRUE(ParseCatalogLine(reply.substr(p, e - p), f)) << reply.substr(p, e - p);
        EXPECT_EQ(f.type, 113);
        p = e + 1;
    }
    EXPECT_EQ(lines, 10u);
}

TEST_F(VarelExchangeTest, CatalogueResults) {
    Connect();
    std::string reply = "old";
    // The old contents of reply are replaced even when the memory is empty.
    EXPECT_EQ(varel_catalog_store(kPort, reply), 0);   // an empty memory: an empty line
    EXPECT_EQ(reply, "");
    sim_->AddRecording(Recording(10, 0, 1.0));
    sim_->SetFault(VarelFault::Silence, 1);
    {
        const FastTimeouts fast;
        EXPECT_EQ(varel_catalog_store(kPort, reply), kSerialTimeout);
    }
    sim_->SetFault(VarelFault::Short, 1);
    // The short reply "MEM" is returned with success, but ParseCatalogLine would reject it because
    // it is under 31 characters.
    EXPECT_EQ(varel_catalog_store(kPort, reply), 0);
    EXPECT_EQ(reply, "MEM");   // too short: the layer finds it unreadable
    // The port is closed directly, so the next query fails at the serial level.
    CloseCom(kPort);
    EXPECT_EQ(varel_catalog_store(kPort, reply), kSerialPortNotOpen);
}

class VarelMemoryTest : public VarelExchangeTest {
protected:
    // Each transfer writes into the channel buffers and the position buffer, so they are set up
    // before every test; WithoutBuffers frees them again.
    void SetUp() override {
        VarelExchangeTest::SetUp();
        for (int ch = 0; ch < kChannels; ++ch) AllocChannelBuffer(ch);
        AllocPositionBuffer();
    }
    int Rows() const { return capture_.Rows(); }
    std::string Row(int i) const { return capture_.Row(i); }
    int ProgressLast() const { return capture_.ProgressLast(); }
    int ProgressRedraws() const { return capture_.ProgressRedraws(); }
    test::ImportCapture capture_;
    // The row and values the driver makes of sample i of recording r.
    static varel::RecordRow Expected(const VarelRecording& r, int i) {
        return varel::ParseRecordLine(VarelSim::RecordLine(i, r), r.ThreeValues(), &CoeffMesure);
    }
};

TEST_F(VarelMemoryTest, TransferOfOneValuePerRecord) {
    const VarelRecording rec = Recording(5000, 90, 20.0);
    ASSERT_EQ(sim_->AddRecording(Recording(3, 0, 1.0)), 0);
    ASSERT_EQ(sim_->AddRecording(rec), 1);
    // Store entry 1 is given the recording's type by hand, because no catalogue query comes before
    // the transfer.
    Store[1].type = 90;
    Connect();
    EXPECT_EQ(varel_mem_store(kPort, 1, 5000, capture_.Sink()), 0);
    EXPECT_EQ(CommandsAfter(1), std::vector<std::string>({"TRAC:VAL? MEM1"}));
    ASSERT_EQ(Rows(), 5000);
    // Samples 999 and 1000 lie on both sides of the point where values1 starts over.
    for (int i : {0, 1, 999, 1000, 4999}) {
        const auto e = Expected(rec, i);
        ASSERT_TRUE(e.ok);
        EXPECT_EQ(Row(i), e.row) << i;
        EXPECT_DOUBLE_EQ(point[0][i], e.value[0]) << i;
        EXPECT_NEAR(point[0][i], rec.values1[static_cast<std::size_t>(i)], 1e-3) << i;
        EXPECT_EQ(ptx[i], i);
        EXPECT_EQ(capture_.RowValue(i), i);
    }
    EXPECT_EQ(Row(0), "    0 05-03-2009 08:09:07  20.000    ");
    // 4999 samples × 2 s = 9998 s = 2:46:38, and 08:09:07 plus that is 10:55:45. The value is 20 +
    // 0.999, because 4999 % 1000 is 999.
    EXPECT_EQ(Row(4999), " 4999 05-03-2009 10:55:45  20.999    ");
    EXPECT_EQ(point[1][10], 0.0);   // one value per record: channels 1 and 2 untouched
    EXPECT_EQ(ProgressLast(), 100);
    EXPECT_EQ(ProgressRedraws(), 101);   // 0 on opening, then each percentage once
}

// A transfer recorded from an instrument (a three-value recording, its lines ended by CR on
// the wire): each line gives its row of the data list and its three values.
TEST_F(VarelMemoryTest, ARecordedTransferGivesItsRowsAndValues) {
    std::string transfer = test::FixtureText("varel/transfer_three_values.txt");
    // Each LF of the fixture becomes a CR, the line end used on the wire.
    std::replace(transfer.begin(), transfer.end(), '\n', '\r');
    const std::vector<std::string> rows = FixtureLines("varel/transfer_three_values.rows");
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_TRUE(Plug(std::make_unique<test::CannedInstrument>(transfer, '\r')).Running());
    // Init runs without identification or reset, so the canned text is left whole for the
    // transfer.
    ASSERT_EQ(varel_init(kPort, 9600, 0, 0), 0);
    Store[0].type = 13;
    EXPECT_EQ(varel_mem_store(kPort, 0, 6, capture_.Sink()), 0);
    ASSERT_EQ(Rows(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Row(i), rows[static_cast<std::size_t>(i)]) << i;
    struct Value {
        int sample, channel;
        double value;
    };
    // Sample 5 value 1 is zero, so its tolerance is zero and it must match exactly.
    const Value values[] = {{0, 0, 1.0},      {1, 0, 0.9987},  {2, 0, -0.01234}, {2, 2, -37.945},
                            {3, 0, 1200},     {3, 1, 4700},    {3, 2, 1e6},      {4, 0, 12.5e-6},
                            {4, 1, 0.5},      {4, 2, -1.234},  {5, 1, 0.0},      {1, 1, 600}};
    for (const Value& v : values)
        EXPECT_NEAR(point[v.channel][v.sample], v.value, std::fabs(v.value) * 1e-12)
            << "sample " << v.sample << " value " << v.channel;
}

TEST_F(VarelMemoryTest, TransferOfThreeValuesPerRecord) {
    const VarelRecording rec = Recording(3000, 13, -1.0);
    ASSERT_EQ(sim_->AddRecording(rec), 0);
    Store[0].type = 13;
    Connect();
    EXPECT_EQ(varel_mem_store(kPort, 0, 3000, capture_.Sink()), 0);
    ASSERT_EQ(Rows(), 3000);
    for (int i : {0, 6, 7, 1500, 2999}) {
        const auto e = Expected(rec, i);
        EXPECT_EQ(Row(i), e.row) << i;
        // A three-value row is always 56 characters long.
        EXPECT_EQ(Row(i).size(), 56u);
        for (int ch = 0; ch < 3; ++ch) EXPECT_DOUBLE_EQ(point[ch][i], e.value[static_cast<std::size_t>(ch)]) << i;
        EXPECT_NEAR(point[1][i], rec.values2[static_cast<std::size_t>(i)], 1e-9);
        EXPECT_NEAR(point[2][i], rec.values3[static_cast<std::size_t>(i)], 1e-6);
        EXPECT_EQ(ptx[i], i);
    }
    EXPECT_EQ(ProgressLast(), 100);
    EXPECT_EQ(ProgressRedraws(), 101);
}

TEST_F(VarelMemoryTest, TransferStopsAtTheBufferCapacity) {
    // The recording holds 10 samples more than the buffers can take.
    const int samples = kPointCapacity + 10;
    ASSERT_EQ(sim_->AddRecording(Recording(samples, 0, 1.0)), 0);
    Store[0].type = 0;
    Connect();
    EXPECT_EQ(varel_mem_store(kPort, 0, samples, capture_.Sink()), 0);
    // The transfer stops when the buffers are full and still returns success.
    EXPECT_EQ(Rows(), kPointCapacity);
    EXPECT_EQ(ptx[kPointCapacity - 1], kPointCapacity - 1);
    EXPECT_EQ(ProgressLast(), 100);
    // The records past the buffers are discarded by the next exchange: once they are all
    // waiting, a reading finds its own reply.
    const VarelRecording rec = Recording(samples, 0, 1.0);
    int rest = 0;
    // The rest is the length of each remaining line plus one for its CR; the wait makes sure all
    // of it is queued before the reading that must get past it.
    for (int i = kPointCapacity; i < samples; ++i) rest += static_cast<int>(VarelSim::RecordLine(i, rec).size()) + 1;
    EXPECT_EQ(Port().WaitForInQ(rest), rest);
    double v1 = 0, v2 = 0, v3 = 0;
    sim_->SetWaveform(Constant(0.25));
    EXPECT_EQ(varel_measure(kPort, v1, v2, v3), 0);
    EXPECT_DOUBLE_EQ(v1, 0.25);
}

TEST_F(VarelMemoryTest, ReadErrorMidTransferKeepsTheRecordsRead) {
    const VarelRecording rec = Recording(4000, 13, 2.0);
    ASSERT_EQ(sim_->AddRecording(rec), 0);
    Store[0].type = 13;
    // The transfer is cut after 1234 records.
    sim_->SetTransferCut(1234);   // then silence: the read of record 1234 times out
    Connect();
    EXPECT_EQ(varel_mem_store(kPort, 0, 4000, capture_.Sink()), kResultNoReply);
    ASSERT_EQ(Rows(), 1234);
    const auto e = Expected(rec, 1233);
    EXPECT_EQ(Row(1233), e.row);
    EXPECT_DOUBLE_EQ(point[0][1233], e.value[0]);
    EXPECT_DOUBLE_EQ(point[2][1233], e.value[2]);
    EXPECT_EQ(ptx[1233], 1233);
    // Record 1234 was never written, so its position and its value still hold 0.
    EXPECT_EQ(ptx[1234], 0);
    EXPECT_EQ(point[0][1234], 0.0);
    // Integer division: 1234 × 100 / 4000 = 30.
    EXPECT_EQ(ProgressLast(), 1234 * 100 / 4000);
}

TEST_F(VarelMemoryTest, UnplugMidTransfer) {
    ASSERT_EQ(sim_->AddRecording(Recording(4000, 0, 2.0)), 0);
    Store[0].type = 0;
    // Here the instrument is unplugged at the cut, so records still on their way may be lost; only
    // the rows that did arrive are checked.
    sim_->SetTransferCut(2000, true);
    Connect();
    EXPECT_EQ(varel_mem_store(kPort, 0, 4000, capture_.Sink()), kResultNoReply);
    EXPECT_LE(Rows(), 2000);
    const int rows = Rows();
    if (rows > 0) {
        EXPECT_EQ(ptx[rows - 1], rows - 1);
    }
}

TEST_F(VarelMemoryTest, WithoutBuffers) {
    ASSERT_EQ(sim_->AddRecording(Recording(50, 13, 2.0)), 0);
    Store[0].type = 13;
    FreeAllBuffers();
    Connect();
    // Without buffers the transfer still succeeds.
    EXPECT_EQ(varel_mem_store(kPort, 0, 50, capture_.Sink()), 0);
}

TEST_F(VarelMemoryTest, IndexOutsideTheCatalogueSendsNothing) {
    Connect();
    // kStoreEntries is one past the last index and -1 is below the first; both are turned down
    // before anything is sent.
    EXPECT_EQ(varel_mem_store(kPort, kStoreEntries, 5, capture_.Sink()), kResultNoReply);
    EXPECT_EQ(varel_mem_store(kPort, -1, 5, capture_.Sink()), kResultNoReply);
    EXPECT_TRUE(CommandsSoFar().empty());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(VarelMemoryTest, NoRecordsAsked) {
    ASSERT_EQ(sim_->AddRecording(Recording(5, 0, 2.0)), 0);
    Connect();
    // When zero records are asked for, the call succeeds and adds no rows.
    EXPECT_EQ(varel_mem_store(kPort, 0, 0, capture_.Sink()), 0);
    EXPECT_EQ(Rows(), 0);
}

// ---- catalogue without its closing CR ------------------------------------------------------

// The catalogue is read up to its CR; when the CR never comes, a text of kCatalogMin (16)
// characters or more is still the catalogue, a shorter one is the time-out it ended with.
TEST_F(VarelExchangeTest, CatalogueWithoutItsCR) {
    struct Case {
        const char* name;
        int recordings;             // simulated instrument with this many recordings, its reply
                                    // without CR...
        std::optional<std::string> canned;   // ...or an instrument sending this text
        int result;
    };
    // The text "15 characters" is one short of kCatalogMin and "16 characters" reaches it.
    const Case cases[] = {
        {"one recording", 1, std::nullopt, 0},
        {"full memory", VarelSim::kMaxRecordings, std::nullopt, 0},
        {"empty memory", 0, std::nullopt, kSerialTimeout},
        {"15 characters", 0, std::string("MEM0 5.3.09 08:"), kSerialTimeout},
        {"16 characters", 0, std::string("MEM0 5.3.09 08:0"), 0},
    };
    for (const Case& c : cases) {
        std::string expected;
        if (c.canned) {
            ASSERT_TRUE(Plug(std::make_unique<test::CannedInstrument>(*c.canned, '\r')).Running()) << c.name;
            ASSERT_EQ(varel_init(kPort, 9600, 0, 0), 0) << c.name;
            expected = *c.canned;
        } else {
            ASSERT_TRUE(Plug(std::make_unique<VarelSim>()).Running()) << c.name;
            for (int i = 0; i < c.recordings; ++i) {
                // Each recording gets a different sample count and day, so every catalogue line is
                // different.
                const VarelRecording r = Recording(100 + i, 13, 1.0, 1 + i);
                ASSERT_EQ(sim_->AddRecording(r), i) << c.name;
                expected += (i > 0 ? "\n" : "") + VarelSim::CatalogLine(i, r);
            }
            Connect();
            // The fault is set after Connect, so it hits the catalogue reply and not the
            // identification.
            sim_->SetFault(VarelFault::Unterminated, 1);
        }
        // Checks the table itself: a case may expect success only if its text has at least
        // kCatalogMin characters.
        ASSERT_EQ(expected.size() >= varel::kCatalogMin, c.result == 0) << c.name;
        std::string reply = "old";
        {
            // Only a silent instrument gets the shortened time-out: every reply keeps the real
            // one, so that a slow machine cannot cut it.
            std::optional<FastTimeouts> fast;
            if (expected.empty()) fast.emplace();
            EXPECT_EQ(varel_catalog_store(kPort, reply), c.result) << c.name;
        }
        // The text that came in is returned even when the call timed out, and an empty memory
        // replaces "old" with "".
        EXPECT_EQ(reply, expected) << c.name;
        // The port is closed so the next case can plug its own instrument.
        CloseCom(kPort);
    }
}

}  // namespace
}  // namespace kelta
