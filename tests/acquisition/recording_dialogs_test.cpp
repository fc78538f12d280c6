// The sorting-out, alarm, reading-interval and scale dialogs, driven through their widgets the
// way a user drives them (menu item, list rows, typing, switches, OK), and their effect on the
// recording against simulated quiro instruments. Popups are answered by the scripted responder.
#include "acquisition/recording_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_menu.h"
#include "display/windows.h"
#include "instrument/instrument.h"
#include "lang/language.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"
#include "tests/support/quiro_channel.h"

namespace kelta {
namespace {

using namespace uir;

// Fixture for the four Setup dialogs. Each test starts at a fixed clock, with the Cadence timer
// callback and the recording hooks installed, file-menu commands logged rather than run, and
// grafic pointing at the first channel's window.
class RecordingDialogsTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        RegisterSetupCallbacks();  // before the menu bar is loaded, which binds them by name
        MainWindowTest::SetUp();
        // A fixed clock, so every test sees the same date and time whatever day it runs.
        SetClock({2026, 12, 15, 10, 20, 30, 0});
        ui::RegisterCallback("Cadence", Cadence);
        InstallRecordingHooks();
        // File commands are only recorded, so a test can check that an interval OK asked for
        // MENU_FILE_NEW and that a refused or quitted dialog asked for nothing.
        SetFileCommand([this](int item) { fileCommands_.push_back(item); });
        grafic = Mesure[0].window;
        // The dialogs under test act on CH1's window, which must be a graph window; window 0 is
        // the data list.
        ASSERT_GE(grafic, 2);
    }
    void TearDown() override {
        // Closes any dialog a test left open through its close box, then checks that it really
        // went, so a failing test cannot leave a panel behind for the next one.
        for (int id : {TRI, ALARME, INTERVALLE, ECHELLE}) {
            const int p = RecordingDialogPanel(id);
            if (p > 0) ui::SimulatePanelClose(p);
            EXPECT_EQ(RecordingDialogPanel(id), 0);
        }
        // A recording left running is stopped before the simulators go away. The serial port map
        // and time scale are restored because Connect changes them.
        Stop();
        for (auto& s : sims_)
            if (s) s->Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        SetFileCommand(nullptr);
        MainWindowTest::TearDown();
    }

    // Opens a dialog through its Setup-menu item and gives its panel (0 when it did not open).
    int Open(int item, int panelId) {
        // The menu callback must return 0; the panel is then looked up by its id, and 0 means the
        // item opened nothing.
        EXPECT_EQ(ui::SimulateMenuItem(menu, item), 0);
        return RecordingDialogPanel(panelId);
    }
    // Short names for the shared control helpers, so the case tables below stay readable.
    static void Pick(int panel, int ring, int value) { test::PickItem(panel, ring, value); }
    static void Type(int panel, int control, const std::string& text) { test::TypeInto(panel, control, text); }
    static std::string Text(int panel, int control) { return test::CtrlText(panel, control); }
    static std::string Line(int panel, int control, int row) { return test::ItemLabel(panel, control, row); }
    static int Value(int panel, int control) { return test::CtrlValue(panel, control); }
    static int Dimmed(int panel, int control) { return test::CtrlDimmed(panel, control); }
    static std::string Label(int panel, int control) { return test::CtrlLabel(panel, control); }
    static std::string Title(int panel) { return test::PanelTitle(panel); }
    // The last popup's title, "" when none was shown.
    std::string LastPopupTitle() const { return responder_->log().empty() ? "" : responder_->log().back().title; }
    // Same as LastPopupTitle, for the body text of the last popup.
    std::string LastPopupText() const { return responder_->log().empty() ? "" : responder_->log().back().text; }

    // Everything the four dialogs may write, as one text to compare before and after.
    static std::string Snapshot() {
        std::ostringstream o;
        // Acquisition settings come first, then one line per channel and per window, then the Y
        // axis of CH1's graph. A change to any field a dialog may write makes two snapshots
        // differ.
        o << Acq.interval << ' ' << Acq.fastInterval << ' ' << Acq.fastChannel << ' ' << Acq.fastThreshold << ' '
          << Acq.capacity << ' ' << Acq.filterActive << ' ' << val << ' ' << check << " [" << s1 << "]\n";
        for (const ChannelRecord& m : Mesure)
            o << m.filterKind << ' ' << m.filterV1 << ' ' << m.filterV2 << ' ' << m.alarmKind << ' ' << m.alarmOn << ' '
              << m.alarmLow << ' ' << m.alarmHigh << ' ' << m.scaleMode << ' ' << m.scaleMin << ' ' << m.scaleMax << '\n';
        for (const WindowRecord& w : Info)
            o << w.alarmKind << ' ' << w.alarmOn << ' ' << w.alarmLow << ' ' << w.alarmHigh << ' ' << w.alarmLowLine << ' '
              << w.alarmHighLine << '\n';
        // The axis read back belongs to the graph holding CH1, which is the window the scales
        // dialog edits in these tests.
        const int g = Info[static_cast<std::size_t>(Mesure[0].window)].panel;
        int mode = 0, eng = 0, prec = 0;
        double lo = 0, hi = 0;
        ui::GetAxisScaling(g, GRAPH_GRAPH, ui::YAXIS, mode, lo, hi);
        ui::GetYAxisFormat(g, GRAPH_GRAPH, eng, prec);
        o << mode << ' ' << lo << ' ' << hi << ' ' << eng << ' ' << prec << ' ' << ui::GetPlotCount(g, GRAPH_GRAPH);
        return o.str();
    }

    // ---- simulated instruments, as the sampling tests use them ----
    static std::unique_ptr<sim::QuiroSim> Connect(int ch, int port) {
        // Serial timeouts run at 2% of their length so exchanges with the simulator stay quick;
        // TearDown sets the scale back to 1.
        SetSerialTimeScale(0.02);
        return test::ConnectQuiroChannel(ch, port);
    }
    static void SimValue(sim::QuiroSim& s, double v) { test::SetConstant(s, v); }
    void StartRecording() {
        // Run must leave Acq.running at 1. test::HoldTimers follows it so that the tests drive
        // readings themselves through Tick.
        kelta::Run();
        ASSERT_EQ(Acq.running, 1);
        test::HoldTimers();
    }
    // Calls the main timer callback directly, as one tick of MAIN_TIMER; the filter tests count
    // stored points after each call.
    void Tick() { Cadence(FenPrinc.main, MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0); }

    std::vector<int> fileCommands_;
    // One simulator per channel slot, filled by the tests that need instruments and stopped in
    // TearDown.
    std::unique_ptr<sim::QuiroSim> sims_[4];
};

// ===== Sorting-out ============================================================================

