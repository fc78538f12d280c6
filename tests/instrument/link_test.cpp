// Link layer: the line primitives against a simulated text-command instrument, and USB
// discovery over fake bridges whose serial devices are simulated instruments.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

#include "acquisition/records.h"
#include "instrument/link.h"
#include "platform/serial.h"
#include "platform/usb.h"
#include "sim/pty_instrument.h"
#include "tests/support/fixture_file.h"
#include "tests/support/program.h"
#include "tests/support/sim_port.h"

namespace kelta {
namespace {

// Answers each CR-ended request line with the reply given for it (none when unknown).
class LineInstrument : public sim::PtyInstrument {
public:
    // Stop runs here, in the derived destructor, while replies_, line_ and requests_ still exist;
    // the base destructor runs only after they are destroyed.
    ~LineInstrument() override { Stop(); }
    // A second Answer for the same request replaces the first reply. It takes the lock that
    // OnBytes and Requests take, so replies can be added while the instrument is receiving.
    void Answer(const std::string& request, const std::string& reply) {
        std::lock_guard lock(StateMutex());
        replies_[request] = reply;
    }

    // Every request received so far, each with its CR.
    std::string Requests() const {
        // Returns a copy taken under the lock, so the caller never reads requests_ while OnBytes
        // appends to it.
        std::lock_guard lock(StateMutex());
        return requests_;
    }

protected:
    // Bytes may arrive split at any point: line_ keeps an unfinished line across calls, and each
    // CR ends one lookup keyed by the text before it. For example "TW" followed by "O?\rID?\r"
    // sends nothing on the first call, then sends "A\rB\rVAREL 2.4\r" at once. A line with no
    // entry is dropped and gets no reply.
    void OnBytes(const char* data, std::size_t size) override {
        std::string reply;
        {
            std::lock_guard lock(StateMutex());
            requests_.append(data, size);
            line_.append(data, size);
            for (auto cr = line_.find('\r'); cr != std::string::npos; cr = line_.find('\r')) {
                if (const auto it = replies_.find(line_.substr(0, cr)); it != replies_.end()) reply += it->second;
                line_.erase(0, cr + 1);
            }
        }
        // Send runs after the lock is released, so the state mutex is not held while the reply is
        // written.
        if (!reply.empty()) Send(reply);
    }

private:
    std::map<std::string, std::string> replies_;
    std::string line_;
    std::string requests_;
};

// Port number of the simulated instrument. kPort + 1 is never opened, and 0 lies below the first
// valid number.
constexpr int kPort = 3;
// Sixty characters, ten more than one readData returns, so the last ten and the CR stay queued
// after a read.
const std::string kLong60 = "0123456789ABCDEFGHIJabcdefghij0123456789KLMNOPQRSTklmnopqrst";

// Discovery over fake bridges: every port the discovery may have opened is closed again.
class LinkTest : public test::ProgramTest {
protected:
    // Port mappings and the time scale are reset so no test inherits what a previous one set.
    void SetUp() override {
        ProgramTest::SetUp();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
    }
    void TearDown() override {
        // Discovery may leave any port number open, so every number from 1 to kMaxPortNumber is
        // closed. The fake bridges are then removed before the map is cleared.
        for (int port = 1; port <= kMaxPortNumber; ++port) CloseCom(port);
        SetBridges(nullptr);
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        ProgramTest::TearDown();
    }
};

class LinePrimitivesTest : public test::SimPortTest<LineInstrument> {
protected:
    LinePrimitivesTest() : SimPortTest(kPort) {}
    void SetUp() override {
        SimPortTest::SetUp();
        // These replies cover one short line, a line longer than one read takes, two lines in one
        // reply, and a line that ends in a blank.
        sim_->Answer("ID?", "VAREL 2.4\r");
        sim_->Answer("LONG?", kLong60 + "\r");
        sim_->Answer("TWO?", "A\rB\r");
        sim_->Answer("V?", "+12.345 \r");
        // The port is opened here so each test starts with it open; a failed open stops the test.
        ASSERT_EQ(Port().Open(9600, 5.0), 0);
    }

