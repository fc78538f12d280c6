// Serial ports against a simulated instrument on a pseudo-terminal, and the port map.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
// Linux's termios2 (the speed as a number) to read back what the port was set to; this
// header cannot be mixed with <termios.h>, which this file does not need.
#include <asm/termbits.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial.h"
#include "platform/system.h"
#include "platform/usb.h"
#include "sim/pty_instrument.h"
#include "tests/support/fixtures.h"

namespace kelta {
namespace {

using test::TempDir;
// When the instrument is armed, a chunk containing this byte makes it unplug without answering.
// UnplugTest and DrainingAPulledCableFailsWithoutWaiting write it as a one-byte request.
constexpr char kPull = '\x04';      // the instrument pulls its cable
// Like kPull, except the instrument first sends "12.". A read is then holding part of a reply when
// the hang-up arrives.
constexpr char kHalfPull = '\x05';  // it starts a reply, then pulls its cable

// Echoes what it receives. Once armed, kPull and kHalfPull simulate a cable pulled in
// mid-exchange.
class EchoInstrument : public sim::PtyInstrument {
public:
    // The fixture's TearDown also stops sim_, so on the normal path Stop runs twice: once there
    // and once here.
    ~EchoInstrument() override { Stop(); }
    // Lets a test put bytes on the line unprompted, as an instrument that sends on its own.
    void Talk(const std::string& bytes) { Send(bytes); }
    // Nothing clears armed_ again. From here on, every chunk holding a trigger byte unplugs the
    // instrument. gtest builds a fresh fixture for each test, so arming never carries over to the
    // next test.
    void ArmPull() { armed_ = true; }

protected:
    // A chunk may hold several bytes, so a trigger is looked for anywhere in it rather than
    // compared against the whole chunk.
    void OnBytes(const char* data, std::size_t size) override {
        const std::string chunk(data, size);
        // Unarmed, the trigger bytes are echoed like any others. ComRdReadsExactlyTheCount relies
        // on this when it sends all 256 byte values.
        if (armed_ && chunk.find_first_of(std::string{kPull, kHalfPull}) != std::string::npos) {
            // The early return below means the chunk holding the trigger is never echoed, only the
            // partial reply.
            if (chunk.find(kHalfPull) != std::string::npos) Send("12.");
            Unplug();
            return;
        }
        // The chunk is echoed unchanged, zero bytes and CRs included, so what a test writes comes
        // back as the instrument's reply.
        Send(chunk);
    }

private:
    // ArmPull writes this flag and OnBytes reads it. It is atomic so the test and the simulator
    // may run on different threads.
    std::atomic<bool> armed_{false};
};

// The number OpenSim maps to the simulator's terminal unless a test passes another one.
constexpr int kSimPort = 5;

// Each test gets a fresh temporary program directory, an empty run-time port map, unscaled
// time-outs and a running simulator. TearDown undoes all of this, so nothing carries over to later
// tests through the library's global state.
class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so TearDown can put it back. The port tests write kelta.ports into home_, which is
        // the program directory while a test runs.
        previousHome_ = GetProjectDir();
        SetProgramDirectory(home_.path());
        // Drops run-time mappings. It also makes the port file apply afresh, as
        // RunTimeMappingsOverrideTheFileUntilCleared shows after rewriting the file.
        ClearSerialPortMap();
        // With a scale of 1.0, SetComTime's values are real seconds. ReadsGiveUpAtTheTimeOut and
        // AWriteThatCannotCompleteGivesUpAtTheTimeOut shrink it.
        SetSerialTimeScale(1.0);
        // If the pseudo-terminal cannot be set up, the ASSERT stops the test before any port is
        // used.
        ASSERT_TRUE(sim_.Start());
    }
    void TearDown() override {
        // Every valid number is closed and the not-open results are ignored. A test that failed
        // between open and close therefore leaves no device held.
        for (int port = 1; port <= kMaxPortNumber; ++port) CloseCom(port);
        sim_.Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        SetProgramDirectory(previousHome_);
    }

    // The empty name makes OpenComConfig use the mapped device; the final test passes a name
    // instead. The defaults are 9600 baud, parity 0, 8 data bits, 1 stop bit and 512, 512 for the
    // last two arguments.
    int OpenSim(int port = kSimPort, long baud = 9600) {
        MapSerialPort(port, sim_.DevicePath());
        return OpenComConfig(port, "", baud, 0, 8, 1, 512, 512);
    }

    // Bytes the instrument sent may still be on their way through the terminal: waits (a
    // bounded time) until the input queue holds n bytes, and returns what it holds.
    static int WaitForInQ(int port, int n) {
        // Five seconds bounds the wait, so a missing byte fails the test instead of hanging it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int len = GetInQLen(port);
        // The loop stops at n bytes, at a negative length (an error code from GetInQLen), or at
        // the deadline. The last length read is returned, so the caller's EXPECT shows what was
        // actually queued.
        while (len != n && len >= 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            len = GetInQLen(port);
        }
        return len;
    }

    // A fresh temporary directory for each test, used as the program directory.
    TempDir home_;
    std::string previousHome_;
    EchoInstrument sim_;
};

// ---- opening ------------------------------------------------------------------------------

