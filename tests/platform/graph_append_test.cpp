// Curves that grow by appended points: the same points, scales, cursor and picture as a curve
// plotted at once; the drawing's reduction to pixel columns keeps each column's lowest and
// highest point; a graph painted in parts shows what a whole painting shows.
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/decimation.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

using uir::GRAPH_GRAPH;

// NaN and infinity in the test data; the cases below expect both to break a line.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts two NaNs as equal, since NaN != NaN would fail every comparison at a gap.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// ---- the column reduction -------------------------------------------------------------------

TEST(ColumnDecimator, KeepsFirstLowestHighestLastOfEachColumnAndBreaksAtNaN) {
    // Each case gives every value with its pixel column. expected lists the indexes the decimator
    // keeps, in drawing order.
    struct Case {
        const char* name;
        std::vector<long> columns;
        std::vector<double> values;
        std::vector<int> expected;  // indexes to join, -1 ends a line
    } cases[] = {
        {"one point", {0}, {1}, {0, -1}},
        {"low before high", {0, 0, 0, 0}, {5, 1, 9, 3}, {0, 1, 2, 3, -1}},
        {"high before low", {0, 0, 0, 0}, {5, 9, 1, 3}, {0, 1, 2, 3, -1}},
        {"first is the lowest", {0, 0, 0}, {1, 9, 5}, {0, 1, 2, -1}},
        {"ties keep the first", {0, 0, 0, 0}, {2, 7, 7, 2}, {0, 1, 3, -1}},
        {"one point per column", {0, 1, 2}, {1, 2, 3}, {0, 1, 2, -1}},
        {"columns joined", {0, 0, 1, 1, 2}, {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, -1}},
        {"NaN breaks the line", {0, 0, 0, 1}, {1, kNaN, 2, 3}, {0, -1, 2, 3, -1}},
        {"NaN at the start", {0, 0, 1}, {kNaN, 1, 2}, {1, 2, -1}},
        {"infinity breaks too", {0, 1, 2}, {1, kInf, 2}, {0, -1, 2, -1}},
        {"only NaN", {0, 0}, {kNaN, kNaN}, {}},
        {"NaN between columns", {0, 1, 2}, {1, kNaN, 3}, {0, -1, 2, -1}},
    };
    // Worked example for ties: 2, 7, 7, 2 in one column keeps index 0 as first and lowest, index 1
    // as the first highest, and index 3 as last; the second 7 is dropped.
    for (const auto& c : cases) {
        detail::ColumnDecimator d;
        for (std::size_t i = 0; i < c.values.size(); ++i) d.Add(static_cast<int>(i), c.columns[i], c.values[i]);
        std::vector<int> out;
        d.Points(out);
        EXPECT_EQ(out, c.expected) << c.name;
        // Added counts every point passed in, NaN and infinite ones included, not only those kept.
        EXPECT_EQ(d.Added(), static_cast<int>(c.values.size())) << c.name;
    }
}

TEST(ColumnDecimator, ASpikeAmongThousandsOfPointsInOneColumnIsKept) {
    detail::ColumnDecimator d;
    // 1000 points per column make 30 columns of noise between 0 and 0.006. The 100 at index 12345
    // and the -50 at index 20001 are the extremes of columns 12 and 20.
    for (int i = 0; i < 30000; ++i) d.Add(i, i / 1000, i == 12345 ? 100.0 : (i == 20001 ? -50.0 : 0.001 * (i % 7)));
    std::vector<int> out;
    d.Points(out);
    EXPECT_LE(out.size(), 4u * 30 + 1);  // at most four points per column
    EXPECT_NE(std::find(out.begin(), out.end(), 12345), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), 20001), out.end());
    // Clear empties the kept points and resets the added count, so the decimator can be reused.
    d.Clear();
    d.Points(out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(d.Added(), 0);
}

// ---- curves on graphs -----------------------------------------------------------------------