    // Zero-filled for each test. At 64 bytes it has room past the 50 that a read writes, so a test
    // can check the byte after them.
    char reply_[64] = {};
};

TEST_F(LinePrimitivesTest, AnExchangeSendsTheTextAndReadsTheLineWithoutItsCR) {
    // The request goes out exactly as given, CR included, and the reply comes back with its CR
    // removed.
    EXPECT_EQ(sendData(kPort, "ID?\r"), 0);
    EXPECT_EQ(readData(kPort, reply_), 0);
    EXPECT_STREQ(reply_, "VAREL 2.4");
    EXPECT_EQ(sim_->Requests(), "ID?\r");
}

TEST_F(LinePrimitivesTest, ALongReplyGivesFiftyBytesAndTheRestIsFlushedByTheNextRequest) {
    ASSERT_EQ(sendData(kPort, "LONG?\r"), 0);
    // Filling with '#' shows how far readData wrote: the first 50 bytes change and reply_[50] must
    // stay '#', so no terminator is written after a full read.
    std::fill(std::begin(reply_), std::end(reply_), '#');
    EXPECT_EQ(readData(kPort, reply_), 0);
    EXPECT_EQ(std::string(reply_, 50), kLong60.substr(0, 50));
    EXPECT_EQ(reply_[50], '#');
    // The leftover is "klmnopqrst" plus its CR, 11 bytes, still in the input queue.
    EXPECT_EQ(Port().WaitForInQ(11), 11);   // ten bytes and the CR
    // Cleared so the shorter next reply reads as a C string whether or not readData terminates it.
    std::fill(std::begin(reply_), std::end(reply_), 0);
    // If this request did not flush the leftover, the next read would give "klmnopqrst" instead of
    // the voltage line.
    ASSERT_EQ(sendData(kPort, "V?\r"), 0);
    EXPECT_EQ(readData(kPort, reply_), 0);
    EXPECT_STREQ(reply_, "+12.345 ");
}

TEST_F(LinePrimitivesTest, EachReadTakesOneLine) {
    // "A\rB\r" arrives in one piece. The first read stops at the first CR and leaves "B\r" queued
    // for the second.
    ASSERT_EQ(sendData(kPort, "TWO?\r"), 0);
    EXPECT_EQ(readData(kPort, reply_), 0);
    EXPECT_STREQ(reply_, "A");
    std::fill(std::begin(reply_), std::end(reply_), 0);
    EXPECT_EQ(readData(kPort, reply_), 0);
    EXPECT_STREQ(reply_, "B");
}

TEST_F(LinePrimitivesTest, SilenceIsATimeOut) {
    // Shrinks every serial time-out so waiting for a reply that never comes ends quickly; SetUp
    // and TearDown reset the scale to 1.0.
    SetSerialTimeScale(0.002);
    // No reply is registered for UNKNOWN, so the instrument stays silent.
    ASSERT_EQ(sendData(kPort, "UNKNOWN\r"), 0);
    EXPECT_EQ(readData(kPort, reply_), kSerialTimeout);
    // On a time-out the buffer, zeroed by its initialiser, is left as an empty string.
    EXPECT_STREQ(reply_, "");
}

TEST_F(LinePrimitivesTest, APortThatIsNotOpenIsReported) {
    // Port 4 is a valid number that was never opened, while 0 is not a port number at all, so the
    // two give different codes.
    EXPECT_EQ(sendData(kPort + 1, "ID?\r"), kSerialPortNotOpen);
    EXPECT_EQ(readData(kPort + 1, reply_), kSerialPortNotOpen);
    EXPECT_EQ(sendData(0, "ID?\r"), kSerialInvalidPort);
}

// ---- USB discovery ------------------------------------------------------------------------

constexpr int kVid = 0x10C4;
// Vendor and product ids that every FakeBridge gets unless a test sets others.
constexpr int kPid = 0xEA60;

struct FakeBridge {
    int vid = kVid;
    int pid = kPid;
    std::string serial;
    std::string path;
    bool openable = true;
};

// Bridges as the test lays them out; counts opens and closes.
class FakeBridges : public UsbBridges {
public:
    explicit FakeBridges(std::vector<FakeBridge> bridges) : bridges_(std::move(bridges)) {}
    int GetNumDevices() override { return static_cast<int>(bridges_.size()); }
    // Handles are the index plus one, so 0 can signal failure. An out-of-range index or an
    // unopenable bridge returns 0 and is not counted as open.
    int Open(int index) override {
        if (index < 0 || index >= static_cast<int>(bridges_.size()) || !bridges_[index].openable) return 0;
        ++open_;
        return index + 1;
    }
    // These index with handle - 1 and no check, so only handles that Open returned may be passed.
    int GetVid(int handle) override { return bridges_[handle - 1].vid; }
    int GetPid(int handle) override { return bridges_[handle - 1].pid; }
    std::string GetSerialNumber(int handle) override { return bridges_[handle - 1].serial; }
    std::string GetDevicePath(int handle) override { return bridges_[handle - 1].path; }
    // Any handle decrements the count, so StillOpen is 0 only when closes match successful opens
    // one to one.
    void Close(int) override { --open_; }
    int StillOpen() const { return open_; }

private:
    std::vector<FakeBridge> bridges_;
    int open_ = 0;
};

// What stands behind a bridge in a discovery case.
enum class Behind {
    Unopenable,   // the bridge itself cannot be opened
    Reachable,    // a simulated instrument whose port opens
    Unmapped,     // a device that no port number names
    Missing,      // a port number whose device does not exist
    Busy,         // a port number whose device another program holds locked
};

constexpr int kFirstBridgePort = 50;   // bridge i is port 50 + i
// Channel whose Mesure entry discovery rewrites. Channel 0 stands for another channel that already
// holds a bridge.
constexpr int kCh = 2;

// flagged is the value stored in Mesure before discovery, a port number plus 1000. When only
// unopenable bridges are found, the result is that number less 1000, so 1003 gives 3.
struct DiscoveryCase {
    const char* name;
    std::vector<Behind> bridges;
    int flagged;
    int expected;      // port number the discovery returns
    bool found;        // Mesure.port rewritten to expected + 1000
};

// Three simulated instruments back the reachable, busy and unmapped bridges, and all three run for
// every case.
class DiscoveryTest : public LinkTest, public ::testing::WithParamInterface<DiscoveryCase> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(reachable_.Start());
        ASSERT_TRUE(busy_.Start());
        ASSERT_TRUE(unmapped_.Start());
        // flock belongs to the open file description: this descriptor holds the lock just
        // as another program would.
        locker_ = ::open(busy_.DevicePath().c_str(), O_RDWR | O_NOCTTY);
        // LOCK_NB makes SetUp fail at once, rather than block, if the lock cannot be taken.
        ASSERT_GE(locker_, 0);
        ASSERT_EQ(::flock(locker_, LOCK_EX | LOCK_NB), 0);
    }
    void TearDown() override {
        // Closing the descriptor releases the lock before the instruments stop.
        if (locker_ >= 0) ::close(locker_);
        reachable_.Stop();
        busy_.Stop();
        unmapped_.Stop();
        LinkTest::TearDown();
    }

