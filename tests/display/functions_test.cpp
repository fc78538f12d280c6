// The Functions dialog and the derived curves: the dialog's lists, the value of every kind at a
// point, titles, reuse and closing of the windows, the table limit, bad input, and the live
// redraw of a recording against a build from scratch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/records.h"
#include "display/display_menu.h"
#include "display/functions.h"
#include "display/screen.h"
#include "display/windows.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using namespace uir;
using test::CtrlDimmed;
using test::ItemLabels;
using test::ItemValues;
using test::PanelTitle;
using test::PickItem;

using Curve = std::vector<std::pair<double, double>>;

// Channels 1 (Vdc), 2 (Adc) and 3 (Vac) connected, each with a recording of n points.
class FunctionsTest : public test::MainWindowTest {
protected:
    // Builds on the base fixture by connecting channel 2 (port 2, measType 1) and channel 3 (port
    // 3, mode 1), then refreshing connections and tiling. The titles below show these as Adc and
    // Vac. Every window count in these tests starts from the five panels asserted here.
    void SetUp() override {
        MainWindowTest::SetUp();
        Mesure[1].port = 2, Mesure[1].measType = 1;
        Mesure[2].port = 3, Mesure[2].mode = 1;
        Maj_connexion();
        Gestion_fenetre(menu, MENU_WINDOW_TILE, nullptr, FenPrinc.main);
        ASSERT_EQ(nbPanel, 5);
    }
    void TearDown() override {
        // A test can end with the dialog still open, as the refused-window test does. Quit is
        // committed on it before the base fixture's teardown runs.
        if (FunctionsDialog() > 0) ui::SimulateCommit(FunctionsDialog(), FONCTION_QUIT);
        MainWindowTest::TearDown();
    }

    // These are three distinct sample signals. A rises through zero (A(6) = 0). B cycles through
    // 2, 3, 4, 5 and never reaches zero, so a quotient by it stays finite unless a test zeroes a
    // point. C falls from 0 (C(29) = -36.25).
    static double A(int i) { return 0.5 * i - 3; }
    static double B(int i) { return 2.0 + (i % 4); }
    static double C(int i) { return -1.25 * i; }
    // Fills index i at tick i for the three channels and only then sets the point count. The live
    // loop further down uses the same order.
    void Record(int n) {
        for (int i = 0; i < n; ++i) {
            ptx[i] = i;
            point[0][i] = A(i), point[1][i] = B(i), point[2][i] = C(i);
        }
        Acq.nbPoints = n;
    }

    // The user opens the dialog, picks the kind and the sources, and presses OK.
    void Choose(int kind, int src1 = 0, int src2 = 1) {
        Ouvrir_fonctions();
        const int p = FunctionsDialog();
        ASSERT_GT(p, 0);
        PickItem(p, FONCTION_KIND, kind);
        // The source rings are only set for a real kind; under "None" they stay dimmed.
        if (kind != kNoFunction) {
            PickItem(p, FONCTION_SOURCE1, src1);
            PickItem(p, FONCTION_SOURCE2, src2);
        }
        // OK closes the dialog on success, but on the error paths tested below it leaves the
        // dialog open. Callers therefore check FunctionsDialog() afterwards instead of assuming it
        // closed.
        ui::SimulateCommit(p, FONCTION_OK);
    }

    // Goes from kind to window index, then through Info to the panel handle that the graph calls
    // need.
    int PanelOf(int k) { return Info[static_cast<std::size_t>(XY[static_cast<std::size_t>(k)].window)].panel; }
    std::string EntryName(int w) {
        std::string s;
        // Reads the Windows menu entry of window w so its name can be compared with the curve
        // title.
        ui::GetMenuBarAttribute(menu, Info[static_cast<std::size_t>(w)].menuItem, ui::ATTR_ITEM_NAME, s);
        return s;
    }
    Curve Points(int k) {
        const int panel = PanelOf(k), plot = XY[static_cast<std::size_t>(k)].plot;
        Curve c;
        // Reads back every plotted point of kind k in order; any index that cannot be read fails
        // the test.
        const int n = ui::GetPlotPointCount(panel, GRAPH_GRAPH, plot);
        for (int i = 0; i < n; ++i) {
            double x = 0, y = 0;
            EXPECT_EQ(ui::GetPlotPoint(panel, GRAPH_GRAPH, plot, i, x, y), 0);
            c.emplace_back(x, y);
        }
        return c;
    }
    int Messages() { return static_cast<int>(responder_->log().size()); }
};

