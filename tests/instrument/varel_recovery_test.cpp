// After a failed varel reading the layer writes a lone CR so that the instrument drops a
// half-received command. That CR must reach the instrument every time, although the next
// request starts by emptying the output queue.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "instrument/instrument.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "sim/varel_sim.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

constexpr int kPort = 9;

class VarelRecoveryTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SetSerialTimeScale(0.05);
        ASSERT_TRUE(sim_.Start());
        MapSerialPort(kPort, sim_.DevicePath());
        Mesure[0].port = kPort;
        Mesure[0].family = kFamilyVarel;
        ASSERT_EQ(Init_DMM(kPort, kFamilyVarel, 0), 0);
        ASSERT_EQ(Config_DMM(0), 0);
        AllocChannelBuffer(0);
    }
    void TearDown() override {
        CloseCom(kPort);
        sim_.Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        ProgramTest::TearDown();
    }
    sim::VarelSim sim_;
};

TEST_F(VarelRecoveryTest, TheLoneCrReachesTheInstrumentAfterEveryFailedReading) {
    // No pause after the commands (as in the tests' time scale): nothing gives the instrument
    // time to read the CR before the next request empties the queue.
    SetDelayScale(0.0);
    int missing = 0;
    for (int round = 0; round < 20; ++round) {
        sim_.ClearLog();
        sim_.SetFault(sim::VarelFault::Silence, 1);  // the first request of the round times out
        std::string text;
        ASSERT_EQ(Meas_DMM(0, text), 0) << round;
        // The set-up's last command may still be arriving in the first round: only the round's
        // own bytes are compared.
        const std::string expected = "MEAS?\r\rMEAS?\r";
        const std::string got = sim_.Received();
        if (got.size() < expected.size() || got.compare(got.size() - expected.size(), expected.size(), expected) != 0) ++missing;
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace kelta