class GraphAppendTest : public test::PlatformTest {
protected:
    // Two graph panels share one main panel, both autoscaled on each axis: one is plotted at once
    // and the other is grown, for comparison.
    void SetUp() override {
        PlatformTest::SetUp();
        main_ = LoadPanel(0, "kelta.uir", uir::MAIN);
        ASSERT_GT(main_, 0);
        for (int& p : panels_) {
            p = LoadPanel(main_, "kelta.uir", uir::GRAPH);
            ASSERT_GT(p, 0);
            SetAxisScaling(p, GRAPH_GRAPH, XAXIS, VAL_AUTOSCALE, 0, 0);
            SetAxisScaling(p, GRAPH_GRAPH, YAXIS, VAL_AUTOSCALE, 0, 0);
        }
    }
    void TearDown() override {
        DiscardPanel(main_);
        PlatformTest::TearDown();
    }
    // Finds the widget by object name and by its kelta_panel property, because each loaded panel
    // has its own GRAPH_GRAPH.
    static QCustomPlot* Plot(int panel) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("GRAPH_GRAPH") && w->property("kelta_panel").toInt() == panel)
                return qobject_cast<QCustomPlot*>(w);
        return nullptr;
    }
    // The points of the only curve of a graph, as QCustomPlot reads them.
    static std::vector<std::pair<double, double>> Points(int panel) {
        std::vector<std::pair<double, double>> points;
        QCustomPlot* plot = Plot(panel);
        // Empty unless there is exactly one plottable with one-dimensional data, so a stray item
        // shows up as a size mismatch.
        if (!plot || plot->plottableCount() != 1 || !plot->plottable(0)->interface1D()) return points;
        QCPPlottableInterface1D* d = plot->plottable(0)->interface1D();
        for (int i = 0; i < d->dataCount(); ++i) points.emplace_back(d->dataMainKey(i), d->dataMainValue(i));
        return points;
    }
    // Returns x low, x high, y low and y high, as GetAxisScaling reports them.
    static std::vector<double> Ranges(int panel) {
        std::vector<double> r;
        for (int axis : {XAXIS, YAXIS}) {
            int mode = 0;
            double lo = 0, hi = 0;
            GetAxisScaling(panel, GRAPH_GRAPH, axis, mode, lo, hi);
            r.push_back(lo);
            r.push_back(hi);
        }
        return r;
    }
    // The graph as a whole painting draws it.
    static QImage Render(int panel) {
        QCustomPlot* plot = Plot(panel);
        // A fixed size, so pictures of the two panels can be compared pixel by pixel.
        plot->resize(400, 200);
        return plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    int main_ = 0;
    int panels_[2] = {0, 0};
};

struct Series {
    const char* name;
    bool doubleKeys;  // an X-Y curve
    std::vector<double> x, y;
};

// Four 400-point curves. One is a growing sine. One is a cosine with NaN where i%37 == 5 and
// infinity where i%53 == 7. One has keys that rise to 199, then fall from 200 back to 1. The last
// is an X-Y curve with double keys.
std::vector<Series> SeriesTable() {
    std::vector<Series> table;
    Series time{"time curve", false, {}, {}};
    Series gaps{"time curve with gaps", false, {}, {}};
    Series back{"keys that go back", false, {}, {}};
    Series xy{"X-Y curve", true, {}, {}};
    for (int i = 0; i < 400; ++i) {
        time.x.push_back(i), time.y.push_back(std::sin(i * 0.05) * (1 + i / 100.0));
        gaps.x.push_back(i), gaps.y.push_back(i % 37 == 5 ? kNaN : (i % 53 == 7 ? kInf : std::cos(i * 0.1)));
        back.x.push_back(i < 200 ? i : 400 - i), back.y.push_back(i * 0.5);
        xy.x.push_back(std::sin(i * 0.07)), xy.y.push_back(std::sin(i * 0.11) * 3);
    }
    table = {time, gaps, back, xy};
    return table;
}

// Integer keys come from a converted copy of x, while double keys are passed as they are; from and
// count select the slice.
int PlotSeries(int panel, const Series& s, int from, int count) {
    std::vector<int> xi(s.x.begin(), s.x.end());
    if (s.doubleKeys) return PlotXY(panel, GRAPH_GRAPH, s.x.data() + from, s.y.data() + from, count, 0xFF0000);
    return PlotXY(panel, GRAPH_GRAPH, xi.data() + from, s.y.data() + from, count, 0xFF0000);
}