// Two NaNs count as equal because zero divisors leave NaN holes that both the live redraw and a
// rebuild must reproduce. Otherwise the values must match exactly, since both paths are expected
// to produce identical doubles.
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

void ExpectSameCurve(const Curve& got, const Curve& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(Same(got[i].first, want[i].first)) << what << " x at " << i;
        EXPECT_TRUE(Same(got[i].second, want[i].second)) << what << " y at " << i << ": " << got[i].second
                                                         << " vs " << want[i].second;
    }
}

TEST_F(FunctionsTest, DialogListsTheConnectedChannelsAndTheKinds) {
    Mesure[1].port = 0;  // channel 2 disconnected: channels 1 and 3 remain
    Ouvrir_fonctions();
    const int p = FunctionsDialog();
    ASSERT_GT(p, 0);
    EXPECT_EQ(PanelTitle(p), "Functions setup");
    EXPECT_EQ(ItemLabels(p, FONCTION_KIND),
              (std::vector<std::string>{"None", "X-Y", "Sum", "Difference", "Product", "Quotient"}));
    // Values run from -1 for None to 0..4 for the five kinds, and those are the indexes the tests
    // use with XY.
    EXPECT_EQ(ItemValues(p, FONCTION_KIND), (std::vector<int>{-1, 0, 1, 2, 3, 4}));
    for (int ring : {FONCTION_SOURCE1, FONCTION_SOURCE2}) {
        EXPECT_EQ(ItemLabels(p, ring), (std::vector<std::string>{"Channel 1", "Channel 3"}));
        // Ring values are channel indexes, not positions, so with channel 2 disconnected the list
        // has a gap: 0 and 2.
        EXPECT_EQ(ItemValues(p, ring), (std::vector<int>{0, 2}));
    }
    EXPECT_EQ(test::CtrlLabel(p, FONCTION_QUIT), "Quit");
    // "None" needs no source: the rings are dimmed until a kind is picked.
    EXPECT_EQ(CtrlDimmed(p, FONCTION_SOURCE1), 1);
    EXPECT_EQ(CtrlDimmed(p, FONCTION_SOURCE2), 1);
    PickItem(p, FONCTION_KIND, 1);
    EXPECT_EQ(CtrlDimmed(p, FONCTION_SOURCE1), 0);
    EXPECT_EQ(CtrlDimmed(p, FONCTION_SOURCE2), 0);
    PickItem(p, FONCTION_KIND, kNoFunction);
    EXPECT_EQ(CtrlDimmed(p, FONCTION_SOURCE1), 1);

    // Quit closes the dialog and shows nothing.
    ui::SimulateCommit(p, FONCTION_QUIT);
    EXPECT_EQ(FunctionsDialog(), 0);
    // Still five panels, because Quit created no window.
    EXPECT_EQ(nbPanel, 5);
}

TEST_F(FunctionsTest, DialogSpeaksTheCurrentLanguage) {
    // Here langue 0 selects French, as the labels below show.
    langue = 0;
    Ouvrir_fonctions();
    const int p = FunctionsDialog();
    EXPECT_EQ(PanelTitle(p), "Configuration des fonctions");
    EXPECT_EQ(ItemLabels(p, FONCTION_KIND)[0], "Aucune");
    EXPECT_EQ(ItemLabels(p, FONCTION_KIND)[2], "Somme");
    EXPECT_EQ(ItemLabels(p, FONCTION_SOURCE1)[0], "Canal 1");
    EXPECT_EQ(test::CtrlLabel(p, FONCTION_QUIT), "Quitter");
    // The close box is Quit.
    ui::SimulatePanelClose(p);
    EXPECT_EQ(FunctionsDialog(), 0);
}

