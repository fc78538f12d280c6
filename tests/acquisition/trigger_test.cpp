// The trigger dialog and the trigger tick, against simulated quiro instruments over
// pseudo-terminals with the platform clock set by the test. Timer ticks are given by calling
// Trigger and Cadence as the event loop would.
#include "acquisition/trigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_menu.h"
#include "display/status_line.h"
#include "display/windows.h"
#include "instrument/instrument.h"
#include "lang/language.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/serial.h"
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
using namespace uir;

class TriggerTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetClock({2026, 12, 15, 10, 20, 30, 0});
        SetSerialTimeScale(0.02);
        ui::RegisterCallback("Cadence", Cadence);
        RegisterSetupCallbacks();
        InstallRecordingHooks();
        sims_[0] = Connect(0, 1);
        ASSERT_EQ(Acq.configState, 2);
    }
    void TearDown() override {
        if (TriggerPanel() > 0) Declenchement(TriggerPanel(), DECLENCH_QUIT, ui::EVENT_COMMIT, nullptr, 0, 0);
        Stop();
        InstallRecordingHooks();
        for (auto& s : sims_)
            if (s) s->Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        MainWindowTest::TearDown();
    }
    static std::unique_ptr<QuiroSim> Connect(int ch, int port) { return test::ConnectQuiroChannel(ch, port); }
    static void Value(QuiroSim& s, double v) { test::SetConstant(s, v); }
    void Value(double v) { Value(*sims_[0], v); }
    void Condition(int ch, int kind, double v1, double v2 = 0.0) {
        Mesure[static_cast<std::size_t>(ch)].trigKind = kind;
        Mesure[static_cast<std::size_t>(ch)].trigV1 = v1;
        Mesure[static_cast<std::size_t>(ch)].trigV2 = v2;
    }
    // Run (confirming that earlier points go, and answering pastDate to the question about a
    // trigger date already past when not 0), then the timers are held back: the test gives the
    // ticks.
    void StartRecording(int pastDate = 0) {
        if (Acq.nbPoints > 0) responder_->PushButton(1);
        if (pastDate != 0) responder_->PushButton(pastDate);
        kelta::Run();
        ASSERT_EQ(Acq.running, 1);
        HoldTimers();
    }
    static void HoldTimers() { test::HoldTimers(); }
    void Tick() { Trigger(FenPrinc.main, MAIN_TRIGGER_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0); }
    void ReadingTick() { Cadence(FenPrinc.main, MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0); }
    // The tick (from 0) of values at which the recording starts, or -1.
    int FiringTick(const std::vector<double>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            Value(values[i]);
            Tick();
            if (Acq.nbPoints == 1) return static_cast<int>(i);
            AdvanceClock(1);
        }
        return -1;
    }
    int TimerOn(int timer) {
        int on = -1;
        ui::GetCtrlAttribute(FenPrinc.main, timer, ui::ATTR_ENABLED, on);
        return on;
    }
    double TimerPeriod(int timer) {
        double s = -1;
        ui::GetCtrlAttribute(FenPrinc.main, timer, ui::ATTR_INTERVAL, s);
        return s;
    }
    static std::string Row(int i) { return test::DataRow(i); }
    static int Rows() { return test::DataRows(); }

    // ---- the dialog ----
    int Open() {
        OpenTrigger();
        EXPECT_GT(TriggerPanel(), 0);
        return TriggerPanel();
    }
    void Commit(int control) { Declenchement(TriggerPanel(), control, ui::EVENT_COMMIT, nullptr, 0, 0); }
    void ChooseKind(int kind) {
        ASSERT_EQ(ui::SetCtrlVal(TriggerPanel(), DECLENCH_KIND, kind), 0);
        Commit(DECLENCH_KIND);
    }
    void Type(int field, const std::string& text) {
        ui::SetCtrlVal(TriggerPanel(), field, text);
        Commit(field);
    }
    std::string Text(int control) {
        std::string s;
        ui::GetCtrlVal(TriggerPanel(), control, s);
        return s;
    }
    std::string Label(int control) {
        std::string s;
        ui::GetCtrlAttribute(TriggerPanel(), control, ui::ATTR_LABEL_TEXT, s);
        return s;
    }
    int Dimmed(int control) {
        int d = -1;
        ui::GetCtrlAttribute(TriggerPanel(), control, ui::ATTR_DIMMED, d);
        return d;
    }
    int Kind() {
        int k = -1;
        ui::GetCtrlVal(TriggerPanel(), DECLENCH_KIND, k);
        return k;
    }
    std::string Summary(int line) {
        std::string s;
        ui::GetLabelFromIndex(TriggerPanel(), DECLENCH_SUMMARY, line, s);
        return s;
    }

    std::unique_ptr<QuiroSim> sims_[4];
};

// ---- the trigger tick ----------------------------------------------------------------------

TEST_F(TriggerTest, ValueConditionsFireOnTheFirstReadingThatMeetsThem) {
    struct Case {
        int kind;
        double v1, v2;
        std::vector<double> readings;
        int fires;  // tick of the first point, -1 never
    } cases[] = {
        {1, 2.0, 0.0, {1.9, 2.0, 2.1}, 2},        // strictly above
        {2, 2.0, 0.0, {2.1, 2.0, 1.9}, 2},        // strictly below
        {5, 5.0, 1.0, {1.0, 5.0, 3.0, 0.9}, 3},   // outside: below the lower bound
        {5, 5.0, 1.0, {1.0, 5.0, 3.0, 5.1}, 3},   // outside: above the upper bound
        {6, 5.0, 1.0, {1.0, 5.0, 0.5, 3.0}, 3},   // inside, bounds excluded
        {0, 0.0, 0.0, {-100.0, 0.0, 100.0}, -1},  // no condition
        {3, 1.0, 0.0, {2.0, 2.0, 2.0}, -1},       // a slope never fires on a level
    };
    for (const auto& c : cases) {
        Condition(0, c.kind, c.v1, c.v2);
        Acq.trigState = 1;
        StartRecording();
        Acq.trigState = 1;  // Run arms no wait without a condition; the tick must not fire on one either
        EXPECT_EQ(FiringTick(c.readings), c.fires) << "kind " << c.kind << " last " << c.readings.back();
        if (c.fires >= 0) {
            EXPECT_DOUBLE_EQ(point[0][0], c.readings[static_cast<std::size_t>(c.fires)]);
            EXPECT_EQ(Acq.trigState, 0);
        } else {
            EXPECT_EQ(Acq.nbPoints, 0);
            EXPECT_EQ(Rows(), 0);
            EXPECT_EQ(Acq.trigState, 1);
        }
        Stop();
    }
    EXPECT_EQ(responder_->unexpected(), 0);
}