enum class Device { None, Missing, RegularFile, Simulator };

// A row of OpenTest. The defaults are 9600 baud with parity 0, 8 data bits and 1 stop bit, so each
// row spells out only what differs. Fields after expected are filled by position: baud, parity,
// dataBits, stopBits.
struct OpenCase {
    const char* name;
    int port;
    Device device;
    int expected;
    long baud = 9600;
    int parity = 0;
    int dataBits = 8;
    int stopBits = 1;
};

class OpenTest : public SerialTest, public ::testing::WithParamInterface<OpenCase> {};

// ReturnRS232Err must report the same code OpenComConfig returned, for failures and for success
// (0).
TEST_P(OpenTest, GivesTheResultOfTheDevice) {
    const OpenCase& c = GetParam();
    switch (c.device) {
        // With no mapping, the number's default device is used. For 1000 that is /dev/ttyS999, as
        // the port-map tests show, and the DefaultDeviceAbsent row expects it to be absent.
        case Device::None: break;
        // The mapped name lies in the temporary directory and is never created.
        case Device::Missing: MapSerialPort(c.port, home_.File("ttyGONE")); break;
        case Device::RegularFile:
            // A regular file exists but is not a terminal, and OpenTest expects it to be refused
            // as an invalid port.
            test::WriteFile(home_.File("plain"), "x");
            MapSerialPort(c.port, home_.File("plain"));
            break;
        case Device::Simulator: MapSerialPort(c.port, sim_.DevicePath()); break;
    }
    EXPECT_EQ(OpenComConfig(c.port, "", c.baud, c.parity, c.dataBits, c.stopBits, 512, 512), c.expected);
    EXPECT_EQ(ReturnRS232Err(), c.expected);
}