TEST_F(RecordingDialogsTest, SortingSummaryLinesAtOpening) {
    // kind is the stored filter code and ringIndex its row in the kind ring. Codes 3 and 4 are not
    // offered, so codes 5 and 6 sit at rows 3 and 4.
    struct Case {
        int kind;
        double v1, v2;
        int ringIndex;
        const char* line;
    } cases[] = {
        {0, 0.0, 0.0, 0, "CH1 : None"},
        {1, 10.0, 0.0, 1, "CH1 : Higher threshold = 10.000000"},
        {2, -2.5, 0.0, 2, "CH1 : Lower threshold = -2.500000"},
        {5, 5.0, 1.0, 3, "CH1 : 1.000000 < Outside window > 5.000000"},
        {6, 5.0, 1.0, 4, "CH1 : 1.000000 > Inside window < 5.000000"},
    };
    // Each case opens the dialog afresh on CH1's stored condition and closes it with Quit, so no
    // case sees another's edits.
    for (const Case& c : cases) {
        Mesure[0].filterKind = c.kind;
        Mesure[0].filterV1 = c.v1;
        Mesure[0].filterV2 = c.v2;
        const int p = Open(MENU_SETUP_SORT, TRI);
        ASSERT_GT(p, 0);
        EXPECT_EQ(Line(p, TRI_SUMMARY, 0), c.line) << c.kind;
        int index = -1;
        ui::GetCtrlIndex(p, TRI_KIND, index);
        EXPECT_EQ(index, c.ringIndex) << c.kind;
        // The upper field is live for code 1 and for the two windows; the lower field is live for
        // code 2 and above.
        EXPECT_EQ(Dimmed(p, TRI_UPPER), c.kind == 1 || c.kind >= 5 ? 0 : 1) << c.kind;
        EXPECT_EQ(Dimmed(p, TRI_LOWER), c.kind >= 2 ? 0 : 1) << c.kind;
        // Fields show values without trailing zeros. For a window the lower field holds filterV2
        // (1 here), and the summary puts the lower bound first: 1.000000 < ... > 5.000000.
        if (c.kind == 2) {
            EXPECT_EQ(Text(p, TRI_LOWER), "-2.5");
        }
        if (c.kind >= 5) {
            EXPECT_EQ(Text(p, TRI_LOWER), "1");
        }
        // Quit closes the panel without writing anything, so the next case starts from the Mesure
        // values it set itself.
        ui::SimulateCommit(p, TRI_QUIT);
        EXPECT_EQ(RecordingDialogPanel(TRI), 0);
    }
}

// Editing in the dialog changes only the working copy Filtr[0] and the summary line until OK.
// After OK the channel record takes the values, and a non-None kind sets Acq.filterActive. For
// code 1 the line reads "None " with a trailing blank when picked, unlike the line built at
// opening, and 1e-13 is stored and shown as 0.
TEST_F(RecordingDialogsTest, SortingEditsShowTheConditionAndPutWindowsRightSideUp) {
    struct Case {
        int kind;
        const char* upper;
        const char* lower;
        double v1, v2;
        const char* upperShown;
        const char* lowerShown;
        const char* line;
    } cases[] = {
        {0, nullptr, nullptr, 0.0, 0.0, nullptr, nullptr, "CH1 : None "},
        {1, "12.5", nullptr, 12.5, 0.0, "12.5", nullptr, "CH1 : Higher threshold = 12.500000"},
        {1, "1e-13", nullptr, 0.0, 0.0, "0", nullptr, "CH1 : Higher threshold = 0.000000"},
        {2, nullptr, "-3", -3.0, 0.0, nullptr, "-3", "CH1 : Lower threshold = -3.000000"},
        // upper 2 and lower 3: outside keeps the upper value, inside the lower one
        {5, "2.0", "3.0", 2.0, 2.0, "2", "2", "CH1 : 2.000000 < Outside window > 2.000000"},
        {6, "2.0", "3.0", 3.0, 3.0, "3", "3", "CH1 : 3.000000 > Inside window < 3.000000"},
        {5, "5", "1", 5.0, 1.0, "5", "1", "CH1 : 1.000000 < Outside window > 5.000000"},
    };
    for (const Case& c : cases) {
        const int p = Open(MENU_SETUP_SORT, TRI);
        ASSERT_GT(p, 0);
        // Pick selects the kind first, so the dimming of the fields is already right for the
        // typing that follows.
        Pick(p, TRI_KIND, c.kind);
        if (c.upper) ui::SimulateTyping(p, TRI_UPPER, c.upper);
        if (c.lower) ui::SimulateTyping(p, TRI_LOWER, c.lower);
        // Filtr[0] follows each pick and typed value at once, before OK.
        EXPECT_EQ(Filtr[0].kind, c.kind);
        EXPECT_DOUBLE_EQ(Filtr[0].value1, c.v1) << c.line;
        if (c.kind >= 5) {
            EXPECT_DOUBLE_EQ(Filtr[0].value2, c.v2) << c.line;
        }
        if (c.upperShown) {
            EXPECT_EQ(Text(p, TRI_UPPER), c.upperShown);
        }
        if (c.lowerShown) {
            EXPECT_EQ(Text(p, TRI_LOWER), c.lowerShown);
        }
        EXPECT_EQ(Line(p, TRI_SUMMARY, 0), c.line);
        EXPECT_EQ(Mesure[0].filterKind, 0);  // nothing before OK
        ui::SimulateCommit(p, TRI_OK);
        EXPECT_EQ(RecordingDialogPanel(TRI), 0);
        EXPECT_EQ(Mesure[0].filterKind, c.kind);
        EXPECT_DOUBLE_EQ(Mesure[0].filterV1, c.v1);
        EXPECT_EQ(Acq.filterActive, c.kind != 0 ? 1 : 0);
        // Resets CH1 to None, which the "nothing before OK" check of the next case relies on.
        Mesure[0].filterKind = 0;
        Mesure[0].filterV1 = Mesure[0].filterV2 = 0.0;
    }
    // No case may raise a popup, not even the window typed upside down.
    EXPECT_TRUE(responder_->log().empty());
}

// Only connected channels are listed; setting the port makes CH2 one of them.
TEST_F(RecordingDialogsTest, SortingKeepsEachChannelsConditionAndAllNoneClearsTheFilter) {
    Mesure[1].port = 2;  // CH2 connected (no exchange happens in the dialog)
    Mesure[1].filterKind = 6;
    Mesure[1].filterV1 = 4.0;
    Mesure[1].filterV2 = 2.0;
    Acq.filterActive = 1;
    const int p = Open(MENU_SETUP_SORT, TRI);
    ASSERT_GT(p, 0);
    int rows = 0;
    // Two rows: CH1 always, and CH2 because its port is set.
    ui::GetNumListItems(p, TRI_CHANNEL, rows);
    ASSERT_EQ(rows, 2);
    EXPECT_EQ(Line(p, TRI_CHANNEL, 1), "CH2");
    EXPECT_EQ(Line(p, TRI_SUMMARY, 1), "CH2 : 2.000000 > Inside window < 4.000000");
    // The last channel is the one shown; CH2 is "Inside window", the fifth item.
    int index = -1;
    ui::GetCtrlIndex(p, TRI_KIND, index);
    EXPECT_EQ(index, 4);

    // Clicking a row loads that channel's stored condition into the ring and fields; CH1 has none,
    // so the ring shows 0.
    ASSERT_EQ(ui::SimulateListClick(p, TRI_CHANNEL, 0), 0);
    EXPECT_EQ(Value(p, TRI_KIND), 0);
    Pick(p, TRI_KIND, 1);
    // Typed but not confirmed with Enter: clicking the other channel takes it all the same.
    ui::SetCtrlVal(p, TRI_UPPER, "7.5");
    ASSERT_EQ(ui::SimulateListClick(p, TRI_CHANNEL, 1), 0);
    EXPECT_EQ(Filtr[0].kind, 1);
    EXPECT_DOUBLE_EQ(Filtr[0].value1, 7.5);
    // Back on CH2, its stored window (code 6, upper 4, lower 2) is shown again untouched by the
    // CH1 edit.
    EXPECT_EQ(Value(p, TRI_KIND), 6);
    EXPECT_EQ(Text(p, TRI_UPPER), "4");
    EXPECT_EQ(Text(p, TRI_LOWER), "2");
    // CH2 is set to None while CH1 keeps code 1, so after OK the filter stays active.
    Pick(p, TRI_KIND, 0);
    ui::SimulateCommit(p, TRI_OK);
    EXPECT_EQ(Mesure[0].filterKind, 1);
    EXPECT_DOUBLE_EQ(Mesure[0].filterV1, 7.5);
    EXPECT_EQ(Mesure[1].filterKind, 0);
    EXPECT_EQ(Acq.filterActive, 1);

    // Everything back to None: the tick tests nothing any more.
    const int q = Open(MENU_SETUP_SORT, TRI);
    ASSERT_EQ(ui::SimulateListClick(q, TRI_CHANNEL, 0), 0);
    Pick(q, TRI_KIND, 0);
    ui::SimulateCommit(q, TRI_OK);
    EXPECT_EQ(Mesure[0].filterKind, 0);
    // Acq.filterActive drops to 0 only once no listed channel keeps a condition.
    EXPECT_EQ(Acq.filterActive, 0);
}

