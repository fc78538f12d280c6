// A trigger kept in kelta.ini waits after Run like one set in the dialog: the whole program
// starts from the file, CH1 is a simulated quiro instrument, and the ticks are given by calling
// Trigger and Cadence as the event loop would.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/trigger.h"
#include "app/startup.h"
#include "display/windows.h"
#include "instrument/instrument.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

// CH1 on port 1 (quiro, dc volts) waits for a reading above 2.0; the trigger-state line says 0,
// the loader derives the state from the channel.
std::string SettingsWithTrigger() {
    std::string s = "1 1\n1\n-1\n0\n0.000000\n";
    s += "1 200 0 0 0 600 1 2.000000 0.000000 0 0.000000 0.000000 0 1.000000 0.000000 0.000000 Vdc \n";
    for (int ch = 1; ch < 4; ++ch)
        s += "0 200 0 0 0 600 0 0.000000 0.000000 0 0.000000 0.000000 0 1.000000 0.000000 0.000000     \n";
    for (int ch = 0; ch < 4; ++ch) s += "0 0 0.000000 0.000000 1 0.000000 0.000000\n";
    s += "0.000000\n0\n0\n/tmp\n/tmp\n";
    for (int c : {16711680, 65280, 16776960, 255, 16777215, 12632256, 128, 16776960, 16711680, 0})
        s += std::to_string(c) + "\n";
    s += "1\n40\n50\n600\n800\n0\n***\n\n\n\n\n\n\n";
    return s;
}

class TriggerSettingsTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SetSerialTimeScale(0.02);
        SetClock({2026, 12, 15, 10, 20, 30, 0});
        test::WriteFile(Home() + "/kelta.ini", SettingsWithTrigger());
        ASSERT_EQ(StartUp(), 0);
        ASSERT_TRUE(responder_->log().empty());
        ASSERT_TRUE(sim_.Start());
        MapSerialPort(1, sim_.DevicePath());
        ASSERT_EQ(Init_DMM(1, kFamilyQuiro, 0), 0);
        ASSERT_EQ(Config_DMM(0), 0);
        Acq.configState = 2;
        Maj_connexion();
    }
    void TearDown() override {
        Stop();
        sim_.Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        ProgramTest::TearDown();
    }
    void Value(double v) {
        sim::Waveform w;
        w.wave = sim::Wave::Constant;
        w.offset = v;
        sim_.SetWaveform(w);
    }
    int TimerOn(int timer) {
        int on = -1;
        ui::GetCtrlAttribute(FenPrinc.main, timer, ui::ATTR_ENABLED, on);
        return on;
    }
    void HoldTimers() {
        for (int t : {uir::MAIN_TIMER, uir::MAIN_FAST_TIMER, uir::MAIN_TRIGGER_TIMER})
            ui::SetCtrlAttribute(FenPrinc.main, t, ui::ATTR_ENABLED, 0);
    }
    sim::QuiroSim sim_;
};

TEST_F(TriggerSettingsTest, RunWaitsForTheConditionKeptInTheSettings) {
    ASSERT_EQ(Mesure[0].trigKind, 1);
    ASSERT_EQ(Acq.trigState, 1);
    ui::SimulateMenuItem(menu, uir::MENU_FILE_RUN);
    ASSERT_EQ(Acq.running, 1);
    EXPECT_EQ(TimerOn(uir::MAIN_TRIGGER_TIMER), 1);
    EXPECT_EQ(TimerOn(uir::MAIN_TIMER), 0);
    HoldTimers();

    Value(1.5);
    for (int i = 0; i < 3; ++i) {
        Trigger(FenPrinc.main, uir::MAIN_TRIGGER_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
        AdvanceClock(1);
    }
    EXPECT_EQ(Acq.nbPoints, 0);
    Value(2.5);
    Trigger(FenPrinc.main, uir::MAIN_TRIGGER_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
    EXPECT_EQ(Acq.nbPoints, 1);
    EXPECT_DOUBLE_EQ(point[0][0], 2.5);
    EXPECT_EQ(TimerOn(uir::MAIN_TRIGGER_TIMER), 0);
    EXPECT_EQ(TimerOn(uir::MAIN_TIMER), 1);
    HoldTimers();
    AdvanceClock(1);
    Cadence(FenPrinc.main, uir::MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
    EXPECT_EQ(Acq.nbPoints, 2);

    // Stopped, the same condition waits again at the next run.
    ui::SimulateMenuItem(menu, uir::MENU_FILE_STOP);
    EXPECT_EQ(Acq.trigState, 1);
    EXPECT_TRUE(responder_->log().empty());
}

}  // namespace
}  // namespace kelta
