// Exchanges of the quiro driver against the simulated instrument over a pseudo-terminal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "model/site_config.h"
#include "instrument/instrument.h"
#include "instrument/quiro/quiro.h"
#include "instrument/quiro/quiro_protocol.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "tests/support/fixture_file.h"
#include "tests/support/import_capture.h"
#include "tests/support/sim_port.h"

namespace kelta {
namespace {

using quiro::JoinReading;
using sim::QuiroFault;
using sim::QuiroRecording;
using sim::QuiroSim;
using sim::RegisterWrite;

constexpr int kPort = 7;
// Time-outs scaled to a tenth: 20 ms identifying, 100 ms reading, 500 ms for the catalogue.
constexpr double kTimeScale = 0.1;
const char kMicro = static_cast<char>(0xB5);

// Fixture that attaches a simulated instrument to port kPort through a pseudo-terminal; each test
// starts with the simulator in its default state and the port closed until Connect or quiro_init
// opens it.
class QuiroExchangeTest : public test::SimPortTest<QuiroSim> {
protected:
    // The time scale shortens only the serial time-outs, so retry and silence cases finish quickly
    // while keeping their relative lengths.
    QuiroExchangeTest() : SimPortTest(kPort, {.serial = kTimeScale}) {}
    // Opens and identifies the instrument, then forgets the identification traffic so a test's
    // Writes() shows only its own register writes.
    void Connect() {
        ASSERT_EQ(quiro_init(kPort, 9600, 1, 0), 0);
        sim_->ClearWrites();
    }
    // A negative queue length stands for any serial error, which here means the port is not open.
    bool PortOpen() { return GetInQLen(kPort) >= 0; }
    // Sends the reading request and collects its reply, as the sampling timer and the layer do.
    int Reading(double& value, int reg = quiro::kRegMain) {
        // Asks for two registers, the width of one reading; quiro_read_measure only collects a
        // reply and sends nothing itself.
        EXPECT_EQ(quiro_write_modbus(kPort, reg, 2), 0);
        return quiro_read_measure(kPort, value);
    }
    // A flat waveform, so every sample the simulator takes reads exactly volts.
    void Constant(double volts) { sim_->SetWaveform({sim::Wave::Constant, 0.0, volts, 0.0, 1.0}); }
};

// ---- identification ----------------------------------------------------------------------

TEST_F(QuiroExchangeTest, InitAcceptsTheThreeModelCodesAndZero) {
    // reported is what the simulator answers, result is what init must return and model is what
    // modelQuiro must become.
    struct Case {
        int reported;
        int result;
        int model;
    };
    const int first = quiro::kDefaultFirstModelCode;
    // A reported code of 0 is taken as the first accepted code rather than rejected.
    const std::vector<Case> cases = {{first, 0, first}, {first + 1, 0, first + 1}, {first + 2, 0, first + 2}, {0, 0, first}};
    for (const auto& c : cases) {
        sim_->SetModelCode(c.reported);
        // Reset between cases so a stale model from the previous iteration cannot satisfy the
        // check.
        modelQuiro = -1;
        EXPECT_EQ(quiro_init(kPort, 9600, 1, 0), c.result) << c.reported;
        EXPECT_EQ(modelQuiro, c.model) << c.reported;
        EXPECT_TRUE(PortOpen()) << c.reported;
        std::string reply;
        // A second exchange on the same port proves init left it open and usable after accepting
        // the code.
        EXPECT_EQ(DialogModbus(kPort, 3, quiro::kRegModel, 1, "", reply), 14) << c.reported;
    }
}

TEST_F(QuiroExchangeTest, InitRejectsOtherModelsAndClosesThePort) {
    const int first = quiro::kDefaultFirstModelCode;
    // Codes just below and just above the accepted three, plus two far-off values, to check both
    // boundaries.
    for (int code : {first - 1, first + 3, 0xFFFF, 1}) {
        sim_->SetModelCode(code);
        EXPECT_EQ(quiro_init(kPort, 19200, 1, 0), -1) << code;
        // The rejected code is still stored in modelQuiro even though init fails.
        EXPECT_EQ(modelQuiro, code);
        EXPECT_FALSE(PortOpen()) << code;
        // After a rejection the port is closed, so its queue length is the not-open error itself.
        EXPECT_EQ(GetInQLen(kPort), kSerialPortNotOpen);
    }
}

// Unlike a rejected model, a missing or broken reply leaves the port open; only a model refusal
// closes it.
TEST_F(QuiroExchangeTest, InitWithoutAValidReplyLeavesThePortOpen) {
    struct Case {
        QuiroFault fault;
        int requests;  // attempts of the identification request
    };
    // Damaged or missing replies are asked three times; an exception reply is a refusal and is
    // asked only once.
    const std::vector<Case> cases = {{QuiroFault::Silence, 3}, {QuiroFault::BadLrc, 3}, {QuiroFault::Blank, 3},
                                     {QuiroFault::Garbage, 3}, {QuiroFault::Exception, 1}};
    for (const auto& c : cases) {
        sim_->SetFault(c.fault);
        const int before = sim_->Requests();
        EXPECT_EQ(quiro_init(kPort, 38400, 1, 0), -1);
        EXPECT_EQ(sim_->Requests() - before, c.requests);
        EXPECT_TRUE(PortOpen());
        // Faults are cleared after each case so they cannot leak into the next iteration.
        sim_->ClearFaults();
    }
}

TEST_F(QuiroExchangeTest, InitOnAMissingDeviceGivesTheOpenError) {
    // Mapping the port to a path that does not exist makes the open fail before any exchange.
    MapSerialPort(kPort, "/nonexistent/kelta-tty");
    EXPECT_EQ(quiro_init(kPort, 9600, 1, 0), kSerialInvalidPort);
    // Port 0 also yields the open error rather than any identification result.
    EXPECT_EQ(quiro_init(0, 9600, 1, 0), kSerialInvalidPort);
}

TEST_F(QuiroExchangeTest, AcceptedCodesComeFromTheSiteSettings) {
    // The site fixture moves the first accepted code to 0x2000, so the accepted codes become
    // 0x2000 to 0x2002.
    test::WriteFile(Home() + "/kelta.conf", test::FixtureText("site/kelta.conf"));
    ReloadSiteSettings();
    EXPECT_EQ(QuiroFirstModelCode(), 0x2000);
    sim_->SetModelCode(0x2002);
    EXPECT_EQ(quiro_init(kPort, 9600, 1, 0), 0);
    sim_->SetModelCode(0);
    // Code 0 follows the configured first code, so modelQuiro becomes 0x2000 and not the built-in
    // value.
    EXPECT_EQ(quiro_init(kPort, 9600, 1, 0), 0);
    EXPECT_EQ(modelQuiro, 0x2000);
    sim_->SetModelCode(quiro::kDefaultFirstModelCode);
    // The built-in first code is outside the configured three and is now refused.
    EXPECT_EQ(quiro_init(kPort, 9600, 1, 0), -1);
}

// The three accepted codes are register values: a first code whose three codes do not all fit
// 16 bits (or that is no number) is not used, and the built-in codes stay accepted.
TEST_F(QuiroExchangeTest, AFirstModelCodeBeyondTheRegistersIsIgnored) {
    // value is the raw text of the setting; first is the code QuiroFirstModelCode must report
    // afterwards.
    struct Case {
        const char* value;
        int first;
    } cases[] = {
        {"0xFFFD", 0xFFFD},  {"65533", 0xFFFD},         {"0xFFFE", quiro::kDefaultFirstModelCode},
        {"0x7fffffff", quiro::kDefaultFirstModelCode},  {"-1", quiro::kDefaultFirstModelCode},
        {"0x1001x", quiro::kDefaultFirstModelCode},     {"99999999999999999999", quiro::kDefaultFirstModelCode},
    };
    // 0xFFFD is the highest usable value: its third code 0xFFFF still fits 16 bits, while 0xFFFE
    // would need 0x10000; trailing junk, a negative sign and a 64-bit overflow fall back to the
    // default.
    for (const auto& c : cases) {
        test::WriteFile(Home() + "/kelta.conf", std::string("quiroModelFirst = ") + c.value + "\n");
        ReloadSiteSettings();
        EXPECT_EQ(QuiroFirstModelCode(), c.first) << c.value;
    }
    // The last setting written overflowed, so the default applies and the default third code is
    // still accepted.
    sim_->SetModelCode(quiro::kDefaultFirstModelCode + 2);
    EXPECT_EQ(quiro_init(kPort, 9600, 1, 0), 0);
}

// ---- set-up ------------------------------------------------------------------------------

struct SetupCase {
    // name labels failures, call runs one set-up function, writes lists register and hex text
    // pairs in the order they must arrive.
    const char* name;
    std::function<int()> call;
    std::vector<RegisterWrite> writes;
};

// Each call writes registers in a fixed order, with the function register first; auto ranges are
// sent as FFFF and a manual range n as n minus 1.
TEST_F(QuiroExchangeTest, EachSetupWritesItsRegistersInOrder) {
    Connect();
    // Coupling 0, 1 and 2 give 0001, 0000 and 0002 in 0x6000; resistance modes 0, 1 and 2 give
    // functions 2, 3 and 4; references go to 0x7005 in mode 0 and to 0x7003 in mode 1, as 8 hex
    // digits (600 is 258, 70000 is 11170).
    const std::vector<SetupCase> cases = {
        {"voltage dc auto", [] { return quiro_voltage(kPort, 0, 0, 0); },
         {{0x7002, "0000"}, {0x6000, "0001"}, {0x7008, "0000"}, {0x7007, "FFFF"}}},
        {"voltage ac range 3 dB", [] { return quiro_voltage(kPort, 1, 3, 3); },
         {{0x7002, "0000"}, {0x6000, "0000"}, {0x7008, "0003"}, {0x7007, "0002"}}},
        {"voltage ac+dc VxA", [] { return quiro_voltage(kPort, 2, 0, 6); },
         {{0x7002, "0000"}, {0x6000, "0002"}, {0x7008, "0006"}, {0x7007, "FFFF"}}},
        {"current dc range 6 power", [] { return quiro_current(kPort, 0, 6, 5); },
         {{0x7002, "0001"}, {0x6000, "0001"}, {0x7008, "0005"}, {0x7007, "0005"}}},
        {"current ac range 1", [] { return quiro_current(kPort, 1, 1, 0); },
         {{0x7002, "0001"}, {0x6000, "0000"}, {0x7008, "0000"}, {0x7007, "0000"}}},
        {"frequency auto", [] { return quiro_frequency(kPort, 0, 2, 1); },
         {{0x7002, "0005"}, {0x7026, "0001"}, {0x7008, "0000"}, {0x7001, "FFFF"}}},
        {"frequency range 4", [] { return quiro_frequency(kPort, 4, 7, 0); },
         {{0x7002, "0005"}, {0x7026, "0000"}, {0x7008, "0000"}, {0x7001, "0003"}}},
        {"resistance range 2", [] { return quiro_resistance(kPort, 0, 2); },
         {{0x7002, "0002"}, {0x7008, "0000"}, {0x7007, "0001"}}},
        {"continuity auto", [] { return quiro_resistance(kPort, 1, 0); },
         {{0x7002, "0003"}, {0x7008, "0000"}, {0x7007, "FFFF"}}},
        {"diode", [] { return quiro_resistance(kPort, 2, 1); },
         {{0x7002, "0004"}, {0x7008, "0000"}, {0x7007, "0000"}}},
        {"capacitance range 3", [] { return quiro_capacitance(kPort, 3); }, {{0x7002, "0006"}, {0x7007, "0002"}}},
        {"temperature F sensor 4", [] { return quiro_temperature(kPort, 1, 4); },
         {{0x7002, "0007"}, {0x700A, "0001"}, {0x7009, "0004"}, {0x7007, "0002"}}},
        {"reference for power", [] { return quiro_ref_ohm(kPort, 0, 600); }, {{0x7005, "00000258"}}},
        {"reference for dBm", [] { return quiro_ref_ohm(kPort, 1, 50); }, {{0x7003, "00000032"}}},
        {"reference 70000 ohms", [] { return quiro_ref_ohm(kPort, 1, 70000); }, {{0x7003, "00011170"}}},
    };
    // Writes are cleared per case so each comparison covers one call only.
    for (const auto& c : cases) {
        sim_->ClearWrites();
        EXPECT_EQ(c.call(), 0) << c.name;
        EXPECT_EQ(sim_->Writes(), c.writes) << c.name;
    }
    // The instrument keeps the last values written.
    EXPECT_EQ(sim_->RegisterValue(0x7003), 0x0001);
    // 70000 is 0x00011170 across two registers: 0x7003 keeps the high half 0001 and 0x7004 the low
    // half 1170.
    EXPECT_EQ(sim_->RegisterValue(0x7004), 0x1170);
    // The temperature case was the last to set the function register, so it still holds 7.
    EXPECT_EQ(sim_->RegisterValue(0x7002), 7);
}

TEST_F(QuiroExchangeTest, SetupStopsAtTheFirstFailure) {
    Connect();
    struct Case {
        QuiroFault fault;
        // after is how many requests succeed before the fault begins.
        int after;
        int result;
        std::vector<RegisterWrite> writes;
    };
    // The first three writes of quiro_voltage(kPort, 0, 0, 0): function, coupling and secondary.
    const RegisterWrite fn{0x7002, "0000"}, cp{0x6000, "0001"}, sec{0x7008, "0000"};
    // With after 2 the function and coupling writes pass and the secondary write is tried three
    // times; silence gives -1 while a bad LRC gives -25.
    const std::vector<Case> cases = {
        {QuiroFault::Silence, 0, -1, {fn, fn, fn}},           // three attempts, then no more
        {QuiroFault::BadLrc, 0, -25, {fn, fn, fn}},
        {QuiroFault::Exception, 0, -1, {fn}},                 // a refusal is not asked again
        {QuiroFault::Silence, 2, -1, {fn, cp, sec, sec, sec}},
    };
    for (const auto& c : cases) {
        sim_->ClearWrites();
        // kForever keeps the fault active for every later request until ClearFaults.
        sim_->SetFault(c.fault, QuiroSim::kForever, c.after);
        EXPECT_EQ(quiro_voltage(kPort, 0, 0, 0), c.result);
        EXPECT_EQ(sim_->Writes(), c.writes);
        sim_->ClearFaults();
    }
    // A mode the coupling table does not know: nothing is sent.
    sim_->ClearWrites();
    // Mode 3 and mode -1 are outside the coupling table, so the call fails with -1 before writing
    // anything.
    EXPECT_EQ(quiro_voltage(kPort, 3, 0, 0), -1);
    EXPECT_EQ(quiro_current(kPort, -1, 0, 0), -1);
    EXPECT_TRUE(sim_->Writes().empty());
}

TEST_F(QuiroExchangeTest, SetupOnAClosedPortGivesTheSerialError) {
    // Without Connect the port was never opened, so the set-up calls return the serial layer's
    // not-open code.
    EXPECT_EQ(quiro_capacitance(kPort, 1), kSerialPortNotOpen);
    EXPECT_EQ(quiro_ref_ohm(kPort, 0, 600), kSerialPortNotOpen);
}

// ---- exchange ----------------------------------------------------------------------------

TEST_F(QuiroExchangeTest, DialogModbusResultForEachReplyFault) {
    // One row per reply fault: result is DialogModbus's return and requests is how many times the
    // simulator was asked.
    Connect();
    struct Case {
        QuiroFault fault;
        int result;
        int requests;
    };
    // A good reply returns 14 after one request; silence gives -1 and corrupt frames give -25,
    // both after three requests; an exception gives -1 after one.
    const std::vector<Case> cases = {
        {QuiroFault::None, 14, 1},         {QuiroFault::Silence, -1, 3},      {QuiroFault::BadLrc, -25, 3},
        {QuiroFault::Blank, -25, 3},       {QuiroFault::NonHex, -25, 3},      {QuiroFault::ExtraChar, -25, 3},
        {QuiroFault::MissingChar, -25, 3}, {QuiroFault::Exception, -1, 1},    {QuiroFault::Oversize, -25, 3},
        {QuiroFault::Garbage, -25, 3},     {QuiroFault::Partial, -25, 3},     {QuiroFault::NoiseBefore, -25, 3},
    };
    for (const auto& c : cases) {
        sim_->SetFault(c.fault);
        const int before = sim_->Requests();
        std::string reply;
        // The fault is printed as its number so a failing row can be told apart.
        EXPECT_EQ(DialogModbus(kPort, 3, quiro::kRegModel, 1, "", reply), c.result) << static_cast<int>(c.fault);
        EXPECT_EQ(sim_->Requests() - before, c.requests) << static_cast<int>(c.fault);
        sim_->ClearFaults();
    }
}

// SetFault with a count damages only that many replies; a good reply within three requests is
// accepted, the fourth never happens.
TEST_F(QuiroExchangeTest, DialogModbusRetriesUpToThreeTimes) {
    Connect();
    struct Case {
        QuiroFault fault;
        int faulty;   // replies with the fault before good ones
        int result;
        int requests;
    };
    // One or two damaged replies still end in success; three exhaust the retries and return the
    // fault's own code.
    const std::vector<Case> cases = {{QuiroFault::BadLrc, 1, 14, 2},  {QuiroFault::Silence, 2, 14, 3},
                                     {QuiroFault::Blank, 2, 14, 3},   {QuiroFault::Silence, 3, -1, 3},
                                     {QuiroFault::BadLrc, 3, -25, 3}, {QuiroFault::Oversize, 1, 14, 2}};
    for (const auto& c : cases) {
        sim_->SetFault(c.fault, c.faulty);
        const int before = sim_->Requests();
        std::string reply;
        EXPECT_EQ(DialogModbus(kPort, 3, quiro::kRegModel, 1, "", reply), c.result);
        EXPECT_EQ(sim_->Requests() - before, c.requests);
        if (c.result > 0) {
            // After a retry the reply holds the clean frame, not the remains of a damaged one.
            EXPECT_EQ(reply, ":0103021001E9");
        }
        sim_->ClearFaults();
    }
}

TEST_F(QuiroExchangeTest, RepliesInSeveralChunksAreCollected) {
    Connect();
    // Replies arrive in pieces, so both DialogModbus and quiro_read_measure must keep reading
    // until the frame is complete.
    sim_->SetChunkedReplies(true);
    std::string reply;
    EXPECT_EQ(DialogModbus(kPort, 3, quiro::kRegModel, 1, "", reply), 14);
    EXPECT_EQ(reply, ":0103021001E9");
    Constant(1.2346);
    double v = 0;
    EXPECT_EQ(Reading(v), 0);
    // The reading is rounded to the instrument's resolution: 1.2346 becomes 1.235.
    EXPECT_DOUBLE_EQ(v, 1.235);
}

TEST_F(QuiroExchangeTest, UnpluggedInstrumentGivesTheSerialError) {
    Connect();
    // The device disappears under an open port, so errors come from the serial layer.
    Port().Unplug();
    std::string reply;
    const int r = DialogModbus(kPort, 3, quiro::kRegModel, 1, "", reply);
    EXPECT_LT(r, 0);
    // The code is neither -1 nor -25, so a serial failure is not confused with a silent or damaged
    // reply.
    EXPECT_NE(r, -1);
    EXPECT_NE(r, -25);
    double v = 0;
    const int read = quiro_read_measure(kPort, v);
    EXPECT_LT(read, 0);
}

// ---- readings ----------------------------------------------------------------------------

struct ReadingCase {
    // setup selects the function, volts is the simulated input, result is 0, 303 for over range or
    // 305 for under range, and text is quiro_smeasure.
    const char* name;
    std::function<int()> setup;
    // Also used as amperes or ohms, depending on the function set up.
    double volts;      // constant waveform
    int result;
    double value;
    std::string text;
};

// On the 100 mV range 0.5 is too high and -0.5 too low, giving 303 and 305 with X digits keeping
// the range's layout and prefix.
TEST_F(QuiroExchangeTest, ReadingsDecodeValuesAndTexts) {
    Connect();
    const std::vector<ReadingCase> cases = {
        {"volts automatic", [] { return quiro_voltage(kPort, 0, 0, 0); }, 1.2346, 0, 1.235, "  1.235 "},
        {"negative volts", [] { return quiro_voltage(kPort, 0, 0, 0); }, -42.5, 0, -42.5, "- 42.50 "},
        {"100 mV range", [] { return quiro_voltage(kPort, 0, 1, 0); }, 0.05, 0, 0.05, "  50.00m"},
        {"100 mV range over", [] { return quiro_voltage(kPort, 0, 1, 0); }, 0.5, 303, 0, " XXX.XXm"},
        {"100 mV range under", [] { return quiro_voltage(kPort, 0, 1, 0); }, -0.5, 305, 0, "-XXX.XXm"},
        {"milliamperes", [] { return quiro_current(kPort, 0, 1, 0); }, 0.0005, 0, 0.0005, "  500.0" + std::string(1, kMicro)},
        {"kilohms", [] { return quiro_resistance(kPort, 0, 2); }, 4700, 0, 4700, "  4.700k"},
        {"automatic beyond the last range", [] { return quiro_voltage(kPort, 0, 0, 0); }, 5000, 303, 0, " XXXX.X "},
    };
    // Each case sets the function, then the waveform, then takes one reading.
    for (const auto& c : cases) {
        ASSERT_EQ(c.setup(), 0) << c.name;
        Constant(c.volts);
        // A sentinel value that only an over-range result must leave in place.
        double v = 1234.5;
        EXPECT_EQ(Reading(v), c.result) << c.name;
        EXPECT_EQ(quiro_smeasure, c.text) << c.name;
        if (c.result == 0) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(v, 1234.5) << c.name;  // an over-range reading leaves the value alone
        }
    }
}

// The secondary register gives the dB value computed with the reference resistance set first,
// while the main register still gives volts.
TEST_F(QuiroExchangeTest, SecondaryReadingRegister) {
    Connect();
    // Mode 1 writes the dBm reference, here 600 ohms.
    ASSERT_EQ(quiro_ref_ohm(kPort, 1, 600), 0);
    // Secondary 3 is the function's dB variant, as in the set-up table.
    ASSERT_EQ(quiro_voltage(kPort, 0, 0, 3), 0);
    Constant(0.7746);  // 1 mW into 600 ohms: 0 dBm
    double v = 99;
    EXPECT_EQ(Reading(v, quiro::kRegSecond), 0);
    // The 0.01 tolerance allows for rounding of the displayed dB value.
    EXPECT_NEAR(v, 0.0, 0.01);
    EXPECT_EQ(Reading(v, quiro::kRegMain), 0);
    EXPECT_DOUBLE_EQ(v, 0.7746);
}

// Over range injected by the simulator, without a range change, gives the same codes as a real
// one.
TEST_F(QuiroExchangeTest, InjectedOverRange) {
    Connect();
    Constant(1.0);
    double v = 7;
    sim_->SetOverRange(+1);
    EXPECT_EQ(Reading(v), 303);
    // In automatic range the X text has no decimal point or prefix, and a leading minus for under
    // range.
    EXPECT_EQ(quiro_smeasure, "  XXXXX ");
    sim_->SetOverRange(-1);
    EXPECT_EQ(Reading(v), 305);
    EXPECT_EQ(quiro_smeasure, "- XXXXX ");
    // Neither injected result changed v.
    EXPECT_DOUBLE_EQ(v, 7.0);
    sim_->SetOverRange(0);
    EXPECT_EQ(Reading(v), 0);
    EXPECT_DOUBLE_EQ(v, 1.0);
}

// A single damaged reply per case; the next reading must return the true 2.5, so nothing of the
// bad reply is left on the port.
TEST_F(QuiroExchangeTest, ReadingFaultsGiveTheirCodeAndTheNextReadingStartsClean) {
    Connect();
    Constant(2.5);
    struct Case {
        QuiroFault fault;
        int result;
    };
    // Readings are not retried: silence is the serial time-out and every damaged or refused reply
    // is -1.
    const std::vector<Case> cases = {
        {QuiroFault::Silence, kSerialTimeout}, {QuiroFault::BadLrc, -1},    {QuiroFault::Blank, -1},
        {QuiroFault::NonHex, -1},              {QuiroFault::ExtraChar, -1}, {QuiroFault::MissingChar, -1},
        {QuiroFault::Exception, -1},           {QuiroFault::Oversize, -1},  {QuiroFault::Garbage, -1},
        {QuiroFault::Partial, -1},             {QuiroFault::NoiseBefore, -1},
    };
    for (const auto& c : cases) {
        sim_->SetFault(c.fault, 1);
        double v = 0;
        EXPECT_EQ(Reading(v), c.result) << static_cast<int>(c.fault);
        // Reset so the 2.5 check proves the second reading wrote v.
        v = 0;
        EXPECT_EQ(Reading(v), 0) << static_cast<int>(c.fault);
        EXPECT_DOUBLE_EQ(v, 2.5) << static_cast<int>(c.fault);
    }
}

// A bad LRC still fills the value and the text from the frame, yet the call reports failure.
TEST_F(QuiroExchangeTest, ReadingWithABadLrcIsDecodedAllTheSame) {
    Connect();
    Constant(2.5);
    sim_->SetFault(QuiroFault::BadLrc, 1);
    double v = 0;
    EXPECT_EQ(Reading(v), -1);
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_EQ(quiro_smeasure, "  2.500 ");
    // Over range in a damaged frame: still a failure, so the layer asks again.
    sim_->SetOverRange(+1);
    // The over-range code gives way to -1 when the checksum fails.
    sim_->SetFault(QuiroFault::BadLrc, 1);
    EXPECT_EQ(Reading(v), -1);
}

TEST_F(QuiroExchangeTest, ReadingWithoutARequestTimesOut) {
    Connect();
    double v = 0;
    // With no request sent nothing answers, so the read ends in the serial time-out.
    EXPECT_EQ(quiro_read_measure(kPort, v), kSerialTimeout);
    // Port 99 was never opened, so even writing the request fails with not-open.
    EXPECT_EQ(quiro_write_modbus(99, quiro::kRegMain, 2), kSerialPortNotOpen);
}

TEST_F(QuiroExchangeTest, FloatRegister) {
    Connect();
    Constant(1.25);
    double v = 0;
    // quiro_measure sends and reads in one call, unlike the pair in Reading.
    EXPECT_EQ(quiro_measure(kPort, v), 0);
    EXPECT_DOUBLE_EQ(v, 1.25);
    sim_->SetFault(QuiroFault::Silence);
    // Silence gives -1 here, not the serial time-out that quiro_read_measure returns.
    EXPECT_EQ(quiro_measure(kPort, v), -1);
}

TEST_F(QuiroExchangeTest, CloseReleasesThePort) {
    Connect();
    // Close succeeds once; the second call finds the port already closed.
    EXPECT_EQ(quiro_close(kPort), 0);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(quiro_close(kPort), kSerialPortNotOpen);
}

// ---- memory ------------------------------------------------------------------------------

constexpr std::uint32_t k20081231 = 1230681600;  // 2008-12-31 00:00:00

// Builds five samples of a recording of the given function, coupling and temperature unit, each
// value 1 with zero scaling; secondary lists further value units.
QuiroRecording Recording(int function, int couplingDigit, int unit, std::array<int, 3> secondary = {}) {
    QuiroRecording r;
    r.start = k20081231;
    r.interval = 10;
    r.function = function;
    r.coupling = couplingDigit;
    r.tempUnit = unit;
    r.secondary = secondary;
    // ValuesPerSample grows with the secondary values, so five samples are always five points
    // whatever the layout.
    r.values.assign(static_cast<std::size_t>(r.ValuesPerSample()) * 5, JoinReading(1, 0, 0));
    return r;
}

// Seven recordings are added and two cleared, so entries 0 and 2 are empty and entries 7 onward
// hold none.
TEST_F(QuiroExchangeTest, CatalogueFillsStore) {
    Connect();
    // Entries 0 and 2 empty; the others hold recordings of several kinds.
    ASSERT_EQ(sim_->AddRecording(Recording(quiro::kFnVoltage, 1, 0)), 0);
    ASSERT_EQ(sim_->AddRecording(Recording(quiro::kFnVoltage, 0, 0, {4, 0, 0})), 1);
    ASSERT_EQ(sim_->AddRecording(Recording(quiro::kFnVoltage, 1, 0)), 2);
    ASSERT_EQ(sim_->AddRecording(Recording(quiro::kFnCurrent, 2, 0)), 3);
    ASSERT_EQ(sim_->AddRecording(Recording(quiro::kFnTemperature, 0, 1)), 4);
    ASSERT_EQ(sim_->AddRecording(Recording(quiro::kFnContinuity, 0, 0)), 5);
    auto late = Recording(quiro::kFnFrequency, 0, 0);
    // A start near the end of the range the 32-bit seconds field must still give year and second
    // exactly.
    late.start = static_cast<std::uint32_t>(quiro::SecondsSince1970(2099, 12, 31, 23, 59, 58));
    late.interval = 3600;
    ASSERT_EQ(sim_->AddRecording(late), 6);
    sim_->ClearRecording(0);
    sim_->ClearRecording(2);
    // Every entry starts with type 77 so an entry the catalogue skipped would show.
    for (auto& s : Store) s = StoreRecord{1, 1, 1999, 1, 1, 1, 1, 1, 77};

    EXPECT_EQ(quiro_catalog_store(kPort), 0);
    // Empty entries, cleared or never filled, are marked with type -1.
    EXPECT_EQ(Store[0].type, -1);
    EXPECT_EQ(Store[2].type, -1);
    EXPECT_EQ(Store[7].type, -1);
    EXPECT_EQ(Store[9].type, -1);
    const StoreRecord& vac = Store[1];
    EXPECT_EQ(vac.day, 31);
    EXPECT_EQ(vac.month, 12);
    EXPECT_EQ(vac.year, 2008);
    EXPECT_EQ(vac.hour, 0);
    EXPECT_EQ(vac.points, 5);
    EXPECT_EQ(vac.interval, 10);
    // The unit of the secondary value lands in the second byte of type.
    EXPECT_EQ(vac.type, 0x01040000);  // Vac with a secondary value of unit 4
    EXPECT_EQ(Store[3].type, 0x05000000);  // Aacdc
    EXPECT_EQ(Store[4].type, 0x0A000000);  // degF
    EXPECT_EQ(Store[5].type, 0x06000000);  // Ohm
    EXPECT_EQ(Store[6].type, 0x07000000);  // Hz
    EXPECT_EQ(Store[6].year, 2099);
    EXPECT_EQ(Store[6].second, 58);
    EXPECT_EQ(Store[6].interval, 3600);
}

// The catalogue reply as an instrument sent it: three recordings, then seven empty entries.
TEST_F(QuiroExchangeTest, CatalogueOfARecordedReply) {
    // The text of a real catalogue reply, played back by CannedInstrument with a newline
    // terminator instead of the simulator.
    const std::string reply = test::FixtureText("quiro/catalogue_reply.txt");
    ASSERT_TRUE(Plug(std::make_unique<test::CannedInstrument>(reply, '\n')).Running());
    // The port is opened directly, without quiro_init, so the catalogue request is the first
    // exchange.
    ASSERT_EQ(Port().Open(9600, 1.0), 0);
    for (auto& s : Store) s = StoreRecord{1, 1, 1999, 1, 1, 1, 1, 1, 77};
    EXPECT_EQ(quiro_catalog_store(kPort), 0);
    const StoreRecord& vac = Store[0];
    EXPECT_EQ((std::vector<int>{vac.day, vac.month, vac.year, vac.hour, vac.minute, vac.second}),
              (std::vector<int>{31, 12, 2008, 0, 0, 0}));
    EXPECT_EQ(vac.points, 2500);
    EXPECT_EQ(vac.interval, 10);
    EXPECT_EQ(vac.type, 0x01040000);  // Vac with a secondary value of unit 4
    EXPECT_EQ(Store[1].type, 0x0A000000);  // degF
    // The second recording gives year 1970 and one point, and must still be stored.
    EXPECT_EQ(Store[1].year, 1970);
    EXPECT_EQ(Store[1].points, 1);
    EXPECT_EQ(Store[2].type, 0x05000A0C);  // Aacdc with two secondary values
    // Every entry after the three recordings, up to kStoreEntries, is marked empty.
    for (int e = 3; e < kStoreEntries; ++e) EXPECT_EQ(Store[static_cast<std::size_t>(e)].type, -1) << e;
}

// Silence, a bad LRC and a refusal each fail the catalogue before Store is touched.
TEST_F(QuiroExchangeTest, UnreadableCatalogueLeavesStoreAlone) {
    Connect();
    sim_->AddRecording(Recording(quiro::kFnVoltage, 1, 0));
    for (QuiroFault fault : {QuiroFault::Silence, QuiroFault::BadLrc, QuiroFault::Exception}) {
        for (auto& s : Store) s = StoreRecord{1, 1, 1999, 1, 1, 1, 1, 1, 77};
        sim_->SetFault(fault);
        EXPECT_LT(quiro_catalog_store(kPort), 0);
        // All entries keep the sentinel 77, so nothing was half written.
        for (const auto& s : Store) EXPECT_EQ(s.type, 77);
        sim_->ClearFaults();
    }
    // Once the fault is cleared the same call succeeds, so a failure leaves nothing behind.
    EXPECT_EQ(quiro_catalog_store(kPort), 0);
}

class QuiroMemoryTest : public QuiroExchangeTest {
protected:
    // The channel and position buffers must exist before a transfer writes into point and ptx.
    void SetUp() override {
        QuiroExchangeTest::SetUp();
        for (int ch = 0; ch < kChannels; ++ch) AllocChannelBuffer(ch);
        AllocPositionBuffer();
        Connect();
    }
    // Catalogue entry index of a recording of n samples of one value: (s % 2000 - 1000) mV.
    int LoadVolts(int n) {
        // A single value per sample, one recording at 10-second intervals.
        QuiroRecording r;
        r.start = k20081231;
        r.interval = 10;
        // The values run from -1000 to 999 and repeat every 2000 samples; with scale 3 they read
        // as -1.000 to 0.999 volts.
        for (int s = 0; s < n; ++s) r.values.push_back(JoinReading(s % 2000 - 1000, 0, 3));
        const int index = sim_->AddRecording(r);
        // The catalogue must be read so the driver knows the recording's layout before
        // quiro_mem_store.
        EXPECT_EQ(quiro_catalog_store(kPort), 0);
        return index;
    }
    int Rows() const { return capture_.Rows(); }
    std::string Row(int i) const { return capture_.Row(i); }
    int RowValue(int i) const { return capture_.RowValue(i); }
    int ProgressLast() const { return capture_.ProgressLast(); }
    int ProgressRedraws() const { return capture_.ProgressRedraws(); }
    // Records rows, values and progress redraws from the sink the transfer writes to.
    test::ImportCapture capture_;
    // Redraws of the progress popup for a transfer of total values: the opening 0 and each
    // higher percentage.
    static int ExpectedRedraws(int total) {
        // Starting at 0 counts the popup's opening redraw.
        std::set<int> shown{0};
        // Each block of 60 values raises the percentage to (j plus 60) times 100 over total,
        // capped at 100; for 2500 values j runs 0 to 2460, 42 blocks whose percentages all differ,
        // so with 0 that is 43 redraws.
        for (int j = 0; j < total; j += 60) shown.insert(std::min(100, (j * 100 + 6000) / total));
        return static_cast<int>(shown.size());
    }
};

TEST_F(QuiroMemoryTest, TransferFillsBuffersRowsAndProgress) {
    const int index = LoadVolts(2500);
    ASSERT_GE(index, 0);
    sim_->ClearWrites();
    // Nothing in the popup log shows that matching counts raise no warning.
    EXPECT_EQ(quiro_mem_store(kPort, index, 2500, capture_.Sink()), 0);
    EXPECT_EQ(Acq.nbPoints, 2500);
    EXPECT_EQ(responder_->log().size(), 0u);
    ASSERT_EQ(Rows(), 2500);
    // Each row holds the index, the sample time and the value; sample 0 is -1000 millivolts.
    EXPECT_EQ(Row(0), "    0 31/12/2008 00:00:00 -01.000 ");
    EXPECT_EQ(Row(1), "    1 31/12/2008 00:00:10 -00.999 ");
    // Sample 1000 is 10000 seconds after the start (2 h 46 min 40 s) and its value 1000 mod 2000
    // minus 1000 is 0.
    EXPECT_EQ(Row(1000), " 1000 31/12/2008 02:46:40  00.000 ");
    // 2499 mod 2000 is 499, minus 1000 gives -501, so -0.501; the time is 24990 seconds, 6 h 56
    // min 30 s.
    EXPECT_EQ(Row(2499), " 2499 31/12/2008 06:56:30 -00.501 ");
    for (int s = 0; s < 2500; ++s) {
        ASSERT_DOUBLE_EQ(point[0][s], (s % 2000 - 1000) / 1000.0) << s;
        ASSERT_EQ(ptx[s], s);
        ASSERT_EQ(RowValue(s), s);
    }
    EXPECT_EQ(ProgressLast(), 100);
    EXPECT_EQ(ProgressRedraws(), ExpectedRedraws(2500));
    // Select, then per block of 60 values its first sample.
    const auto writes = sim_->Writes();
    // The select write plus one start write per block: 2500 values in blocks of 60 need 42 blocks.
    ASSERT_EQ(writes.size(), 1u + 42u);
    EXPECT_EQ(writes[0], (RegisterWrite{0x9007, quiro::Hex4(static_cast<unsigned>(index))}));
    EXPECT_EQ(writes[1], (RegisterWrite{0x901D, "0000"}));
    // The second block starts at 60, 003C in hex; the last starts at 41 times 60 = 2460, 099C.
    EXPECT_EQ(writes[2], (RegisterWrite{0x901D, "003C"}));
    EXPECT_EQ(writes.back(), (RegisterWrite{0x901D, "099C"}));
}

TEST_F(QuiroMemoryTest, FurtherValuesGoToTheChannelsLoadedFromTheRecord) {
    QuiroRecording r;
    r.start = k20081231;
    r.interval = 10;
    // Units 4 and 12 in the secondary list give three values per sample, filling channels 0, 1 and
    // 3.
    r.secondary = {4, 0, 12};  // two further values per sample
    for (int s = 0; s < 1000; ++s) {
        r.values.push_back(JoinReading(s, 0, 0));
        r.values.push_back(JoinReading(-s, 0, 0));
        r.values.push_back(JoinReading(2 * s, -3, 1));
    }
    const int index = sim_->AddRecording(r);
    ASSERT_EQ(quiro_catalog_store(kPort), 0);
    // Only channels marked as loaded from the record receive the further values.
    Mesure[1].fromFile = 1;
    Mesure[3].fromFile = 1;
    EXPECT_EQ(quiro_mem_store(kPort, index, 1000, capture_.Sink()), 0);
    ASSERT_EQ(Rows(), 1000);
    // Sample 7: 7, then -7, then 2 times 7 with the third value's scale gives 0.0014, shown as
    // 1.4m.
    EXPECT_EQ(Row(7), "    7 31/12/2008 00:01:10   00007    - 00007     0001.4m");
    for (int s = 0; s < 1000; ++s) {
        ASSERT_DOUBLE_EQ(point[0][s], s);
        ASSERT_DOUBLE_EQ(point[1][s], -s);
        // Channel 2 has no value in the record and stays 0.
        ASSERT_DOUBLE_EQ(point[2][s], 0.0);
        ASSERT_DOUBLE_EQ(point[3][s], 2 * s * 1e-4);
    }
    EXPECT_EQ(ProgressLast(), 100);
    // The progress counts values, not samples: 1000 samples of three values make 3000.
    EXPECT_EQ(ProgressRedraws(), ExpectedRedraws(3000));
}

TEST_F(QuiroMemoryTest, CountMismatchWarnsAndTheInstrumentCountWins) {
    const int index = LoadVolts(2500);
    // Answers the warning popup in advance so the transfer is not blocked waiting for a button.
    responder_->PushButton(1);
    EXPECT_EQ(quiro_mem_store(kPort, index, 2400, capture_.Sink()), 0);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].kind, ui::PopupKind::Message);
    EXPECT_EQ(responder_->log()[0].title, "Warning !");
    // The text states the instrument's count first and the caller's count after it.
    EXPECT_EQ(responder_->log()[0].text, "Samples = 2500 (error : 2400 samples)");
    EXPECT_EQ(responder_->unexpected(), 0);
    EXPECT_EQ(Acq.nbPoints, 2500);
    EXPECT_EQ(Rows(), 2500);
}

