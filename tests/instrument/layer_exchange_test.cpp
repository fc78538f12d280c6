// The instrument layer against each family's simulated instrument over a pseudo-terminal:
// connect, set up (checking what the instrument received), read, recover or give up, and the
// memory catalogue and transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/records.h"
#include "instrument/instrument.h"
#include "instrument/memory.h"
#include "instrument/ostra/ostra.h"
#include "instrument/quiro/quiro.h"
#include "instrument/varel/varel.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/usb.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/ostra_sim.h"
#include "sim/quiro_sim.h"
#include "sim/varel_sim.h"
#include "tests/support/sim_port.h"

namespace kelta {
namespace {

using namespace sim;

constexpr int kPort = 7;

class NoBridges : public UsbBridges {
public:
    int GetNumDevices() override { return 0; }
    int Open(int) override { return 0; }
    int GetVid(int) override { return 0; }
    int GetPid(int) override { return 0; }
    std::string GetSerialNumber(int) override { return {}; }
    std::string GetDevicePath(int) override { return {}; }
    void Close(int) override {}
};

sim::Waveform Constant(double v) {
    sim::Waveform w;
    w.wave = Wave::Constant;
    w.offset = v;
    return w;
}

// The instrument layer on channel 0 with an instrument of type Sim on port kPort; the hooks
// that the layers above install count what reaches them.
template <class Sim>
class LayerTest : public test::SimPortTest<Sim> {
protected:
    explicit LayerTest(double delayScale = 0.0) : test::SimPortTest<Sim>(kPort, {.serial = 0.05, .delay = delayScale}) {}
    void SetUp() override {
        test::SimPortTest<Sim>::SetUp();
        SetInstrumentLostHook([this] { ++lost_; });
        ImportScreen screen;
        screen.begin = [this] { ++imports_; };
        screen.progress = [this](int percent) { progress_ = percent; };
        screen.row = [this](int, const std::string&) { ++rows_; };
        screen.failed = [this] { ++failed_; };
        screen.shown = [this](unsigned channels) { shown_ = static_cast<int>(channels); };
        SetImportScreen(std::move(screen));
        AllocChannelBuffer(0);
        AllocChannelBuffer(1);
        AllocChannelBuffer(2);
        AllocPositionBuffer();
    }
    void TearDown() override {
        SetInstrumentLostHook(nullptr);
        SetImportScreen({});
        test::SimPortTest<Sim>::TearDown();
    }
    static void Channel(int family, int type, int range, int mode) {
        Mesure[0].port = kPort;
        Mesure[0].family = family;
        Mesure[0].measType = type;
        Mesure[0].range = range;
        Mesure[0].mode = mode;
    }
    // What the hooks saw: lost instruments; imports begun, their last progress, rows, failures
    // and the channels shown (-1: none shown).
    int lost_ = 0;
    int imports_ = 0, progress_ = -1, rows_ = 0, failed_ = 0, shown_ = -1;
};

// ---- quiro ------------------------------------------------------------------------------------

class QuiroLayerTest : public LayerTest<QuiroSim> {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        sim_->SetWaveform(Constant(1.25));
        Channel(200, 0, 0, 0);
        ASSERT_EQ(Init_DMM(kPort, 200, 0), 0);
    }
    int Read(std::string& text) {
        EXPECT_EQ(Request_DMM(0), 0);
        return Meas_DMM(0, text);
    }
};

TEST_F(QuiroLayerTest, EachMeasurementTypeWritesItsRegisters) {
    using W = std::vector<RegisterWrite>;
    struct Case {
        int type, range, mode;
        W writes;
        int message, code;
    } cases[] = {
        {0, 0, 0, W{{0x7002, "0000"}, {0x6000, "0001"}, {0x7008, "0000"}, {0x7007, "FFFF"}}, 0, 2},
        {0, 1, 1, W{{0x7002, "0000"}, {0x6000, "0000"}, {0x7008, "0000"}, {0x7007, "0000"}}, 0, 4},
        {1, 2, 2, W{{0x7002, "0001"}, {0x6000, "0002"}, {0x7008, "0000"}, {0x7007, "0001"}}, 0, 11},
        {2, 3, 0, W{{0x7002, "0006"}, {0x7007, "0002"}}, 0, 20},
        {3, 0, 0, W{{0x7002, "0002"}, {0x7008, "0000"}, {0x7007, "FFFF"}}, 0, 17},
        {4, 0, 0, W{{0x7005, "00000258"}, {0x7002, "0000"}, {0x6000, "0001"}, {0x7008, "0005"}, {0x7007, "FFFF"}}, 0, 6},
        {4, 2, 1, W{{0x7005, "00000258"}, {0x7002, "0001"}, {0x6000, "0000"}, {0x7008, "0005"}, {0x7007, "FFFF"}}, 0, 6},
        {5, 3, 0, W{{0x7003, "00000258"}, {0x7002, "0000"}, {0x6000, "0001"}, {0x7008, "0003"}, {0x7007, "FFFF"}}, 0, 13},
        {6, 2, 1, W{{0x7002, "0005"}, {0x7026, "0001"}, {0x7008, "0000"}, {0x7001, "0001"}}, 0, 14},
        {7, 0, 0, W{{0x7002, "0004"}, {0x7008, "0000"}, {0x7007, "0000"}}, 0, 5},
        {8, 0, 1, W{{0x7002, "0007"}, {0x700A, "0001"}, {0x7009, "0000"}, {0x7007, "0002"}}, 0, 19},
        {9, 0, 0, W{{0x7002, "0000"}, {0x6000, "0001"}, {0x7008, "0006"}, {0x7007, "FFFF"}}, 0, 15},
        {10, 0, 0, W{}, 22, -1},  // pulse width: not on this family, nothing sent
    };
    for (const auto& c : cases) {
        Channel(200, c.type, c.range, c.mode);
        Mesure[0].refOhm = 600;
        Mesure[0].measCode = -1;
        sim_->ClearWrites();
        ui::SetWaitCursor(1);
        EXPECT_EQ(Config_DMM(0), c.message) << c.type;
        EXPECT_EQ(sim_->Writes(), c.writes) << c.type;
        EXPECT_EQ(Mesure[0].measCode, c.code) << c.type;
        EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
    }
}

TEST_F(QuiroLayerTest, ReadingsAndRecovery) {
    ASSERT_EQ(Config_DMM(0), 0);
    std::string text;
    ASSERT_EQ(Read(text), 0);
    EXPECT_DOUBLE_EQ(point[0][0], 1.25);
    EXPECT_EQ(text.size(), 11u);
    // One garbled reply: the request goes out again and the next reply is read.
    sim_->SetFault(QuiroFault::BadLrc, 1);
    EXPECT_EQ(Read(text), 0);
    EXPECT_DOUBLE_EQ(point[0][0], 1.25);
    // Over range on automatic ranging: the range's full scale, flagged in the text.
    sim_->SetOverRange(1);
    EXPECT_EQ(Read(text), 0);
    EXPECT_GT(point[0][0], 1.25);
    EXPECT_EQ(text[9], '>');
    sim_->SetOverRange(-1);
    EXPECT_EQ(Read(text), 0);
    EXPECT_LT(point[0][0], 0);
}

// A reply that came too late for its reading waits in the input; the next request drops it, so
// that it never passes for the next tick's reading.
TEST_F(QuiroLayerTest, ALateReplyIsNotTakenForTheNextReading) {
    ASSERT_EQ(Config_DMM(0), 0);
    ASSERT_EQ(Request_DMM(0), 0);  // its reply is left unread, as after a timed-out attempt
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (GetInQLen(kPort) < 10 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(GetInQLen(kPort), 10);
    sim_->SetWaveform(Constant(2.5));
    std::string text;
    ASSERT_EQ(Read(text), 0);
    EXPECT_DOUBLE_EQ(point[0][0], 2.5);
}

// An over-range reading on a fixed range is stored as the end of that range: just below it
// the instrument still reads on that range, just above it shows over range. Voltages and
// currents over range below zero are stored negative.
TEST_F(QuiroLayerTest, OverRangeOnAFixedRangeIsStoredAsTheEndOfTheRange) {
    struct Function {
        const char* name;
        int type;
        int ranges;   // of the simulated instrument
        bool negated;
    } functions[] = {{"voltage", 0, 5, true}, {"current", 1, 6, true}, {"capacitance", 2, 6, false},
                     {"resistance", 3, 6, false}};
    std::string text;
    const auto read = [&](double x) {
        sim_->SetWaveform(Constant(x));
        EXPECT_EQ(Read(text), 0);
        return point[0][0];
    };
    for (const Function& f : functions) {
        for (int range = 1; range <= f.ranges; ++range) {
            SCOPED_TRACE(std::string(f.name) + " range " + std::to_string(range));
            Channel(200, f.type, range, 0);
            ASSERT_EQ(Config_DMM(0), 0);
            const double end = read(1e12);
            EXPECT_EQ(text[9], '>');
            EXPECT_GT(end, 0);
            EXPECT_NEAR(read(0.999 * end), 0.999 * end, end * 1e-4);
            EXPECT_EQ(text[9], ' ');
            EXPECT_DOUBLE_EQ(read(1.001 * end), end);
            EXPECT_EQ(text[9], '>');
            EXPECT_DOUBLE_EQ(read(-1e12), f.negated ? -end : end);
        }
    }
}

TEST_F(QuiroLayerTest, SilenceStopsTheRecordingAndUnconfigures) {
    ASSERT_EQ(Config_DMM(0), 0);
    Acq.configState = 2;
    sim_->SetFault(QuiroFault::Silence);
    std::string text;
    EXPECT_EQ(Read(text), 20);
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(Acq.configState, 0);
}

TEST_F(QuiroLayerTest, ConnectionFailuresGiveTheirMessages) {
    quiro_close(kPort);
    struct Case {
        const char* name;
        QuiroFault fault;
        int model;
        int message;
    } cases[] = {
        {"silence", QuiroFault::Silence, 0, 20},
        {"bad LRC", QuiroFault::BadLrc, 0, 20},
        {"exception", QuiroFault::Exception, 0, 20},
        {"unknown model", QuiroFault::None, 0x4242, 20},
        {"answering", QuiroFault::None, 0, 0},
    };
    for (const auto& c : cases) {
        sim_->ClearFaults();
        sim_->SetFault(c.fault);
        sim_->SetModelCode(c.model ? c.model : QuiroFirstModelCode());
        EXPECT_EQ(Init_DMM(kPort, 200, 0), c.message) << c.name;
        quiro_close(kPort);
    }
    EXPECT_EQ(Init_DMM(0, 200, 0), 21);     // no such port number
    SetBridges(std::make_shared<NoBridges>());
    EXPECT_EQ(Init_DMM(1500, 200, 0), 21);  // USB flag without any bridge: 1500 is no port
    SetBridges(nullptr);
    MapSerialPort(kPort + 1, sim_->DevicePath());
    ASSERT_EQ(OpenComConfig(kPort + 1, "", 9600, 0, 8, 1, 5000, 512), 0);  // another channel holds it
    EXPECT_EQ(Init_DMM(kPort, 200, 0), 19);
    CloseCom(kPort + 1);
}

TEST_F(QuiroLayerTest, MemoryCatalogueAndImport) {
    std::vector<double> values(3000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.001 * static_cast<double>(i);
    sim_->AddRecording(1230681600, 2, quiro::kFnVoltage, 1, 0, values, 0, 3);
    const int second = sim_->AddRecording(1230681600 + 86400, 5, quiro::kFnTemperature, 1, 1, {21.5, 22.0}, 0, 1);
    std::vector<CatalogueLine> lines;
    ASSERT_EQ(Store_DMM(kPort, lines), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.substr(0, 30), "MEM0 31-12-2008 00:00:00 3000 ");
    EXPECT_EQ(lines[1].entry, second);
    EXPECT_EQ(lines[1].text.substr(31, 3), "\xB0" "F ");

    // Every row and the progress go to the screen, which then shows channel 0.
    ASSERT_EQ(ImportStore_DMM(kPort, 0), 0);
    EXPECT_EQ(Acq.nbPoints, 3000);
    EXPECT_EQ(Acq.interval, 2);
    EXPECT_EQ(imports_, 1);
    EXPECT_EQ(rows_, 3000);
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(failed_, 0);
    EXPECT_NEAR(point[0][2999], 2.999, 1e-9);
    EXPECT_EQ(ptx[2999], 2999);
    EXPECT_EQ(progress_, 100);
    EXPECT_EQ(sim_->RegisterValue(0x9176), 0);  // transfer mode off again
}

TEST_F(QuiroLayerTest, AFailedTransferClearsTheRecordingAndSaysSo) {
    std::vector<double> values(3000, 1.0);
    sim_->AddRecording(1230681600, 1, quiro::kFnVoltage, 1, 0, values, 0, 3);
    std::vector<CatalogueLine> lines;
    ASSERT_EQ(Store_DMM(kPort, lines), 0);
    sim_->SetFault(QuiroFault::Silence, QuiroSim::kForever, 10);
    EXPECT_LT(ImportStore_DMM(kPort, 0), 0);
    EXPECT_EQ(failed_, 1);   // the screen empties the recording
    EXPECT_EQ(shown_, -1);
    ASSERT_FALSE(responder_->log().empty());
    EXPECT_NE(responder_->log().back().text.find("Time Out"), std::string::npos);
}

// ---- varel ------------------------------------------------------------------------------------

class VarelLayerTest : public LayerTest<VarelSim> {
protected:
    VarelLayerTest() : LayerTest(0.2) {}  // the pause after each command lets the instrument read it
    void SetUp() override {
        LayerTest::SetUp();
        sim_->SetWaveform(Constant(1.5));
        Channel(100, 0, 0, 0);
        ASSERT_EQ(Init_DMM(kPort, 100, 0), 0);
    }
};

TEST_F(VarelLayerTest, SetUpCommandsAndReadings) {
    struct Case {
        int type, range, mode;
        std::vector<std::string> commands;
        int code;
    } cases[] = {
        {0, 3, 1, {"FUNC \"VOLT\"", "INP:COUP AC", "RANG 10.000000", "SENS:SEC 0"}, 1},
        {3, 0, 0, {"FUNC \"RES\"", "RANG:AUTO 1"}, 17},
        {5, 0, 0, {"MENU:DBM:IMP 600", "FUNC \"VOLT\"", "INP:COUP DC", "RANG:AUTO 1", "SENS:SEC 3"}, 13},
        {7, 0, 0, {"FUNC \"DIOD\""}, 5},
    };
    for (const auto& c : cases) {
        Channel(100, c.type, c.range, c.mode);
        Mesure[0].refOhm = 600;
        sim_->ClearLog();
        ASSERT_EQ(Config_DMM(0), 0) << c.type;
        EXPECT_EQ(sim_->Commands(), c.commands) << c.type;
        EXPECT_EQ(Mesure[0].measCode, c.code);
    }
    Channel(100, 9, 0, 0);
    EXPECT_EQ(Config_DMM(0), 22);  // duty cycle: not on this family

    Channel(100, 0, 0, 0);
    ASSERT_EQ(Config_DMM(0), 0);
    std::string text;
    ASSERT_EQ(Meas_DMM(0, text), 0);
    EXPECT_DOUBLE_EQ(point[0][0], 1.5);
    EXPECT_EQ(text.substr(0, 8), varel_smeasure1.substr(0, 8));
    // dBm readings come from the third value.
    Channel(100, 5, 0, 0);
    ASSERT_EQ(Config_DMM(0), 0);
    ASSERT_EQ(Meas_DMM(0, text), 0);
    EXPECT_EQ(text.substr(0, 8), varel_smeasure3.substr(0, 8));
}

// An over-range reading on a fixed range is stored as the full scale of that range: the value
// the instrument was set to with its RANG command; under automatic ranging the largest range
// of the function. Voltages and currents are negative when the reading before was (the
// instrument's own sign does not count; the reading before is one at the end of the range, a
// full field with its sign in the first column); the text is flagged either way.
TEST_F(VarelLayerTest, OverRangeIsStoredAsTheRangeTheInstrumentWasSetTo) {
    struct Function {
        const char* name;
        int type;
        bool negated;
    } functions[] = {{"voltage", 0, true},     {"current", 1, true},    {"capacitance", 2, false},
                     {"resistance", 3, false}, {"frequency", 6, false}};
    // The value stored for an over-range reading that follows a reading of `before`.
    const auto overRange = [this](double before) {
        std::string text;
        sim_->SetOverRange(0);
        sim_->SetWaveform(Constant(before));
        EXPECT_EQ(Meas_DMM(0, text), 0);
        sim_->SetOverRange(+1);
        EXPECT_EQ(Meas_DMM(0, text), 0);
        EXPECT_EQ(text[9], '>');
        return point[0][0];
    };
    for (const Function& f : functions) {
        double largest = 0;
        int ranges = 0;
        for (int range = 1;; ++range) {
            Channel(100, f.type, range, 0);
            if (Config_DMM(0) != 0) break;   // past the function's last range
            ++ranges;
            const std::string argument = sim_->Setting("RANG");
            double set = 0;
            ASSERT_EQ(std::from_chars(argument.data(), argument.data() + argument.size(), set).ec, std::errc{})
                << argument;
            largest = std::max(largest, set);
            EXPECT_DOUBLE_EQ(overRange(set), set) << f.name << " range " << range;
            EXPECT_DOUBLE_EQ(overRange(-set), f.negated ? -set : set) << f.name << " range " << range;
        }
        EXPECT_GE(ranges, 5) << f.name;
        Channel(100, f.type, 0, 0);
        ASSERT_EQ(Config_DMM(0), 0) << f.name;
        EXPECT_EQ(sim_->Setting("RANG:AUTO"), "1") << f.name;
        EXPECT_DOUBLE_EQ(overRange(largest), largest) << f.name << " automatic";
        EXPECT_DOUBLE_EQ(overRange(-largest), f.negated ? -largest : largest) << f.name << " automatic";
    }
    // A temperature in degrees Fahrenheit has no ranges: the top of the instrument's scale.
    Channel(100, 8, 0, 1);
    ASSERT_EQ(Config_DMM(0), 0);
    EXPECT_DOUBLE_EQ(overRange(70), 1832);
}

TEST_F(VarelLayerTest, AnInstrumentThatFallsSilentStopsTheRecording) {
    ASSERT_EQ(Config_DMM(0), 0);
    Acq.configState = 2;
    sim_->SetFault(VarelFault::Silence);
    std::string text;
    EXPECT_EQ(Meas_DMM(0, text), 20);
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(Acq.configState, 0);
    varel_close(kPort);
    sim_->SetIdentification("OTHER MAKER, XY-1, 42");
    sim_->ClearFaults();
    EXPECT_EQ(Init_DMM(kPort, 100, 0), 20);
}

TEST_F(VarelLayerTest, MemoryWithThreeValuesPerSample) {
    VarelRecording rec;
    rec.day = 5, rec.month = 3, rec.year = 2009;
    rec.interval = 2;
    rec.type = 13;  // Vac with the second and third values of pair 3
    for (int i = 0; i < 2000; ++i) {
        rec.values1.push_back(1.0 + 0.001 * i);
        rec.values2.push_back(600);
        rec.values3.push_back(2.0);
    }
    sim_->AddRecording(rec);
    std::vector<CatalogueLine> lines;
    ASSERT_EQ(Store_DMM(kPort, lines), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("05-03-2009"), std::string::npos);
    EXPECT_NE(lines[0].text.find("Vac & Ohm & dBm"), std::string::npos);
    EXPECT_EQ(Store[0].points, 2000);
    ASSERT_EQ(ImportStore_DMM(kPort, 0), 0);
    EXPECT_EQ(Acq.nbPoints, 2000);
    EXPECT_NEAR(point[0][1999], 2.999, 1e-9);
    EXPECT_NEAR(point[2][5], 2.0, 1e-9);
    EXPECT_EQ(progress_, 100);
    EXPECT_EQ(rows_, 2000);
    EXPECT_EQ(shown_, 0b111);  // the three values of each sample on channels 0 to 2
}

// ---- ostra ------------------------------------------------------------------------------------

class OstraLayerTest : public LayerTest<OstraSim> {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        OstraSimOptions o;
        o.type = 1;
        o.position = 0;  // resistance
        o.waveform = Constant(4.7);
        ASSERT_TRUE(Plug(std::make_unique<OstraSim>(o)).Running());
        Channel(1, 3, 0, 0);
        ASSERT_EQ(Init_DMM(kPort, 1, 0), 0);
    }
    int Read(std::string& text) {
        EXPECT_EQ(Request_DMM(0), 0);
        return Meas_DMM(0, text);
    }
};

TEST_F(OstraLayerTest, SetUpReadAndTheSwitchTurnedDuringARecording) {
    ASSERT_EQ(Config_DMM(0), 0);
    EXPECT_EQ(Mesure[0].measCode, 17);
    EXPECT_EQ(Mesure[0].family, 1);  // the instrument type from now on
    std::string text;
    sim_->ClearMessages();
    ASSERT_EQ(Read(text), 0);
    EXPECT_EQ(sim_->Messages(), std::vector<std::string>{"30\r"});   // the reading request
    EXPECT_NEAR(point[0][0], 4700, 1.0);
    EXPECT_EQ(text[7], 'k');

    Acq.configState = 2;
    sim_->SetPosition(6);  // the user turns the switch to volts
    EXPECT_EQ(Read(text), 6);
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(Acq.configState, 0);
}

// The instrument names the quantity of every reading: whatever set-up it takes, at any switch
// position of any type, the readings that follow are of the quantity the set-up recorded in
// the channel, and none is taken for a turned switch. Ranges as the measurement dialog offers
// them to this family: voltage and current 0 to 5, capacitance 0 to 7, resistance 0 to 6.
TEST_F(OstraLayerTest, ReadingsAfterEverySetUpAreOfItsQuantity) {
    const int lastRange[] = {5, 5, 7, 6, 0, 0, 0, 0, 0, 0, 0};
    std::string text;
    int taken = 0;
    std::set<int> codes;
    for (int type : {0, 1, 2, 14}) {
        for (int position = 0; position <= 14; ++position) {
            if (position == 7) continue;  // switched off
            for (int measType = 0; measType <= 10; ++measType) {
                for (int range = 0; range <= lastRange[measType]; ++range) {
                    for (int mode = 0; mode <= 2; ++mode) {
                        // Pulse width mode 2 is left out: its message ("22<", function 0x2C) is
                        // the duty cycle's mode 0, so the instrument reads duty cycles after it.
                        if (measType == 10 && mode == 2) continue;
                        sim_->SetType(type);
                        sim_->SetPosition(position);
                        sim_->SetTemperature(false, 0);
                        Channel(1, measType, range, mode);
                        if (Config_DMM(0) != 0) continue;
                        Acq.configState = 2;
                        ASSERT_EQ(Read(text), 0) << "type " << type << " position " << position << " set-up " << measType
                                                 << "/" << range << "/" << mode;
                        EXPECT_EQ(readingUnit[0], Mesure[0].measCode) << "type " << type << " position " << position;
                        codes.insert(Mesure[0].measCode);
                        ++taken;
                    }
                }
            }
        }
    }
    EXPECT_EQ(lost_, 0);
    EXPECT_GT(taken, 100);
    EXPECT_EQ(codes.size(), 21u);   // every quantity of the instrument but kelvin
}

// An over-range reading's text is eight characters like every family's (sign, digits up to the
// X, prefix) and its column carries the one '>' of an over-range reading at character 9: at
// every switch position and quantity, both signs.
TEST_F(OstraLayerTest, OverRangeTextsAreEightCharactersAndOneMark) {
    std::string text;
    std::set<int> quantities;
    for (int position = 0; position <= 14; ++position) {
        if (position == 7) continue;  // switched off
        for (int measType = 0; measType <= 10; ++measType) {
            sim_->SetPosition(position);
            Channel(1, measType, 0, 0);
            if (Config_DMM(0) != 0) continue;
            for (int sign : {1, -1}) {
                sim_->SetOverRange(sign);
                Acq.configState = 2;
                ASSERT_EQ(Read(text), 0) << position << " " << measType;
                SCOPED_TRACE(text);
                ASSERT_EQ(text.size(), 11u);
                EXPECT_EQ(text.substr(8), " > ");
                EXPECT_EQ(text[6], 'X');
                EXPECT_EQ(text.find('>'), 9u);
                EXPECT_EQ(text.find_first_of("+-"), text.find_last_of("+-"));  // one sign
            }
            sim_->SetOverRange(0);
            quantities.insert(measType);
        }
    }
    EXPECT_GE(quantities.size(), 9u);
}

TEST_F(OstraLayerTest, SetUpRefusalsGiveTheirMessages) {
    struct Case {
        int type, range, mode, message;
    } cases[] = {
        {0, 0, 0, 6},   // volts with the switch on resistance
        {8, 0, 0, 6},   // temperature with the switch elsewhere
        {4, 0, 0, 22},  // resistive power: not on this type
        {8, 0, 2, 22},  // kelvin: never on this family
        {3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Channel(1, c.type, c.range, c.mode);
        EXPECT_EQ(Config_DMM(0), c.message) << c.type << " " << c.mode;
    }
    sim_->SetFault(OstraFault::Nak);
    Channel(1, 3, 0, 0);
    EXPECT_EQ(Config_DMM(0), 27);  // the range message is refused
}

}  // namespace
}  // namespace kelta
