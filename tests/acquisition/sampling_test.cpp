// Recording against simulated quiro instruments over pseudo-terminals, with the platform clock
// set by the test. Timer ticks are given by calling Cadence as the event loop would.
#include "acquisition/sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "acquisition/records.h"
#include "display/windows.h"
#include "instrument/instrument.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "tests/support/main_window.h"
#include "tests/support/quiro_channel.h"

namespace kelta {
namespace {

using sim::QuiroSim;
using sim::Wave;
using sim::Waveform;

class SamplingTest : public test::MainWindowTest {
protected:
    // Each test starts with channel 1 on a simulated instrument at port 1 and configState 2, so
    // Run can record without going through the set-up dialogs. The clock is fixed so the row
    // timestamps can be predicted, and serial timing is scaled by 0.02 for the whole test.
    void SetUp() override {
        MainWindowTest::SetUp();
        SetClock({2026, 12, 15, 10, 20, 30, 0});
        SetSerialTimeScale(0.02);
        ui::RegisterCallback("Cadence", Cadence);
        InstallRecordingHooks();
        sims_[0] = Connect(0, 1);
        ASSERT_EQ(Acq.configState, 2);
    }
    // Stop comes before the simulators stop, so no tick talks to a stopped instrument. The port
    // map and time scale are put back so the next test starts from the defaults.
    void TearDown() override {
        Stop();
        for (auto& s : sims_)
            if (s) s->Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        MainWindowTest::TearDown();
    }
    static std::unique_ptr<QuiroSim> Connect(int ch, int port) { return test::ConnectQuiroChannel(ch, port); }
    static void Value(QuiroSim& s, double v) { test::SetConstant(s, v); }
    // Run with the timers held back: the test gives the ticks.
    void StartRecording() {
        kelta::Run();
        ASSERT_EQ(Acq.running, 1);
        // Held after Run, so only the test's own Tick calls take readings and the point counts
        // stay exact.
        test::HoldTimers();
    }
    // Calls the timer callback directly with the main panel, as a timer event would. The timer
    // argument chooses the reading timer or the high-speed one.
    void Tick(int timer = uir::MAIN_TIMER) { Cadence(FenPrinc.main, timer, ui::EVENT_TIMER_TICK, nullptr, 0, 0); }
    static std::string Row(int i) { return test::DataRow(i); }
    static int Rows() { return test::DataRows(); }
    int Dimmed(int item) {
        int v = -1;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_DIMMED, v);
        return v;
    }
    // One slot per channel; SetUp fills only sims_[0], and tests that connect more channels fill
    // the rest.
    std::unique_ptr<QuiroSim> sims_[4];
};

// One reading tick stores the value in point, the x step in ptx and a list row, and updates the
// LCD and the graph.
TEST_F(SamplingTest, ATickStoresListsShowsAndDrawsOnePoint) {
    Value(*sims_[0], 2.5);
    StartRecording();
    EXPECT_EQ(Dimmed(uir::MENU_FILE_STOP), 0);
    EXPECT_EQ(Dimmed(uir::MENU_FILE_OPEN), 1);
    Tick();
    ASSERT_EQ(Acq.nbPoints, 1);
    EXPECT_DOUBLE_EQ(point[0][0], 2.5);
    EXPECT_EQ(ptx[0], 0);
    EXPECT_EQ(pas_x, 1);
    // startSecond is the seconds since midnight of the first tick: 10*3600 + 20*60 + 30 = 37230.
    EXPECT_EQ(Acq.startSecond, 10 * 3600 + 20 * 60 + 30);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Row(0).substr(0, 26), "    1 12-15-2026 10:20:30 ");
    // The row is 26 characters of index, date and time, then 11 per channel.
    EXPECT_EQ(Row(0).size(), 26u + 11u);
    EXPECT_EQ(Row(0).substr(26), " 02.500    ");  // the instrument's text, then three blanks
    std::string lcd;
    ui::GetCtrlVal(Info[1].panel, uir::LCD_VALUE1, lcd);
    EXPECT_EQ(lcd, " 02.500");
    ui::GetCtrlVal(Info[1].panel, uir::LCD_UNIT1, lcd);
    EXPECT_EQ(lcd, " Vdc");  // prefix letter, then the unit
    EXPECT_EQ(ui::GetPlotPointCount(Info[2].panel, uir::GRAPH_GRAPH, Mesure[0].plot), 1);
    // After one more second the next tick redraws the channel as a single curve with both points,
    // rather than adding a curve per point.
    AdvanceClock(1);
    Tick();
    EXPECT_EQ(ui::GetPlotPointCount(Info[2].panel, uir::GRAPH_GRAPH, Mesure[0].plot), 2);
    EXPECT_EQ(ui::GetPlotCount(Info[2].panel, uir::GRAPH_GRAPH), 1);  // the old curve went
    EXPECT_EQ(Row(1).substr(0, 26), "    2 12-15-2026 10:20:31 ");
}