// A bad value is refused twice: when typed, with one popup and the value and summary unchanged,
// and again on OK, which then leaves the panel open and the snapshot as it was.
TEST_F(RecordingDialogsTest, SortingRefusesAValueThatIsNoNumber) {
    Mesure[0].filterKind = 1;
    Mesure[0].filterV1 = 3.0;
    Acq.filterActive = 1;
    const std::string before = Snapshot();
    const int p = Open(MENU_SETUP_SORT, TRI);
    // The empty string, a doubled decimal point and an exponent that overflows a double are
    // refused just like letters.
    for (const char* bad : {"abc", "", "1.2.3", "1e999"}) {
        responder_->Clear();
        Type(p, TRI_UPPER, bad);
        ASSERT_EQ(responder_->log().size(), 1u) << bad;
        // The message names the channel of the field, here Channel 1, and quotes the text exactly
        // as typed.
        EXPECT_EQ(LastPopupText(), std::string("Channel 1 : \"") + bad + "\" is not a number.");
        EXPECT_DOUBLE_EQ(Filtr[0].value1, 3.0);
        EXPECT_EQ(Line(p, TRI_SUMMARY, 0), "CH1 : Higher threshold = 3.000000");
        responder_->Clear();
        ui::SimulateCommit(p, TRI_OK);
        EXPECT_EQ(responder_->log().size(), 1u);
        EXPECT_EQ(RecordingDialogPanel(TRI), p);  // still open
        EXPECT_EQ(Snapshot(), before);
    }
}

// ===== The filter in the reading tick ==========================================================

TEST_F(RecordingDialogsTest, AFilterSetInTheDialogRejectsTheWholeTick) {
    // CH1 with "Higher threshold = 10" refuses any reading above 10. At 9.9 and 10.0 both channels
    // are stored; at 10.1 the tick stores nothing and stops after reading CH1, so CH2's slot stays
    // 0.
    sims_[0] = Connect(0, 1);
    sims_[1] = Connect(1, 2);
    SimValue(*sims_[1], 7.0);
    const int p = Open(MENU_SETUP_SORT, TRI);
    ASSERT_GT(p, 0);
    ASSERT_EQ(ui::SimulateListClick(p, TRI_CHANNEL, 0), 0);
    Pick(p, TRI_KIND, 1);
    ui::SimulateTyping(p, TRI_UPPER, "10.0");
    ui::SimulateCommit(p, TRI_OK);
    ASSERT_EQ(Acq.filterActive, 1);
    StartRecording();
    // 10.0 itself passes: only a value strictly above the threshold is rejected.
    for (double v : {9.9, 10.0}) {
        SimValue(*sims_[0], v);
        Tick();
    }
    ASSERT_EQ(Acq.nbPoints, 2);
    EXPECT_NEAR(point[0][1], 10.0, 1e-9);
    EXPECT_NEAR(point[1][1], 7.0, 1e-9);
    SimValue(*sims_[0], 10.1);
    Tick();
    EXPECT_EQ(Acq.nbPoints, 2);           // nothing stored
    EXPECT_NEAR(point[0][2], 10.1, 1e-5);  // CH1 was read ...
    EXPECT_EQ(point[1][2], 0.0);           // ... CH2 was not
    int rows = 0;
    // The data list shows only the two stored points; the rejected tick adds no row.
    ui::GetNumListItems(Info[0].panel, DATA_LIST, rows);
    EXPECT_EQ(rows, 2);
}

TEST_F(RecordingDialogsTest, FilterKindsInTheReadingTick) {
    sims_[0] = Connect(0, 1);
    // Each condition names the values it rejects, and the bounds themselves always pass. Code 2
    // rejects below 10. Code 5 rejects below 1 or above 5. Code 6 rejects strictly between 1 and
    // 5.
    struct Case {
        int kind;
        double v1, v2, reading;
        bool stored;
    } cases[] = {
        {2, 10.0, 0.0, 9.9, false}, {2, 10.0, 0.0, 10.0, true}, {5, 5.0, 1.0, 1.0, true}, {5, 5.0, 1.0, 5.0, true},
        {5, 5.0, 1.0, 0.9, false},  {5, 5.0, 1.0, 5.1, false},  {6, 5.0, 1.0, 3.0, false}, {6, 5.0, 1.0, 1.0, true},
        {6, 5.0, 1.0, 5.0, true},
    };
    StartRecording();
    // The flag is set by hand after Run, since no dialog OK sets it here; each case then writes
    // its condition straight into the channel record.
    Acq.filterActive = 1;
    for (const Case& c : cases) {
        Mesure[0].filterKind = c.kind;
        Mesure[0].filterV1 = c.v1;
        Mesure[0].filterV2 = c.v2;
        SimValue(*sims_[0], c.reading);
        const int before = Acq.nbPoints;
        Tick();
        EXPECT_EQ(Acq.nbPoints, before + (c.stored ? 1 : 0)) << c.kind << ' ' << c.reading;
    }
}

// ===== Alarm ===================================================================================

