// Text labels of the time axis: six labels from the axis minimum to its maximum are all drawn,
// including those that sit on the ends of the axis.
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

using uir::GRAPH_GRAPH;

class AxisLabelsTest : public test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        main_ = LoadPanel(0, "kelta.uir", uir::MAIN);
        panel_ = LoadPanel(main_, "kelta.uir", uir::GRAPH);
        ASSERT_GT(panel_, 0);
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("GRAPH_GRAPH") && w->property("kelta_panel").toInt() == panel_)
                plot_ = qobject_cast<QCustomPlot*>(w);
        ASSERT_NE(plot_, nullptr);
    }
    void TearDown() override {
        DiscardPanel(main_);
        PlatformTest::TearDown();
    }
    // Whether anything is drawn in the band of tick labels under the plot area between x0 and
    // x1 (pixels of the widget).
    bool InkBelowAxis(const QImage& image, int x0, int x1) const {
        const QRect area = plot_->axisRect()->rect();
        const QFontMetrics fm(plot_->xAxis->tickLabelFont());
        // Below the ends of the vertical axis labels, down to the bottom of the widget.
        const int y0 = area.bottom() + fm.height() / 2 + 2;
        for (int y = y0; y < image.height(); ++y)
            for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    }
    int main_ = 0, panel_ = 0;
    QCustomPlot* plot_ = nullptr;
};

TEST_F(AxisLabelsTest, SixLabelsFromMinimumToMaximumAreAllDrawn) {
    struct Case {
        const char* name;
        int width;
        double min, max;
        std::vector<std::string> texts;
    } cases[] = {
        {"reading numbers", 520, 0, 7500, {"0", "1500", "3000", "4500", "6000", "7500"}},
        {"times", 520, 0, 150, {"10:00:00", "10:00:30", "10:01:00", "10:01:30", "10:02:00", "10:02:30"}},
        {"days and times", 700, 0, 150,
         {"0d 23:59:00", "0d 23:59:30", "1d 00:00:00", "1d 00:00:30", "1d 00:01:00", "1d 00:01:30"}},
        {"narrow window", 330, 29850, 30000, {"08:17:30", "08:18:00", "08:18:30", "08:19:00", "08:19:30", "08:20:00"}},
    };
    for (const auto& c : cases) {
        plot_->resize(c.width, 285);
        SetAxisScaling(panel_, GRAPH_GRAPH, XAXIS, VAL_MANUAL, c.min, c.max);
        std::vector<std::pair<double, std::string>> labels;
        for (int k = 0; k < 6; ++k) labels.emplace_back(c.min + (c.max - c.min) * k / 5, c.texts[static_cast<size_t>(k)]);
        ASSERT_EQ(SetXAxisLabels(panel_, GRAPH_GRAPH, labels), 0) << c.name;
        plot_->replot(QCustomPlot::rpImmediateRefresh);
        const QImage image = plot_->toPixmap(plot_->width(), plot_->height(), 1.0).toImage();
        const QFontMetrics fm(plot_->xAxis->tickLabelFont());
        for (int k = 0; k < 6; ++k) {
            const int x = static_cast<int>(plot_->xAxis->coordToPixel(labels[static_cast<size_t>(k)].first));
            // The widest line of the label (two-line labels hold a date and a time).
            const QString text = plot_->xAxis->tickVectorLabels().value(k);
            const int half = fm.boundingRect(QRect(), Qt::AlignHCenter, text).width() / 2;
            ASSERT_GT(half, 0) << c.name << " label " << k;
            // The outer half of the end labels, the middle of the others: drawn only when the
            // whole label is.
            const int x0 = k == 0 ? x - half : k == 5 ? x + 2 : x - half / 2;
            const int x1 = k == 0 ? x - 2 : k == 5 ? x + half : x + half / 2;
            EXPECT_TRUE(InkBelowAxis(image, x0, x1)) << c.name << ": label " << k << " not drawn";
            EXPECT_LE(x + half, plot_->width() - 1) << c.name << ": label " << k << " past the right edge";
            EXPECT_GE(x - half, 0) << c.name << ": label " << k << " past the left edge";
        }
    }
    // Without labels the axis numbers come back and the plot area takes the room again.
    ASSERT_EQ(SetXAxisLabels(panel_, GRAPH_GRAPH, {}), 0);
    plot_->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_LE(plot_->axisRect()->margins().right(), 15);
}

}  // namespace
}  // namespace kelta::ui
