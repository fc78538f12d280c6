// Graph controls: curves, lines and texts by handle, axes, labels, grid and cursors.
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

using uir::GRAPH_GRAPH;

// Each test gets a fresh graph panel loaded under the main panel, and TearDown discards only
// main_, the panel the graph panel was loaded under.
class GraphTest : public test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        main_ = LoadPanel(0, "kelta.uir", uir::MAIN);
        // The graph panel is loaded under main_, so main_ has to be loaded first.
        panel_ = LoadPanel(main_, "kelta.uir", uir::GRAPH);
        // A fatal failure in SetUp stops the test body from running, so no test touches a
        // non-positive handle.
        ASSERT_GT(panel_, 0);
    }
    void TearDown() override {
        DiscardPanel(main_);
        PlatformTest::TearDown();
    }
    int main_ = 0, panel_ = 0;
};

// Curves, straight lines and texts all get handles from one count, and each call below takes any
// of them.
TEST_F(GraphTest, CurvesLinesAndTextsByHandle) {
    const int x[] = {0, 1, 2, 3};
    const double y[] = {1, 2, 3, 4};
    const double xs[] = {4, 1, 3, 2};
    // x is given as ints here, while the second curve passes doubles in shuffled order (4, 1, 3,
    // 2).
    const int a = PlotXY(panel_, GRAPH_GRAPH, x, y, 4, 0xFF0000);
    const int b = PlotXY(panel_, GRAPH_GRAPH, xs, y, 4, 0x00FF00);  // X-Y: x need not grow
    const int line = PlotLine(panel_, GRAPH_GRAPH, 0, 2.5, 3, 2.5, 0x0000FF);
    const int text = PlotText(panel_, GRAPH_GRAPH, 1, 3, "Max", 0);
    ASSERT_GT(a, 0);
    EXPECT_NE(a, b);
    // Two curves, one line and one text make 4: GetPlotCount counts every kind of plot, not only
    // curves.
    EXPECT_EQ(GetPlotCount(panel_, GRAPH_GRAPH), 4);
    EXPECT_EQ(GetPlotPointCount(panel_, GRAPH_GRAPH, a), 4);
    EXPECT_EQ(GetPlotPointCount(panel_, GRAPH_GRAPH, line), kUiBadIndex);  // not a curve
    // Colour can be set on a text handle as well as on a curve.
    EXPECT_EQ(SetPlotColor(panel_, GRAPH_GRAPH, text, 0x123456), 0);
    EXPECT_EQ(DeleteGraphPlot(panel_, GRAPH_GRAPH, a), 0);
    // A handle that is already deleted gives kUiBadIndex, so the count drops only once, from 4 to
    // 3.
    EXPECT_EQ(DeleteGraphPlot(panel_, GRAPH_GRAPH, a), kUiBadIndex);
    EXPECT_EQ(GetPlotCount(panel_, GRAPH_GRAPH), 3);
    // Handle -1 deletes all three remaining plots in one call and still returns 0.
    EXPECT_EQ(DeleteGraphPlot(panel_, GRAPH_GRAPH, -1), 0);
    EXPECT_EQ(GetPlotCount(panel_, GRAPH_GRAPH), 0);
    // A negative point count and a control that is not a graph are both refused with kUiBadValue.
    EXPECT_EQ(PlotXY(panel_, GRAPH_GRAPH, x, y, -1, 0), kUiBadValue);
    EXPECT_EQ(PlotXY(panel_, uir::GRAPH_ZOOM, x, y, 4, 0), kUiBadValue);  // not a graph
}

TEST_F(GraphTest, AutomaticScalingIgnoresNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const int x[] = {0, 1, 2, 3};
    // Of the four y values only -2 and 6 are finite, so the expected autoscaled range is exactly
    // -2 to 6.
    const double y[] = {-2, inf, std::nan(""), 6};
    // Autoscale is chosen before plotting, so the range read back comes from the plotted data.
    SetAxisScaling(panel_, GRAPH_GRAPH, YAXIS, VAL_AUTOSCALE, 0, 0);
    PlotXY(panel_, GRAPH_GRAPH, x, y, 4, 0);
    int mode = -1;
    double lo = 0, hi = 0;
    GetAxisScaling(panel_, GRAPH_GRAPH, YAXIS, mode, lo, hi);
    EXPECT_EQ(mode, VAL_AUTOSCALE);
    EXPECT_DOUBLE_EQ(lo, -2);
    EXPECT_DOUBLE_EQ(hi, 6);
    // Only non-finite values: the last usable range stays.
    DeleteGraphPlot(panel_, GRAPH_GRAPH, -1);
    // Only the first two x values are used, and both y values are infinite; the test checks that
    // the limits stay finite, not what they are.
    const double bad[] = {inf, -inf};
    PlotXY(panel_, GRAPH_GRAPH, x, bad, 2, 0);
    GetAxisScaling(panel_, GRAPH_GRAPH, YAXIS, mode, lo, hi);
    EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi));
    // Manual scaling holds whatever is plotted.
    SetAxisScaling(panel_, GRAPH_GRAPH, YAXIS, VAL_MANUAL, 0, 10);
    // The same data that autoscaled to -2..6 is plotted again, yet the manual 0..10 stays.
    PlotXY(panel_, GRAPH_GRAPH, x, y, 4, 0);
    GetAxisScaling(panel_, GRAPH_GRAPH, YAXIS, mode, lo, hi);
    EXPECT_EQ(mode, VAL_MANUAL);
    EXPECT_DOUBLE_EQ(lo, 0);
    EXPECT_DOUBLE_EQ(hi, 10);
    // A NaN limit is refused on the X axis too, not only on the autoscaled Y axis.
    EXPECT_EQ(SetAxisScaling(panel_, GRAPH_GRAPH, XAXIS, VAL_MANUAL, std::nan(""), 1), kUiBadValue);
}