TEST_F(RecordingDialogsTest, AlarmKindsAndTheExchangeOfThresholds) {
    // Codes as the cases show them: 1 low only, 11 high only, 10 both, 0 none. wantLow and
    // wantHigh are the thresholds stored after OK. exchanged means the two typed values were
    // swapped. A side that is switched off keeps its old threshold, as the last two cases show.
    struct Case {
        const char* what;
        int oldKind;
        double oldLow, oldHigh;
        const char* low;   // nullptr: low switch off
        const char* high;  // nullptr: high switch off
        int kind;
        double wantLow, wantHigh;
        bool exchanged;
    } cases[] = {
        {"low only", 0, 0, 0, "1.0", nullptr, 1, 1.0, 0.0, false},
        {"high only", 0, 0, 0, nullptr, "5.0", 11, 0.0, 5.0, false},
        {"both", 0, 0, 0, "1.0", "5.0", 10, 1.0, 5.0, false},
        {"both inverted", 0, 0, 0, "5.0", "1.0", 10, 1.0, 5.0, true},
        {"low 5 alone over an old high 1", 11, 0.0, 1.0, "5.0", nullptr, 1, 5.0, 1.0, false},
        {"a high added to a low", 1, 1.0, 0.0, "1.0", "5.0", 10, 1.0, 5.0, false},
        {"none", 10, 1.0, 5.0, nullptr, nullptr, 0, 1.0, 5.0, false},
    };
    const int w = Mesure[0].window;
    WindowRecord& r = Info[static_cast<std::size_t>(w)];
    // Each case writes the window's previous alarm first, so the opening state of both switches is
    // checked against oldKind.
    for (const Case& c : cases) {
        r.alarmKind = c.oldKind;
        r.alarmLow = c.oldLow;
        r.alarmHigh = c.oldHigh;
        const int p = Open(MENU_SETUP_ALARM, ALARME);
        ASSERT_GT(p, 0) << c.what;
        // The dialog shows the window's alarm.
        EXPECT_EQ(Value(p, ALARME_LOW_ON), c.oldKind != 0 && c.oldKind <= 10 ? 1 : 0) << c.what;
        EXPECT_EQ(Value(p, ALARME_HIGH_ON), c.oldKind >= 10 ? 1 : 0) << c.what;
        // A commit toggles a switch, so each one is clicked only when its state differs from the
        // one the case wants.
        if (Value(p, ALARME_LOW_ON) != (c.low ? 1 : 0)) ui::SimulateCommit(p, ALARME_LOW_ON);
        if (Value(p, ALARME_HIGH_ON) != (c.high ? 1 : 0)) ui::SimulateCommit(p, ALARME_HIGH_ON);
        // A switched-off threshold field is dimmed, and its old value stays untouched.
        EXPECT_EQ(Dimmed(p, ALARME_LOW), c.low ? 0 : 1);
        EXPECT_EQ(Dimmed(p, ALARME_HIGH), c.high ? 0 : 1);
        if (c.low) ui::SimulateTyping(p, ALARME_LOW, c.low);
        if (c.high) ui::SimulateTyping(p, ALARME_HIGH, c.high);
        ui::SimulateCommit(p, ALARME_OK);
        EXPECT_EQ(RecordingDialogPanel(ALARME), 0) << c.what;
        EXPECT_EQ(r.alarmKind, c.kind) << c.what;
        EXPECT_DOUBLE_EQ(r.alarmLow, c.wantLow) << c.what;
        EXPECT_DOUBLE_EQ(r.alarmHigh, c.wantHigh) << c.what;
        // A line id above 0 means that threshold is drawn on the graph; a side that is switched
        // off has no line.
        EXPECT_EQ(r.alarmLowLine > 0, c.low != nullptr) << c.what;
        EXPECT_EQ(r.alarmHighLine > 0, c.high != nullptr) << c.what;
        if (c.low && c.high) {  // the low line is drawn first
            // The low line is drawn with the typed low value, and the swap also exchanges the line
            // ids. After an inverted entry alarmLowLine is therefore the larger id.
            EXPECT_EQ(r.alarmLowLine > r.alarmHighLine, c.exchanged) << c.what;
        }
        // Only the lines of this OK are on the graph (with the channel's curve, when drawn).
        const int lines = (c.low ? 1 : 0) + (c.high ? 1 : 0);
        EXPECT_EQ(ui::GetPlotCount(r.panel, GRAPH_GRAPH), lines + (Mesure[0].plot > 0 ? 1 : 0)) << c.what;
        // The window's alarm is copied to the channel shown in it as well.
        EXPECT_EQ(Mesure[0].alarmKind, c.kind);
        EXPECT_DOUBLE_EQ(Mesure[0].alarmLow, c.wantLow);
    }
    EXPECT_TRUE(responder_->log().empty());
}

// Two passes, sound off then on: the low line is drawn either way, and the beeps are counted over
// three readings of a live recording.
TEST_F(RecordingDialogsTest, AlarmWithoutSoundDrawsTheLineButNeverBeeps) {
    sims_[0] = Connect(0, 1);
    grafic = Mesure[0].window;
    for (int sound : {0, 1}) {
        const int p = Open(MENU_SETUP_ALARM, ALARME);
        ASSERT_GT(p, 0);
        // The low switch carries over from the previous pass, so it is clicked only while off.
        if (Value(p, ALARME_LOW_ON) == 0) ui::SimulateCommit(p, ALARME_LOW_ON);
        ui::SimulateTyping(p, ALARME_LOW, "1.0");
        if (Value(p, ALARME_SOUND) != sound) ui::SimulateCommit(p, ALARME_SOUND);
        ui::SimulateCommit(p, ALARME_OK);
        const WindowRecord& r = Info[static_cast<std::size_t>(Mesure[0].window)];
        EXPECT_EQ(r.alarmOn, sound);
        EXPECT_GT(r.alarmLowLine, 0);
        ResetBeepCount();
        // Each pass starts a new recording. On the second pass the popup about the points of the
        // first is answered by the button pushed at the end of the first pass.
        StartRecording();
        for (double v : {0.5, 1.0, 0.99}) {
            SimValue(*sims_[0], v);
            Tick();
        }
        Stop();
        EXPECT_EQ(BeepCount(), sound ? 2 : 0);  // 0.5 and 0.99 are below 1.0; 1.0 is not
        responder_->PushButton(1);              // the next Run discards the points
    }
}

// The alarm goes to every channel shown in CH1's window. CH3 is connected but has no window (-1),
// so it keeps none.
TEST_F(RecordingDialogsTest, AlarmGoesToEveryChannelOfTheWindow) {
    Mesure[1].port = 2;
    Mesure[1].window = Mesure[0].window;  // both curves in one window
    Mesure[2].port = 3;
    Mesure[2].window = -1;
    const int p = Open(MENU_SETUP_ALARM, ALARME);
    // Only the high switch is turned on, giving code 11 and a sounding alarm on both channels.
    ui::SimulateCommit(p, ALARME_HIGH_ON);
    ui::SimulateTyping(p, ALARME_HIGH, "2.5");
    ui::SimulateCommit(p, ALARME_OK);
    for (int ch : {0, 1}) {
        const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        EXPECT_EQ(m.alarmKind, 11) << ch;
        EXPECT_DOUBLE_EQ(m.alarmHigh, 2.5) << ch;
        EXPECT_EQ(m.alarmOn, 1) << ch;
    }
    EXPECT_EQ(Mesure[2].alarmKind, 0);
}

// The low threshold was valid, but OK is all or nothing: a bad high threshold leaves every field
// as it was, lines included.
TEST_F(RecordingDialogsTest, AlarmRefusesAThresholdThatIsNoNumber) {
    const std::string before = Snapshot();
    const int p = Open(MENU_SETUP_ALARM, ALARME);
    ui::SimulateCommit(p, ALARME_LOW_ON);
    ui::SimulateTyping(p, ALARME_LOW, "1.0");
    ui::SimulateCommit(p, ALARME_HIGH_ON);
    ui::SimulateTyping(p, ALARME_HIGH, "x5");
    ui::SimulateCommit(p, ALARME_OK);
    // Unlike the sorting message, this one names no channel.
    EXPECT_EQ(LastPopupText(), "\"x5\" is not a number.");
    EXPECT_EQ(RecordingDialogPanel(ALARME), p);
    EXPECT_EQ(Snapshot(), before);  // not even the low line
}

// ===== Reading interval ========================================================================

TEST_F(RecordingDialogsTest, IntervalCapacityForTheIntervals) {
    // val is the longest duration in seconds: 30000 readings at the interval in force, where code
    // 0 stands for 0.5 s and a high-speed interval (fast not -1) replaces the reading interval.
    // For example 2 s with fast 1 gives 30000, and 12 s gives 360000, shown as 4d 04:00; the day
    // letter follows langue.
    struct Case {
        int interval, fast, language;
        int val;
        const char* text;
    } cases[] = {
        {1, -1, 1, 30000, "08:20:00"},  {2, 1, 1, 30000, "08:20:00"},    {60, -1, 1, 1800000, "20d"},
        {60, -1, 0, 1800000, "20j"},    {12, -1, 1, 360000, "4d 04:00"}, {0, -1, 1, 15000, "04:10:00"},
        {3600, -1, 2, 108000000, "1250t"},
    };
    // val starts at 0, so the check that it waits for OK can tell opening from committing.
    val = 0;
    for (const Case& c : cases) {
        langue = c.language;
        Acq.interval = c.interval;
        Acq.fastInterval = c.fast;
        // A stale capacity; OK without a duration sets it back to kPointCapacity.
        Acq.capacity = 1234;
        const int p = Open(MENU_SETUP_INTERVAL, INTERVALLE);
        ASSERT_GT(p, 0);
        EXPECT_EQ(Text(p, INTERVALLE_CAPACITY), c.text) << c.interval;
        EXPECT_EQ(val, 0) << "val waits for OK";
        ui::SimulateCommit(p, INTERVALLE_OK);
        EXPECT_EQ(RecordingDialogPanel(INTERVALLE), 0);
        EXPECT_EQ(val, c.val) << c.interval;
        EXPECT_EQ(Acq.capacity, kPointCapacity);
        EXPECT_EQ(Acq.interval, c.interval);
        EXPECT_EQ(Acq.fastInterval, c.fast);
        val = 0;
    }
    EXPECT_TRUE(responder_->log().empty());
}