TEST_F(TriggerTest, TheFiringTickIsTheFirstPointOfTheRecording) {
    Condition(0, 1, 2.0);
    Acq.trigState = 1;
    Acq.interval = 2;
    Acq.fastInterval = 1;
    kelta::Run();
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 1);
    EXPECT_EQ(TimerOn(MAIN_TIMER), 0);
    EXPECT_EQ(TimerOn(MAIN_FAST_TIMER), 0);
    EXPECT_DOUBLE_EQ(TimerPeriod(MAIN_TRIGGER_TIMER), 1.0);

    Value(1.0);
    Tick();
    EXPECT_EQ(cmpt_trig, 1);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(ui::GetPlotCount(Info[2].panel, GRAPH_GRAPH), 0);
    AdvanceClock(1);
    Value(3.0);
    Tick();
    EXPECT_EQ(cmpt_trig, 2);
    ASSERT_EQ(Acq.nbPoints, 1);
    // The reading timers take over.
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 0);
    EXPECT_EQ(TimerOn(MAIN_TIMER), 1);
    EXPECT_EQ(TimerOn(MAIN_FAST_TIMER), 1);
    EXPECT_DOUBLE_EQ(TimerPeriod(MAIN_TIMER), 2.0);
    EXPECT_DOUBLE_EQ(TimerPeriod(MAIN_FAST_TIMER), 1.0);
    HoldTimers();
    // The point: listed and selected, on the LCD, drawn, at tick 0, stamped as the start.
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Row(0), "    1 12-15-2026 10:20:31  03.000    ");
    int selected = -1;
    ui::GetCtrlIndex(Info[0].panel, DATA_LIST, selected);
    EXPECT_EQ(selected, 0);
    std::string lcd;
    ui::GetCtrlVal(Info[1].panel, LCD_VALUE1, lcd);
    EXPECT_EQ(lcd, " 03.000");
    EXPECT_EQ(ui::GetPlotPointCount(Info[2].panel, GRAPH_GRAPH, Mesure[0].plot), 1);
    EXPECT_EQ(ptx[0], 0);
    EXPECT_EQ(pas_x, 1);
    EXPECT_EQ(Acq.startSecond, 10 * 3600 + 20 * 60 + 31);
    EXPECT_EQ(Acq.startDay, 15);
    // The next reading is point 2, one tick further right.
    AdvanceClock(2);
    Value(4.0);
    ReadingTick();
    EXPECT_EQ(Acq.nbPoints, 2);
    EXPECT_EQ(Row(1).substr(0, 26), "    2 12-15-2026 10:20:33 ");
    EXPECT_EQ(ptx[1], 1);
    EXPECT_DOUBLE_EQ(point[0][0], 3.0);
    EXPECT_DOUBLE_EQ(point[0][1], 4.0);
    EXPECT_EQ(ui::GetPlotPointCount(Info[2].panel, GRAPH_GRAPH, Mesure[0].plot), 2);
}

// A slope is the change over the time that passed between two trigger readings, per second, or
// per minute or hour where the field's label says so, whatever the reading interval.
TEST_F(TriggerTest, SlopesAreMeasuredOverTheTimeBetweenReadingsInTheLabelsUnit) {
    struct Case {
        int interval;
        double step;  // seconds between two trigger readings
        int kind;
        double v1;
        std::vector<double> readings;
        int fires;
    } cases[] = {
        {1, 1.0, 3, 0.5, {1.0, 1.6}, 1},             // the first tick only remembers (1.0 - 0 > 0.5)
        {1, 1.0, 3, 0.5, {1.0, 1.4, 1.8, 2.4}, 3},
        {10, 1.0, 3, 1.0, {0.0, 2.0}, 1},            // 2 /s at a 10 s interval
        {10, 1.0, 3, 1.0, {0.0, 0.5, 1.0}, -1},      // 0.5 /s
        {0, 0.5, 3, 1.0, {1.0, 1.4, 2.0}, 2},        // 0.4 and 0.6 per half second: 0.8 /s, 1.2 /s
        {59, 1.0, 3, 0.1, {0.0, 0.05, 0.2}, 2},      // still per second
        {60, 1.0, 3, 90.0, {0.0, 1.0, 3.0}, 2},      // per minute: 60, then 120
        {120, 1.0, 4, 90.0, {5.0, 4.0, 2.0}, 2},     // a fall of 60, then 120 per minute
        {3600, 1.0, 3, 5000.0, {0.0, 1.0, 3.0}, 2},  // per hour: 3600, then 7200
        {-1, 1.0, 3, 1.0, {0.0, 1.5}, 1},            // Manual: per second
        {1, 2.0, 3, 1.0, {0.0, 1.5, 4.0}, 2},        // two seconds apart: 0.75 /s, then 1.25 /s
        {1, 1.0, 4, 0.5, {3.0, 3.6, 3.0}, 2},        // a fall, not a rise
    };
    for (const auto& c : cases) {
        Acq.interval = c.interval;
        Condition(0, c.kind, c.v1);
        Acq.trigState = 1;
        StartRecording();
        int fired = -1;
        for (std::size_t i = 0; i < c.readings.size() && fired < 0; ++i) {
            Value(c.readings[i]);
            Tick();
            if (Acq.nbPoints == 1) fired = static_cast<int>(i);
            AdvanceClock(c.step);
        }
        EXPECT_EQ(fired, c.fires) << "interval " << c.interval << " kind " << c.kind << " step " << c.step;
        Stop();
    }
}

TEST_F(TriggerTest, EitherOfTwoChannelsStartsTheRecording) {
    sims_[1] = Connect(1, 2);
    Condition(0, 1, 5.0);  // CH1 above 5
    Condition(1, 2, 1.0);  // CH2 below 1
    struct Case {
        double ch1, ch2;
        bool fires;
    } cases[] = {{3.0, 3.0, false}, {3.0, 0.5, true}, {6.0, 3.0, true}, {6.0, 0.5, true}};
    for (const auto& c : cases) {
        Acq.trigState = 1;
        StartRecording();
        Value(*sims_[0], c.ch1);
        Value(*sims_[1], c.ch2);
        Tick();
        EXPECT_EQ(Acq.nbPoints, c.fires ? 1 : 0) << c.ch1 << " " << c.ch2;
        if (c.fires) {
            EXPECT_EQ(Row(0).size(), 26u + 22u);  // both readings
            EXPECT_DOUBLE_EQ(point[1][0], c.ch2);
        }
        Stop();
    }
}

TEST_F(TriggerTest, TheRelativeDelayCountsDownByTheTimersPeriod) {
    struct Case {
        int interval, fastInterval;
        int delay;
        double period;
        std::vector<double> left;  // the delay left after each tick before the one that fires
    } cases[] = {
        {2, -1, 3, 1.0, {2.0, 1.0, 0.0}},
        {0, -1, 2, 0.5, {1.5, 1.0, 0.5}},
        {2, 0, 1, 0.5, {0.5}},
        {5, 1, 2, 1.0, {1.0, 0.0}},
    };
    for (const auto& c : cases) {
        Acq.interval = c.interval;
        Acq.fastInterval = c.fastInterval;
        Acq.trigState = 2;
        Acq.trigDelay = c.delay;
        mem_hrel = c.delay;
        if (Acq.nbPoints > 0) responder_->PushButton(1);
        kelta::Run();
        EXPECT_DOUBLE_EQ(TimerPeriod(MAIN_TRIGGER_TIMER), c.period);
        HoldTimers();
        const int requests = sims_[0]->Requests();
        for (double left : c.left) {
            Tick();
            EXPECT_DOUBLE_EQ(Acq.trigDelay, left) << "interval " << c.interval;
            EXPECT_EQ(Acq.nbPoints, 0);
        }
        EXPECT_EQ(sims_[0]->Requests(), requests);  // nothing is read while the delay runs
        Tick();
        EXPECT_EQ(Acq.nbPoints, 1) << "interval " << c.interval;
        EXPECT_EQ(Acq.trigState, 2);  // ready for the next run
        EXPECT_DOUBLE_EQ(Acq.trigDelay, c.delay);
        EXPECT_EQ(TimerOn(MAIN_TIMER), 1);
        EXPECT_EQ(TimerOn(MAIN_FAST_TIMER), c.fastInterval != -1 ? 1 : 0);
        Stop();
    }
}