// Same split as PlotSeries, but the slice is added to an existing plot.
int AppendSeries(int panel, int plot, const Series& s, int from, int count) {
    std::vector<int> xi(s.x.begin(), s.x.end());
    if (s.doubleKeys) return AppendPlotPoints(panel, GRAPH_GRAPH, plot, s.x.data() + from, s.y.data() + from, count);
    return AppendPlotPoints(panel, GRAPH_GRAPH, plot, xi.data() + from, s.y.data() + from, count);
}

TEST_F(GraphAppendTest, AppendedPointByPointOrInChunksEqualsPlottedAtOnce) {
    for (const Series& s : SeriesTable()) {
        for (int chunk : {1, 7, 64}) {
            const std::string name = std::string(s.name) + ", chunks of " + std::to_string(chunk);
            const int n = static_cast<int>(s.x.size());
            DeleteGraphPlot(panels_[0], GRAPH_GRAPH, -1);
            DeleteGraphPlot(panels_[1], GRAPH_GRAPH, -1);
            // Panel 0 gets every point at once; panel 1 starts with three points and grows in
            // chunks.
            const int whole = PlotSeries(panels_[0], s, 0, n);
            const int grown = PlotSeries(panels_[1], s, 0, 3);
            ASSERT_GT(whole, 0);
            ASSERT_GT(grown, 0);
            // Cursor 1 is set on point 2 of each curve before growth. Its position is saved to
            // show that appends do not move it.
            ASSERT_EQ(SetCursorToPoint(panels_[0], GRAPH_GRAPH, 1, whole, 2), 0);
            ASSERT_EQ(SetCursorToPoint(panels_[1], GRAPH_GRAPH, 1, grown, 2), 0);
            double cx = 0, cy = 0;
            GetCursorPosition(panels_[1], GRAPH_GRAPH, 1, cx, cy);
            // Worked example: with chunk 64 and n 400, the appends start at 3, 67, 131, 195, 259,
            // 323 and 387, and the last takes min(64, 13) = 13 points.
            for (int from = 3; from < n; from += chunk) {
                ASSERT_EQ(AppendSeries(panels_[1], grown, s, from, std::min(chunk, n - from)), 0) << name;
                Render(panels_[1]);  // drawn after each step, as during a recording
            }
            EXPECT_EQ(GetPlotPointCount(panels_[1], GRAPH_GRAPH, grown), n) << name;
            const auto a = Points(panels_[0]), b = Points(panels_[1]);
            ASSERT_EQ(a.size(), b.size()) << name;
            for (std::size_t i = 0; i < a.size(); ++i)
                ASSERT_TRUE(Same(a[i].first, b[i].first) && Same(a[i].second, b[i].second)) << name << " point " << i;
            // The autoscaled ranges must match too, even with keys that go back or values that are
            // NaN or infinite.
            EXPECT_EQ(Ranges(panels_[0]), Ranges(panels_[1])) << name;
            // Cursor 1 stays on its point.
            int plot = 0, index = 0;
            GetCursorIndex(panels_[1], GRAPH_GRAPH, 1, plot, index);
            EXPECT_EQ(plot, grown) << name;
            EXPECT_EQ(index, 2) << name;
            double x = 0, y = 0;
            GetCursorPosition(panels_[1], GRAPH_GRAPH, 1, x, y);
            EXPECT_DOUBLE_EQ(x, cx) << name;
            EXPECT_DOUBLE_EQ(y, cy) << name;
            // The same picture.
            const QImage wholeImage = Render(panels_[0]), grownImage = Render(panels_[1]);
            int differ = 0;
            for (int yy = 0; yy < wholeImage.height(); ++yy)
                for (int xx = 0; xx < wholeImage.width(); ++xx)
                    differ += wholeImage.pixel(xx, yy) != grownImage.pixel(xx, yy);
            EXPECT_EQ(differ, 0) << name;
        }
    }
}