TEST_F(FunctionsTest, EveryKindAtAPointWithItsTitle) {
    Record(40);
    struct Case {
        int kind;
        const char* title;
        std::function<std::pair<double, double>(int)> at;  // point i of the curve
    } cases[] = {
        {0, "X: CH1(Vdc)  Y: CH2(Adc)", [](int i) { return std::pair{A(i), B(i)}; }},
        {1, "CH1(Vdc) + CH2(Adc)", [](int i) { return std::pair{double(i), A(i) + B(i)}; }},
        {2, "CH1(Vdc) - CH2(Adc)", [](int i) { return std::pair{double(i), A(i) - B(i)}; }},
        {3, "CH1(Vdc) x CH2(Adc)", [](int i) { return std::pair{double(i), A(i) * B(i)}; }},
        {4, "CH1(Vdc) / CH2(Adc)", [](int i) { return std::pair{double(i), A(i) / B(i)}; }},
    };
    for (const auto& c : cases) {
        // Each kind opens exactly one new window, at index nbPanel - 1. The five kinds take
        // nbPanel from 5 to 10.
        const int before = nbPanel;
        Choose(c.kind, 0, 1);
        EXPECT_EQ(FunctionsDialog(), 0) << c.kind;  // OK closed the dialog
        const DerivedRecord& d = XY[static_cast<std::size_t>(c.kind)];
        ASSERT_EQ(nbPanel, before + 1) << c.kind;
        ASSERT_EQ(d.window, nbPanel - 1) << c.kind;
        EXPECT_EQ(d.src1, 0);
        EXPECT_EQ(d.src2, 1);
        EXPECT_EQ(d.title, c.title);
        EXPECT_EQ(PanelTitle(PanelOf(c.kind)), c.title);
        EXPECT_EQ(EntryName(d.window), c.title);
        const Curve points = Points(c.kind);
        ASSERT_EQ(points.size(), 40u) << c.kind;
        // Worked case for index 7: A(7) = 0.5 and B(7) = 5. The X-Y point is (0.5, 5), and the sum
        // is 5.5 at x = 7.
        for (int i : {0, 7, 39}) {
            EXPECT_DOUBLE_EQ(points[static_cast<std::size_t>(i)].first, c.at(i).first) << c.kind << " at " << i;
            EXPECT_DOUBLE_EQ(points[static_cast<std::size_t>(i)].second, c.at(i).second) << c.kind << " at " << i;
        }
    }
    EXPECT_EQ(nbPanel, 10);
    EXPECT_EQ(Messages(), 0);
}

TEST_F(FunctionsTest, ChoosingAShownKindAgainReusesItsWindow) {
    Record(10);
    Choose(1, 0, 1);
    const int w = XY[1].window, panel = PanelOf(1), windows = nbPanel;
    // Choosing the same kind with a new second source keeps the window, the panel and the count.
    // Only src2, the titles and the data change.
    Choose(1, 0, 2);
    EXPECT_EQ(XY[1].window, w);
    EXPECT_EQ(PanelOf(1), panel);
    EXPECT_EQ(nbPanel, windows);
    EXPECT_EQ(XY[1].src2, 2);
    EXPECT_EQ(PanelTitle(panel), "CH1(Vdc) + CH3(Vac)");
    EXPECT_EQ(EntryName(w), "CH1(Vdc) + CH3(Vac)");
    const Curve points = Points(1);
    ASSERT_EQ(points.size(), 10u);
    // A(6) + C(6) = 0 + (-7.5).
    EXPECT_DOUBLE_EQ(points[6].second, A(6) + C(6));
}