// The date and the time of day are one instant: from the trigger date and time on, any later
// day fires at once (a wait across midnight, or ticks held up), not at the time of day.
TEST_F(TriggerTest, TheAbsoluteDateAndTimeAreOneInstant) {
    Acq.trigDate = 20261216;
    Acq.trigTime = 101000;  // 10:10:00
    const DateTime run = {2026, 12, 15, 22, 0, 0, 0};
    struct Case {
        DateTime tick;
        bool fires;
    } cases[] = {
        {{2026, 12, 15, 23, 59, 59, 0}, false},  // the day before
        {{2026, 12, 16, 10, 9, 59, 0}, false},   // the day, before the time
        {{2026, 12, 16, 10, 10, 0, 0}, true},    // reached
        {{2026, 12, 17, 9, 0, 0, 0}, true},      // a later day, earlier in the day
        {{2026, 12, 17, 10, 30, 0, 0}, true},
        {{2027, 1, 1, 0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        Acq.trigState = 3;
        SetClock(run);
        StartRecording();
        SetClock(c.tick);
        Tick();
        EXPECT_EQ(Acq.nbPoints, c.fires ? 1 : 0) << c.tick.day << " " << c.tick.hour << ":" << c.tick.minute;
        EXPECT_EQ(Acq.trigState, c.fires ? 0 : 3);
        Stop();
    }
    EXPECT_EQ(responder_->unexpected(), 0);
}

TEST_F(TriggerTest, TheFirstRowFollowsTheTimeModeAndTheLanguage) {
    Condition(0, 1, 0.0);
    struct Case {
        int langue, relativeTime;
        const char* head;
    } cases[] = {
        {1, 0, "    1 12-05-2026 10:20:30 "},
        {2, 0, "    1 05-12-2026 10:20:30 "},
        {1, 1, "    1 12-05-2026 00:00:00 "},
        {0, 1, "    1 05-12-2026 00:00:00 "},
    };
    SetClock({2026, 12, 5, 10, 20, 30, 0});
    for (const auto& c : cases) {
        langue = c.langue;
        Acq.relativeTime = c.relativeTime;
        Acq.trigState = 1;
        StartRecording();
        Tick();
        ASSERT_EQ(Rows(), 1);
        EXPECT_EQ(Row(0).substr(0, 26), c.head);
        Stop();
    }
}

TEST_F(TriggerTest, AReadingErrorEndsTheTickAndTheWaitGoesOn) {
    SetInstrumentLostHook([] {});  // the recording is not stopped: the next tick reads again
    Condition(0, 1, 2.0);
    Acq.trigState = 1;
    StartRecording();
    Value(1.0);
    Tick();
    sims_[0]->SetFault(sim::QuiroFault::Silence);
    Value(3.0);
    Tick();
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].text, "Channel 1 : Invalid message or Time Out\n");
    EXPECT_EQ(responder_->log()[0].title, "Error n\xB0 -120");
    EXPECT_EQ(cmpt_trig, 1);  // the tick is not counted
    EXPECT_EQ(Acq.nbPoints, 0);
    EXPECT_EQ(Acq.trigState, 1);
    sims_[0]->ClearFaults();
    Tick();
    EXPECT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(Rows(), 1);

    // With the program's own hook a lost instrument ends the wait.
    Stop();
    InstallRecordingHooks();
    Acq.configState = 2;
    Acq.trigState = 1;
    StartRecording();
    sims_[0]->SetFault(sim::QuiroFault::Silence);
    Tick();
    EXPECT_EQ(Acq.running, 0);
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 0);
    EXPECT_EQ(Acq.nbPoints, 0);
}

TEST_F(TriggerTest, StopArmsTheSameTriggerForTheNextRun) {
    // A channel condition.
    Condition(0, 1, 2.0);
    Acq.trigState = 1;
    StartRecording();
    EXPECT_EQ(FiringTick({3.0}), 0);
    EXPECT_EQ(Acq.trigState, 0);
    ReadingTick();
    Stop();
    EXPECT_EQ(Acq.trigState, 1);
    responder_->PushButton(1);  // the earlier points go
    kelta::Run();
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 1);
    EXPECT_EQ(TimerOn(MAIN_TIMER), 0);
    HoldTimers();
    EXPECT_EQ(FiringTick({1.0, 1.5, 2.5}), 2);
    Stop();

    // An absolute date already past fires at the first tick of the next run (once the user
    // chose to start now).
    Condition(0, 0, 0.0);
    Acq.trigState = 3;
    Acq.trigDate = 20261215;
    Acq.trigTime = 102000;
    StartRecording(1);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 1);
    Stop();
    EXPECT_EQ(Acq.trigState, 3);
    AdvanceClock(3600);
    StartRecording(1);
    EXPECT_EQ(Acq.nbPoints, 0);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 1);
    Stop();

    // A relative delay, stopped half-way: it starts again from the whole delay.
    Acq.trigState = 2;
    Acq.trigDelay = 3.0;
    mem_hrel = 3;
    StartRecording();
    Tick();
    Tick();
    EXPECT_DOUBLE_EQ(Acq.trigDelay, 1.0);
    Stop();
    EXPECT_EQ(Acq.trigState, 2);
    EXPECT_DOUBLE_EQ(Acq.trigDelay, 3.0);

    // Without a trigger the next run starts at once.
    Acq.trigState = 0;
    StartRecording();
    Stop();
    EXPECT_EQ(Acq.trigState, 0);
}

TEST_F(TriggerTest, ManualReadingsFollowAFiredDelay) {
    Acq.interval = -1;
    Acq.trigState = 2;
    Acq.trigDelay = 1.0;
    mem_hrel = 1;
    kelta::Run();
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 1);
    HoldTimers();
    kelta::Run();  // while the delay runs, Run takes no reading
    EXPECT_EQ(Acq.nbPoints, 0);
    Tick();
    Tick();
    ASSERT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(Acq.trigState, 2);
    EXPECT_EQ(TimerOn(MAIN_TIMER), 0);  // Manual: no reading timer
    AdvanceClock(5);
    kelta::Run();
    EXPECT_EQ(Acq.nbPoints, 2);
    EXPECT_EQ(ptx[1], 1);
}

// What the settings loader leaves for a channel condition kept in kelta.ini: the state 1 and
// the channel's condition, nothing from the dialog.
TEST_F(TriggerTest, APendingTriggerFromTheSettingsStartsTheRecordingWhenItHolds) {
    Condition(0, 1, 2.0);
    Acq.trigState = 1;
    Acq.trigDelay = 0.0;
    mem_hrel = 0;
    kelta::Run();
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 1);
    EXPECT_EQ(TimerOn(MAIN_TIMER), 0);
    HoldTimers();
    Value(1.5);
    Tick();
    AdvanceClock(1);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 0);
    Value(2.5);
    AdvanceClock(1);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(TimerOn(MAIN_TIMER), 1);
    HoldTimers();
    AdvanceClock(1);
    ReadingTick();
    EXPECT_EQ(Acq.nbPoints, 2);
    EXPECT_EQ(Rows(), 2);
}