TEST_F(GraphAppendTest, AppendingIsRefusedForWhatIsNotACurve) {
    const int x[] = {0, 1, 2};
    const double y[] = {1, 2, 3};
    // A three-point curve and a line item on the same graph; only the curve takes appended points.
    const int curve = PlotXY(panels_[0], GRAPH_GRAPH, x, y, 3, 0);
    const int line = PlotLine(panels_[0], GRAPH_GRAPH, 0, 0, 1, 1, 0);
    EXPECT_EQ(AppendPlotPoints(panels_[0], GRAPH_GRAPH, line, x, y, 3), kUiBadIndex);
    // curve + 100 names no plot on the graph.
    EXPECT_EQ(AppendPlotPoints(panels_[0], GRAPH_GRAPH, curve + 100, x, y, 3), kUiBadIndex);
    EXPECT_EQ(AppendPlotPoints(panels_[0], GRAPH_GRAPH, curve, x, y, -1), kUiBadValue);
    EXPECT_EQ(AppendPlotPoints(panels_[0], GRAPH_GRAPH, curve, static_cast<const int*>(nullptr), y, 2), kUiBadValue);
    EXPECT_EQ(AppendPlotPoints(panels_[0], GRAPH_GRAPH, curve, x, nullptr, 2), kUiBadValue);
    EXPECT_EQ(AppendPlotPoints(panels_[0], uir::GRAPH_ZOOM, curve, x, y, 2), kUiBadValue);  // not a graph
    // A count of zero is accepted and leaves the curve at three points.
    EXPECT_EQ(AppendPlotPoints(panels_[0], GRAPH_GRAPH, curve, x, y, 0), 0);
    EXPECT_EQ(GetPlotPointCount(panels_[0], GRAPH_GRAPH, curve), 3);
    DeleteGraphPlot(panels_[0], GRAPH_GRAPH, curve);
    EXPECT_EQ(AppendPlotPoints(panels_[0], GRAPH_GRAPH, curve, x, y, 3), kUiBadIndex);  // deleted
}

// A one-sample spike among 30000 points: drawn from pixel columns, the graph shows exactly what
// every line drawn shows, spike included.
TEST_F(GraphAppendTest, ReducedDrawingShowsWhatEveryLineShows) {
    // 30000 points across a graph 400 pixels wide, so many points share each pixel column.
    const int n = 30000;
    std::vector<int> x(n);
    std::vector<double> y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i;
        y[i] = 0.2 * std::sin(i * 0.013) + 0.01 * std::sin(i * 1.7);
    }
    y[12345] = 1.0;  // the spike
    // A second extreme, pointing down, in another column.
    y[23456] = -0.8;
    // Manual scales fix the mapping from data to pixels, so the reference drawn below lands on the
    // same pixels.
    SetAxisScaling(panels_[0], GRAPH_GRAPH, YAXIS, VAL_MANUAL, -1.2, 1.2);
    SetAxisScaling(panels_[0], GRAPH_GRAPH, XAXIS, VAL_MANUAL, 0, n);
    const int curve = PlotXY(panels_[0], GRAPH_GRAPH, x.data(), y.data(), n, 0xFF0000);
    ASSERT_GT(curve, 0);
    const QImage reduced = Render(panels_[0]);

    // The same points, every line drawn, by a plain QCustomPlot graph in the same place.
    QCustomPlot* plot = Plot(panels_[0]);
    // The reduced curve is hidden and a plain graph, with adaptive sampling off, draws every
    // segment in the same red.
    plot->plottable(0)->setVisible(false);
    QCPGraph* every = plot->addGraph();
    QVector<double> keys(n), values(n);
    for (int i = 0; i < n; ++i) keys[i] = x[i], values[i] = y[i];
    // The final true tells QCustomPlot the keys are already sorted.
    every->setData(keys, values, true);
    every->setAdaptiveSampling(false);
    every->setPen(QPen(QColor(0xFF, 0, 0)));
    const QImage reference = Render(panels_[0]);

    int differ = 0, red = 0;
    for (int yy = 0; yy < reference.height(); ++yy)
        for (int xx = 0; xx < reference.width(); ++xx) {
            differ += reduced.pixel(xx, yy) != reference.pixel(xx, yy);
            red += reference.pixel(xx, yy) == qRgb(0xFF, 0, 0);
        }
    // More than 500 pure-red pixels prove the reference drew a visible line, so two empty pictures
    // cannot pass.
    EXPECT_GT(red, 500);
    EXPECT_EQ(differ, 0);
    // The spike reaches its height: a red pixel at y = 1.0 in the spike's column.
    const int sx = static_cast<int>(plot->xAxis->coordToPixel(12345));
    // The spike's top is searched within one pixel either way, to allow for rounding of the pixel
    // coordinates.
    const int sy = static_cast<int>(std::lround(plot->yAxis->coordToPixel(1.0)));
    bool top = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) top = top || reduced.pixel(sx + dx, sy + dy) == qRgb(0xFF, 0, 0);
    EXPECT_TRUE(top);
}

