// Channel and derived curves redrawn at each reading: a curve that only gained points gets
// them appended and ends as a redraw from scratch would draw it; anything else (fewer or as
// many points, other buffers or sources, a changed earlier point, a deleted curve) is plotted
// from scratch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "display/screen.h"
#include "display/windows.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using uir::GRAPH_GRAPH;

// Exact equality, except that two NaNs also count as equal; a NaN never compares equal to itself,
// so plain == would fail wherever both sides come out as NaN.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// What a graph shows of a curve: its points (as cursor 1 finds them; a non-finite value reads
// 0) and both scales.
struct Shown {
    // Each point as cursor 1 reads it after being set on that point index, in plot order.
    std::vector<std::pair<double, double>> points;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The defaulted comparison checks every point pair and all four axis limits with exact double
    // equality, so a single differing point or scale makes two views unequal.
    bool operator==(const Shown&) const = default;
};

// Gets the plot's point count, then walks cursor 1 onto each index in turn and reads its position,
// so cursor 1 is left on the last point; a plot with no points gives an empty list. Both axis
// scalings are read afterwards, and the scaling mode is discarded.
Shown ShownBy(int window, int plot) {
    Shown s;
    const int panel = Info[static_cast<std::size_t>(window)].panel;
    const int n = ui::GetPlotPointCount(panel, GRAPH_GRAPH, plot);
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        ui::SetCursorToPoint(panel, GRAPH_GRAPH, 1, plot, i);
        ui::GetCursorPosition(panel, GRAPH_GRAPH, 1, x, y);
        s.points.emplace_back(x, y);
    }
    int mode = 0;
    ui::GetAxisScaling(panel, GRAPH_GRAPH, ui::XAXIS, mode, s.x0, s.x1);
    ui::GetAxisScaling(panel, GRAPH_GRAPH, ui::YAXIS, mode, s.y0, s.y1);
    return s;
}

// Channel 2 gets port 2 before Maj_connexion, so both channels are in use; the assertions require
// their buffers and that each channel's window is at index 2 or above.
class CurveRedrawTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Mesure[1].port = 2;
        Maj_connexion();
        // Store writes through these buffers, so they must exist before any test runs.
        ASSERT_TRUE(point[0] && point[1] && ptx);
        ASSERT_GE(Mesure[0].window, 2);
        ASSERT_GE(Mesure[1].window, 2);
    }
    // Stores reading i of both channels, as the reading tick does.
    static void Store(int i) {
        // Channel 1 is a sine of amplitude 2 with a jump of 5 at every i where i % 17 == 3 (3, 20,
        // 37...). Channel 2 is a cosine forced to 0 at every i where i % 11 == 4 (4, 15, 26...),
        // which gives the quotient a zero divisor.
        ptx[i] = i;
        point[0][i] = std::sin(i * 0.3) * 2 + (i % 17 == 3 ? 5 : 0);
        point[1][i] = i % 11 == 4 ? 0.0 : std::cos(i * 0.2);
    }
    // A derived window of kind k on channels 1 and 2.
    static int DerivedWindow(int k) {
        // The new window is the last one, at index nbPanel - 1, and derived record k is pointed at
        // it.
        Ouvrir_graphe();
        DerivedRecord& d = XY[static_cast<std::size_t>(k)];
        d.window = nbPanel - 1;
        d.src1 = 0;
        d.src2 = 1;
        return d.window;
    }
};

// After each store the curve is redrawn with one more point. The plot handle taken at the first
// call must survive all 150 calls, with a point count equal to n each time, which shows the points
// were appended rather than replotted.
TEST_F(CurveRedrawTest, AChannelCurveGrowsByAppendingAndEndsAsARedrawFromScratch) {
    int plot = 0;
    for (int n = 1; n <= 150; ++n) {
        Store(n - 1);
        RedrawChannelCurve(0, n);
        if (n == 1) plot = Mesure[0].plot;
        ASSERT_EQ(Mesure[0].plot, plot) << n;  // the same curve, grown
        ASSERT_EQ(ui::GetPlotPointCount(Info[static_cast<std::size_t>(Mesure[0].window)].panel, GRAPH_GRAPH, plot), n);
    }
    const Shown grown = ShownBy(Mesure[0].window, plot);
    // The same count as last time is not growth, so this call must plot a new curve, and its view
    // must match the grown one exactly.
    RedrawChannelCurve(0, 150);  // as many points: from scratch
    ASSERT_NE(Mesure[0].plot, plot);
    const Shown scratch = ShownBy(Mesure[0].window, Mesure[0].plot);
    EXPECT_EQ(grown, scratch);
    for (int i = 0; i < 150; ++i) EXPECT_DOUBLE_EQ(scratch.points[static_cast<std::size_t>(i)].second, point[0][i]);
}