// A channel condition left on a channel that is no longer connected cannot hold: Run records
// at once instead of waiting for ever.
TEST_F(TriggerTest, AConditionOnlyOnAnUnconnectedChannelDoesNotHoldRunBack) {
    Condition(1, 1, 2.0);  // CH2 is not connected
    Acq.trigState = 1;
    kelta::Run();
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 0);
    EXPECT_EQ(TimerOn(MAIN_TIMER), 1);
    EXPECT_EQ(Acq.trigState, 0);
}

// ---- the dialog ----------------------------------------------------------------------------

TEST_F(TriggerTest, SummaryLinesAsTheDialogOpens) {
    struct Case {
        int kind;
        double v1, v2;
        const char* line;
        int shown;          // the field that shows the first value, 0 none
        const char* text;   // its text
    } cases[] = {
        {0, 0.0, 0.0, "CH1 : None", 0, ""},
        {1, 2.0, 0.0, "CH1 : Higher threshold = 2.000000", DECLENCH_UPPER, "2"},
        {2, 2.5, 0.0, "CH1 : Lower threshold = 2.500000", DECLENCH_LOWER, "2.5"},
        {3, 0.5, 0.0, "CH1 : Higher slope = 0.500000", DECLENCH_SLOPE, "0.5"},
        {4, 0.25, 0.0, "CH1 : Lower slope = 0.250000", DECLENCH_SLOPE, "0.25"},
        {5, 5.0, 1.0, "CH1 : 1.000000 < Outside window > 5.000000", DECLENCH_UPPER, "5"},
        {6, 5.0, -1.0, "CH1 : -1.000000 > Inside window < 5.000000", DECLENCH_UPPER, "5"},
        {7, 0.0, 0.0, "CH1", 0, ""},
        {8, 0.0, 0.0, "CH1", 0, ""},
    };
    for (const auto& c : cases) {
        Condition(0, c.kind, c.v1, c.v2);
        const int p = Open();
        EXPECT_EQ(Summary(0), c.line);
        EXPECT_EQ(Kind(), c.kind);
        if (c.shown) {
            EXPECT_EQ(Text(c.shown), c.text) << c.kind;
            EXPECT_EQ(Dimmed(c.shown), 0);
        }
        if (c.kind == 5 || c.kind == 6) {
            EXPECT_EQ(Text(DECLENCH_LOWER), c.v2 == 1.0 ? "1" : "-1");
        }
        EXPECT_EQ(Trig[0].kind, c.kind);
        EXPECT_DOUBLE_EQ(Trig[0].value1, c.v1);
        Commit(DECLENCH_QUIT);
        EXPECT_EQ(ui::GetPanelFormId(p), ui::kUiBadPanel);  // discarded
    }
}

TEST_F(TriggerTest, SummaryLinesAsTheConditionChanges) {
    sims_[1] = Connect(1, 2);
    struct Case {
        int kind;
        const char* upper;
        const char* lower;
        const char* slope;
        const char* line;  // CH2's line
        std::vector<int> enabled;
    } cases[] = {
        {0, "", "", "", "CH2 : None ", {}},
        {1, "2", "", "", "CH2 : Higher threshold = 2.000000", {DECLENCH_UPPER}},
        {2, "", "-3.5", "", "CH2 : Lower threshold = -3.500000", {DECLENCH_LOWER}},
        {3, "", "", "1e-13", "CH2 : Higher slope = 0.000000", {DECLENCH_SLOPE}},  // below 1e-12: 0
        {4, "", "", "0,5", "CH2 : Lower slope = 0.500000", {DECLENCH_SLOPE}},
        {5, "4", "1", "", "CH2 : 1.000000 < Outside window > 4.000000", {DECLENCH_UPPER, DECLENCH_LOWER}},
        {6, "4", "1", "", "CH2 : 1.000000 > Inside window < 4.000000", {DECLENCH_UPPER, DECLENCH_LOWER}},
    };
    for (const auto& c : cases) {
        Open();
        ASSERT_EQ(Summary(0), "CH1 : None");
        ASSERT_EQ(Text(DECLENCH_CHANNEL), "CH2");  // the last channel listed is chosen
        ui::SetCtrlVal(TriggerPanel(), DECLENCH_UPPER, c.upper);
        ui::SetCtrlVal(TriggerPanel(), DECLENCH_LOWER, c.lower);
        ui::SetCtrlVal(TriggerPanel(), DECLENCH_SLOPE, c.slope);
        ChooseKind(c.kind);
        EXPECT_EQ(Summary(1), c.line) << c.kind;
        EXPECT_EQ(Summary(0), "CH1 : None");
        EXPECT_EQ(Trig[1].kind, c.kind);
        for (int f : {DECLENCH_UPPER, DECLENCH_LOWER, DECLENCH_SLOPE, DECLENCH_RELTIME, DECLENCH_ABSTIME}) {
            const bool on = std::find(c.enabled.begin(), c.enabled.end(), f) != c.enabled.end();
            EXPECT_EQ(Dimmed(f), on ? 0 : 1) << c.kind << " field " << f;
        }
        EXPECT_EQ(Dimmed(DECLENCH_CHANNEL), 0);
        EXPECT_EQ(Dimmed(DECLENCH_SUMMARY), 0);
        EXPECT_EQ(Trig[0].kind, 0);
        Commit(DECLENCH_QUIT);
    }
    EXPECT_EQ(responder_->unexpected(), 0);
}

TEST_F(TriggerTest, AnUpsideDownWindowIsClosedUp) {
    struct Case {
        int kind;
        double v1, v2;
        const char* upper;
        const char* lower;
        const char* line;
    } cases[] = {
        {5, 2.0, 2.0, "2.0", "2", "CH1 : 2.000000 < Outside window > 2.000000"},  // the lower bound comes up
        {6, 3.0, 3.0, "3", "3.0", "CH1 : 3.000000 > Inside window < 3.000000"},   // the upper bound goes up
    };
    for (const auto& c : cases) {
        Open();
        ChooseKind(c.kind);
        ui::SetCtrlVal(TriggerPanel(), DECLENCH_UPPER, "2.0");
        Type(DECLENCH_LOWER, "3.0");
        EXPECT_EQ(Text(DECLENCH_UPPER), c.upper);
        EXPECT_EQ(Text(DECLENCH_LOWER), c.lower);
        EXPECT_DOUBLE_EQ(Trig[0].value1, c.v1);
        EXPECT_DOUBLE_EQ(Trig[0].value2, c.v2);
        EXPECT_EQ(Summary(0), c.line);
        Commit(DECLENCH_OK);
        EXPECT_EQ(TriggerPanel(), 0);
        EXPECT_EQ(Mesure[0].trigKind, c.kind);
        EXPECT_DOUBLE_EQ(Mesure[0].trigV1, c.v1);
        EXPECT_DOUBLE_EQ(Mesure[0].trigV2, c.v2);
        EXPECT_EQ(Acq.trigState, 1);
    }
}