// Counts the paints of a widget that cover only part of it.
class PartialPaints : public QObject {
public:
    // Counts paint events whose region is smaller than the whole widget. Returning false lets
    // every paint still reach the widget.
    bool eventFilter(QObject* o, QEvent* e) override {
        const auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Paint && static_cast<QPaintEvent*>(e)->region() != QRegion(w->rect())) ++count;
        return false;
    }
    int count = 0;
};

// Points added while the scales stay, and cursors moved, are painted over the part of the
// window they touch; what the window then shows is what painting the whole graph shows.
TEST_F(GraphAppendTest, PaintingOnlyWhatChangedShowsTheWholeGraph) {
    // The panels are shown so that paints really happen and the screen can be grabbed.
    DisplayPanel(main_);
    DisplayPanel(panels_[0]);
    // The zoom label and the scroll bar overlap the graph's edges.
    SetCtrlAttribute(panels_[0], uir::GRAPH_ZOOM, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panels_[0], uir::GRAPH_SCROLL, ATTR_VISIBLE, 0);
    QCustomPlot* plot = Plot(panels_[0]);
    PartialPaints partial;
    plot->installEventFilter(&partial);
    // A fixed x range of 0 to 300 keeps appends from rescaling the horizontal axis.
    SetAxisScaling(panels_[0], GRAPH_GRAPH, XAXIS, VAL_MANUAL, 0, 300);
    SetNumCursors(panels_[0], GRAPH_GRAPH, 3);
    std::vector<int> x(300);
    std::vector<double> y(300);
    for (int i = 0; i < 300; ++i) x[i] = i, y[i] = std::sin(i * 0.2) * (i < 200 ? 1.5 : 3.0);
    // Only the first ten points are plotted here; the rest arrive five at a time.
    const int curve = PlotXY(panels_[0], GRAPH_GRAPH, x.data(), y.data(), 10, 0x0000FF);
    ProcessSystemEvents();
    for (int i = 10; i < 300; i += 5) {
        // From point 200 on the automatic vertical scale grows: the whole graph is drawn again.
        ASSERT_EQ(AppendPlotPoints(panels_[0], GRAPH_GRAPH, curve, x.data() + i, y.data() + i, 5), 0);
        // Cursor 1 follows point i/2 of the curve and cursor 2 moves freely, so cursor changes
        // also cause partial paints.
        SetCursorToPoint(panels_[0], GRAPH_GRAPH, 1, curve, i / 2);
        SetCursorPosition(panels_[0], GRAPH_GRAPH, 2, i * 0.7, std::cos(i * 0.1));
        // Events are processed at each step, so each change is painted before the next one.
        ProcessSystemEvents();
    }
    EXPECT_GT(partial.count, 20);  // painted in parts as it grew
    QWidget* window = plot->window();
    const QPoint at = plot->mapTo(window, QPoint(0, 0));
    // What the screen shows at the plot's place in its window is compared with a full repaint of
    // the plot.
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(window->winId(), at.x(), at.y(), plot->width(), plot->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage whole = plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), whole.size());
    int differ = 0;
    for (int yy = 0; yy < whole.height(); ++yy)
        for (int xx = 0; xx < whole.width(); ++xx) differ += shown.pixel(xx, yy) != whole.pixel(xx, yy);
    EXPECT_EQ(differ, 0);
    // The filter is removed before partial goes out of scope.
    plot->removeEventFilter(&partial);
}

}  // namespace
}  // namespace kelta::ui