TEST_F(QuiroMemoryTest, MoreSamplesThanTheBuffersHoldAreCutAtTheirCapacity) {
    // 50 samples more than point and ptx can hold.
    const int n = kPointCapacity + 50;
    const int index = LoadVolts(n);
    EXPECT_EQ(quiro_mem_store(kPort, index, n, capture_.Sink()), 0);
    EXPECT_EQ(Acq.nbPoints, kPointCapacity);
    EXPECT_EQ(Rows(), kPointCapacity);
    EXPECT_EQ(ptx[kPointCapacity - 1], kPointCapacity - 1);
    // The last kept sample still has the value the pattern gives at its index.
    EXPECT_DOUBLE_EQ(point[0][kPointCapacity - 1], ((kPointCapacity - 1) % 2000 - 1000) / 1000.0);
}

TEST_F(QuiroMemoryTest, OverRangeRecordsTakeTheFullScaleAndTheLastResultIsReturned) {
    // A measurement type of 0 and range 3 set the full scale that over-range records take.
    Mesure[0].measType = 0;
    Mesure[0].range = 3;  // 10 V
    QuiroRecording r;
    r.start = k20081231;
    // Plus and minus 0x7FFFFF mark records over and under range; the first is 1 at scale 3, 0.001
    // V.
    r.values = {JoinReading(1, 0, 3), JoinReading(-0x7FFFFF, 0, 3), JoinReading(0x7FFFFF, 0, 3)};
    const int index = sim_->AddRecording(r);
    ASSERT_EQ(quiro_catalog_store(kPort), 0);
    // The last record is over range, so 303 is returned even though earlier records were good.
    EXPECT_EQ(quiro_mem_store(kPort, index, 3, capture_.Sink()), 303);
    EXPECT_DOUBLE_EQ(point[0][0], 0.001);
    EXPECT_DOUBLE_EQ(point[0][1], -10.0);
    EXPECT_DOUBLE_EQ(point[0][2], 10.0);
    // The interval is left at its default, so sample 1 is stamped one second after the start.
    EXPECT_EQ(Row(1), "    1 31/12/2008 00:00:01 -XX.XXX ");
}