TEST_F(RecordingDialogsTest, CapacityTextAtItsBoundaries) {
    // Below 4 days the text is hh:mm:ss with hours past 24 (345599 s is 95:59:59). From 4 days it
    // is "Nd hh:00" with minutes dropped, not rounded, and from 11 days only the days remain.
    langue = 1;
    EXPECT_EQ(CapacityText(345599), "95:59:59");
    EXPECT_EQ(CapacityText(345600), "4d 00:00");
    EXPECT_EQ(CapacityText(10 * 86400 + 23 * 3600 + 3599), "10d 23:00");
    EXPECT_EQ(CapacityText(11 * 86400), "11d");
    langue = 4;
    EXPECT_EQ(CapacityText(11 * 86400), "11g");
    // LongestDuration takes the stored interval code: 0 gives 15000 (0.5 s × 30000) and 3 gives
    // 90000. A product that overflows int is clamped to 2147483647.
    EXPECT_EQ(LongestDuration(0), 15000);
    EXPECT_EQ(LongestDuration(3), 90000);
    EXPECT_EQ(LongestDuration(1000000), 2147483647);  // no overflow for an odd settings value
}

// The capacity is the duration divided by the interval in force, plus one point, with a duration
// of exactly val giving 30000. One hour at 2 s gives 1801, at 0.5 s 7201, and with the 1 s high
// speed 3601. 99:59:59 at 60 s gives 5999 whole intervals plus one, 6000. A duration longer than
// val is refused.
TEST_F(RecordingDialogsTest, IntervalDurationGivesTheCapacity) {
    struct Case {
        int interval, fast;
        const char* duration;
        int capacity;  // 0: refused with message 27
    } cases[] = {
        {2, -1, "000 01:00:00", 1801},
        {0, -1, "000 01:00:00", 7201},
        {2, 1, "000 01:00:00", 3601},        // the high-speed interval is in force
        {1, -1, "000 08:20:00", 30000},      // exactly val: no point added
        {1, -1, "000 10:00:00", 0},          // 36000 s > 30000 s
        {60, -1, "020 20:00:00", 30000},      // 1800000 s, exactly val
        {60, -1, "000 99:59:59", 6000},
    };
    for (const Case& c : cases) {
        Acq.interval = c.interval;
        Acq.fastInterval = c.fast;
        // check and s1 are cleared before each case, so a passing case proves that OK set them.
        check = 0;
        s1.clear();
        responder_->Clear();
        const std::string before = Snapshot();
        const int p = Open(MENU_SETUP_INTERVAL, INTERVALLE);
        ASSERT_GT(p, 0);
        EXPECT_EQ(Dimmed(p, INTERVALLE_DURATION), 1);
        ui::SimulateCommit(p, INTERVALLE_DURATION_ON);
        EXPECT_EQ(Dimmed(p, INTERVALLE_DURATION), 0);
        ui::SimulateTyping(p, INTERVALLE_DURATION, c.duration);
        ui::SimulateCommit(p, INTERVALLE_OK);
        if (c.capacity == 0) {
            // The title carries the numbered error; the body gives its standard text and then the
            // explanation.
            EXPECT_EQ(LastPopupTitle(), "Error n\xB0 -127") << c.duration;
            // Under the numbered message: the duration and the capacity it exceeds.
            EXPECT_EQ(LastPopupText(), std::string("Impossible to do this command\nDuration ") + c.duration +
                                           ": longer than the recording capacity at this interval (08:20:00).\n");
            EXPECT_EQ(RecordingDialogPanel(INTERVALLE), p);
            EXPECT_EQ(Snapshot(), before);
            // Quit closes the refused dialog, so the next case opens a new one and the final panel
            // check holds in both branches.
            ui::SimulateCommit(p, INTERVALLE_QUIT);
        } else {
            EXPECT_TRUE(responder_->log().empty()) << c.duration;
            EXPECT_EQ(Acq.capacity, c.capacity) << c.duration;
            EXPECT_EQ(check, 1);
            EXPECT_EQ(s1, c.duration);
        }
        EXPECT_EQ(RecordingDialogPanel(INTERVALLE), 0);
    }
    // The duration shown again next time, and switched off: the whole buffer.
    const int p = Open(MENU_SETUP_INTERVAL, INTERVALLE);
    EXPECT_EQ(Value(p, INTERVALLE_DURATION_ON), 1);
    EXPECT_EQ(Text(p, INTERVALLE_DURATION), "000 99:59:59");
    // Switching the duration off and pressing OK brings back check 0 and the full buffer.
    ui::SimulateCommit(p, INTERVALLE_DURATION_ON);
    ui::SimulateCommit(p, INTERVALLE_OK);
    EXPECT_EQ(check, 0);
    EXPECT_EQ(Acq.capacity, kPointCapacity);
}

// A duration of one hour is already set up. Every malformed entry must leave it, and the interval
// picked below, untouched, and no new recording may be asked for.
TEST_F(RecordingDialogsTest, IntervalRefusesAMalformedDuration) {
    Acq.interval = 1;
    check = 1;
    s1 = "000 01:00:00";
    Acq.capacity = 3601;
    const std::string before = Snapshot();
    const int p = Open(MENU_SETUP_INTERVAL, INTERVALLE);
    ASSERT_GT(p, 0);
    Pick(p, INTERVALLE_INTERVAL, 2);  // changed too, but not applied either
    // A valid entry is exactly 12 characters, ddd hh:mm:ss, with minutes and seconds below 60. A
    // two-digit day field, a wrong separator, a letter, a leading blank or a misplaced digit all
    // fail with -125.
    for (const char* bad : {"abc", "", "000 01:60:00", "000 01:00:60", "00 01:00:00", "000-01:00:00", "000 01:00:0a",
                            "0000 1:00:00", " 00 01:00:00"}) {
        responder_->Clear();
        Type(p, INTERVALLE_DURATION, bad);
        ui::SimulateCommit(p, INTERVALLE_OK);
        ASSERT_EQ(responder_->log().size(), 1u) << bad;
        EXPECT_EQ(LastPopupTitle(), "Error n\xB0 -125") << bad;
        // Under the numbered message: what was typed and the form expected.
        EXPECT_EQ(LastPopupText(), std::string("Error interpreting response\nDuration \"") + bad +
                                       "\": 12 characters, ddd hh:mm:ss (days, hours, minutes and seconds 00 to 59), "
                                       "e.g. 000 01:30:00.\n");
        EXPECT_EQ(RecordingDialogPanel(INTERVALLE), p);
        EXPECT_EQ(Snapshot(), before) << bad;
    }
    // No MENU_FILE_NEW was asked for, since OK never went through.
    EXPECT_TRUE(fileCommands_.empty());
    long long d = 0;
    EXPECT_TRUE(ParseDuration("100 25:59:59", d));  // hours are not limited to 23
    EXPECT_EQ(d, 100 * 86400LL + 25 * 3600 + 59 * 60 + 59);
}

