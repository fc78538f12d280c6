// The simulated quiro instrument, from the program's side of a pseudo-terminal: frame parsing,
// register map, exceptions, readings, memory, and the simulator registry.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "instrument/quiro/quiro.h"
#include "instrument/quiro/quiro_protocol.h"
#include "platform/serial.h"
#include "sim/quiro_sim.h"
#include "sim/sim_registry.h"
#include "tests/support/sim_port.h"

namespace kelta::sim {
namespace {

using quiro::JoinReading;

// Every ComRdTerm, ComWrt and driver call in this file goes through this port number, the same one
// handed to the fixture base in the constructor.
constexpr int kPort = 9;

class QuiroSimTest : public test::SimPortTest<QuiroSim> {
protected:
    // The serial factor 0.1 scales port timeouts, so the 1.0 second timeout opened in SetUp
    // becomes 100 ms, and each Reply() that finds nothing costs only that long.
    QuiroSimTest() : SimPortTest(kPort, {.serial = 0.1}) {}
    void SetUp() override {
        SimPortTest::SetUp();
        // Asserting here stops the test before any case runs on a port that failed to open.
        ASSERT_EQ(Port().Open(9600, 1.0), 0);  // 100 ms once scaled
    }
    // The next reply up to its LF (included), "" when nothing came.
    std::string Reply() {
        char buffer[2048];
        const int n = ComRdTerm(kPort, buffer, sizeof buffer, '\n');
        // A read that timed out with no bytes comes back as "", which is how cases expecting
        // silence are checked.
        if (n <= 0) return {};
        // The returned count does not include the LF, so it is put back only when ReturnRS232Err
        // reports no error; the Partial fault, for example, yields ":010302" with no line end.
        return std::string(buffer, static_cast<std::size_t>(n)) + (ReturnRS232Err() == 0 ? "\n" : "");
    }
    static std::string Frame(const std::string& body) {
        // Hex4 gives four digits and substr(2) keeps the low byte of the LRC; for body
        // "010300020001" the byte sum is 7, 0x100 − 7 = 0xF9, which gives exactly kModelRequest.
        return ":" + body + quiro::Hex4(*quiro::Lrc(body)).substr(2) + "\r\n";
    }
};

// A function 03 read of one register at address 0x0002, which the ModelCode test shows holds the
// model code; the reply carries 0x1001 with LRC 0x100 − 0x17 = 0xE9.
const std::string kModelRequest = ":010300020001F9\r\n";
const std::string kModelReply = ":0103021001E9\r\n";

struct ParseCase {
    const char* name;
    // An empty replies list means the input must be dropped silently, with no exception reply.
    std::vector<std::string> chunks;  // written one after the other, a little apart
    std::vector<std::string> replies;
};

TEST_F(QuiroSimTest, FramesArePickedOutOfTheByteStream) {
    // Several rejected cases carry a valid LRC, so only one property fails: "other address" sums
    // to 8 and ends in F8, and ":01FF" is a valid LRC of "01" that is simply too short.
    const std::vector<ParseCase> cases = {
        {"whole request", {kModelRequest}, {kModelReply}},
        {"three chunks", {":0103", "00020", "001F9\r\n"}, {kModelReply}},
        {"one byte at a time",
         [] {
             // One string per character, so the request arrives one byte per write.
             std::vector<std::string> v;
             for (char c : kModelRequest) v.emplace_back(1, c);
             return v;
         }(),
         {kModelReply}},
        {"noise before the colon", {"xx\x01\xFF" + kModelRequest}, {kModelReply}},
        {"a line of garbage first", {"hello\r\n", kModelRequest}, {kModelReply}},
        {"cut frame then a new one", {":0103A0", kModelRequest}, {kModelReply}},
        {"two requests in one chunk", {kModelRequest + kModelRequest}, {kModelReply, kModelReply}},
        {"LF without CR", {":010300020001F9\n"}, {kModelReply}},
        {"long garbage without LF", {std::string(3000, 'z'), kModelRequest}, {kModelReply}},
        {"bad LRC", {":010300020001F8\r\n"}, {}},
        {"other address", {":020300020001F8\r\n"}, {}},
        {"odd digit count", {":01030002001F9\r\n"}, {}},
        {"non-hex digit", {":0103000G0001F9\r\n"}, {}},
        {"too short", {":01FF\r\n"}, {}},
        {"read with extra bytes", {Frame("01030002000100")}, {}},
        {"write with a wrong byte count", {Frame("01107002000104000000")}, {}},
    };
    // All cases share one simulator, so each case ends by checking that nothing is left over to
    // leak into the next.
    for (const auto& c : cases) {
        for (const std::string& chunk : c.chunks) {
            Write(chunk);
            // The pause lets the chunks arrive as separate writes, so frames have to be put back
            // together across reads.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const std::string& reply : c.replies) EXPECT_EQ(Reply(), reply) << c.name;
        EXPECT_EQ(Reply(), "") << c.name;  // nothing more
    }
    // Lower-case digits are hexadecimal digits too.
    Write(":0103a09d0002bd\r\n");
    EXPECT_EQ(Reply().substr(0, 7), ":010304");
}

TEST_F(QuiroSimTest, WritesAreAcknowledgedRememberedAndLogged) {
    // A function 0x10 write of one register at 0x7002, byte count 2, value 0000; the
    // acknowledgement echoes address and count.
    Write(":0110700200010200007A\r\n");
    EXPECT_EQ(Reply(), ":0110700200017C\r\n");
    // Besides getting no reply, this frame is not logged, since the log below holds only the two
    // valid writes.
    Write(":01107003000204000002 581C\r\n");  // a blank: not a frame
    EXPECT_EQ(Reply(), "");
    Write(Frame("0110700300020400011170"));
    EXPECT_EQ(Reply(), Frame("011070030002"));
    EXPECT_EQ(sim_->RegisterValue(0x7002), 0);
    EXPECT_EQ(sim_->RegisterValue(0x7003), 1);
    EXPECT_EQ(sim_->RegisterValue(0x7004), 0x1170);
    // 0x7008, which no write here touched, reads −1 through RegisterValue.
    EXPECT_EQ(sim_->RegisterValue(0x7008), -1);
    // The log holds one entry per accepted frame: its first register and the data digits as sent,
    // so the two-register write is the single entry "00011170".
    const std::vector<RegisterWrite> log = {{0x7002, "0000"}, {0x7003, "00011170"}};
    EXPECT_EQ(sim_->Writes(), log);
    // Set-up registers read back.
    Write(Frame("010370030002"));
    EXPECT_EQ(Reply(), Frame("01030400011170"));
    sim_->ClearWrites();
    EXPECT_TRUE(sim_->Writes().empty());
}

TEST_F(QuiroSimTest, ExceptionReplies) {
    struct Case {
        const char* name;
        std::string request;
        std::string reply;
    };
    // Exception replies set the function's high bit (03 to 83, 10 to 90, 04 to 84). They carry
    // code 01 for the function, 02 for the address and 03 for the count; 0x7E is 126 registers and
    // 0x7A is 122.
    const std::vector<Case> cases = {
        {"unknown register", Frame("010312340001"), Frame("018302")},
        {"range running off the map", Frame("010300020002"), Frame("018302")},
        {"count 0", Frame("010300020000"), Frame("018303")},
        {"more than 125 registers", Frame("0103909A007E"), Frame("018303")},
        {"block of more than 120", Frame("010390FE007A"), Frame("018303")},
        {"block of an odd count", Frame("010390FE0003"), Frame("018303")},
        {"write to a read-only register", Frame("011000020001020000"), Frame("019002")},
        {"unknown function", Frame("010400020001"), Frame("018401")},
    };
    for (const auto& c : cases) {
        Write(c.request);
        EXPECT_EQ(Reply(), c.reply) << c.name;
    }
    // The write was logged although refused.
    ASSERT_EQ(sim_->Writes().size(), 1u);
    EXPECT_EQ(sim_->Writes()[0].reg, 0x0002);
}

TEST_F(QuiroSimTest, InjectedReplyFaults) {
    struct Case {
        QuiroFault fault;
        std::string reply;   // as read up to LF
    };
    // Apart from Exception, Garbage and Silence, each case alters kModelReply by one detail.
    // NonHex puts G where the 1 of 1001 was and computes the LRC as if that byte were 00: 0x100 −
    // 7 = F9. Blank keeps the original E9.
    const std::vector<Case> cases = {
        {QuiroFault::BadLrc, ":0103021001EA\r\n"},
        {QuiroFault::Blank, ":010302 001E9\r\n"},
        {QuiroFault::NonHex, ":010302G001" + quiro::Hex4(0x0100u - ((0x01 + 0x03 + 0x02 + 0x00 + 0x01) & 0xFF)).substr(2) + "\r\n"},
        {QuiroFault::ExtraChar, ":0103021001E90\r\n"},
        {QuiroFault::MissingChar, ":010302100E9\r\n"},
        {QuiroFault::Exception, Frame("018304")},
        {QuiroFault::NoiseBefore, "\x13\x7F" + kModelReply},
        {QuiroFault::Garbage, std::string("\x07\xFF?#garbage!\r\n")},
        {QuiroFault::Partial, ":010302"},
        {QuiroFault::Silence, ""},
    };
    for (const auto& c : cases) {
        // A count of 1 spoils only the next reply, which the second request in the loop confirms.
        sim_->SetFault(c.fault, 1);
        Write(kModelRequest);
        // The fault is printed as an int so a failing case can be identified.
        EXPECT_EQ(Reply(), c.reply) << static_cast<int>(c.fault);
        Write(kModelRequest);
        EXPECT_EQ(Reply(), kModelReply) << static_cast<int>(c.fault);  // one reply only
    }
    sim_->SetFault(QuiroFault::Oversize, 1);
    Write(kModelRequest);
    const std::string big = Reply();
    // Oversize gives 600 bytes up to and including the CRLF.
    EXPECT_EQ(big.size(), 600u);
    EXPECT_EQ(big.substr(big.size() - 2), "\r\n");
    // Faults that start later and stop.
    sim_->SetFault(QuiroFault::Silence, 2, 1);
    for (const char* expected : {":0103021001E9\r\n", "", "", ":0103021001E9\r\n"}) {
        Write(kModelRequest);
        EXPECT_EQ(Reply(), expected);
    }
    sim_->SetExceptionCode(6);
    // With no count, the fault lasts until ClearFaults and uses the code set just before; without
    // SetExceptionCode the code is 04, as in the cases above.
    sim_->SetFault(QuiroFault::Exception);
    Write(kModelRequest);
    EXPECT_EQ(Reply(), Frame("018306"));
    sim_->ClearFaults();
    Write(kModelRequest);
    EXPECT_EQ(Reply(), kModelReply);
}

TEST_F(QuiroSimTest, ModelCode) {
    EXPECT_EQ(sim_->ModelCode(), quiro::kDefaultFirstModelCode);
    sim_->SetModelCode(0xBEEF);
    Write(kModelRequest);
    EXPECT_EQ(Reply(), Frame("010302BEEF"));
}

TEST(QuiroSimEncoding, ReadingWords) {
    struct Case {
        double value;
        int power, decimals;
        std::uint32_t word;
    };
    const std::vector<Case> cases = {
        {1.2346, 0, 3, JoinReading(1235, 0, 3)},
        {-0.5, -3, 2, JoinReading(-50000, -3, 2)},
        {12345, 3, 3, 0x0030391B},
        {0.0, 0, 4, JoinReading(0, 0, 4)},
        {1e9, 0, 4, JoinReading(0x7FFFFF, 0, 4)},
        {-1e9, 0, 4, JoinReading(-0x7FFFFF, 0, 4)},
        {838.8592, 0, 4, JoinReading(0x7FFFF0, 0, 4)},
        {838.8593, 0, 4, JoinReading(0x7FFFFF, 0, 4)},
        {std::nan(""), 0, 1, JoinReading(0x7FFFFF, 0, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(QuiroSim::EncodeReading(c.value, c.power, c.decimals), c.word) << c.value;
}

class QuiroSimDriverTest : public QuiroSimTest {
protected:
    // The driver reads by first writing the register address and count, then collecting the value;
    // v starts as NaN.
    double Read(int reg = quiro::kRegMain) {
        double v = std::nan("");
        EXPECT_EQ(quiro_write_modbus(kPort, reg, 2), 0);
        const int r = quiro_read_measure(kPort, v);
        // The driver may return 303 or 305 besides 0, and the reading is still returned.
        EXPECT_TRUE(r == 0 || r == 303 || r == 305) << r;
        return v;
    }
    void Set(int reg, int value) {
        std::string reply;
        // The value goes through unsigned, so a table entry of 0xFFFF is written as FFFF.
        ASSERT_GT(DialogModbus(kPort, 16, reg, 1, quiro::Hex4(static_cast<unsigned>(value)), reply), 0);
    }
};

TEST_F(QuiroSimDriverTest, WaveformsStayWithinTheirBounds) {
    struct Case {
        Waveform wave;
        double low, high;
    };
    // The bounds follow from the numbers: the sine with 2.0 and 1.0 stays in 1 ± 2, and the ramp
    // runs from −2.0 over 4.0. The constant 0.5 with noise 0.1 stays in 0.5 ± 0.1, with its 9.0
    // playing no part.
    const std::vector<Case> cases = {
        {{Wave::Sine, 2.0, 1.0, 0.0, 0.05}, -1.0, 3.0},
        {{Wave::Ramp, 4.0, -2.0, 0.0, 0.05}, -2.0, 2.0},
        {{Wave::Constant, 9.0, 0.5, 0.1, 1.0}, 0.4, 0.6},
    };
    for (const auto& c : cases) {
        sim_->SetWaveform(c.wave);
        double lo = 1e9, hi = -1e9;
        for (int i = 0; i < 40; ++i) {
            const double v = Read();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The 1e-3 slack allows for the decimals the reading is rounded to.
            ASSERT_GE(v, c.low - 1e-3);
            ASSERT_LE(v, c.high + 1e-3);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A constant without noise is exempt, since it cannot move.
        if (c.wave.wave != Wave::Constant || c.wave.noise > 0) {
            EXPECT_LT(lo, hi);  // it moves
        }
    }
}

// A fixed signal time (the manual's pictures) decides the readings however much real time
// passes; set back to real time, the signal moves again.
TEST_F(QuiroSimDriverTest, AFixedSignalTimeDecidesTheReading) {
    // At signal time t the ramp reads t / 100 × 10: 25 gives 2.5 and 60 gives 6.0; going back to
    // 25 shows time may jump backwards.
    sim_->SetWaveform({Wave::Ramp, 10.0, 0.0, 0.0, 100.0});  // 0.1 per signal second
    for (double t : {25.0, 60.0, 25.0}) {
        SetSignalTime(t);
        EXPECT_NEAR(Read(), t / 10.0, 0.0011) << t;
        // 20 ms of real time must leave the reading where it was.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_NEAR(Read(), t / 10.0, 0.0011) << t;
    }
    SetSignalTime(-1);
    sim_->SetWaveform({Wave::Ramp, 10.0, 0.0, 0.0, 0.5});  // real time: a full ramp every 0.5 s
    double lo = 1e9, hi = -1e9;
    // Twenty reads 10 ms apart span at least 0.2 s of the 0.5 s period, so the spread should
    // exceed 1.0 of the ramp's 10.
    for (int i = 0; i < 20; ++i) {
        const double v = Read();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(hi - lo, 1.0);
}

TEST_F(QuiroSimDriverTest, TemperatureUnitsAndLimits) {
    sim_->SetWaveform({Wave::Constant, 0, 25.0, 0, 1});
    Set(quiro::kRegFunction, quiro::kFnTemperature);
    struct Case {
        int unit;
        double value;
    };
    // 25 °C is 77 °F and 298.15 K; the 0.051 tolerance allows for the single decimal shown.
    for (const Case& c : std::vector<Case>{{0, 25.0}, {1, 77.0}, {2, 298.15}}) {
        Set(quiro::kRegTempUnit, c.unit);
        EXPECT_NEAR(Read(), c.value, 0.051) << c.unit;  // one decimal
    }
    // −250.0 °C lies outside what the simulator reports in this unit, so the driver returns 305
    // and quiro_smeasure holds the placeholder text.
    sim_->SetWaveform({Wave::Constant, 0, -250.0, 0, 1});
    Set(quiro::kRegTempUnit, 0);
    double v = 0;
    quiro_write_modbus(kPort, quiro::kRegMain, 2);
    EXPECT_EQ(quiro_read_measure(kPort, v), 305);
    EXPECT_EQ(quiro_smeasure, "-XXXX.X ");
}

TEST_F(QuiroSimDriverTest, FixedRangesShowTheirDecimals) {
    struct Case {
        int function, range;
        double input;
        std::string text;
    };
    const std::vector<Case> cases = {
        {quiro::kFnVoltage, 1, 0.0123, "  12.30m"}, {quiro::kFnVoltage, 2, 0.0123, " 0.0123 "},
        {quiro::kFnVoltage, 5, 0.0123, "    0.0 "},  {quiro::kFnCurrent, 6, 15.0, " 15.000 "},
        {quiro::kFnCapacitance, 1, 4.7e-9, "  4.700n"}, {quiro::kFnFrequency, 6, 260.0, "    0.3k"},
        {quiro::kFnDiode, 0, 0.6, " 0.6000 "},
    };
    for (const auto& c : cases) {
        sim_->SetWaveform({Wave::Constant, 0, c.input, 0, 1});
        Set(quiro::kRegFunction, c.function);
        // Frequency has its own range register; a table range of 0 writes 0xFFFF, and any other
        // range is written one lower.
        Set(c.function == quiro::kFnFrequency ? quiro::kRegFrequencyRange : quiro::kRegRange,
            c.range == 0 ? 0xFFFF : c.range - 1);
        Read();
        EXPECT_EQ(quiro_smeasure, c.text) << c.function << " " << c.range;
    }
}

TEST_F(QuiroSimDriverTest, FloatRegisterHighWordFirst) {
    sim_->SetWaveform({Wave::Constant, 0, -3.5, 0, 1});
    Write(Frame("0103A0000002"));
    // −3.5 as an IEEE 754 single is 0xC0600000, so C060 must come before 0000.
    EXPECT_EQ(Reply(), Frame("010304C0600000"));
}

TEST_F(QuiroSimDriverTest, MemoryCatalogueAndBlocks) {
    QuiroRecording r;
    r.start = 1230681600;
    r.interval = 30;
    r.function = quiro::kFnCurrent;
    r.coupling = 2;
    // Each sample takes two of the 20 values, so the recording has 10 samples.
    r.secondary = {0, 7, 0};  // two values per sample
    for (int i = 0; i < 20; ++i) r.values.push_back(JoinReading(i, 0, 0));
    ASSERT_EQ(sim_->AddRecording(r), 0);
    ASSERT_EQ(sim_->AddRecording(r), 1);
    // Entry 0 is emptied and entry 1 stays in use, so the catalogue check can tell them apart.
    sim_->ClearRecording(0);

    Write(Frame("0103909A0064"));
    const std::string catalogue = Reply();
    // 0x64 registers are 0xC8 bytes, so the reply is ":0103C8", 400 hex digits, the LRC and CRLF;
    // each of the entries takes 40 digits.
    ASSERT_EQ(catalogue.size(), 7u + 400u + 2u + 2u);
    for (int e = 0; e < quiro::kCatalogEntries; ++e) {
        const auto entry = quiro::ParseCatalogEntry(catalogue.substr(7 + 40 * static_cast<std::size_t>(e), 40));
        ASSERT_TRUE(entry) << e;
        EXPECT_EQ(entry->empty, e != 1) << e;
    }
    const auto used = *quiro::ParseCatalogEntry(catalogue.substr(47, 40));
    EXPECT_EQ(used.points, 10);
    EXPECT_EQ(used.start, 1230681600u);
    EXPECT_EQ(used.interval, 30u);
    EXPECT_EQ(used.typeWord, 0x05000700u);  // Aacdc, secondary unit 7 in the middle byte
    // The coupling value 2 sits 32 digits into the entry.
    EXPECT_EQ(catalogue.substr(47 + 32, 8), "02000000");

    // Select entry 1: 10 samples; block from sample 3: values 6, 7, 8.
    Write(Frame("011090070001020001"));
    // Register 0x9007 selects the catalogue entry, and 0x9006 then reads its sample count, here
    // 0x000A.
    EXPECT_EQ(Reply(), Frame("011090070001"));
    EXPECT_EQ(sim_->Selected(), 1);
    Write(Frame("010390060001"));
    EXPECT_EQ(Reply(), Frame("010302000A"));
    Write(Frame("0110901D0001020003"));
    Reply();
    EXPECT_EQ(sim_->BlockStart(), 3);
    Write(Frame("010390FE0006"));
    // Block start 3 with two values per sample begins at value index 6. Each value comes as four
    // registers of text, mantissa first, so JoinReading(6, 0, 0) reads 00000600.
    EXPECT_EQ(Reply(), Frame("01030C" "00000600" "00000700" "00000800"));
    // Past the end of the recording: zeros.
    Write(Frame("0110901D0001020009"));
    Reply();
    Write(Frame("010390FE0004"));
    // Start 9 is the last sample, holding values 18 and 19 (0x12 and 0x13).
    EXPECT_EQ(Reply(), Frame("010308" "00001200" "00001300"));
    // Start 10 is one past the last sample, so the block is zeros.
    Write(Frame("0110901D000102000A"));
    Reply();
    Write(Frame("010390FE0002"));
    EXPECT_EQ(Reply(), Frame("010304" "00000000"));
    // An empty entry has no samples.
    Write(Frame("011090070001020000"));
    Reply();
    Write(Frame("010390060001"));
    EXPECT_EQ(Reply(), Frame("0103020000"));
    sim_->ClearRecordings();
    // After ClearRecordings every entry is free again; once all are filled, AddRecording returns
    // −1.
    for (int i = 0; i < quiro::kCatalogEntries; ++i) EXPECT_EQ(sim_->AddRecording(r), i);
    EXPECT_EQ(sim_->AddRecording(r), -1);
}

TEST_F(QuiroSimDriverTest, SettersFromAnotherThreadWhileServing) {
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        int i = 0;
        // The setters run in a tight loop on another thread while the port thread serves the 200
        // reads below.
        while (!stop) {
            sim_->SetWaveform({Wave::Constant, 0, (i % 10) * 0.1, 0, 1});
            sim_->SetOverRange(i % 3 == 0 ? 1 : 0);
            sim_->SetChunkedReplies(false);
            sim_->SetModelCode(quiro::kDefaultFirstModelCode + i % 3);
            (void)sim_->Writes();
            ++i;
        }
    });
    for (int i = 0; i < 200; ++i) {
        double v = 0;
        quiro_write_modbus(kPort, quiro::kRegMain, 2);
        const int r = quiro_read_measure(kPort, v);
        // 305, which Read allows, must not occur here; over-range is switched on every third pass,
        // so results vary.
        ASSERT_TRUE(r == 0 || r == 303) << r;
    }
    stop = true;
    writer.join();
}

TEST_F(QuiroSimTest, UnplugTakesTheDeviceAway) {
    const std::string path = sim_->DevicePath();
    Port().Unplug();
    EXPECT_FALSE(sim_->Running());
    // After Unplug writes fail, nothing comes back, and reopening fails; the device path is
    // printed if it does not.
    EXPECT_LT(ComWrt(kPort, kModelRequest.data(), static_cast<int>(kModelRequest.size())), 0);
    EXPECT_EQ(Reply(), "");
    CloseCom(kPort);
    EXPECT_LT(OpenComConfig(kPort, "", 9600, 0, 8, 1, 5000, 512), 0) << path;
}

// ---- registry ----------------------------------------------------------------------------

TEST(SimRegistry, FamiliesByName) {
    // Families are listed in registry order as one comma-separated string.
    EXPECT_EQ(AvailableSimFamilies(), "quiro, varel, ostra");
    ASSERT_EQ(SimFamilies().size(), 3u);
    std::string error;
    SimOptions options;
    options.model = quiro::kDefaultFirstModelCode + 2;
    options.recordings = 3;
    auto quiro = MakeSimulator("quiro", options, &error);
    ASSERT_TRUE(quiro) << error;
    EXPECT_TRUE(quiro->Running());
    EXPECT_FALSE(quiro->DevicePath().empty());
    auto* q = dynamic_cast<QuiroSim*>(quiro.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->ModelCode(), quiro::kDefaultFirstModelCode + 2);
    // options.recordings = 3 placed three demonstration recordings first, so the next free entry
    // is 3.
    EXPECT_EQ(q->AddRecording(QuiroRecording{}), 3);  // three demonstration recordings before it

    for (const char* family : {"varel", "ostra"}) {
        auto other = MakeSimulator(family, SimOptions{}, &error);
        ASSERT_TRUE(other) << family << ": " << error;
        EXPECT_TRUE(other->Running()) << family;
    }
    EXPECT_FALSE(MakeSimulator("nope", options, &error));
    EXPECT_NE(error.find("unknown family 'nope'"), std::string::npos) << error;
    // Names must match exactly; a trailing space is already unknown.
    EXPECT_FALSE(MakeSimulator("quiro ", options));
}

TEST(SimRegistry, WaveNames) {
    Wave w = Wave::Sine;
    EXPECT_TRUE(ParseWave("ramp", w));
    EXPECT_EQ(w, Wave::Ramp);
    // The constant wave is spelled "const".
    EXPECT_TRUE(ParseWave("const", w));
    EXPECT_EQ(w, Wave::Constant);
    EXPECT_TRUE(ParseWave("sine", w));
    EXPECT_EQ(w, Wave::Sine);
    EXPECT_FALSE(ParseWave("square", w));
    EXPECT_FALSE(ParseWave("", w));
}

TEST(SimRegistry, DemoRecordingsAreCappedAtTen) {
    QuiroSim sim;
    // Twenty-five are asked for but only ten are loaded, which fills the catalogue, so the next
    // AddRecording returns −1.
    LoadDemoRecordings(sim, 25);
    EXPECT_EQ(sim.AddRecording(QuiroRecording{}), -1);
}

}  // namespace
}  // namespace kelta::sim
