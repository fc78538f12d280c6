// Recording from the menus and the toolbar of the whole program, against a simulated quiro
// instrument on CH1; timer ticks are given by calling Cadence as the event loop would.
#include <gtest/gtest.h>

#include <memory>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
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

class RecordingTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SetSerialTimeScale(0.02);
        SetClock({2026, 12, 15, 10, 20, 30, 0});
        responder_->PushButton(1);
        responder_->PushButton(uir::LANGUE_GB);
        ASSERT_EQ(StartUp(), 0);
        responder_->Clear();
        ASSERT_TRUE(sim_.Start());
        MapSerialPort(1, sim_.DevicePath());
        Mesure[0].port = 1;
        Mesure[0].family = kFamilyQuiro;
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
    // Run with the timers held back: the test gives the ticks.
    void StartRecording() {
        kelta::Run();
        ASSERT_EQ(Acq.running, 1);
        for (int t : {uir::MAIN_TIMER, uir::MAIN_FAST_TIMER, uir::MAIN_TRIGGER_TIMER})
            ui::SetCtrlAttribute(FenPrinc.main, t, ui::ATTR_ENABLED, 0);
    }
    void Tick() { Cadence(FenPrinc.main, uir::MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0); }
    sim::QuiroSim sim_;
};

TEST_F(RecordingTest, ManualIntervalTakesAReadingOnEachRun) {
    Acq.interval = -1;
    kelta::Run();
    EXPECT_EQ(Acq.nbPoints, 1);
    int on = 1;
    ui::GetCtrlAttribute(FenPrinc.main, uir::MAIN_TIMER, ui::ATTR_ENABLED, on);
    EXPECT_EQ(on, 0);
    ui::SimulateMenuItem(menu, uir::MENU_FILE_RUN);
    ui::SimulateToolbarItem(gToolbar, 3);
    EXPECT_EQ(Acq.nbPoints, 3);
}

TEST_F(RecordingTest, ClosingDuringARecordingStopsItAndClosesTheInstruments) {
    StartRecording();
    Tick();
    responder_->PushButton(2);  // No
    ui::SimulateMenuItem(menu, uir::MENU_FILE_EXIT);
    EXPECT_EQ(Acq.running, 0);
    EXPECT_EQ(Acq.configState, 0);
    EXPECT_EQ(GetInQLen(1), kSerialPortNotOpen);
    EXPECT_GT(FenPrinc.main, 0);  // still running, unconfigured
}

}  // namespace
}  // namespace kelta