// Language 2 puts the day before the month in the row's date; the index and time columns stay
// where they were.
TEST_F(SamplingTest, DateOrderFollowsTheLanguage) {
    langue = 2;
    StartRecording();
    Tick();
    EXPECT_EQ(Row(0).substr(0, 26), "    1 15-12-2026 10:20:30 ");
}

TEST_F(SamplingTest, RelativeTimeWrapsPastMidnight) {
    SetClock({2026, 12, 15, 23, 59, 50, 0});
    Acq.relativeTime = 1;
    StartRecording();
    Tick();
    AdvanceClock(20);
    Tick();
    // With relative time the first row reads zero and later rows count the seconds from it. So
    // 23:59:50 plus 20 s shows 00:00:20 rather than the wall clock after midnight.
    EXPECT_EQ(Row(0).substr(17, 8), "00:00:00");
    EXPECT_EQ(Row(1).substr(17, 8), "00:00:20");
}

TEST_F(SamplingTest, AFilterRejectsTheWholeTick) {
    sims_[1] = Connect(1, 2);
    Mesure[0].filterKind = 1;  // reject readings above 1.0
    Mesure[0].filterV1 = 1.0;
    Acq.filterActive = 1;
    Value(*sims_[0], 5.0);
    StartRecording();
    // Only channel 1 is filtered, but its rejection drops the whole tick, so channel 2's reading
    // is not stored either.
    Tick();
    EXPECT_EQ(Acq.nbPoints, 0);
    EXPECT_EQ(Rows(), 0);
    Value(*sims_[0], 0.5);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 1);
    // 26 plus 11 for each of the two channels.
    EXPECT_EQ(Row(0).size(), 26u + 22u);  // both channels
}

// Reading ticks come every 5 s. The 1 s high-speed timer stores a point only when channel 1
// changes faster than fastThreshold, and it advances the x axis either way.
TEST_F(SamplingTest, HighSpeedTicksKeepOnlyFastChanges) {
    Acq.interval = 5;
    Acq.fastInterval = 1;
    Acq.fastChannel = 0;
    Acq.fastThreshold = 0.5;  // volts per second
    Value(*sims_[0], 1.0);
    StartRecording();
    Tick();  // a reading tick stores the first point
    ASSERT_EQ(Acq.nbPoints, 1);
    Value(*sims_[0], 1.2);
    Tick(uir::MAIN_FAST_TIMER);  // 0.2 V/s: not kept, but the x axis moves on
    EXPECT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(pas_x, 2);
    Value(*sims_[0], 3.0);
    Tick(uir::MAIN_FAST_TIMER);  // 1.8 V/s since the last stored point: kept one tick further
    EXPECT_EQ(Acq.nbPoints, 2);
    // ptx keeps each stored point's x step, so the second point sits at x 2 rather than at its
    // index 1.
    EXPECT_EQ(ptx[1], 2);
    Tick(uir::MAIN_FAST_TIMER);
    Tick(uir::MAIN_FAST_TIMER);
    const int requests = sims_[0]->Requests();
    Tick(uir::MAIN_FAST_TIMER);  // fifth high-speed second = the reading tick: left to it
    EXPECT_DOUBLE_EQ(Acq.fastElapsed, 0.0);
    // That tick leaves the reading to the reading tick: fastElapsed restarts from zero and no
    // request goes to the instrument.
    EXPECT_EQ(sims_[0]->Requests(), requests);
}

// Alarm kind 10 beeps once per tick when the reading is below alarmLow or above alarmHigh.
TEST_F(SamplingTest, AlarmsBeepBelowAndAboveTheirThresholds) {
    WindowRecord& w = Info[static_cast<std::size_t>(Mesure[0].window)];
    w.alarmKind = 10;
    w.alarmOn = 1;
    w.alarmLow = 1.0;
    w.alarmHigh = 5.0;
    StartRecording();
    struct Step {
        double v;
        int beeps;
    } steps[] = {{0.5, 1}, {6.0, 2}, {3.0, 2}};
    // 0.5 is below 1.0 and 6.0 is above 5.0, so each adds a beep; 3.0 lies between them, so the
    // count stays at 2.
    for (const auto& s : steps) {
        Value(*sims_[0], s.v);
        Tick();
        EXPECT_EQ(BeepCount(), s.beeps) << s.v;
    }
    // With the alarm switched off, 0.1 is below the low threshold but gives no beep.
    w.alarmOn = 0;
    Value(*sims_[0], 0.1);
    Tick();
    EXPECT_EQ(BeepCount(), 2);
    w.alarmOn = 1;
    w.alarmKind = 11;  // high alarm only
    // 0.1 breaks only the low threshold, so the high-only kind stays silent.
    Tick();
    EXPECT_EQ(BeepCount(), 2);
}