TEST_F(TriggerTest, OkTakesTheChannelConditionsAndClearsADelay) {
    Acq.trigState = 2;
    Acq.trigDelay = 9.0;
    mem_hrel = 9;
    Open();
    ChooseKind(1);
    ui::SetCtrlVal(TriggerPanel(), DECLENCH_UPPER, "4.5");  // typed, Enter not pressed
    Commit(DECLENCH_OK);
    EXPECT_EQ(TriggerPanel(), 0);
    EXPECT_EQ(Mesure[0].trigKind, 1);
    EXPECT_DOUBLE_EQ(Mesure[0].trigV1, 4.5);
    EXPECT_EQ(Acq.trigState, 1);
    EXPECT_DOUBLE_EQ(Acq.trigDelay, 0.0);
    EXPECT_EQ(mem_hrel, 0);

    Open();
    ChooseKind(0);
    Commit(DECLENCH_OK);
    EXPECT_EQ(Mesure[0].trigKind, 0);
    EXPECT_EQ(Acq.trigState, 0);
}

TEST_F(TriggerTest, ANonNumberKeepsTheDialogOpenAndChangesNothing) {
    Condition(0, 1, 2.0);
    Acq.trigState = 1;
    Open();
    for (const char* bad : {"abc", "", "1e999", "2.0.1"}) {
        responder_->Clear();
        Type(DECLENCH_UPPER, bad);
        ASSERT_EQ(responder_->log().size(), 1u) << bad;
        EXPECT_EQ(responder_->log()[0].text, std::string("Channel 1 : \"") + bad + "\" is not a number.");
        EXPECT_DOUBLE_EQ(Trig[0].value1, 2.0);
        EXPECT_EQ(Summary(0), "CH1 : Higher threshold = 2.000000");
        responder_->Clear();
        Commit(DECLENCH_OK);  // OK reads the field too
        EXPECT_EQ(responder_->log().size(), 1u);
        ASSERT_GT(TriggerPanel(), 0);
        EXPECT_EQ(Text(DECLENCH_UPPER), bad);  // what was typed stays
    }
    EXPECT_DOUBLE_EQ(Mesure[0].trigV1, 2.0);
    EXPECT_EQ(Acq.trigState, 1);
    Type(DECLENCH_UPPER, "2.25");
    Commit(DECLENCH_OK);
    EXPECT_EQ(TriggerPanel(), 0);
    EXPECT_DOUBLE_EQ(Mesure[0].trigV1, 2.25);
}

TEST_F(TriggerTest, TheAbsoluteDateIsCheckedInTheOrderOfTheLanguage) {
    struct Case {
        int langue;
        const char* text;
        double date, time;  // 0: refused
    } cases[] = {
        {2, "31-04-2009 10:00:00", 0, 0},
        {2, "30-04-2009 10:00:00", 20090430, 100000},
        {2, "29-02-2008 10:00:00", 20080229, 100000},  // a leap year
        {2, "29-02-2009 10:00:00", 0, 0},
        {2, "28-02-2008 23:59:59", 20080228, 235959},
        {0, "31-06-2009 10:00:00", 0, 0},
        {3, "31-09-2009 10:00:00", 0, 0},
        {4, "31-11-2009 10:00:00", 0, 0},
        {4, "31-10-2009 00:00:00", 20091031, 0},
        {2, "15-12-2026 24:00:00", 0, 0},
        {2, "15-12-2026 30:00:00", 0, 0},
        {2, "15-12-2026 10:60:00", 0, 0},
        {2, "15-12-2026 10:00:60", 0, 0},
        {1, "12-31-2009 10:00:00", 20091231, 100000},
        {2, "12-31-2009 10:00:00", 0, 0},
        {2, "31-12-2009 10:00:00", 20091231, 100000},
        {1, "31-12-2009 10:00:00", 0, 0},
        {1, "13-01-2009 10:00:00", 0, 0},
        {1, "00-10-2009 10:00:00", 0, 0},
        {0, "00-10-2009 10:00:00", 0, 0},
        {0, "1a-10-2009 10:00:00", 0, 0},
        {0, "15-12-2026 1O:00:00", 0, 0},
        {0, "", 0, 0},
        {0, "15-12-2026 10:00", 0, 0},
        {0, "15-12-2026 10:00:000", 0, 0},
        {0, "15/12/2026 10:00:00", 0, 0},
        {0, "15-12-2026T10:00:00", 0, 0},
    };
    for (const auto& c : cases) {
        langue = c.langue;
        Acq.trigState = 2;  // what was set before
        Acq.trigDelay = 5.0;
        mem_hrel = 5;
        Acq.trigDate = 0;
        responder_->Clear();
        Open();
        ChooseKind(8);
        ui::SetCtrlVal(TriggerPanel(), DECLENCH_ABSTIME, c.text);
        Commit(DECLENCH_OK);
        if (c.date != 0) {
            EXPECT_EQ(TriggerPanel(), 0) << c.langue << " " << c.text;
            EXPECT_TRUE(responder_->log().empty());
            EXPECT_EQ(Acq.trigState, 3);
            EXPECT_DOUBLE_EQ(Acq.trigDate, c.date);
            EXPECT_DOUBLE_EQ(Acq.trigTime, c.time);
            EXPECT_EQ(mem_hrel, 0);
        } else {
            ASSERT_GT(TriggerPanel(), 0) << c.langue << " " << c.text;
            ASSERT_EQ(responder_->log().size(), 1u);
            EXPECT_NE(responder_->log()[0].title.find("-125"), std::string::npos);
            EXPECT_EQ(Text(DECLENCH_ABSTIME), c.text);
            EXPECT_EQ(Acq.trigState, 2);  // nothing changed
            EXPECT_DOUBLE_EQ(Acq.trigDelay, 5.0);
            EXPECT_EQ(mem_hrel, 5);
            Commit(DECLENCH_QUIT);
        }
    }
}

TEST_F(TriggerTest, TheRelativeDelayIsHoursMinutesAndSeconds) {
    struct Case {
        const char* text;
        int seconds;  // -1: refused
    } cases[] = {
        {"00:00:03", 3},  {"01:02:03", 3723}, {"99:59:59", 359999}, {"00:00:00", 0},
        {"01:60:00", -1}, {"01:00:60", -1},   {"1:00:00", -1},      {"001:00:00", -1},
        {"aa:00:00", -1}, {"", -1},           {"01-00-00", -1},     {"01:0a:00", -1},
    };
    for (const auto& c : cases) {
        Condition(0, 1, 2.0);
        Acq.trigState = 1;
        responder_->Clear();
        Open();
        ChooseKind(7);
        EXPECT_EQ(Dimmed(DECLENCH_RELTIME), 0);
        EXPECT_EQ(Dimmed(DECLENCH_CHANNEL), 1);
        EXPECT_EQ(Dimmed(DECLENCH_SUMMARY), 1);
        Type(DECLENCH_RELTIME, c.text);  // Enter keeps the text for OK
        EXPECT_EQ(Text(DECLENCH_RELTIME), c.text);
        Commit(DECLENCH_OK);
        if (c.seconds >= 0) {
            EXPECT_EQ(TriggerPanel(), 0) << c.text;
            EXPECT_EQ(Acq.trigState, 2);
            EXPECT_DOUBLE_EQ(Acq.trigDelay, c.seconds);
            EXPECT_EQ(mem_hrel, c.seconds);
        } else {
            ASSERT_GT(TriggerPanel(), 0) << c.text;
            ASSERT_EQ(responder_->log().size(), 1u);
            EXPECT_EQ(responder_->log()[0].text, std::string("Error interpreting response\nRelative time \"") + c.text +
                                                     "\": 8 characters, hh:mm:ss (minutes and seconds 00 to 59), "
                                                     "e.g. 01:30:00.\n");
            EXPECT_EQ(Acq.trigState, 1);
            Commit(DECLENCH_QUIT);
        }
        // The delay and the date leave the channel conditions alone.
        EXPECT_EQ(Mesure[0].trigKind, 1);
        EXPECT_DOUBLE_EQ(Mesure[0].trigV1, 2.0);
    }
}