    // Bridge i gets port 50 + i, mapped to the device path its kind gives. For example, {Busy,
    // Unmapped, Reachable} maps 50 to the locked device, leaves 51 unmapped and maps 52 to the
    // reachable one, so discovery must return 52.
    std::shared_ptr<FakeBridges> Install(const std::vector<Behind>& kinds) {
        std::vector<FakeBridge> bridges;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const int port = kFirstBridgePort + static_cast<int>(i);
            FakeBridge b;
            b.serial = "KEL " + std::to_string(i);   // looked up as KEL_i
            switch (kinds[i]) {
                case Behind::Unopenable: b.openable = false; break;
                case Behind::Reachable: b.path = reachable_.DevicePath(); break;
                case Behind::Unmapped: b.path = unmapped_.DevicePath(); break;
                // A path under Home() that is never created, numbered so each such bridge has its
                // own.
                case Behind::Missing: b.path = Home() + "/ttyGONE" + std::to_string(i); break;
                case Behind::Busy: b.path = busy_.DevicePath(); break;
            }
            // The number found tells which bridge was taken (a case has one reachable bridge).
            if (kinds[i] != Behind::Unmapped && !b.path.empty()) MapSerialPort(port, b.path);
            bridges.push_back(b);
        }
        // The fake is shared with the discovery code; the returned pointer lets the test read
        // StillOpen afterwards.
        auto fake = std::make_shared<FakeBridges>(bridges);
        SetBridges(fake);
        return fake;
    }

    LineInstrument reachable_, busy_, unmapped_;
    int locker_ = -1;
};

TEST_P(DiscoveryTest, FindsThePortOfTheFirstBridgeThatOpens) {
    const DiscoveryCase& c = GetParam();
    auto fake = Install(c.bridges);
    // Set before discovery, so an unchanged value afterwards means discovery left the entry alone.
    Mesure[kCh].port = c.flagged;
    EXPECT_EQ(DiscoverUsbPort(kCh, c.flagged), c.expected);
    EXPECT_EQ(Mesure[kCh].port, c.found ? c.expected + 1000 : c.flagged);
    EXPECT_EQ(fake->StillOpen(), 0);   // every bridge opened was released
    // Discovery must close the port it found. A number in 1..kMaxPortNumber must read as not open,
    // and any other number, such as a kept flagged value, is reported invalid.
    EXPECT_EQ(GetInQLen(c.expected), c.expected >= 1 && c.expected <= kMaxPortNumber ? kSerialPortNotOpen
                                                                                      : kSerialInvalidPort);
}

// Mesure[0] already holds 1050, the only bridge, so discovery passes over it and returns the
// flagged 1003; neither channel's entry changes.
TEST_F(DiscoveryTest, ABridgeAnotherChannelUsesIsLeftToIt) {
    auto fake = Install({Behind::Reachable});
    Mesure[0].port = 1000 + kFirstBridgePort;  // CH1 is connected through that bridge
    Mesure[kCh].port = 1003;
    EXPECT_EQ(DiscoverUsbPort(kCh, 1003), 1003);
    EXPECT_EQ(Mesure[kCh].port, 1003);
    EXPECT_EQ(Mesure[0].port, 1000 + kFirstBridgePort);
}