TEST_F(SamplingTest, TheRecordingStopsAtItsCapacity) {
    Acq.capacity = 3;
    StartRecording();
    // The third stored point reaches capacity 3 and stops the recording from inside the tick. The
    // menus then go back to their idle state, with Stop dimmed and Open enabled.
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(Acq.nbPoints, 3);
    EXPECT_EQ(Acq.running, 0);
    EXPECT_EQ(Dimmed(uir::MENU_FILE_STOP), 1);
    EXPECT_EQ(Dimmed(uir::MENU_FILE_OPEN), 0);
    // A tick after the stop stores nothing.
    Tick();
    EXPECT_EQ(Acq.nbPoints, 3);
    Stop();  // a second Stop does nothing
    EXPECT_EQ(Acq.running, 0);
}

TEST_F(SamplingTest, TheThirtyThousandthPointEndsTheRecording) {
    StartRecording();
    // Puts the buffer one short of kPointCapacity, so the next tick fills its last slot and ends
    // the recording.
    Acq.nbPoints = kPointCapacity - 1;
    pas_x = kPointCapacity - 1;
    Tick();
    EXPECT_EQ(Acq.nbPoints, kPointCapacity);
    EXPECT_EQ(Acq.running, 0);
    // 1.0 is what is stored when the test sets no value.
    EXPECT_DOUBLE_EQ(point[0][kPointCapacity - 1], 1.0);
    Acq.running = 1;  // even a tick that slips through stores nothing past the buffer
    Tick();
    EXPECT_EQ(Acq.nbPoints, kPointCapacity);
    EXPECT_EQ(Acq.running, 0);
}

TEST_F(SamplingTest, ThreeMissingRepliesStopTheRecording) {
    StartRecording();
    Tick();
    // After one good tick the instrument stops answering. The next tick stops the recording and
    // drops configState to 0, so Run then asks for a new set-up.
    sims_[0]->SetFault(sim::QuiroFault::Silence);
    Tick();
    EXPECT_EQ(Acq.running, 0);
    EXPECT_EQ(Acq.configState, 0);
    EXPECT_EQ(Acq.nbPoints, 1);  // what was stored stays
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].text, "Channel 1 : Invalid message or Time Out\n");
    EXPECT_EQ(responder_->log()[0].title, "Error n\xB0 -120");
}

TEST_F(SamplingTest, AnUnpluggedInstrumentStopsTheRecording) {
    StartRecording();
    Tick();
    // Unplugging ends the same way as silence: recording stopped, the stored point kept, and one
    // error message.
    sims_[0]->Unplug();
    Tick();
    EXPECT_EQ(Acq.running, 0);
    EXPECT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(responder_->log().size(), 1u);
}

TEST_F(SamplingTest, TheNewestPointZoomsTheWindowOut) {
    StartRecording();
    // Jumps to 150 stored points with pas_x at 151, so the next point brings the window's zoom
    // level down to 6.
    Acq.nbPoints = 150;
    pas_x = 151;
    Tick();
    EXPECT_EQ(Info[static_cast<std::size_t>(Mesure[0].window)].zoomLevel, 6);
}

TEST_F(SamplingTest, NonFiniteValuesFromAnEntryFactorKeepTheAxisUsable) {
    Mesure[0].factorKind = 6;  // a * exp(v * c) + b
    // With c = 1000 and a reading of 1, exp(1000) overflows a double, so the first stored point is
    // infinite.
    Mesure[0].factorC = 1000;
    Value(*sims_[0], 1.0);
    StartRecording();
    Tick();
    EXPECT_TRUE(std::isinf(point[0][0]));
    // With factor kind 1 the second point is finite. The y axis must still get finite limits
    // although the first point is infinite.
    Mesure[0].factorKind = 1;
    Tick();
    int mode = 0;
    double lo = 0, hi = 0;
    ui::GetAxisScaling(Info[2].panel, uir::GRAPH_GRAPH, ui::YAXIS, mode, lo, hi);
    EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi));
    EXPECT_EQ(Acq.nbPoints, 2);
}

TEST_F(SamplingTest, RunNeedsAConfigurationAndConfirmsDiscardingPoints) {
    // configState 1 means the communication is set but the measurement is not. Run then records
    // nothing, sets lancement to 1 and shows no message.
    Acq.configState = 1;
    kelta::Run();
    EXPECT_EQ(Acq.running, 0);
    EXPECT_EQ(lancement, 1);  // the set-up dialogs carry the Run out when they are done
    EXPECT_TRUE(responder_->log().empty());

    Acq.configState = 2;
    StartRecording();
    Tick();
    Stop();
    responder_->Clear();
    responder_->PushButton(2);  // No: the points stay
    kelta::Run();
    EXPECT_EQ(Acq.running, 0);
    EXPECT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(responder_->log()[0].text, "The existing measurements will be lost. Do you want to continue ?");
    // Yes clears the stored points and the data list before recording starts again.
    responder_->PushButton(1);
    kelta::Run();
    EXPECT_EQ(Acq.running, 1);
    EXPECT_EQ(Acq.nbPoints, 0);
    EXPECT_EQ(Rows(), 0);
}

}  // namespace
}  // namespace kelta