TEST_F(QuiroMemoryTest, TransferErrorEndsTheTransferAndKeepsWhatArrived) {
    const int index = LoadVolts(2500);
    // Select and count, then four blocks (start write and read each), then silence.
    sim_->SetFault(QuiroFault::Silence, QuiroSim::kForever, 2 + 2 * 4);
    EXPECT_EQ(quiro_mem_store(kPort, index, 2500, capture_.Sink()), -1);
    // Four blocks of 60 reached the sink, 240 rows, and none after.
    EXPECT_EQ(Rows(), 240);
    // Sample 239 is 239 minus 1000, -0.761.
    EXPECT_DOUBLE_EQ(point[0][239], (239 - 1000) / 1000.0);
    // Index 240 was never written by this transfer.
    EXPECT_DOUBLE_EQ(point[0][240], 0.0);
}

TEST_F(QuiroMemoryTest, FaultsBeforeTheTransferAreReturnedAtOnce) {
    const int index = LoadVolts(100);
    struct Case {
        QuiroFault fault;
        int after;
        int result;
    };
    // Silence on the select and a fault on the count return at once; an exception after 3 requests
    // ends the first block.
    const std::vector<Case> cases = {{QuiroFault::Silence, 0, -1}, {QuiroFault::BadLrc, 1, -25},
                                     {QuiroFault::Exception, 1, -1}, {QuiroFault::Exception, 3, -1}};
    for (const auto& c : cases) {
        sim_->SetFault(c.fault, QuiroSim::kForever, c.after);
        EXPECT_EQ(quiro_mem_store(kPort, index, 100, capture_.Sink()), c.result);
        sim_->ClearFaults();
    }
    // Indices below 0 or at kStoreEntries and above are refused with -1.
    EXPECT_EQ(quiro_mem_store(kPort, -1, 100, capture_.Sink()), -1);
    EXPECT_EQ(quiro_mem_store(kPort, kStoreEntries, 100, capture_.Sink()), -1);
    // None of these failed calls produced a row.
    EXPECT_EQ(Rows(), 0);
}