// Twenty-four bridges whose devices do not exist, then a reachable one at index 24, which is port
// 74.
std::vector<Behind> ManyMissingThenReachable() {
    std::vector<Behind> kinds(24, Behind::Missing);
    kinds.push_back(Behind::Reachable);
    return kinds;
}

// Per the table, an unopenable bridge with nothing reachable gives the flagged number less 1000
// (1003 gives 3, 1004 gives 4). No bridges, or only unreachable devices, keep the flagged number.
INSTANTIATE_TEST_SUITE_P(
    Bridges, DiscoveryTest,
    ::testing::Values(
        DiscoveryCase{"NoBridgeKeepsTheFlaggedNumber", {}, 1003, 1003, false},
        DiscoveryCase{"UnopenableBridgeGivesThePlainNumber", {Behind::Unopenable}, 1003, 3, false},
        DiscoveryCase{"SecondBridgeAfterAnUnopenableOne", {Behind::Unopenable, Behind::Reachable}, 1003, 51, true},
        DiscoveryCase{"FirstReachableBridgeWins", {Behind::Reachable, Behind::Unopenable}, 1007, 50, true},
        DiscoveryCase{"MissingDeviceMovesOn", {Behind::Missing, Behind::Reachable}, 1003, 51, true},
        DiscoveryCase{"BusyAndUnmappedMoveOn", {Behind::Busy, Behind::Unmapped, Behind::Reachable}, 1003, 52, true},
        DiscoveryCase{"NothingReachableKeepsTheFlag", {Behind::Missing, Behind::Unmapped}, 1003, 1003, false},
        DiscoveryCase{"UnopenableThenNothingReachable", {Behind::Unopenable, Behind::Missing}, 1004, 4, false},
        DiscoveryCase{"MoreThanTwentyBridges", ManyMissingThenReachable(), 1003, 74, true}),
    [](const auto& info) { return std::string(info.param.name); });

// rewritten is the serial as the lookup leaves it, with blanks turned into underscores; expected
// is the port number, or -1 when nothing matches.
struct LookupCase {
    const char* name;
    int vid;
    int pid;
    std::string serial;
    std::string rewritten;
    int expected;
};

class PortLookupTest : public LinkTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(PortLookupTest, MatchesVidPidAndSerialWithBlanksAsUnderscores) {
    const LookupCase& c = GetParam();
    // The ports file is written under Home() before any lookup. The values 17 and 103 in the cases
    // are what the lookup gives with this file in place.
    test::WriteFile(Home() + "/kelta.ports", test::FixtureText("site/kelta.ports"));
    FakeBridge other{kVid, kPid, "ZZ 99", "/dev/ttyUSB6"};
    // hidden has the same serial as wanted but cannot be opened, so a match on "AB 12" must come
    // from wanted at index 2.
    FakeBridge hidden{kVid, kPid, "AB 12", "/dev/ttyUSB7", false};   // cannot be opened now
    FakeBridge wanted{kVid, kPid, "AB 12", "/dev/ttyUSB4"};
    FakeBridge underscored{kVid, kPid, "CD_34", "/dev/ttyUSB2"};
    SetBridges(std::make_shared<FakeBridges>(std::vector<FakeBridge>{other, hidden, wanted, underscored}));
    // The lookup takes the serial by reference and rewrites it, so it gets a copy that is checked
    // afterwards.
    std::string serial = c.serial;
    EXPECT_EQ(GetPortNumXP2000Vista(c.vid, c.pid, serial), c.expected);
    EXPECT_EQ(serial, c.rewritten);
}

// A vendor or product that does not match gives -1 even for a known serial, yet the serial is
// still rewritten. An empty serial stays empty.
INSTANTIATE_TEST_SUITE_P(
    Serials, PortLookupTest,
    ::testing::Values(LookupCase{"BlankBecomesUnderscore", kVid, kPid, "AB 12", "AB_12", 17},
                      LookupCase{"UnderscoreMatchesABlank", kVid, kPid, "AB_12", "AB_12", 17},
                      LookupCase{"BlankMatchesAnUnderscore", kVid, kPid, "CD 34", "CD_34", 103},
                      LookupCase{"OtherVendor", 0x0403, kPid, "AB 12", "AB_12", -1},
                      LookupCase{"OtherProduct", kVid, 0x6001, "AB 12", "AB_12", -1},
                      LookupCase{"UnknownSerial", kVid, kPid, "AB 13", "AB_13", -1},
                      LookupCase{"EmptySerial", kVid, kPid, "", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelta
