// The simulated varel instrument on its own: its line handling with raw bytes, and the texts
// it sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "sim/varel_sim.h"
#include "tests/support/sim_port.h"

namespace kelta::sim {
namespace {

constexpr int kPort = 10;
// The one-byte prefix that follows a value in the micro range, as the 12.5e-6 case in ValueFields
// shows.
const std::string kMicro(1, static_cast<char>(0xB5));

class VarelSimTest : public test::SimPortTest<VarelSim> {
protected:
    VarelSimTest() : SimPortTest(kPort) {}
    void SetUp() override {
        SimPortTest::SetUp();
        ASSERT_EQ(Port().Open(9600, 2.0), 0);
    }
    // One reply line (up to CR).
    std::string ReadLine() {
        char buffer[600] = {};
        // Reads at most 599 bytes up to the CR into a zeroed buffer; a count of zero or below
        // becomes an empty string, so a missing reply and an empty reply compare alike.
        const int n = ComRdTerm(kPort, buffer, 599, '\r');
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
};

TEST_F(VarelSimTest, LinesArriveInPieces) {
    // The leading lone CR makes an empty line, which Commands leaves out while Received keeps
    // every raw byte; the command itself must be joined from three writes.
    Write("\r*I");
    Write("DN");
    Write("?\r");
    EXPECT_EQ(ReadLine(), VarelSim::DefaultIdentification());
    EXPECT_EQ(sim_->Commands(), std::vector<std::string>({"*IDN?"}));
    EXPECT_EQ(sim_->Received(), "\r*IDN?\r");
}

TEST_F(VarelSimTest, LineNoiseIsDropped) {
    // The CR written next ends this overlong line, and the identification read after it shows the
    // noise drew no reply.
    Write(std::string(5000, 'z'));   // no CR ever: dropped
    Write("\r*IDN?\r");
    EXPECT_EQ(ReadLine(), VarelSim::DefaultIdentification());
    Write("meas?\r");                 // headers in any case
    EXPECT_FALSE(ReadLine().empty());
}

// Errors queue in order: each SYST:ERR? takes the oldest, and an empty queue answers with code 0.
TEST_F(VarelSimTest, UnknownCommandsQueueAnError) {
    Write("FOO:BAR 1\r");
    Write("RANG 3.3\r");   // no such range of the voltage function
    Write("SYST:ERR?\r");
    EXPECT_EQ(ReadLine(), "-113,\"Undefined header\"\n");
    Write("SYST:ERR?\r");
    EXPECT_EQ(ReadLine(), "-222,\"Data out of range\"\n");
    Write("SYST:ERR?\r");
    EXPECT_EQ(ReadLine(), "0,\"No error\"\n");
}

TEST_F(VarelSimTest, ResetAndClearMemory) {
    VarelRecording r;
    r.values1 = {1, 2, 3};
    ASSERT_EQ(sim_->AddRecording(r), 0);
    Write("FUNC \"RES\"\rRANG 1000\r*RST\rTRAC:DEL:ALL\rTRAC:CAT?\r");
    // Only TRAC:CAT? answers here; with the memory cleared its line is empty, and *RST has undone
    // the earlier function and range.
    EXPECT_EQ(ReadLine(), "");
    EXPECT_EQ(sim_->Function(), "VOLT");
    EXPECT_EQ(sim_->RangeIndex(), 0);
    EXPECT_EQ(sim_->RecordingCount(), 0);
}

TEST(VarelSimTexts, ValueFields) {
    struct Case {
        double value;
        std::string field;
    };
    // Fields hold five significant digits and one prefix character or space; rounding may carry
    // into another digit, as 9.99996 gives 10.000, and -0.0 prints with no sign.
    const Case cases[] = {
        {0.0, " 0.0000 "},        {1.5, " 1.5000 "},          {-1.5e-3, "-1.5000m"},
        {12.5e-6, " 12.500" + kMicro}, {230.0, " 230.00 "}, {-4.7e6, "-4.7000M"},
        {9.99996, " 10.000 "},    {999.9996, " 1000.0 "},     {2.2e-9, " 2.2000n"},
        {1e12, " 1000.0G"},       {-0.0, " 0.0000 "},
    };
    for (const Case& c : cases) EXPECT_EQ(VarelSim::ValueField(c.value), c.field) << c.value;
}

TEST(VarelSimTexts, RecordAndCatalogueLines) {
    VarelRecording r;
    r.day = 28;
    r.month = 2;
    r.year = 2024;
    r.hour = 23;
    r.minute = 59;
    r.second = 58;
    r.interval = 1;
    r.type = 13;
    for (int i = 0; i < 10001; ++i) {
        r.values1.push_back(1.0);
        r.values2.push_back(-2.0);
        r.values3.push_back(3e3);
    }
    EXPECT_EQ(VarelSim::RecordLine(0, r), "   0 28/02/24 23:59:58   1.0000 " + std::string(8, ' ') + "-2.0000 " +
                                              std::string(5, ' ') + " 3.0000k");
    // Interval 1 puts value 3 three seconds after 23:59:58, crossing midnight into the leap day.
    EXPECT_EQ(VarelSim::RecordLine(3, r).substr(0, 22), "   3 29/02/24 00:00:01");   // a leap day
    // Index 10000 fills its column with five digits, leaving no space before the date.
    EXPECT_EQ(VarelSim::RecordLine(10000, r).substr(0, 13), "1000029/02/24");
    EXPECT_EQ(VarelSim::RecordLine(0, r).size(), 61u);
    EXPECT_EQ(VarelSim::CatalogLine(4, r), "MEM4 28.2.24 23:59:58  (10001 1.000000 13");
}

}  // namespace
}  // namespace kelta::sim