// Each case first draws 40 points, then 50, so the last draw before the change was an append. The
// change is applied, readings 50 to 59 are stored, and the curve is redrawn with the case's count.
// Only the case that gains points keeps its plot handle.
TEST_F(CurveRedrawTest, ACurveThatDidNotOnlyGrowIsPlottedFromScratch) {
    struct Case {
        const char* name;
        // A captureless lambda converts to this plain function pointer.
        void (*change)();
        int count;  // points redrawn after the change
    } cases[] = {
        {"more points", [] {}, 60},
        {"fewer points", [] {}, 30},
        {"as many points", [] {}, 50},
        {"another buffer", [] { AllocChannelBuffer(0); }, 60},
        {"an earlier point changed", [] { point[0][49] += 1; }, 60},
        {"the curve deleted",
         [] { ui::DeleteGraphPlot(Info[static_cast<std::size_t>(Mesure[0].window)].panel, GRAPH_GRAPH, -1); }, 60},
        {"the record's curve forgotten", [] { Mesure[0].plot = -1; }, 60},
        {"the recording emptied", [] { ClearRecording(); }, 60},
    };
    for (const auto& c : cases) {
        // Reloads all 60 readings at the start of each case, since an earlier case changed point
        // 49 or the buffer.
        for (int i = 0; i < 60; ++i) Store(i);
        RedrawChannelCurve(0, 40);
        RedrawChannelCurve(0, 50);
        const int before = Mesure[0].plot;
        c.change();
        for (int i = 50; i < 60; ++i) Store(i);
        RedrawChannelCurve(0, c.count);
        // The expected plot handle is compared by case name: only "more points" keeps it.
        const bool appended = std::string(c.name) == "more points";
        EXPECT_EQ(Mesure[0].plot == before, appended) << c.name;
        const Shown s = ShownBy(Mesure[0].window, Mesure[0].plot);
        ASSERT_EQ(s.points.size(), static_cast<std::size_t>(c.count)) << c.name;
        for (int i = 0; i < c.count; ++i)
            EXPECT_DOUBLE_EQ(s.points[static_cast<std::size_t>(i)].second, point[0][i]) << c.name << " point " << i;
    }
}

// There are three derived windows, of kinds 0 (X-Y), 1 (sum) and 4 (quotient). Readings 0 to 119
// are drawn one at a time, and each call returns the newest value of every kind. The plots must
// stay the same throughout, and a final same-count redraw from scratch must show exactly the same
// points and scales.
TEST_F(CurveRedrawTest, DerivedCurvesComputeOnlyTheNewValuesAndAgreeWithARedrawFromScratch) {
    const int xy = DerivedWindow(0), sum = DerivedWindow(1), quotient = DerivedWindow(4);
    // Sized for every kind, though only slots 0, 1 and 4 are filled.
    int plots[kDerived] = {};
    for (int n = 0; n < 120; ++n) {
        Store(n);
        // pas_x follows the newest tick; the zoom-out test below shows that a pas_x beyond the
        // visible span lowers the zoom level.
        pas_x = n;
        const auto newest = RedrawDerivedCurves(n);
        // The X-Y kind reports NaN as its newest value, since it pairs two sources rather than
        // producing one value.
        EXPECT_TRUE(std::isnan(newest[0])) << n;
        EXPECT_DOUBLE_EQ(newest[1], point[0][n] + point[1][n]) << n;
        EXPECT_TRUE(Same(newest[4], point[0][n] / point[1][n])) << n;  // inf at a zero divisor
        for (int k : {0, 1, 4}) {
            if (n == 0) plots[k] = XY[static_cast<std::size_t>(k)].plot;
            ASSERT_EQ(XY[static_cast<std::size_t>(k)].plot, plots[k]) << "kind " << k << " at " << n;
        }
    }
    const Shown grown[] = {ShownBy(xy, plots[0]), ShownBy(sum, plots[1]), ShownBy(quotient, plots[4])};
    RedrawDerivedCurves(119);  // as many points: from scratch
    const Shown scratch[] = {ShownBy(xy, XY[0].plot), ShownBy(sum, XY[1].plot), ShownBy(quotient, XY[4].plot)};
    for (int j = 0; j < 3; ++j) EXPECT_EQ(grown[j], scratch[j]) << "window " << j;
    // Only the sum's handle is checked for replacement; the equality above already covers all
    // three views.
    EXPECT_NE(XY[1].plot, plots[1]);
    for (int i = 0; i < 120; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The X-Y curve plots channel 1 against channel 2, so both coordinates come from the
        // sources.
        EXPECT_DOUBLE_EQ(scratch[0].points[k].first, point[0][i]);
        EXPECT_DOUBLE_EQ(scratch[0].points[k].second, point[1][i]);
        EXPECT_DOUBLE_EQ(scratch[1].points[k].second, point[0][i] + point[1][i]);
        const double q = point[0][i] / point[1][i];
        // The graph reads a non-finite quotient as 0 (see Shown), so each zero divisor is expected
        // as 0 here.
        EXPECT_DOUBLE_EQ(scratch[2].points[k].second, std::isfinite(q) ? q : 0.0);  // a break reads 0
    }
}