// Numbers outside 1..1000 (0, -5, 1001) and devices that are missing or not terminals give
// kSerialInvalidPort. Parity 3, 9 data bits, 3 stop bits and speed 0 on a good device give
// kSerialInvalidParameter. Parity 1 with 7 data bits and 2 stop bits at 2400 opens.
INSTANTIATE_TEST_SUITE_P(
    Ports, OpenTest,
    ::testing::Values(OpenCase{"Zero", 0, Device::None, kSerialInvalidPort},
                      OpenCase{"AboveTheLastNumber", 1001, Device::None, kSerialInvalidPort},
                      OpenCase{"Negative", -5, Device::None, kSerialInvalidPort},
                      OpenCase{"MappedToNothing", 7, Device::Missing, kSerialInvalidPort},
                      OpenCase{"DefaultDeviceAbsent", 1000, Device::None, kSerialInvalidPort},
                      OpenCase{"NotATerminal", 8, Device::RegularFile, kSerialInvalidPort},
                      OpenCase{"Simulator", 9, Device::Simulator, 0},
                      OpenCase{"OddParityTwoStopBits", 9, Device::Simulator, 0, 2400, 1, 7, 2},
                      OpenCase{"ParityOutOfRange", 9, Device::Simulator, kSerialInvalidParameter, 9600, 3},
                      OpenCase{"NineDataBits", 9, Device::Simulator, kSerialInvalidParameter, 9600, 0, 9},
                      OpenCase{"ThreeStopBits", 9, Device::Simulator, kSerialInvalidParameter, 9600, 0, 8, 3},
                      OpenCase{"NoSpeed", 9, Device::Simulator, kSerialInvalidParameter, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What a port number means is told without opening the device.
TEST_F(SerialTest, DescribesTheDeviceOfAPortNumber) {
    // DescribeSerialPort checks a missing path, a directory and /dev/null. /dev/null, a character
    // device, counts as Available even though it is no terminal, because describing does not open
    // the device.
    MapSerialPort(2, home_.File("absent"));
    MapSerialPort(3, home_.path());
    MapSerialPort(4, "/dev/null");
    struct Case {
        int port;
        SerialPortStatus::State state;
        std::string device;
    } cases[] = {
        {kSimPort, SerialPortStatus::Available, sim_.DevicePath()},
        {2, SerialPortStatus::Missing, home_.File("absent")},
        {3, SerialPortStatus::NotSerial, home_.path()},
        {4, SerialPortStatus::Available, "/dev/null"},
        {0, SerialPortStatus::InvalidNumber, ""},
        {kMaxPortNumber + 1, SerialPortStatus::InvalidNumber, ""},
    };
    MapSerialPort(kSimPort, sim_.DevicePath());
    for (const Case& c : cases) {
        const SerialPortStatus s = DescribeSerialPort(c.port);
        EXPECT_EQ(s.state, c.state) << c.port;
        EXPECT_EQ(s.device, c.device) << c.port;
    }
    // A terminal only its group may use: the group is named as the remedy.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may open any device";
    // The terminal's mode is saved first, so it can be restored right after the describe call and
    // before any check. The simulator's terminal is then usable again for TearDown.
    struct stat st {};
    ASSERT_EQ(stat(sim_.DevicePath().c_str(), &st), 0);
    // Mode 0060 gives read and write to the group only. A non-root owner is refused while the
    // group still has access, so the group can be named as the remedy.
    ASSERT_EQ(chmod(sim_.DevicePath().c_str(), 0060), 0);
    const SerialPortStatus s = DescribeSerialPort(kSimPort);
    chmod(sim_.DevicePath().c_str(), st.st_mode & 07777);
    EXPECT_EQ(s.state, SerialPortStatus::NoPermission);
    EXPECT_FALSE(s.group.empty());
}

// A device held open under one number refuses a second number, even when reached through a
// symlink. Opening the same number again closes and reopens it. After a close, a second CloseCom
// reports not open and number 6 can take the device.
TEST_F(SerialTest, ADeviceServesOnePortNumberAtATime) {
    ASSERT_EQ(OpenSim(), 0);
    MapSerialPort(6, sim_.DevicePath());
    EXPECT_EQ(OpenComConfig(6, "", 9600, 0, 8, 1, 512, 512), kSerialCannotOpen);
    EXPECT_EQ(ReturnRS232Err(), kSerialCannotOpen);
    // Another name of the same device is the same device.
    ASSERT_EQ(::symlink(sim_.DevicePath().c_str(), home_.File("link").c_str()), 0);
    MapSerialPort(7, home_.File("link"));
    EXPECT_EQ(OpenComConfig(7, "", 9600, 0, 8, 1, 512, 512), kSerialCannotOpen);
    EXPECT_EQ(OpenSim(), 0);   // the same number again: closed and reopened
    EXPECT_EQ(CloseCom(kSimPort), 0);
    EXPECT_EQ(CloseCom(kSimPort), kSerialPortNotOpen);
    EXPECT_EQ(OpenComConfig(6, "", 9600, 0, 8, 1, 512, 512), 0);
}

TEST_F(SerialTest, APortLockedElsewhereCannotBeOpened) {
    // flock belongs to the open file description: a second open here is another holder just
    // as another program would be.
    const int other = ::open(sim_.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // The library's open is refused while the other description holds the exclusive lock. Closing
    // that descriptor releases the lock, so the next open succeeds.
    EXPECT_EQ(OpenSim(), kSerialCannotOpen);
    ::close(other);
    EXPECT_EQ(OpenSim(), 0);
}

// A named call that takes only a port number, so one test can run every operation on a port that
// is not open.
struct Operation {
    const char* name;
    std::function<int(int port)> call;
};

class ClosedPortTest : public SerialTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(ClosedPortTest, ReportsTheNumberOrThatThePortIsNotOpen) {
    // 12 is a valid number that was never opened, so it gives kSerialPortNotOpen. 0 and 1001 fall
    // outside 1..1000 and give kSerialInvalidPort whatever their open state.
    for (const auto& [port, expected] : {std::pair{12, kSerialPortNotOpen}, std::pair{0, kSerialInvalidPort},
                                         std::pair{1001, kSerialInvalidPort}}) {
        EXPECT_EQ(GetParam().call(port), expected) << "port " << port;
        EXPECT_EQ(ReturnRS232Err(), expected) << "port " << port;
    }
}

// A global, so the capture-less lambdas in the parameter tables have a buffer. Its 64 bytes cover
// the largest count asked for, 50.
char g_scratch[64];

// Every operation that takes a port number must report the same two codes on a port that is not
// open.
INSTANTIATE_TEST_SUITE_P(
    Operations, ClosedPortTest,
    ::testing::Values(Operation{"CloseCom", [](int p) { return CloseCom(p); }},
                      Operation{"SetComTime", [](int p) { return SetComTime(p, 1.0); }},
                      Operation{"SetXMode", [](int p) { return SetXMode(p, 0); }},
                      Operation{"SetCTSMode", [](int p) { return SetCTSMode(p, 0); }},
                      Operation{"FlushInQ", [](int p) { return FlushInQ(p); }},
                      Operation{"FlushOutQ", [](int p) { return FlushOutQ(p); }},
                      Operation{"DrainOutQ", [](int p) { return DrainOutQ(p); }},
                      Operation{"ComWrt", [](int p) { return ComWrt(p, "x", 1); }},
                      Operation{"ComRdTerm", [](int p) { return ComRdTerm(p, g_scratch, 50, 13); }},
                      Operation{"ComRd", [](int p) { return ComRd(p, g_scratch, 4); }},
                      Operation{"ComRdByte", [](int p) { return ComRdByte(p); }},
                      Operation{"GetInQLen", [](int p) { return GetInQLen(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- line settings ------------------------------------------------------------------------

// A pseudo-terminal keeps the speed it is given but forces 8 bits without parity, so only
// the speed and the raw mode can be read back here.
class LineSettingsTest : public SerialTest, public ::testing::WithParamInterface<long> {};

// The test opens at the given speed, then switches both kinds of flow control off. It reads the
// settings back through a second descriptor with TCGETS2, whose c_ospeed holds the speed as a
// plain number.
TEST_P(LineSettingsTest, SpeedReachesTheDeviceAndSurvivesFlowControlChanges) {
    const long baud = GetParam();
    ASSERT_EQ(OpenSim(kSimPort, baud), 0);
    ASSERT_EQ(SetXMode(kSimPort, 0), 0);
    ASSERT_EQ(SetCTSMode(kSimPort, 0), 0);
    // A plain open does not check flock, so a second descriptor can read the settings of the port
    // the library holds.
    const int fd = ::open(sim_.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios2 t{};
    ASSERT_EQ(::ioctl(fd, TCGETS2, &t), 0);
    ::close(fd);
    EXPECT_EQ(t.c_ospeed, static_cast<speed_t>(baud));
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON), 0u);   // raw: nothing echoed or edited
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LineSettingsTest, ::testing::Values(2400L, 9600L, 19200L, 38400L, 57200L),
                         [](const auto& info) { return "Baud" + std::to_string(info.param); });

// Switching X mode and CTS mode on sets IXON and IXOFF together, plus CRTSCTS, and the speed set
// at open stays. Switching them off clears all three.
TEST_F(SerialTest, FlowControlIsSwitchedOnAndOff) {
    ASSERT_EQ(OpenSim(kSimPort, 57200), 0);
    // Each call reopens the terminal and reads it again, so every check sees the device's current
    // settings.
    const auto flags = [&] {
        termios2 t{};
        const int fd = ::open(sim_.DevicePath().c_str(), O_RDWR | O_NOCTTY);
        ::ioctl(fd, TCGETS2, &t);
        ::close(fd);
        return t;
    };
    ASSERT_EQ(SetXMode(kSimPort, 1), 0);
    ASSERT_EQ(SetCTSMode(kSimPort, 1), 0);
    EXPECT_EQ(flags().c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(flags().c_cflag & CRTSCTS, static_cast<tcflag_t>(CRTSCTS));
    EXPECT_EQ(flags().c_ospeed, 57200u);
    ASSERT_EQ(SetXMode(kSimPort, 0), 0);
    ASSERT_EQ(SetCTSMode(kSimPort, 0), 0);
    EXPECT_EQ(flags().c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(flags().c_cflag & CRTSCTS, 0u);
}

// ---- transfers ----------------------------------------------------------------------------

struct TermCase {
    // The instrument echoes sent back, so sent becomes the reply that ComRdTerm reads.
    const char* name;
    std::string sent;
    int maxCount;
    // The terminator is a byte value: 13 is CR and 10 is LF.
    int terminator;
    std::string stored;
    int left;   // bytes still queued after the read
};

class ReadTermTest : public SerialTest, public ::testing::WithParamInterface<TermCase> {};

// Each row writes its bytes and reads the echo with ComRdTerm. The row sets how many bytes are
// stored and how many stay queued, and FlushInQ must then empty the queue.
TEST_P(ReadTermTest, StoresUpToTheTerminatorOrTheCountAndLeavesTheRestQueued) {
    const TermCase& c = GetParam();
    ASSERT_EQ(OpenSim(), 0);
    ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);
    ASSERT_EQ(ComWrt(kSimPort, c.sent.data(), static_cast<int>(c.sent.size())), static_cast<int>(c.sent.size()));
    char buffer[64];
    // The buffer is filled with '#' so a byte stored past the returned count shows up at
    // buffer[n].
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const int n = ComRdTerm(kSimPort, buffer, c.maxCount, c.terminator);
    EXPECT_EQ(ReturnRS232Err(), 0);
    ASSERT_EQ(n, static_cast<int>(c.stored.size()));
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), c.stored);
    EXPECT_EQ(buffer[n], '#');   // the terminator is not stored
    // The rest of the echo may still be on its way through the terminal, so the queue is waited on
    // rather than read at once.
    EXPECT_EQ(WaitForInQ(kSimPort, c.left), c.left);
    EXPECT_EQ(FlushInQ(kSimPort), 0);
    EXPECT_EQ(GetInQLen(kSimPort), 0);
}

// Worked rows. "12.5V\rXY" stores 5 bytes, takes the CR and leaves "XY", 2 bytes. With a count of
// 5, "ABCDEFGH" stores ABCDE and leaves 3. With a count of 3, "ABC\r" stops before the CR, which
// stays queued. With LF as terminator, the CR is kept as data. A leading CR stores nothing and
// leaves "rest", 4 bytes. Zero and other control bytes pass as data.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadTermTest,
    ::testing::Values(TermCase{"StopsAtCR", "12.5V\rXY", 50, 13, "12.5V", 2},
                      TermCase{"StopsAtMaxCount", "ABCDEFGH", 5, 13, "ABCDE", 3},
                      TermCase{"MaxCountBeforeTerminator", "ABC\r", 3, 13, "ABC", 1},
                      TermCase{"LineFeedEndsAModbusFrame", ":0103\r\nZ", 50, 10, ":0103\r", 1},
                      TermCase{"TerminatorFirst", "\rrest", 50, 13, "", 4},
                      TermCase{"EveryByteValuePasses", std::string("\xB5\xFF\x00\x11\x13\n\r", 7), 50, 13,
                               std::string("\xB5\xFF\x00\x11\x13\n", 6), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// All 256 byte values go out and come back. Two reads of 100 and 156 bytes each return exactly
// their count, together rebuilding the original string.
TEST_F(SerialTest, ComRdReadsExactlyTheCount) {
    ASSERT_EQ(OpenSim(), 0);
    ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    ASSERT_EQ(ComWrt(kSimPort, all.data(), 256), 256);
    char buffer[256];
    EXPECT_EQ(ComRd(kSimPort, buffer, 100), 100);
    EXPECT_EQ(ComRd(kSimPort, buffer + 100, 156), 156);
    EXPECT_EQ(ReturnRS232Err(), 0);
    EXPECT_EQ(std::string(buffer, 256), all);
}

// ComRdByte returns a byte as 0..255, so 0xB5 is not negative. Negative results are kept for error
// codes, such as the kSerialTimeout it returns directly in ReadsGiveUpAtTheTimeOut.
TEST_F(SerialTest, ComRdByteGivesUnsignedBytes) {
    ASSERT_EQ(OpenSim(), 0);
    ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);
    sim_.Talk("\xB5" "A");
    EXPECT_EQ(ComRdByte(kSimPort), 0xB5);
    EXPECT_EQ(ComRdByte(kSimPort), 'A');
    EXPECT_EQ(ReturnRS232Err(), 0);
}

TEST_F(SerialTest, ReadsGiveUpAtTheTimeOut) {
    ASSERT_EQ(OpenSim(), 0);
    // Negative and infinite time-outs are refused.
    EXPECT_EQ(SetComTime(kSimPort, -1.0), kSerialInvalidParameter);
    EXPECT_EQ(SetComTime(kSimPort, std::numeric_limits<double>::infinity()), kSerialInvalidParameter);
    // 5.0 s times 0.002 makes each read below wait about 10 ms.
    SetSerialTimeScale(0.002);
    ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);
    const auto start = std::chrono::steady_clock::now();
    char buffer[8];
    // With nothing sent, ComRdTerm and ComRd return 0 bytes and set kSerialTimeout. ComRdByte
    // returns the code itself.
    EXPECT_EQ(ComRdTerm(kSimPort, buffer, 8, 13), 0);
    EXPECT_EQ(ReturnRS232Err(), kSerialTimeout);
    EXPECT_EQ(ComRd(kSimPort, buffer, 8), 0);
    EXPECT_EQ(ReturnRS232Err(), kSerialTimeout);
    EXPECT_EQ(ComRdByte(kSimPort), kSerialTimeout);
    EXPECT_EQ(ReturnRS232Err(), kSerialTimeout);
    // The start of a reply, then silence: the bytes come back with the time-out.
    sim_.Talk("12");
    // The test waits until both bytes are queued. The read then returns the 2 bytes it got and
    // still reports the time-out, so a partial reply is handed over, not dropped.
    EXPECT_EQ(WaitForInQ(kSimPort, 2), 2);
    EXPECT_EQ(ComRdTerm(kSimPort, buffer, 8, 13), 2);
    EXPECT_EQ(ReturnRS232Err(), kSerialTimeout);
    // Four reads of 10 ms each: far less than one unscaled time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(FlushInQ(kSimPort), 0);   // the next exchange starts clean
}

// Three rounds of open, echo exchange and close with one instrument. Afterwards the simulator must
// still be running: closing the port does not end it.
TEST_F(SerialTest, TheInstrumentOutlivesTheProgramClosingItsPort) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(OpenSim(), 0) << "round " << round;
        ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);
        ASSERT_EQ(ComWrt(kSimPort, "PING\r", 5), 5);
        // Zero-filled, so the 4 stored bytes form a C string for EXPECT_STREQ.
        char buffer[8] = {};
        EXPECT_EQ(ComRdTerm(kSimPort, buffer, 8, 13), 4) << "round " << round;
        EXPECT_STREQ(buffer, "PING");
        ASSERT_EQ(CloseCom(kSimPort), 0);
    }
    EXPECT_TRUE(sim_.Running());
}

// The flood is 1 << 20 = 1,048,576 bytes, and the scaled time-out is about 10 ms. ComWrt must
// return a count between 0 and the full size and report kSerialTimeout rather than block.
TEST_F(SerialTest, AWriteThatCannotCompleteGivesUpAtTheTimeOut) {
    // The instrument echoes into a program that never reads: both directions fill up.
    ASSERT_EQ(OpenSim(), 0);
    SetSerialTimeScale(0.002);
    ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);
    const std::string flood(1 << 20, 'x');
    const int n = ComWrt(kSimPort, flood.data(), static_cast<int>(flood.size()));
    EXPECT_EQ(ReturnRS232Err(), kSerialTimeout);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, static_cast<int>(flood.size()));
    sim_.Stop();   // must not wait for the program to read
    EXPECT_FALSE(sim_.Running());
}

// trigger chooses a plain pull or a pull in mid-reply. read is the read expected to fail.
struct PullCase {
    const char* name;
    char trigger;
    std::function<int(int port)> read;
};

class UnplugTest : public SerialTest, public ::testing::WithParamInterface<PullCase> {};

// After the hang-up, the read, a write and the queue length all report kSerialIoError. CloseCom
// still succeeds, and the instrument has stopped, since it unplugged.
TEST_P(UnplugTest, AReadOnAPulledCableFailsWithoutWaiting) {
    ASSERT_EQ(OpenSim(), 0);
    // A hang would show as a time-out error after 5 s, not as an I/O error.
    ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);
    sim_.ArmPull();
    // Writes the single trigger byte of this case.
    ASSERT_EQ(ComWrt(kSimPort, &GetParam().trigger, 1), 1);
    EXPECT_EQ(GetParam().read(kSimPort), kSerialIoError);
    EXPECT_EQ(ReturnRS232Err(), kSerialIoError);
    EXPECT_EQ(ComWrt(kSimPort, "x", 1), kSerialIoError);
    EXPECT_EQ(GetInQLen(kSimPort), kSerialIoError);
    EXPECT_EQ(CloseCom(kSimPort), 0);
    EXPECT_FALSE(sim_.Running());
    // Reopening is not tried: another program may already have been given the terminal's
    // number again.
}

INSTANTIATE_TEST_SUITE_P(
    Reads, UnplugTest,
    ::testing::Values(PullCase{"ComRdTerm", kPull, [](int p) { return ComRdTerm(p, g_scratch, 50, 13); }},
                      PullCase{"ComRdTermInAReply", kHalfPull,
                               [](int p) { return ComRdTerm(p, g_scratch, 50, 13); }},
                      PullCase{"ComRdInAReply", kHalfPull, [](int p) { return ComRd(p, g_scratch, 10); }},
                      PullCase{"ComRdByte", kPull, [](int p) { return ComRdByte(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- port map -----------------------------------------------------------------------------

struct PathCase {
    // A port number and the device path expected for it. In the reverse lookups, -1 means no
    // number.
    int port;
    std::string path;
};

// Lines with a number in 1..1000 and a path map that number. "3" alone keeps its default
// /dev/ttyS2, since number n defaults to /dev/ttyS(n-1). Lines for 0, 1001, -4, abc and 5x are
// dropped, so 5 stays /dev/ttyS4. Tabs, CRLF and a trailing comment after blanks are tolerated. Of
// the two lines for 12, the later one wins.
TEST_F(SerialTest, PortFileNamesDevicesAndTheRestAreSerialPortsInOrder) {
    test::WriteFile(home_.File("kelta.ports"),
                    "# ports of the bench\n"
                    "\n"
                    "1 /dev/ttyUSB7\n"
                    "  2\t/dev/ttyACM3  \r\n"
                    "0 /dev/zero\n"
                    "1001 /dev/far\n"
                    "abc /dev/word\n"
                    "3\n"
                    "-4 /dev/negative\n"
                    "5x /dev/glued\n"
                    "7 /dev/ttyS9 # spare line\n"
                    "12 /dev/first\n"
                    "12 /dev/second\n");
    for (const auto& c : {PathCase{1, "/dev/ttyUSB7"}, PathCase{2, "/dev/ttyACM3"}, PathCase{3, "/dev/ttyS2"},
                          PathCase{4, "/dev/ttyS3"}, PathCase{5, "/dev/ttyS4"}, PathCase{7, "/dev/ttyS9"},
                          PathCase{12, "/dev/second"}, PathCase{1000, "/dev/ttyS999"}, PathCase{0, ""},
                          PathCase{1001, ""}, PathCase{-4, ""}})
        EXPECT_EQ(SerialDevicePath(c.port), c.path) << "port " << c.port;
}

// kelta.ports is read by the same rules as kelta.conf (platform/keyfile.h).
TEST_F(SerialTest, PortFileFollowsTheKeyFileRules) {
    // Each case writes its own port file and checks the listed ports. "0x0b" and "+11" are not
    // numbers here, while "011" is read as decimal 11. The 20-digit number is dropped rather than
    // wrapped. An equals sign with nothing after it, a lone comment or "" leaves the default.
    struct Case {
        const char* name;
        std::string text;
        std::vector<PathCase> ports;  // "" for a port left to its default
    } cases[] = {
        {"equals sign", "4 = /dev/ttyUSB4\n5=/dev/ttyUSB5\n", {{4, "/dev/ttyUSB4"}, {5, "/dev/ttyUSB5"}}},
        {"hash inside a path", "6 /dev/serial/by-id/usb-FTDI#2-if00 # bench 2\n", {{6, "/dev/serial/by-id/usb-FTDI#2-if00"}}},
        {"quoted path with blanks", "8 \"/dev/serial/by-id/my bridge\" # quoted\n", {{8, "/dev/serial/by-id/my bridge"}}},
        {"indented comment", "  # 9 /dev/commented\n9\t/dev/nine\r\n", {{9, "/dev/nine"}}},
        {"later line wins", "10 /dev/a\n10 = /dev/b\n", {{10, "/dev/b"}}},
        {"decimal numbers only", "0x0b /dev/hex\n+11 /dev/plus\n011 /dev/zero-led\n",
         {{11, "/dev/zero-led"}}},
        {"numbers out of range", "0 /dev/zero\n1001 /dev/far\n99999999999999999999 /dev/huge\n",
         {{1, "/dev/ttyS0"}, {1000, "/dev/ttyS999"}}},
        {"a number without a path", "13\n14 = \n15 # nothing\n16 \"\"\n",
         {{13, "/dev/ttyS12"}, {14, "/dev/ttyS13"}, {15, "/dev/ttyS14"}, {16, "/dev/ttyS15"}}},
    };
    // After each rewrite the map is cleared, so the new file applies before the lookups.
    for (const auto& c : cases) {
        test::WriteFile(home_.File("kelta.ports"), c.text);
        ClearSerialPortMap();
        for (const auto& p : c.ports) EXPECT_EQ(SerialDevicePath(p.port), p.path) << c.name << ", port " << p.port;
    }
}

// A run-time mapping beats the file. After ClearSerialPortMap the rewritten file applies.
// Switching to a program directory without a port file brings back the default /dev/ttyS0.
TEST_F(SerialTest, RunTimeMappingsOverrideTheFileUntilCleared) {
    test::WriteFile(home_.File("kelta.ports"), "1 /dev/ttyUSB7\n");
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyUSB7");
    MapSerialPort(1, "/dev/pts/77");
    EXPECT_EQ(SerialDevicePath(1), "/dev/pts/77");
    test::WriteFile(home_.File("kelta.ports"), "1 /dev/ttyUSB9\n");
    ClearSerialPortMap();
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyUSB9");
    TempDir elsewhere;   // another program directory has its own (here: no) port file
    SetProgramDirectory(elsewhere.path());
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
}

// The port file maps 9, 3 and 102. At run time 20 is mapped to the simulator, and "bridge" is a
// symlink to the simulator's terminal.
class DeviceNumberTest : public SerialTest {
protected:
    void SetUp() override {
        SerialTest::SetUp();
        test::WriteFile(home_.File("kelta.ports"), "9 /dev/ttyUSB0\n3 /dev/ttyACM5\n102 /dev/ttyS5\n");
        MapSerialPort(20, sim_.DevicePath());
        ASSERT_EQ(::symlink(sim_.DevicePath().c_str(), home_.File("bridge").c_str()), 0);
    }
};

// A path is matched to a number through the map, through symlinks ("bridge" gives 20), or by the
// default rule (/dev/ttyS4 gives 5). /dev/ttyS2 gives -1 because 3 belongs to ttyACM5.
// /dev/ttyS1000 would be 1001, and "ttyS04" has a leading zero; both give -1, as do ttyUSB1 and
// the empty path.
TEST_F(DeviceNumberTest, SerialPortOfDevice) {
    for (const auto& c : {PathCase{20, sim_.DevicePath()}, PathCase{20, home_.File("bridge")},
                          PathCase{9, "/dev/ttyUSB0"}, PathCase{3, "/dev/ttyACM5"}, PathCase{5, "/dev/ttyS4"},
                          PathCase{1000, "/dev/ttyS999"}, PathCase{-1, "/dev/ttyS2"},  // 3 is another device
                          PathCase{-1, "/dev/ttyS1000"}, PathCase{-1, "/dev/ttyS04"}, PathCase{-1, "/dev/ttyUSB1"},
                          PathCase{-1, ""}})
        EXPECT_EQ(SerialPortOfDevice(c.path), c.port) << c.path;
}

// Mapped devices keep their numbers. Otherwise ttyUSBk gets 101+k (ttyUSB3 gives 104, ttyUSB99
// gives 200) and ttyACMk gets 201+k (ttyACM799 gives 1000). ttyUSB1 would be 102, which the file
// gives to /dev/ttyS5, and ttyUSB100 would be 201, so both give -1. ttyACM800 would exceed 1000,
// and ttyAMA0 matches no rule; both give -1 too.
TEST_F(DeviceNumberTest, SerialPortForUsbDevice) {
    for (const auto& c : {PathCase{9, "/dev/ttyUSB0"}, PathCase{3, "/dev/ttyACM5"}, PathCase{20, home_.File("bridge")},
                          PathCase{5, "/dev/ttyS4"}, PathCase{104, "/dev/ttyUSB3"}, PathCase{200, "/dev/ttyUSB99"},
                          PathCase{201, "/dev/ttyACM0"}, PathCase{1000, "/dev/ttyACM799"},
                          PathCase{-1, "/dev/ttyUSB1"},   // 102 is another device
                          PathCase{-1, "/dev/ttyUSB100"}, PathCase{-1, "/dev/ttyACM800"},
                          PathCase{-1, "/dev/ttyAMA0"}}) {
        EXPECT_EQ(SerialPortForUsbDevice(c.path), c.port) << c.path;
        // A number the rule hands out stays in the map both ways until ClearSerialPortMap, after
        // which ttyUSB3 has no number.
        if (c.port > 100) {   // a number given by the rule stays mapped for the rest of the run
            EXPECT_EQ(SerialDevicePath(c.port), c.path);
            EXPECT_EQ(SerialPortOfDevice(c.path), c.port);
        }
    }
    ClearSerialPortMap();
    EXPECT_EQ(SerialPortOfDevice("/dev/ttyUSB3"), -1);
}

// Runs against the machine's real USB bridges, so the count may be zero. Handles above zero are
// treated as opened. Indexes -1 and count, and handle 0, are out of range and give a non-positive
// handle, 0 or an empty path.
TEST(UsbBridgesTest, TheDefaultBridgesAreTheUsbSerialPortsOfTheMachine) {
    SetBridges(nullptr);
    UsbBridges& bridges = Bridges();
    const int count = bridges.GetNumDevices();
    ASSERT_GE(count, 0);
    for (int i = 0; i < count; ++i) {
        if (const int h = bridges.Open(i); h > 0) {
            EXPECT_FALSE(bridges.GetDevicePath(h).empty());
            EXPECT_LE(bridges.GetSerialNumber(h).size(), 255u);
            bridges.Close(h);
        }
    }
    for (const int index : {-1, count}) EXPECT_LE(bridges.Open(index), 0);
    EXPECT_EQ(bridges.GetVid(count + 1), 0);
    EXPECT_EQ(bridges.GetDevicePath(0), "");
}

}  // namespace
}  // namespace kelta

namespace kelta {
namespace {

// ---- draining the output queue ------------------------------------------------------------

TEST_F(SerialTest, DrainedBytesSurviveAFlushOfTheOutputQueue) {
    // After a failed reading a lone CR makes the instrument drop a half-received command; the
    // next request starts with FlushOutQ, which must not take the CR back.
    ASSERT_EQ(OpenSim(), 0);
    // Fifty lone CRs, then 3001 bytes. Each is written, drained and followed by FlushOutQ, and the
    // whole echo must still come back. FlushOutQ after DrainOutQ must not take back bytes already
    // sent.
    ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);
    std::vector<std::string> writes(50, "\r");  // a race with the other end, many times over
    writes.push_back(std::string(3000, 'a') + "\r");
    for (const auto& sent : writes) {
        ASSERT_EQ(ComWrt(kSimPort, sent.data(), static_cast<int>(sent.size())), static_cast<int>(sent.size()));
        EXPECT_EQ(DrainOutQ(kSimPort), 0) << sent.size();
        EXPECT_EQ(ReturnRS232Err(), 0);
        EXPECT_EQ(FlushOutQ(kSimPort), 0);
        std::string echoed(sent.size(), '\0');
        EXPECT_EQ(ComRd(kSimPort, echoed.data(), static_cast<int>(sent.size())), static_cast<int>(sent.size()));
        EXPECT_EQ(echoed, sent);
    }
    // Nothing written: drained at once; what waits in the input queue stays there.
    sim_.Talk("12.5\r");
    EXPECT_EQ(WaitForInQ(kSimPort, 5), 5);
    EXPECT_EQ(DrainOutQ(kSimPort), 0);
    EXPECT_EQ(GetInQLen(kSimPort), 5);
}

// ---- paths outside Windows-1252 ----------------------------------------------------------

TEST_F(SerialTest, APortFileInADirectoryNamedOutsideWindows1252NamesItsDevice) {
    // The program directory and a link to the instrument's terminal both carry names that
    // Windows-1252 cannot hold.
    const std::string dir = home_.path() + "/łódź-測定";
    // The program directory's name and the link's name both hold non-ASCII UTF-8 bytes.
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const std::string link = dir + "/tty-miernik-計器";
    ASSERT_EQ(::symlink(sim_.DevicePath().c_str(), link.c_str()), 0);
    // The port file in that directory maps 7 to the link.
    test::WriteFile(dir + "/kelta.ports", "7 " + link + "\n");
    SetProgramDirectory(dir);
    ClearSerialPortMap();
    // The path comes back byte for byte. The reverse lookup finds 7 both through the link and
    // through the terminal's own path.
    EXPECT_EQ(SerialDevicePath(7), link);
    EXPECT_EQ(SerialPortOfDevice(link), 7);
    EXPECT_EQ(SerialPortOfDevice(sim_.DevicePath()), 7);  // the same device under its own name
    ASSERT_EQ(OpenComConfig(7, "", 9600, 0, 8, 1, 512, 512), 0);
    ASSERT_EQ(SetComTime(7, 5.0), 0);
    ASSERT_EQ(ComWrt(7, "PING\r", 5), 5);
    char buffer[8] = {};
    EXPECT_EQ(ComRdTerm(7, buffer, 8, 13), 4);
    EXPECT_STREQ(buffer, "PING");
    EXPECT_EQ(CloseCom(7), 0);
    // Given a name, OpenComConfig uses it even for 8, which has no mapping of its own.
    ASSERT_EQ(OpenComConfig(8, link, 9600, 0, 8, 1, 512, 512), 0);  // the device named directly
    EXPECT_EQ(CloseCom(8), 0);
}

// After the hang-up, DrainOutQ must fail at once with kSerialIoError rather than wait out the 5 s
// time-out.
TEST_F(SerialTest, DrainingAPulledCableFailsWithoutWaiting) {
    ASSERT_EQ(OpenSim(), 0);
    ASSERT_EQ(SetComTime(kSimPort, 5.0), 0);  // a hang would show as a time-out
    sim_.ArmPull();
    ASSERT_EQ(ComWrt(kSimPort, &kPull, 1), 1);
    char b[4];
    EXPECT_EQ(ComRdTerm(kSimPort, b, 4, 13), kSerialIoError);  // the hang-up has come
    EXPECT_EQ(DrainOutQ(kSimPort), kSerialIoError);
    EXPECT_EQ(ReturnRS232Err(), kSerialIoError);
}

}  // namespace
}  // namespace kelta