TEST_F(TriggerTest, OpeningShowsAPendingDelayOrDate) {
    sims_[1] = Connect(1, 2);
    Condition(0, 1, 2.0);
    Condition(1, 2, 1.0);
    Acq.trigState = 2;
    mem_hrel = 3723;
    Acq.trigDelay = 3723;
    Open();
    EXPECT_EQ(Kind(), 7);
    EXPECT_EQ(Text(DECLENCH_RELTIME), "01:02:03");
    EXPECT_EQ(Dimmed(DECLENCH_RELTIME), 0);
    EXPECT_EQ(Dimmed(DECLENCH_CHANNEL), 1);
    EXPECT_EQ(Summary(0), "CH1 : Higher threshold = 2.000000");
    EXPECT_EQ(Summary(1), "CH2 : Lower threshold = 1.000000");
    EXPECT_EQ(Trig[0].kind, 1);  // the delay is no channel condition
    EXPECT_EQ(Trig[1].kind, 2);
    // Back to a channel condition for the chosen channel (CH2): CH1 keeps its own.
    ChooseKind(6);
    Type(DECLENCH_UPPER, "3");
    Commit(DECLENCH_OK);
    EXPECT_EQ(Mesure[0].trigKind, 1);
    EXPECT_EQ(Mesure[1].trigKind, 6);
    EXPECT_EQ(Acq.trigState, 1);

    langue = 2;
    Acq.trigState = 3;
    Open();
    EXPECT_EQ(Kind(), 8);
    EXPECT_EQ(Text(DECLENCH_ABSTIME), "15-12-2026 10:20:30");  // now, day first
    EXPECT_EQ(Dimmed(DECLENCH_ABSTIME), 0);
    Commit(DECLENCH_QUIT);
    langue = 1;
    Open();
    ChooseKind(8);
    EXPECT_EQ(Text(DECLENCH_ABSTIME), "12-15-2026 10:20:30");
}

TEST_F(TriggerTest, QuitAndTheCloseBoxChangeNothing) {
    Condition(0, 2, 1.5);
    Acq.trigState = 1;
    for (bool closeBox : {false, true}) {
        const int p = Open();
        ChooseKind(5);
        ui::SetCtrlVal(p, DECLENCH_LOWER, "0.5");
        Type(DECLENCH_UPPER, "9");
        EXPECT_EQ(Trig[0].kind, 5);
        if (closeBox) ui::SimulatePanelClose(p);
        else Commit(DECLENCH_QUIT);
        EXPECT_EQ(TriggerPanel(), 0);
        EXPECT_EQ(ui::GetPanelFormId(p), ui::kUiBadPanel);
        EXPECT_EQ(Mesure[0].trigKind, 2);
        EXPECT_DOUBLE_EQ(Mesure[0].trigV1, 1.5);
        EXPECT_DOUBLE_EQ(Mesure[0].trigV2, 0.0);
        EXPECT_EQ(Acq.trigState, 1);
    }
}

TEST_F(TriggerTest, TheDialogSpeaksTheLanguageAlsoWhenItChangesWhileOpen) {
    Acq.interval = 59;
    Open();
    EXPECT_EQ(Label(DECLENCH_SLOPE), "Slope (/s)");
    EXPECT_EQ(Label(DECLENCH_QUIT), "Quit");
    EXPECT_EQ(Label(DECLENCH_CHANNEL), "Channel");
    EXPECT_EQ(Label(DECLENCH_KIND), "Trigger mode");
    EXPECT_EQ(Label(DECLENCH_UPPER), "Higher threshold");
    EXPECT_EQ(Label(DECLENCH_LOWER), "Lower threshold");
    EXPECT_EQ(Label(DECLENCH_RELTIME), "Relative time");
    EXPECT_EQ(Label(DECLENCH_ABSTIME), "Absolute time");
    std::string title;
    ui::GetPanelAttribute(TriggerPanel(), ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Trigger mode");
    ChooseKind(5);

    langue = 2;
    Changement_langue();
    ui::GetPanelAttribute(TriggerPanel(), ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Trigger Bereichswahl");
    EXPECT_EQ(Label(DECLENCH_QUIT), "Beenden");
    EXPECT_EQ(Label(DECLENCH_CHANNEL), "Kanal");
    EXPECT_EQ(Label(DECLENCH_SLOPE), "Anstieg (/s)");
    EXPECT_EQ(Label(DECLENCH_UPPER), "Schwelle gr\xF6\xDF" "er");
    EXPECT_EQ(Label(DECLENCH_ABSTIME), "Absolutzeit");
    int items = 0;
    ui::GetNumListItems(TriggerPanel(), DECLENCH_KIND, items);
    EXPECT_EQ(items, 9);
    std::string first;
    ui::GetLabelFromIndex(TriggerPanel(), DECLENCH_KIND, 0, first);
    EXPECT_EQ(first, "Keine");
    EXPECT_EQ(Kind(), 5);  // still chosen
    EXPECT_EQ(Text(DECLENCH_KIND), "Fenster au\xDF" "erhalb");
    Commit(DECLENCH_QUIT);

    struct Case {
        int interval;
        const char* label;
    } cases[] = {{-1, "Anstieg (/s)"}, {0, "Anstieg (/s)"},     {59, "Anstieg (/s)"}, {60, "Anstieg (/min)"},
                 {3599, "Anstieg (/min)"}, {3600, "Anstieg (/h)"}, {86400, "Anstieg (/h)"}};
    for (const auto& c : cases) {
        Acq.interval = c.interval;
        Open();
        EXPECT_EQ(Label(DECLENCH_SLOPE), c.label) << c.interval;
        Commit(DECLENCH_QUIT);
    }
}

// ---- the absolute date through the widgets -------------------------------------------------

class TriggerDateTest : public TriggerTest {
protected:
    // Setup > Trigger, Absolute time chosen in the ring.
    int OpenAbsolute() {
        EXPECT_EQ(ui::SimulateMenuItem(menu, MENU_SETUP_TRIGGER), 0);
        const int p = TriggerPanel();
        EXPECT_GT(p, 0);
        ui::SetCtrlIndex(p, DECLENCH_KIND, 8);
        ui::SimulateCommit(p, DECLENCH_KIND);
        return p;
    }
    // The date typed into the field, then OK clicked.
    void TypeAndOk(int p, int field, const std::string& text) {
        ui::SimulateTyping(p, field, text);
        ui::SimulateCommit(p, DECLENCH_OK);
    }
};

// A date set stays set: reopened, the dialog shows it (not the clock), and OK without a change
// keeps it, so that Run still waits for it.
TEST_F(TriggerDateTest, ADateSetIsShownAgainAndKeptByOk) {
    langue = 2;  // day first
    int p = OpenAbsolute();
    EXPECT_EQ(Text(DECLENCH_ABSTIME), "15-12-2026 10:20:30");  // nothing set yet: now
    TypeAndOk(p, DECLENCH_ABSTIME, "16-12-2026 08:00:00");
    ASSERT_EQ(TriggerPanel(), 0);
    ASSERT_EQ(Acq.trigState, 3);

    AdvanceClock(3600);
    ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_SETUP_TRIGGER), 0);
    p = TriggerPanel();
    EXPECT_EQ(Kind(), 8);
    EXPECT_EQ(Text(DECLENCH_ABSTIME), "16-12-2026 08:00:00");
    ui::SimulateCommit(p, DECLENCH_KIND);  // the ring picked again shows it too
    EXPECT_EQ(Text(DECLENCH_ABSTIME), "16-12-2026 08:00:00");
    ui::SimulateCommit(p, DECLENCH_OK);
    EXPECT_EQ(TriggerPanel(), 0);
    EXPECT_EQ(Acq.trigState, 3);
    EXPECT_DOUBLE_EQ(Acq.trigDate, 20261216);
    EXPECT_DOUBLE_EQ(Acq.trigTime, 80000);

    StartRecording();
    Tick();
    EXPECT_EQ(Acq.nbPoints, 0);  // still waiting
    Stop();

    // In English the month comes first.
    langue = 1;
    ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_SETUP_TRIGGER), 0);
    EXPECT_EQ(Text(DECLENCH_ABSTIME), "12-16-2026 08:00:00");
    EXPECT_TRUE(responder_->log().empty());
}