// The high speed must be strictly shorter than the reading interval. Otherwise the ring falls back
// to None (-1), and the channel and threshold dim, which changes the capacity shown.
TEST_F(RecordingDialogsTest, HighSpeedMustBeShorterThanTheReadingInterval) {
    Acq.interval = 5;
    Acq.fastInterval = 1;
    const int p = Open(MENU_SETUP_INTERVAL, INTERVALLE);
    ASSERT_GT(p, 0);
    EXPECT_EQ(Text(p, INTERVALLE_CAPACITY), "08:20:00");
    EXPECT_EQ(Dimmed(p, INTERVALLE_CHANNEL), 0);
    EXPECT_EQ(Label(p, INTERVALLE_THRESHOLD), "Threshold (V/s)");
    // 5 s and 10 s are not shorter than 5 s: error -127, and the capacity becomes 5 s × 30000,
    // 41:40:00. Then 2 s is accepted: 60000 s, 16:40:00.
    for (int fast : {5, 10}) {
        responder_->Clear();
        Pick(p, INTERVALLE_FAST, fast);
        ASSERT_EQ(responder_->log().size(), 1u) << fast;
        EXPECT_EQ(LastPopupTitle(), "Error n\xB0 -127");
        EXPECT_EQ(Value(p, INTERVALLE_FAST), -1);
        EXPECT_EQ(Dimmed(p, INTERVALLE_CHANNEL), 1);
        EXPECT_EQ(Dimmed(p, INTERVALLE_THRESHOLD), 1);
        EXPECT_EQ(Text(p, INTERVALLE_CAPACITY), "41:40:00");  // 5 s is in force now
        Pick(p, INTERVALLE_FAST, 2);
        EXPECT_EQ(Dimmed(p, INTERVALLE_CHANNEL), 0);
        EXPECT_EQ(Text(p, INTERVALLE_CAPACITY), "16:40:00");
    }
    // Lowering the reading interval to the high speed or below: back to None without a word.
    responder_->Clear();
    Pick(p, INTERVALLE_INTERVAL, 1);
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_EQ(Value(p, INTERVALLE_FAST), -1);
    EXPECT_EQ(Dimmed(p, INTERVALLE_THRESHOLD), 1);
    // With the high speed gone the 1 s interval is in force: 30000 s.
    EXPECT_EQ(Text(p, INTERVALLE_CAPACITY), "08:20:00");
    // 0.5 s cannot be sped up by 0.5 s.
    Pick(p, INTERVALLE_INTERVAL, 0);
    Pick(p, INTERVALLE_FAST, 0);
    EXPECT_EQ(LastPopupTitle(), "Error n\xB0 -127");
    EXPECT_EQ(Value(p, INTERVALLE_FAST), -1);
    // Manual: no high speed, no duration, no capacity.
    Pick(p, INTERVALLE_INTERVAL, 1);
    Pick(p, INTERVALLE_FAST, 0);
    ui::SimulateCommit(p, INTERVALLE_DURATION_ON);
    // -1 selects Manual. The high speed and the duration switch are reset, the capacity text is
    // emptied and the controls below are dimmed.
    Pick(p, INTERVALLE_INTERVAL, -1);
    EXPECT_EQ(Value(p, INTERVALLE_FAST), -1);
    EXPECT_EQ(Text(p, INTERVALLE_CAPACITY), "");
    EXPECT_EQ(Value(p, INTERVALLE_DURATION_ON), 0);
    for (int c : {INTERVALLE_FAST, INTERVALLE_DURATION_ON, INTERVALLE_DURATION, INTERVALLE_CAPACITY_LABEL,
                  INTERVALLE_CHANNEL, INTERVALLE_THRESHOLD})
        EXPECT_EQ(Dimmed(p, c), 1) << c;
    // 10 s brings the controls back; 300000 s is 83:20:00.
    Pick(p, INTERVALLE_INTERVAL, 10);
    EXPECT_EQ(Dimmed(p, INTERVALLE_CAPACITY_LABEL), 0);
    EXPECT_EQ(Dimmed(p, INTERVALLE_FAST), 0);
    EXPECT_EQ(Text(p, INTERVALLE_CAPACITY), "83:20:00");
}

// OK applies reading interval code 2 with high speed 0 (0.5 s), watched on CH2 with a threshold of
// 0.25. The timers get the new periods but stay disabled, and a new recording is asked for.
TEST_F(RecordingDialogsTest, IntervalOkSetsTheTimersAndStartsANewRecording) {
    Mesure[0].measType = 1;  // amperes
    Mesure[1].port = 2;
    Mesure[1].measType = 3;  // ohms
    Acq.relativeTime = 1;
    const int p = Open(MENU_SETUP_INTERVAL, INTERVALLE);
    ASSERT_GT(p, 0);
    int rows = 0;
    ui::GetNumListItems(p, INTERVALLE_CHANNEL, rows);
    EXPECT_EQ(rows, 2);
    // Code 2 is the reading interval, and the high speed 0 picked next is shorter, so it is
    // accepted.
    Pick(p, INTERVALLE_INTERVAL, 2);
    Pick(p, INTERVALLE_FAST, 0);
    // The threshold unit follows the measType of the selected channel: 1 gives A/s on CH1, and 3
    // gives Ohm/s once CH2 is clicked.
    EXPECT_EQ(Label(p, INTERVALLE_THRESHOLD), "Threshold (A/s)");
    ASSERT_EQ(ui::SimulateListClick(p, INTERVALLE_CHANNEL, 1), 0);
    EXPECT_EQ(Label(p, INTERVALLE_THRESHOLD), "Threshold (Ohm/s)");
    ui::SimulateTyping(p, INTERVALLE_THRESHOLD, "0.25");
    ui::SimulateCommit(p, INTERVALLE_OK);
    EXPECT_EQ(RecordingDialogPanel(INTERVALLE), 0);
    EXPECT_EQ(Acq.interval, 2);
    EXPECT_EQ(Acq.fastInterval, 0);
    EXPECT_EQ(Acq.fastChannel, 1);
    EXPECT_DOUBLE_EQ(Acq.fastThreshold, 0.25);
    // val follows the high speed: 30000 × 0.5 s = 15000.
    EXPECT_EQ(val, 15000);
    double period = 0;
    ui::GetCtrlAttribute(FenPrinc.main, MAIN_TIMER, ui::ATTR_INTERVAL, period);
    EXPECT_DOUBLE_EQ(period, 2.0);
    ui::GetCtrlAttribute(FenPrinc.main, MAIN_FAST_TIMER, ui::ATTR_INTERVAL, period);
    EXPECT_DOUBLE_EQ(period, 0.5);
    // Starts at 1, so reading back 0 proves that the timer was disabled.
    int on = 1;
    ui::GetCtrlAttribute(FenPrinc.main, MAIN_TIMER, ui::ATTR_ENABLED, on);
    EXPECT_EQ(on, 0);  // restarted, not started
    EXPECT_EQ(fileCommands_, std::vector<int>{MENU_FILE_NEW});
    // The time axis counts the new interval: 0.5 s a tick while a 0.5 s interval runs.
    std::vector<std::pair<double, std::string>> labels;
    ui::GetXAxisLabels(Info[static_cast<std::size_t>(Mesure[0].window)].panel, GRAPH_GRAPH, labels);
    // Relative time is on, so the labels show elapsed time; the sixth reads 75 s.
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[5].second, "00:01:15");
}

// An interval of 7 s is not a row of the list, yet it is shown as "7 s" and kept by OK; val is 7 ×
// 30000.
TEST_F(RecordingDialogsTest, IntervalKeepsAnIntervalItsListDoesNotOffer) {
    Acq.interval = 7;
    const int p = Open(MENU_SETUP_INTERVAL, INTERVALLE);
    EXPECT_EQ(Value(p, INTERVALLE_INTERVAL), 7);
    EXPECT_EQ(Text(p, INTERVALLE_INTERVAL), "7 s");
    EXPECT_EQ(Line(p, INTERVALLE_INTERVAL, 0), "Manual");
    EXPECT_EQ(Line(p, INTERVALLE_INTERVAL, 1), "0.5 s");
    EXPECT_EQ(Line(p, INTERVALLE_FAST, 0), "None");
    ui::SimulateCommit(p, INTERVALLE_OK);
    EXPECT_EQ(Acq.interval, 7);
    // Not a list value, but it still counts: 210000 s.
    EXPECT_EQ(val, 210000);
}