TEST_F(QuiroMemoryTest, ASinkWithoutRowsOrProgressStillGetsEveryValue) {
    const int index = LoadVolts(120);
    // Only the value callback is set; rows and progress are left empty.
    ImportSink valuesOnly;
    valuesOnly.value = capture_.Sink().value;
    EXPECT_EQ(quiro_mem_store(kPort, index, 120, valuesOnly), 0);
    EXPECT_EQ(Rows(), 0);
    // Sample 119: 119 minus 1000 gives -881, so -0.881.
    EXPECT_DOUBLE_EQ(point[0][119], -0.881);
}

// ---- memory record decoding ---------------------------------------------------------------

TEST_F(QuiroExchangeTest, DecodeMesureFillsTheTextAndUsesTheFullScaleWhenOverRange) {
    // Range 2 sets a full scale of 1, taken by over- and under-range records.
    Mesure[0].family = kFamilyQuiro;
    Mesure[0].measType = 0;
    Mesure[0].range = 2;  // 1 V
    struct Case {
        std::string record;
        int result;
        double value;
        std::string text;
    };
    // The first six hex digits hold a signed count and the last two its scale: 0x003039 is 12345,
    // 0x000005 with 03 is 0.005, 0x00002A with 00 is 42; 7FFFFF and 800001 take the full scale.
    const std::vector<Case> cases = {
        {"0030391B", 0, 12345.0, " 12.345k"},
        {"00000503", 0, 0.005, " 00.005 "},
        {"00002A00", 0, 42.0, "  00042 "},
        {"7FFFFF03", 303, 1.0, " XX.XXX "},
        {"80000103", 305, -1.0, "-XX.XXX "},
        {"7fffff03", 303, 1.0, " XX.XXX "},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(DecodeMesure(c.record, v, 0), c.result) << c.record;
        EXPECT_DOUBLE_EQ(v, c.value) << c.record;
        EXPECT_EQ(quiro_smeasure, c.text) << c.record;
    }
    // Not a record: nothing is decoded.
    quiro_smeasure = "kept";
    // An empty record, one with seven digits and ones with a non-hex letter or a space are all
    // refused.
    for (const std::string bad : {"", "0030391", "0030G91B", "0030 91B"}) {
        double v = 5;
        EXPECT_EQ(DecodeMesure(bad, v, 0), -1) << bad;
        EXPECT_DOUBLE_EQ(v, 5.0);
        EXPECT_EQ(quiro_smeasure, "kept");
    }
}

TEST(QuiroDateConversions, TheDriverOperations) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // 1230681600 seconds since 1970 split into calendar fields at midnight.
    FormatDate01011970(1230681600, y, mo, d, h, mi, s);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{2008, 12, 31, 0, 0, 0}));
    long long seconds = 0;
    // The leap day at noon turns into 1204286400 seconds, checking the leap-year handling of the
    // reverse conversion.
    ConversionDate01011970(seconds, 2008, 2, 29, 12, 0, 0);
    EXPECT_EQ(seconds, 1204286400);
}

}  // namespace
}  // namespace kelta