// Kind 2 (difference): after 80 incremental redraws, the derived buffer ope must hold channel 1
// minus channel 2 at every index.
TEST_F(CurveRedrawTest, TheDerivedBufferHoldsTheValuesComputedPointByPoint) {
    DerivedWindow(2);  // difference
    for (int n = 0; n < 80; ++n) {
        Store(n);
        RedrawDerivedCurves(n);
    }
    for (int i = 0; i < 80; ++i) EXPECT_DOUBLE_EQ(ope[i], point[0][i] - point[1][i]) << i;
}

// Kind 3 (product): after 50 readings, pointing the second source at channel 1 replaces the plot
// with 51 squares. A later call with a lower newest index also replaces it.
TEST_F(CurveRedrawTest, OtherSourcesOrFewerPointsRedrawADerivedCurveFromScratch) {
    const int w = DerivedWindow(3);  // product
    for (int n = 0; n < 50; ++n) {
        Store(n);
        RedrawDerivedCurves(n);
    }
    int plot = XY[3].plot;
    XY[3].src2 = 0;  // channel 1 times itself
    Store(50);
    auto newest = RedrawDerivedCurves(50);
    EXPECT_NE(XY[3].plot, plot);
    EXPECT_DOUBLE_EQ(newest[3], point[0][50] * point[0][50]);
    Shown s = ShownBy(w, XY[3].plot);
    ASSERT_EQ(s.points.size(), 51u);
    for (int i = 0; i <= 50; ++i)
        EXPECT_DOUBLE_EQ(s.points[static_cast<std::size_t>(i)].second, point[0][i] * point[0][i]);
    plot = XY[3].plot;
    newest = RedrawDerivedCurves(20);
    EXPECT_NE(XY[3].plot, plot);
    // Index 20 is the newest reading, so the curve holds 21 points, from 0 to 20.
    EXPECT_EQ(ui::GetPlotPointCount(Info[static_cast<std::size_t>(w)].panel, GRAPH_GRAPH, XY[3].plot), 21);
    EXPECT_DOUBLE_EQ(newest[3], point[0][20] * point[0][20]);
}

// A tick of 1000 lies beyond the window's visible span, so the redraw must lower the sum window's
// zoom level by exactly one.
TEST_F(CurveRedrawTest, ADerivedWindowStillZoomsOutToTheNewestTick) {
    const int w = DerivedWindow(1);
    const int level = Info[static_cast<std::size_t>(w)].zoomLevel;
    for (int n = 0; n < 3; ++n) Store(n);
    RedrawDerivedCurves(1);
    pas_x = 1000;  // beyond the visible span
    RedrawDerivedCurves(2);
    EXPECT_EQ(Info[static_cast<std::size_t>(w)].zoomLevel, level - 1);
}

}  // namespace
}  // namespace kelta