// Run with a date already past asks first, No being the default: yes starts the recording at
// the first tick, no leaves everything as it was.
TEST_F(TriggerDateTest, ADatePastAsksAndStartsAtTheFirstTick) {
    SetClock({2026, 12, 15, 1, 0, 0, 0});
    const int p = OpenAbsolute();
    TypeAndOk(p, DECLENCH_ABSTIME, "12-14-2026 23:00:00");  // yesterday
    ASSERT_EQ(TriggerPanel(), 0);

    responder_->PushButton(2);
    kelta::Run();
    ASSERT_EQ(responder_->log().size(), 1u);
    const ui::PopupRequest& q = responder_->log()[0];
    EXPECT_EQ(q.kind, ui::PopupKind::Generic);
    EXPECT_EQ(q.title, "Warning !");
    EXPECT_EQ(q.text, "The trigger date has passed: start now?\n12-14-2026 23:00:00");
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(q.enterButton, 2);
    EXPECT_EQ(q.escapeButton, 2);
    EXPECT_EQ(Acq.running, 0);
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 0);
    EXPECT_EQ(Acq.trigState, 3);

    responder_->Clear();
    responder_->PushButton(1);
    kelta::Run();
    ASSERT_EQ(Acq.running, 1);
    EXPECT_EQ(TimerOn(MAIN_TRIGGER_TIMER), 1);
    HoldTimers();
    Value(1.25);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(Row(0), "    1 12-15-2026 01:00:00  01.250    ");
    Stop();

    // A date still ahead asks nothing.
    SetClock({2026, 12, 14, 22, 0, 0, 0});
    responder_->Clear();
    StartRecording();
    EXPECT_EQ(responder_->log().size(), 1u);  // only whether the earlier point may go
    Tick();
    EXPECT_EQ(Acq.nbPoints, 0);
}

// 29 February exists in leap years only (every fourth year, not the centuries but every fourth
// century), in the order of each language.
TEST_F(TriggerDateTest, TheTwentyNinthOfFebruaryExistsInLeapYearsOnly) {
    struct Case {
        int langue;
        const char* text;
        double date;  // 0: refused
    } cases[] = {
        {2, "29-02-2024 10:00:00", 20240229}, {2, "29-02-2027 10:00:00", 0}, {1, "02-29-2028 10:00:00", 20280229},
        {1, "02-29-2027 10:00:00", 0},        {0, "29-02-2000 10:00:00", 20000229}, {3, "29-02-1900 10:00:00", 0},
        {4, "29-02-2100 10:00:00", 0},        {4, "30-02-2024 10:00:00", 0},        {0, "28-02-2027 10:00:00", 20270228},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        langue = c.langue;
        responder_->Clear();
        const int p = OpenAbsolute();
        TypeAndOk(p, DECLENCH_ABSTIME, c.text);
        if (c.date != 0) {
            EXPECT_EQ(TriggerPanel(), 0);
            EXPECT_TRUE(responder_->log().empty());
            EXPECT_DOUBLE_EQ(Acq.trigDate, c.date);
        } else {
            ASSERT_EQ(responder_->log().size(), 1u);
            EXPECT_NE(responder_->log()[0].title.find("-125"), std::string::npos);
            EXPECT_NE(responder_->log()[0].text.find(std::string(c.text).substr(0, 10)), std::string::npos)
                << responder_->log()[0].text;
            ASSERT_GT(TriggerPanel(), 0);
            ui::SimulateCommit(p, DECLENCH_QUIT);
        }
    }
}

// A time or date typed wrong keeps message 25 and says under it what is wrong and the form
// expected.
TEST_F(TriggerDateTest, AMistypedTimeIsNamedUnderTheMessage) {
    struct Case {
        int langue;
        int kind;
        const char* text;
        const char* message;
    } cases[] = {
        {1, 8, "02-31-2027 10:00:00", "Error interpreting response\nDate: 02-31-2027 does not exist.\n"},
        {1, 8, "13-01-2027 10:00:00", "Error interpreting response\nDate: 13-01-2027 does not exist.\n"},
        {1, 8, "12-31-2027 24:00:00",
         "Error interpreting response\nTime: 24:00:00 does not exist (00:00:00 to 23:59:59).\n"},
        {1, 8, "2027-12-31 10:00",
         "Error interpreting response\nAbsolute time \"2027-12-31 10:00\": 19 characters, mm-dd-yyyy hh:mm:ss, "
         "e.g. 12-31-2027 08:00:00.\n"},
        {1, 7, "1:30:00",
         "Error interpreting response\nRelative time \"1:30:00\": 8 characters, hh:mm:ss (minutes and seconds 00 to "
         "59), e.g. 01:30:00.\n"},
        {2, 8, "31-02-2027 10:00:00", "\xDC" "bersetzungs Fehler\nDatum: 31-02-2027 gibt es nicht.\n"},
        {2, 8, "31.12.2027 10:00:00",
         "\xDC" "bersetzungs Fehler\nAbsolutzeit \x84" "31.12.2027 10:00:00\x93: 19 Zeichen, TT-MM-JJJJ hh:mm:ss, "
         "z. B. 31-12-2027 08:00:00.\n"},
        {0, 8, "31-02-2027 10:00:00", "Interpr\xE9tation incorrecte\nDate : le 31-02-2027 n'existe pas.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        langue = c.langue;
        responder_->Clear();
        ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_SETUP_TRIGGER), 0);
        const int p = TriggerPanel();
        ui::SetCtrlIndex(p, DECLENCH_KIND, c.kind);
        ui::SimulateCommit(p, DECLENCH_KIND);
        TypeAndOk(p, c.kind == 7 ? DECLENCH_RELTIME : DECLENCH_ABSTIME, c.text);
        ASSERT_EQ(responder_->log().size(), 1u);
        EXPECT_EQ(responder_->log()[0].text, c.message);
        EXPECT_NE(responder_->log()[0].title.find("-125"), std::string::npos);
        ASSERT_GT(TriggerPanel(), 0);  // open, with what was typed
        EXPECT_EQ(Text(c.kind == 7 ? DECLENCH_RELTIME : DECLENCH_ABSTIME), c.text);
        ui::SimulateCommit(p, DECLENCH_QUIT);
    }
}