// A bad high-speed threshold blocks OK like the other fields, and no new recording is asked for.
TEST_F(RecordingDialogsTest, IntervalRefusesAThresholdThatIsNoNumber) {
    const std::string before = Snapshot();
    const int p = Open(MENU_SETUP_INTERVAL, INTERVALLE);
    Pick(p, INTERVALLE_FAST, 0);
    ui::SimulateTyping(p, INTERVALLE_THRESHOLD, "fast");
    ui::SimulateCommit(p, INTERVALLE_OK);
    EXPECT_EQ(LastPopupText(), "\"fast\" is not a number.");
    EXPECT_EQ(RecordingDialogPanel(INTERVALLE), p);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(fileCommands_.empty());
}

// ===== Scales ==================================================================================

TEST_F(RecordingDialogsTest, ScalesManualWithLimitsUpsideDown) {
    // Two channels share CH1's window. Manual limits typed upside down, min 5 and max 1, are put
    // in order on OK, set on the graph's Y axis and copied to both channels.
    Mesure[1].port = 2;
    Mesure[1].window = Mesure[0].window;
    const int g = Info[static_cast<std::size_t>(Mesure[0].window)].panel;
    const int p = Open(MENU_SETUP_SCALES, ECHELLE);
    ASSERT_GT(p, 0);
    // Mode 1 is automatic, with the limit fields dimmed; one commit switches it to manual (0).
    EXPECT_EQ(Value(p, ECHELLE_MODE), 1);
    EXPECT_EQ(Dimmed(p, ECHELLE_MIN), 1);
    ui::SimulateCommit(p, ECHELLE_MODE);  // manual
    EXPECT_EQ(Value(p, ECHELLE_MODE), 0);
    EXPECT_EQ(Label(p, ECHELLE_MODE), "Manual");
    EXPECT_EQ(Dimmed(p, ECHELLE_MIN), 0);
    ui::SimulateTyping(p, ECHELLE_MIN, "5");
    // The maximum is typed below the minimum; neither field refuses it, and OK swaps them.
    ui::SimulateTyping(p, ECHELLE_MAX, "1");
    ui::SimulateCommit(p, ECHELLE_OK);
    EXPECT_EQ(RecordingDialogPanel(ECHELLE), 0);
    int mode = -1;
    double lo = 0, hi = 0;
    ui::GetAxisScaling(g, GRAPH_GRAPH, ui::YAXIS, mode, lo, hi);
    EXPECT_EQ(mode, ui::VAL_MANUAL);
    EXPECT_DOUBLE_EQ(lo, 1.0);
    EXPECT_DOUBLE_EQ(hi, 5.0);
    for (int ch : {0, 1}) {
        EXPECT_EQ(Mesure[static_cast<std::size_t>(ch)].scaleMode, 0);
        EXPECT_DOUBLE_EQ(Mesure[static_cast<std::size_t>(ch)].scaleMin, 1.0);
        EXPECT_DOUBLE_EQ(Mesure[static_cast<std::size_t>(ch)].scaleMax, 5.0);
    }
    // OK hands the focus back to the graph panel.
    EXPECT_EQ(ui::GetActivePanel(), g);

    // Back to automatic: the axis fits the curves again.
    const int q = Open(MENU_SETUP_SCALES, ECHELLE);
    EXPECT_EQ(Value(q, ECHELLE_MODE), 0);
    ui::SimulateCommit(q, ECHELLE_MODE);
    ui::SimulateCommit(q, ECHELLE_OK);
    ui::GetAxisScaling(g, GRAPH_GRAPH, ui::YAXIS, mode, lo, hi);
    EXPECT_EQ(mode, ui::VAL_AUTOSCALE);
    EXPECT_EQ(Mesure[0].scaleMode, 1);
}

// The limit fields are shown again with each format or precision change: fixed or engineering
// notation with the precision's digits. Only the text is rounded, since OK keeps the limits as
// they were.
TEST_F(RecordingDialogsTest, ScalesFormatAndPrecisionOfTheLimits) {
    const int g = Info[static_cast<std::size_t>(Mesure[0].window)].panel;
    ui::SetYAxisFormat(g, GRAPH_GRAPH, 0, 3);
    ui::SetAxisScaling(g, GRAPH_GRAPH, ui::YAXIS, ui::VAL_MANUAL, 0.001234, 1500.0);
    const int p = Open(MENU_SETUP_SCALES, ECHELLE);
    ASSERT_GT(p, 0);
    // Each step gives the notation (1 engineering), the precision, and the texts both limits must
    // show.
    struct Step {
        int engineering, precision;
        const char* min;
        const char* max;
    } steps[] = {
        {0, 3, "0.001", "1500.000"},
        {1, 3, "1.234E-3", "1.500E+3"},
        {1, 0, "1E-3", "2E+3"},
        {0, 1, "0.0", "1500.0"},
    };
    for (const Step& s : steps) {
        // The format is toggled and the precision typed only when they differ from the step's
        // values.
        if (Value(p, ECHELLE_FORMAT) != s.engineering) ui::SimulateCommit(p, ECHELLE_FORMAT);
        if (Value(p, ECHELLE_PRECISION) != s.precision)
            ui::SimulateTyping(p, ECHELLE_PRECISION, std::to_string(s.precision));
        EXPECT_EQ(Text(p, ECHELLE_MIN), s.min);
        EXPECT_EQ(Text(p, ECHELLE_MAX), s.max);
    }
    ui::SimulateCommit(p, ECHELLE_FORMAT);  // engineering, precision 1
    ui::SimulateCommit(p, ECHELLE_OK);
    int eng = -1, prec = -1, mode = -1;
    ui::GetYAxisFormat(g, GRAPH_GRAPH, eng, prec);
    EXPECT_EQ(eng, 1);
    EXPECT_EQ(prec, 1);
    double lo = 0, hi = 0;
    ui::GetAxisScaling(g, GRAPH_GRAPH, ui::YAXIS, mode, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.001234);  // shown as 1.2E-3, kept to the last digit
    EXPECT_DOUBLE_EQ(hi, 1500.0);
    EXPECT_DOUBLE_EQ(Mesure[0].scaleMin, 0.001234);
}

// Limit errors are reported when Enter is pressed and again on OK. The max is typed again on each
// pass so only the min is wrong; a value beyond the axis range is refused like letters.
TEST_F(RecordingDialogsTest, ScalesRefuseALimitThatIsNoNumberOrTooLarge) {
    const std::string before = Snapshot();
    const int p = Open(MENU_SETUP_SCALES, ECHELLE);
    ui::SimulateCommit(p, ECHELLE_MODE);
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"abc", "\"abc\" is not a number."},
        {"", "\"\" is not a number."},
        {"1e300", "\"1e300\" is beyond the range of the axis."},
    };
    for (const Case& c : cases) {
        // Keeps the maximum valid on each pass, so the message on OK can only be about the
        // minimum.
        ui::SimulateTyping(p, ECHELLE_MAX, "10");
        responder_->Clear();
        Type(p, ECHELLE_MIN, c.text);
        EXPECT_EQ(LastPopupText(), c.message);  // told on Enter ...
        responder_->Clear();
        ui::SimulateCommit(p, ECHELLE_OK);
        EXPECT_EQ(LastPopupText(), c.message);  // ... and on OK
        EXPECT_EQ(RecordingDialogPanel(ECHELLE), p);
        EXPECT_EQ(Snapshot(), before) << c.text;
    }
    ui::SimulateTyping(p, ECHELLE_MIN, "-1e-13");  // below 1e-12: 0
    ui::SimulateCommit(p, ECHELLE_OK);
    EXPECT_EQ(RecordingDialogPanel(ECHELLE), 0);
    // Compared exactly: the tiny minimum must become 0.0 itself.
    EXPECT_EQ(Mesure[0].scaleMin, 0.0);
    EXPECT_DOUBLE_EQ(Mesure[0].scaleMax, 10.0);
}