TEST_F(FunctionsTest, TheXYWindowShowsNumbersAndHasNoScrollBarNorZoom) {
    Record(30);
    // src1 gives the X axis, so channel 3 is on X and channel 2 is on Y.
    Choose(0, 2, 1);
    const int w = XY[0].window, panel = PanelOf(0);
    int visible = -1, precision = -1;
    ui::GetCtrlAttribute(panel, GRAPH_SCROLL, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(test::CtrlText(panel, GRAPH_ZOOM), "");
    std::vector<std::pair<double, std::string>> labels;
    ui::GetXAxisLabels(panel, GRAPH_GRAPH, labels);
    // The X axis has no time labels. It is numeric with three decimals and autoscaled over the X
    // source.
    EXPECT_TRUE(labels.empty());
    ui::GetXAxisDecimals(panel, GRAPH_GRAPH, precision);
    EXPECT_EQ(precision, 3);
    int mode = -1;
    double lo = 0, hi = 0;
    ui::GetAxisScaling(panel, GRAPH_GRAPH, ui::XAXIS, mode, lo, hi);
    EXPECT_EQ(mode, ui::VAL_AUTOSCALE);
    // Autoscaling spans C(0) = 0 down to C(29) = -36.25.
    EXPECT_DOUBLE_EQ(lo, C(29));  // channel 3 runs from 0 down to C(29)
    EXPECT_DOUBLE_EQ(hi, 0.0);

    // Zoom does nothing there.
    ui::SimulateMenuItem(menu, Info[static_cast<std::size_t>(w)].menuItem);
    ASSERT_EQ(grafic, w);
    // After zoom-in, the checks show no zoom text and autoscaling unchanged on this window.
    ui::SimulateMenuItem(menu, MENU_DISPLAY_ZOOMIN);
    EXPECT_EQ(Info[static_cast<std::size_t>(w)].zoomLevel, 7);
    EXPECT_EQ(test::CtrlText(panel, GRAPH_ZOOM), "");
    ui::GetAxisScaling(panel, GRAPH_GRAPH, ui::XAXIS, mode, lo, hi);
    EXPECT_EQ(mode, ui::VAL_AUTOSCALE);

    // The other kinds keep the time axis of the channel windows.
    Choose(1);
    ui::GetCtrlAttribute(PanelOf(1), GRAPH_SCROLL, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 1);
    ui::GetXAxisLabels(PanelOf(1), GRAPH_GRAPH, labels);
    // A non-X-Y kind keeps the time axis with its six labels and its visible scroll bar.
    EXPECT_EQ(labels.size(), 6u);
}

TEST_F(FunctionsTest, NoneClosesEveryDerivedWindowAndTiles) {
    Record(10);
    // Sum goes to window 5 and X-Y to window 6. Channel 4 then gets window 7 and the product gets
    // window 8, nine panels in all.
    Choose(1);
    Choose(0);
    // A channel window opened after the derived ones stays with its channel.
    Mesure[3].port = 4;
    Maj_connexion();
    ASSERT_EQ(Mesure[3].window, 7);
    Record(10);
    Choose(3);
    ASSERT_EQ(nbPanel, 9);
    const int ch4Panel = Info[7].panel;

    // None closes the three derived windows, taking the count from 9 to 6. Channel 4's window
    // moves down from index 7 to 5 but keeps its panel, so indexes stay packed.
    Choose(kNoFunction);
    EXPECT_EQ(FunctionsDialog(), 0);
    EXPECT_EQ(nbPanel, 6);
    // Every kind is reset: no window and an empty title.
    for (const DerivedRecord& d : XY) {
        EXPECT_EQ(d.window, 0);
        EXPECT_EQ(d.title, "");
    }
    ASSERT_EQ(Mesure[3].window, 5);
    EXPECT_EQ(Info[5].panel, ch4Panel);
    EXPECT_EQ(PanelTitle(ch4Panel), "Channel 4 : Vdc");
    // The remaining windows are tiled.
    int H = 0, Wd = 0;
    MainWindowSize(H, Wd);
    // The expected layout comes from the same tiling computation, using the main window height
    // less 50. Each panel is checked against it with fixed offsets on each side.
    Calcul_coordonnees_fenetre(Wd, H - 50);
    for (int i = 0; i < nbPanel; ++i) {
        int t = 0, l = 0, h = 0, w = 0;
        GetWindowGeometry(Info[static_cast<std::size_t>(i)].panel, t, l, h, w);
        EXPECT_EQ(t, top[static_cast<std::size_t>(i)] + 70) << i;
        EXPECT_EQ(l, left[static_cast<std::size_t>(i)] + 5) << i;
        EXPECT_EQ(h, haut[static_cast<std::size_t>(i)] - 25) << i;
        EXPECT_EQ(w, larg[static_cast<std::size_t>(i)] - 9) << i;
    }
    EXPECT_EQ(Messages(), 0);
}

TEST_F(FunctionsTest, TheTenthWindowOpensTheNextOneIsRefused) {
    Record(10);
    while (nbPanel < 9) Ouvrir_graphe();
    Choose(1);
    EXPECT_EQ(XY[1].window, 9);
    EXPECT_EQ(nbPanel, 10);
    EXPECT_EQ(Messages(), 0);

    // An eleventh window is refused with error -101. Nothing opens and the dialog stays open, yet
    // the chosen sources of kind 3 are stored.
    Choose(3, 2, 0);
    ASSERT_EQ(Messages(), 1);
    EXPECT_EQ(responder_->log()[0].title, "Error n\xB0 -101");
    EXPECT_EQ(responder_->log()[0].text, "Cannot open more Windows\n");
    EXPECT_GT(FunctionsDialog(), 0);  // the dialog stays open
    EXPECT_EQ(XY[3].window, 0);
    EXPECT_EQ(nbPanel, 10);
    EXPECT_EQ(XY[3].src1, 2);  // the choice is kept all the same
    EXPECT_EQ(XY[3].src2, 0);
    // A shown kind is still recomputed.
    PickItem(FunctionsDialog(), FONCTION_KIND, 1);
    PickItem(FunctionsDialog(), FONCTION_SOURCE1, 0);
    PickItem(FunctionsDialog(), FONCTION_SOURCE2, 2);
    ui::SimulateCommit(FunctionsDialog(), FONCTION_OK);
    EXPECT_EQ(FunctionsDialog(), 0);
    EXPECT_EQ(XY[1].title, "CH1(Vdc) + CH3(Vac)");
    EXPECT_EQ(Messages(), 1);
}

TEST_F(FunctionsTest, WithoutAConnectedChannelNothingIsComputed) {
    // With every channel disconnected and the buffers freed, the source rings are empty and any
    // real kind is refused.
    for (ChannelRecord& m : Mesure) m.port = 0;
    FreeAllBuffers();
    Ouvrir_fonctions();
    const int p = FunctionsDialog();
    EXPECT_TRUE(ItemLabels(p, FONCTION_SOURCE1).empty());
    PickItem(p, FONCTION_KIND, 1);
    ui::SimulateCommit(p, FONCTION_OK);
    ASSERT_EQ(Messages(), 1);
    EXPECT_EQ(responder_->log()[0].text, "No chanel enabled\n");
    // After the refusal the dialog stays open, and no window is added.
    EXPECT_EQ(FunctionsDialog(), p);
    EXPECT_EQ(XY[1].window, 0);
    EXPECT_EQ(nbPanel, 5);
    // "None" still works.
    PickItem(p, FONCTION_KIND, kNoFunction);
    ui::SimulateCommit(p, FONCTION_OK);
    EXPECT_EQ(FunctionsDialog(), 0);
    EXPECT_EQ(Messages(), 1);
}

TEST_F(FunctionsTest, AZeroDivisorBreaksTheQuotientCurve) {
    Record(12);
    point[1][4] = 0.0;  // A(4) = -1: -inf
    point[0][6] = 0.0;
    point[1][6] = 0.0;  // 0 / 0: NaN
    Choose(4, 0, 1);
    // The quotient at index 4 is -1 / 0 and at index 6 is 0 / 0.
    EXPECT_TRUE(std::isinf(ope[4]));
    EXPECT_TRUE(std::isnan(ope[6]));
    const Curve points = Points(4);
    // Both the infinite and the NaN value are plotted as NaN, so the curve keeps all 12 indexes
    // with gaps rather than dropping points.
    ASSERT_EQ(points.size(), 12u);  // every point keeps its index
    EXPECT_TRUE(std::isnan(points[4].second));
    EXPECT_TRUE(std::isnan(points[6].second));
    EXPECT_DOUBLE_EQ(points[5].second, A(5) / B(5));
    int mode = 0;
    double lo = 0, hi = 0;
    // The Y autoscale ignores those points: both limits are finite and lo < hi.
    ui::GetAxisScaling(PanelOf(4), GRAPH_GRAPH, ui::YAXIS, mode, lo, hi);
    EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi));
    EXPECT_LT(lo, hi);
    EXPECT_EQ(Messages(), 0);
}