// ---- the status line -------------------------------------------------------------------------

std::string StatusLine() {
    std::string s;
    ui::GetCtrlVal(FenPrinc.main, MAIN_STATUS, s);
    return s;
}

// The main window's status line says what Run waits for, with the time still to wait for a
// delay or a date, then that it records and that it stopped, with the points and the capacity.
TEST_F(TriggerDateTest, TheStatusLineTellsWhatIsAwaitedAndTheTimeLeft) {
    int visible = 0;
    ui::GetCtrlAttribute(FenPrinc.main, MAIN_STATUS, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(StatusLine(), "Stopped \x97 0 / 30000 points");

    // A delay, set in the dialog.
    ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_SETUP_TRIGGER), 0);
    int p = TriggerPanel();
    ui::SetCtrlIndex(p, DECLENCH_KIND, 7);
    ui::SimulateCommit(p, DECLENCH_KIND);
    TypeAndOk(p, DECLENCH_RELTIME, "00:00:03");
    ASSERT_EQ(TriggerPanel(), 0);
    StartRecording();
    EXPECT_EQ(StatusLine(), "Waiting for the trigger: Relative time, 00:00:03 left \x97 0 / 30000 points");
    Tick();
    EXPECT_EQ(StatusLine(), "Waiting for the trigger: Relative time, 00:00:02 left \x97 0 / 30000 points");
    for (int i = 0; i < 3; ++i) Tick();
    ASSERT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(StatusLine(), "Recording \x97 1 / 30000 points");
    AdvanceClock(1);
    ReadingTick();
    EXPECT_EQ(StatusLine(), "Recording \x97 2 / 30000 points");
    Stop();
    EXPECT_EQ(StatusLine(), "Stopped \x97 2 / 30000 points");
    langue = 2;
    Changement_langue();
    EXPECT_EQ(StatusLine(), "Gestoppt \x97 2 / 30000 Punkte");
    langue = 1;
    Changement_langue();

    // A date a day ahead, and a capacity below the whole buffer.
    SetClock({2026, 12, 15, 10, 20, 30, 0});
    p = OpenAbsolute();
    TypeAndOk(p, DECLENCH_ABSTIME, "12-16-2026 10:20:30");
    ASSERT_EQ(TriggerPanel(), 0);
    Acq.capacity = 1801;
    StartRecording();
    EXPECT_EQ(StatusLine(),
              "Waiting for the trigger: Absolute time 12-16-2026 10:20:30, 1d 00:00:00 left \x97 0 / 1801 points");
    AdvanceClock(3600 + 59);
    Tick();
    EXPECT_EQ(StatusLine(),
              "Waiting for the trigger: Absolute time 12-16-2026 10:20:30, 22:59:01 left \x97 0 / 1801 points");
    Stop();

    // Channel conditions.
    sims_[1] = Connect(1, 2);
    Condition(0, 1, 2.5);
    Condition(1, 5, 5.0, 1.0);
    Acq.trigState = 1;
    Acq.interval = 120;
    StartRecording();
    EXPECT_EQ(StatusLine(),
              "Waiting for the trigger: CH1 Higher threshold 2.5, CH2 Outside window 1 .. 5 \x97 0 / 1801 points");
    Stop();
    Condition(1, 4, 0.5);
    Acq.trigState = 1;
    StartRecording();
    EXPECT_EQ(StatusLine(),
              "Waiting for the trigger: CH1 Higher threshold 2.5, CH2 Lower slope 0.5/min \x97 0 / 1801 points");
}

// Without a screen the status line is left out of the window: nothing of it is painted, and
// its text still follows the recording.
TEST_F(TriggerDateTest, AWindowlessStatusLineKeepsItsTextOnly) {
    ShowStatusLine(false);
    int visible = -1;
    ui::GetCtrlAttribute(FenPrinc.main, MAIN_STATUS, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 0);
    StartRecording();
    ReadingTick();
    EXPECT_EQ(StatusLine(), "Recording \x97 1 / 30000 points");
    ui::GetCtrlAttribute(FenPrinc.main, MAIN_STATUS, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 0);
    ShowStatusLine(true);
}

// From the Setup menu to the first point, through the widgets as a user works them.
TEST_F(TriggerTest, SetUpThroughTheWidgetsAndWait) {
    sims_[1] = Connect(1, 2);
    ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_SETUP_TRIGGER), 0);
    const int p = TriggerPanel();
    ASSERT_GT(p, 0);
    EXPECT_TRUE(ui::IsPanelVisible(p));

    // CH1: above 2.5.
    ASSERT_EQ(ui::SimulateListClick(p, DECLENCH_CHANNEL, 0), 0);
    EXPECT_EQ(Text(DECLENCH_CHANNEL), "CH1");
    ui::SetCtrlIndex(p, DECLENCH_KIND, 1);
    ui::SimulateCommit(p, DECLENCH_KIND);
    EXPECT_EQ(Dimmed(DECLENCH_UPPER), 0);
    ui::SimulateTyping(p, DECLENCH_UPPER, "2.5");
    EXPECT_EQ(Summary(0), "CH1 : Higher threshold = 2.500000");
    EXPECT_DOUBLE_EQ(Trig[0].value1, 2.5);

    // CH2: below 0.5; a letter typed first is refused and changes nothing.
    ASSERT_EQ(ui::SimulateListClick(p, DECLENCH_CHANNEL, 1), 0);
    EXPECT_EQ(Kind(), 0);
    ui::SetCtrlIndex(p, DECLENCH_KIND, 2);
    ui::SimulateCommit(p, DECLENCH_KIND);
    ui::SimulateTyping(p, DECLENCH_LOWER, "x");
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].text, "Channel 2 : \"x\" is not a number.");
    ui::SimulateTyping(p, DECLENCH_LOWER, "0.5");
    EXPECT_EQ(Summary(1), "CH2 : Lower threshold = 0.500000");

    // Back on CH1 its own condition shows.
    ASSERT_EQ(ui::SimulateListClick(p, DECLENCH_CHANNEL, 0), 0);
    EXPECT_EQ(Kind(), 1);
    EXPECT_EQ(Text(DECLENCH_UPPER), "2.5");

    ui::SimulateCommit(p, DECLENCH_OK);
    EXPECT_EQ(TriggerPanel(), 0);
    EXPECT_EQ(Mesure[0].trigKind, 1);
    EXPECT_DOUBLE_EQ(Mesure[0].trigV1, 2.5);
    EXPECT_EQ(Mesure[1].trigKind, 2);
    EXPECT_DOUBLE_EQ(Mesure[1].trigV1, 0.5);
    EXPECT_EQ(Acq.trigState, 1);

    // Waiting: CH2 falls below 0.5 first.
    StartRecording();
    Value(*sims_[0], 1.0);
    Value(*sims_[1], 1.0);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 0);
    Value(*sims_[1], 0.25);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 1);
    EXPECT_EQ(Row(0), "    1 12-15-2026 10:20:30  1.0000     0.2500    ");
}

}  // namespace
}  // namespace kelta