// Both menu items need a graph window. With grafic -1 they raise error -104. With the data list
// selected they do nothing and say nothing.
TEST_F(RecordingDialogsTest, ScalesAndAlarmNeedAGraphWindow) {
    for (int item : {MENU_SETUP_SCALES, MENU_SETUP_ALARM}) {
        responder_->Clear();
        // No window at all: the numbered error is shown and neither dialog opens.
        grafic = -1;
        ui::SimulateMenuItem(menu, item);
        EXPECT_EQ(LastPopupTitle(), "Error n\xB0 -104");
        responder_->Clear();
        grafic = 0;  // the data list
        ui::SimulateMenuItem(menu, item);
        EXPECT_TRUE(responder_->log().empty());
        EXPECT_EQ(RecordingDialogPanel(ECHELLE), 0);
        EXPECT_EQ(RecordingDialogPanel(ALARME), 0);
    }
}

// ===== All four dialogs ========================================================================

struct DialogCase {
    // One Setup dialog: its menu item, panel id and Quit button, and a change that makes edits OK
    // would apply, so that a snapshot difference would show that Quit or the close box let one
    // through.
    const char* name;
    int item;
    int panel;
    int quit;
    std::function<void(int panel)> change;  // edits the dialog without OK
};

// One entry per Setup dialog, shared by the last two tests.
std::vector<DialogCase> Dialogs() {
    return {
        {"sorting", MENU_SETUP_SORT, TRI, TRI_QUIT,
         [](int p) {
             // Setting the ring and then committing it works like a user pick: code 5 with an
             // upper value of 3.
             ui::SetCtrlVal(p, TRI_KIND, 5);
             ui::SimulateCommit(p, TRI_KIND);
             ui::SimulateTyping(p, TRI_UPPER, "3");
         }},
        {"alarm", MENU_SETUP_ALARM, ALARME, ALARME_QUIT,
         [](int p) {
             ui::SimulateCommit(p, ALARME_LOW_ON);
             ui::SimulateTyping(p, ALARME_LOW, "3");
         }},
        {"interval", MENU_SETUP_INTERVAL, INTERVALLE, INTERVALLE_QUIT,
         [](int p) {
             // 60 s and a one-day duration, both valid, yet never applied.
             ui::SetCtrlVal(p, INTERVALLE_INTERVAL, 60);
             ui::SimulateCommit(p, INTERVALLE_INTERVAL);
             ui::SimulateCommit(p, INTERVALLE_DURATION_ON);
             ui::SimulateTyping(p, INTERVALLE_DURATION, "001 00:00:00");
         }},
        {"scales", MENU_SETUP_SCALES, ECHELLE, ECHELLE_QUIT,
         [](int p) {
             // Manual mode, engineering format and a minimum of -4.
             ui::SimulateCommit(p, ECHELLE_MODE);
             ui::SimulateCommit(p, ECHELLE_FORMAT);
             ui::SimulateTyping(p, ECHELLE_MIN, "-4");
         }},
    };
}

// Each dialog is opened twice: closed once by its Quit button and once by its close box. Neither
// may change the snapshot, ask for a file command or show a popup.
TEST_F(RecordingDialogsTest, QuitAndTheCloseBoxChangeNothing) {
    for (const DialogCase& d : Dialogs())
        for (bool closeBox : {false, true}) {
            const std::string before = Snapshot();
            const int p = Open(d.item, d.panel);
            ASSERT_GT(p, 0) << d.name;
            d.change(p);
            // The close box must act like Quit, discarding every change made above.
            if (closeBox) ui::SimulatePanelClose(p);
            else ui::SimulateCommit(p, d.quit);
            EXPECT_EQ(RecordingDialogPanel(d.panel), 0) << d.name;
            EXPECT_EQ(Snapshot(), before) << d.name << (closeBox ? " close box" : " quit");
        }
    EXPECT_TRUE(fileCommands_.empty());
    EXPECT_TRUE(responder_->log().empty());
}

// Each dialog opens with langue 1, and then langue 0 is set with the panel still open. Titles,
// labels, ring rows and texts built from the state must all follow the change, while the
// selections stay.
TEST_F(RecordingDialogsTest, DialogsSpeakTheLanguageAndFollowItsChange) {
    Acq.interval = 60;
    Mesure[0].filterKind = 6;
    Mesure[0].filterV1 = 2.0;
    Mesure[0].filterV2 = 1.0;
    struct Texts {
        int panel;
        const char* titleEn;
        const char* titleFr;
        int quit;
    } texts[] = {
        {TRI, "Sorting-out", "Tri", TRI_QUIT},
        {ALARME, "Alarm", "Alarme", ALARME_QUIT},
        {INTERVALLE, "Interval", "Intervalle", INTERVALLE_QUIT},
        {ECHELLE, "Scales", "Echelles", ECHELLE_QUIT},
    };
    const std::vector<DialogCase> dialogs = Dialogs();
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        // Changement_langue makes the setting take effect; it is called before each dialog opens
        // so every one starts from langue 1.
        langue = 1;
        Changement_langue();
        const int p = Open(dialogs[i].item, dialogs[i].panel);
        ASSERT_GT(p, 0);
        EXPECT_EQ(Title(p), texts[i].titleEn);
        EXPECT_EQ(Label(p, texts[i].quit), "Quit");
        langue = 0;
        Changement_langue();
        EXPECT_EQ(Title(p), texts[i].titleFr);
        EXPECT_EQ(Label(p, texts[i].quit), "Quitter");
        // Beyond the title and Quit, each dialog checks texts built from its state: the sorting
        // summary, the interval rows and the 20-day capacity with langue 0's day letter, and the
        // scale mode label.
        switch (dialogs[i].panel) {
            case TRI:
                EXPECT_EQ(Line(p, TRI_KIND, 4), "Fen\xEAtre int\xE9rieure");
                EXPECT_EQ(Value(p, TRI_KIND), 6);  // the selection stays
                EXPECT_EQ(Line(p, TRI_SUMMARY, 0), "CH1 : 1.000000 > Fen\xEAtre int\xE9rieure < 2.000000");
                EXPECT_EQ(Label(p, TRI_UPPER), "Seuil sup\xE9rieur");
                break;
            case ALARME: EXPECT_EQ(Label(p, ALARME_SOUND), "Alarme sonore"); break;
            case INTERVALLE:
                EXPECT_EQ(Line(p, INTERVALLE_INTERVAL, 0), "Manuel");
                EXPECT_EQ(Line(p, INTERVALLE_FAST, 0), "Aucune");
                EXPECT_EQ(Value(p, INTERVALLE_INTERVAL), 60);
                EXPECT_EQ(Text(p, INTERVALLE_CAPACITY), "20j");
                EXPECT_EQ(Label(p, INTERVALLE_DURATION_ON), "Dur\xE9""e d'enregistrement");
                break;
            case ECHELLE:
                EXPECT_EQ(Label(p, ECHELLE_MODE), "Automatique");
                // The mode label follows its value in the new language too.
                ui::SimulateCommit(p, ECHELLE_MODE);
                EXPECT_EQ(Label(p, ECHELLE_MODE), "Manuelle");
                break;
            default: break;
        }
        ui::SimulateCommit(p, texts[i].quit);
    }
}

}  // namespace
}  // namespace kelta