TEST_F(FunctionsTest, AChannelWithItself) {
    Record(8);
    // A channel minus itself is exactly 0 for every finite value, and X-Y of one channel lies on
    // the diagonal x = y.
    Choose(2, 1, 1);
    EXPECT_EQ(XY[2].title, "CH2(Adc) - CH2(Adc)");
    for (const auto& [x, y] : Points(2)) EXPECT_EQ(y, 0.0) << x;
    Choose(0, 1, 1);
    const Curve diagonal = Points(0);
    ASSERT_EQ(diagonal.size(), 8u);
    for (const auto& [x, y] : diagonal) EXPECT_EQ(x, y);
}

TEST_F(FunctionsTest, AnEmptyRecordingGivesEmptyCurves) {
    // With no points, every kind still opens its window with an empty plot and raises no message.
    Acq.nbPoints = 0;
    for (int k = 0; k < kDerived; ++k) {
        Choose(k);
        ASSERT_NE(XY[static_cast<std::size_t>(k)].window, 0) << k;
        EXPECT_EQ(ui::GetPlotPointCount(PanelOf(k), GRAPH_GRAPH, XY[static_cast<std::size_t>(k)].plot), 0) << k;
    }
    EXPECT_EQ(Messages(), 0);
}

TEST_F(FunctionsTest, LiveRedrawAgreesWithABuildFromScratch) {
    Record(20);
    // Each kind gets a different pair of sources: (0,1), (1,2), (2,0), (0,1), (1,2) for k = 0..4.
    for (int k = 0; k < kDerived; ++k) Choose(k, k % 3, (k + 1) % 3);
    point[1][3] = 0.0;  // a zero divisor among the points already shown
    // Readings arrive one by one, some of them dividing by zero.
    for (int n = 20; n < 45; ++n) {
        ptx[n] = n + 2;  // ticks run ahead of the indexes (skipped high-speed readings)
        // The zero divisors fall at n = 21, 28, 35 and 42.
        point[0][n] = A(n), point[1][n] = n % 7 == 0 ? 0.0 : B(n), point[2][n] = C(n);
        // The redraw for the new index n runs before the count grows to n + 1. The test requires
        // this incremental path to match BuildDerivedCurve over the same points.
        RedrawDerivedCurves(n);
        Acq.nbPoints = n + 1;
    }
    Curve live[kDerived];
    // The live curves are copied first, because BuildDerivedCurve replots the same plots.
    for (int k = 0; k < kDerived; ++k) live[k] = Points(k);
    for (int k = 0; k < kDerived; ++k) {
        BuildDerivedCurve(k);
        ExpectSameCurve(live[k], Points(k), "kind " + std::to_string(k));
    }
    // The same through the dialog's OK.
    Choose(4, 1, 2);
    Curve fresh = Points(4);
    for (int n = 45; n < 50; ++n) {
        ptx[n] = n + 2;
        // At n = 47, B(47) = 5 is divided by zero.
        point[0][n] = A(n), point[1][n] = B(n), point[2][n] = n == 47 ? 0.0 : C(n);
        RedrawDerivedCurves(n);
        Acq.nbPoints = n + 1;
    }
    live[4] = Points(4);
    BuildDerivedCurve(4);
    ExpectSameCurve(live[4], Points(4), "quotient after OK");
    // Taken right after OK, the rebuilt curve has indexes 0..44.
    ASSERT_EQ(fresh.size(), 45u);
    EXPECT_TRUE(std::isinf(ope[47]) || std::isnan(ope[47]));
}

}  // namespace
}  // namespace kelta