TEST_F(GraphTest, LabelsFormatsAndGrid) {
    // Each label is a position paired with its text, and they read back in the order given.
    SetXAxisLabels(panel_, GRAPH_GRAPH, {{0, "00:00:00"}, {30, "00:00:30"}});
    std::vector<std::pair<double, std::string>> labels;
    GetXAxisLabels(panel_, GRAPH_GRAPH, labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1].second, "00:00:30");
    SetYAxisFormat(panel_, GRAPH_GRAPH, 1, 1);
    int eng = 0, precision = 0;
    GetYAxisFormat(panel_, GRAPH_GRAPH, eng, precision);
    EXPECT_EQ(eng, 1);
    EXPECT_EQ(precision, 1);
    int on = -1;
    // The grid is switched off and then on, with a read-back after each, so neither result can be
    // a leftover default.
    SetGrid(panel_, GRAPH_GRAPH, 0);
    GetGrid(panel_, GRAPH_GRAPH, on);
    EXPECT_EQ(on, 0);
    SetGrid(panel_, GRAPH_GRAPH, 1);
    GetGrid(panel_, GRAPH_GRAPH, on);
    EXPECT_EQ(on, 1);
    // Only the return code of SetGraphColors is checked here.
    EXPECT_EQ(SetGraphColors(panel_, GRAPH_GRAPH, 0xC0C0C0, 0), 0);
}

TEST_F(GraphTest, CursorOneSnapsToPointsTheOthersMoveFreely) {
    const int x[] = {0, 2, 4};
    const double y[] = {1, 5, 9};
    // The curve's points are (0,1), (2,5) and (4,9), so point index 2 is (4,9).
    const int c = PlotXY(panel_, GRAPH_GRAPH, x, y, 3, 0);
    int count = 0;
    GetNumCursors(panel_, GRAPH_GRAPH, count);
    // A graph starts with one cursor.
    EXPECT_EQ(count, 1);
    int plot = 0, index = 0;
    GetCursorIndex(panel_, GRAPH_GRAPH, 1, plot, index);
    EXPECT_EQ(index, -1);  // on no point yet
    ASSERT_EQ(SetCursorToPoint(panel_, GRAPH_GRAPH, 1, c, 2), 0);
    GetCursorIndex(panel_, GRAPH_GRAPH, 1, plot, index);
    EXPECT_EQ(plot, c);
    EXPECT_EQ(index, 2);
    double cx = 0, cy = 0;
    GetCursorPosition(panel_, GRAPH_GRAPH, 1, cx, cy);
    EXPECT_DOUBLE_EQ(cx, 4);
    EXPECT_DOUBLE_EQ(cy, 9);
    // Three points have indexes 0 to 2, so index 3 is refused with kUiBadIndex.
    EXPECT_EQ(SetCursorToPoint(panel_, GRAPH_GRAPH, 1, c, 3), kUiBadIndex);
    // Two cursors are refused with kUiBadValue, while three are accepted.
    EXPECT_EQ(SetNumCursors(panel_, GRAPH_GRAPH, 2), kUiBadValue);
    ASSERT_EQ(SetNumCursors(panel_, GRAPH_GRAPH, 3), 0);
    // Cursor 3 is placed at a spot that is not a point of the curve, and it reads back exactly.
    SetCursorPosition(panel_, GRAPH_GRAPH, 3, 1.5, -2.5);
    GetCursorPosition(panel_, GRAPH_GRAPH, 3, cx, cy);
    EXPECT_DOUBLE_EQ(cx, 1.5);
    EXPECT_DOUBLE_EQ(cy, -2.5);
    DeleteGraphPlot(panel_, GRAPH_GRAPH, c);  // the curve goes: cursor 1 is on no point
    GetCursorIndex(panel_, GRAPH_GRAPH, 1, plot, index);
    EXPECT_EQ(index, -1);
}

TEST_F(GraphTest, ScrollBarAttributes) {
    // The value 29950 is above max minus page (30000 - 300 = 29700), yet it still reads back
    // unchanged.
    SetCtrlAttribute(panel_, uir::GRAPH_SCROLL, ATTR_MAX_VALUE, 30000);
    SetCtrlAttribute(panel_, uir::GRAPH_SCROLL, ATTR_PAGE_SIZE, 300);
    SetCtrlVal(panel_, uir::GRAPH_SCROLL, 29950);
    int v = 0, page = 0, max = 0;
    GetCtrlVal(panel_, uir::GRAPH_SCROLL, v);
    GetCtrlAttribute(panel_, uir::GRAPH_SCROLL, ATTR_PAGE_SIZE, page);
    GetCtrlAttribute(panel_, uir::GRAPH_SCROLL, ATTR_MAX_VALUE, max);
    EXPECT_EQ(v, 29950);
    EXPECT_EQ(page, 300);
    EXPECT_EQ(max, 30000);
}

}  // namespace
}  // namespace kelta::ui
