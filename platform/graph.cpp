#include "platform/graph.h"

#include <qcustomplot.h>

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "platform/decimation.h"
#include "platform/qt_text.h"
#include "platform/ui_internal.h"

namespace kelta::ui {
namespace {

using detail::ColumnDecimator;
using detail::Ctrl;

QColor ColorOf(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Labels in engineering notation: a mantissa and an exponent that is a multiple of 3.
class EngineeringTicker : public QCPAxisTicker {
public:
    explicit EngineeringTicker(int precision) : precision_(precision) {}

protected:
    // The precision asked for is the least shown: neighbouring ticks get as many more digits
    // as it takes for their labels to differ.
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar formatChar,
                                       int precision) override {
        const int asked = precision_;
        QVector<QString> labels;
        for (int extra = 0; extra <= 6; ++extra) {
            precision_ = asked + extra;
            labels = QCPAxisTicker::createLabelVector(ticks, locale, formatChar, precision);
            bool distinct = true;
            for (int i = 1; i < labels.size(); ++i)
                if (labels[i] == labels[i - 1]) distinct = false;
            if (distinct) break;
        }
        precision_ = asked;
        return labels;
    }

    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        if (tick == 0 || !std::isfinite(tick)) return QStringLiteral("0");
        int e = static_cast<int>(std::floor(std::log10(std::fabs(tick)) / 3.0)) * 3;
        double m = tick / std::pow(10.0, e);
        if (std::fabs(m) >= 999.5) {  // rounding carried into the next group
            m /= 1000;
            e += 3;
        }
        char buf[48];
        if (e == 0) std::snprintf(buf, sizeof buf, "%.*f", precision_, m);
        else std::snprintf(buf, sizeof buf, "%.*fE%d", precision_, m, e);
        return QString::fromLatin1(buf);
    }

private:
    int precision_;
};

struct Cursor {
    QCPItemTracer* tracer = nullptr;
    int plot = -1;   // cursor 1: the curve it sits on
    int index = -1;  // cursor 1: the point index
};

// Data range of a curve's finite points, grown with the curve.
struct Extent {
    bool any = false;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    void Add(double key, double value) {
        if (!std::isfinite(value) || !std::isfinite(key)) return;
        if (!any) {
            *this = {true, key, key, value, value};
            return;
        }
        xmin = std::min(xmin, key), xmax = std::max(xmax, key);
        ymin = std::min(ymin, value), ymax = std::max(ymax, value);
    }
};

// Pixel position along an axis, as QCPAxis::coordToPixel gives it, without a call per point on
// a linear axis.
struct AxisMap {
    explicit AxisMap(const QCPAxis* a)
        : axis(a),
          linear(a->scaleType() == QCPAxis::stLinear && !a->rangeReversed()),
          horizontal(a->orientation() == Qt::Horizontal),
          lower(a->range().lower),
          size(a->range().size()),
          start(horizontal ? a->axisRect()->left() : a->axisRect()->bottom()),
          length(horizontal ? a->axisRect()->width() : a->axisRect()->height()) {}
    double operator()(double v) const {
        if (!linear) return axis->coordToPixel(v);
        return horizontal ? (v - lower) / size * length + start : start - (v - lower) / size * length;
    }
    const QCPAxis* axis;
    bool linear, horizontal;
    double lower, size, start, length;
};

// A curve: every point it was given (its point indexes), drawn as one-pixel lines joining
// them in index order; a point with a non-finite coordinate is left out and breaks the line.
// On the graph's own buffer the lines are kept in an image of the plot area, to which new
// points add only their own lines: a reading costs the same at any length. The image is made
// again when the view changes (axis ranges, size, pen); a curve whose keys grow is then drawn
// from its columns of pixels (ColumnDecimator: the first, lowest, highest and last point of
// each, a few lines per column whatever the count), which light the same pixels. Other
// painters (exports) get every line.
class Curve : public QCPAbstractPlottable, public QCPPlottableInterface1D {
public:
    Curve(QCPAxis* keyAxis, QCPAxis* valueAxis, bool sorted)
        : QCPAbstractPlottable(keyAxis, valueAxis), sorted_(sorted) {}

    template <typename X>
    void Append(const X* x, const double* y, int count) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const std::size_t size = keys_.size() + static_cast<std::size_t>(count);
        if (size > keys_.capacity()) {  // room to grow without a copy at every reading
            keys_.reserve(std::max(size, 2 * keys_.capacity()));
            values_.reserve(std::max(size, 2 * values_.capacity()));
        }
        for (int i = 0; i < count; ++i) {
            const double key = static_cast<double>(x[i]);
            if (sorted_ && !keys_.empty() && !(key >= keys_.back())) {
                sorted_ = false;  // keys that go back: joined in index order as an X-Y curve
                columns_.Clear();
            }
            keys_.push_back(key);
            values_.push_back(std::isfinite(y[i]) ? y[i] : nan);
            extent_.Add(key, y[i]);
        }
    }
    int Count() const { return static_cast<int>(keys_.size()); }
    double Key(int i) const { return keys_[static_cast<std::size_t>(i)]; }
    double Value(int i) const { return values_[static_cast<std::size_t>(i)]; }
    bool Sorted() const { return sorted_; }
    const Extent& extent() const { return extent_; }

    // The points as QCustomPlot reads a plottable's data.
    QCPPlottableInterface1D* interface1D() override { return this; }
    int dataCount() const override { return Count(); }
    double dataMainKey(int index) const override { return Key(index); }
    double dataSortKey(int index) const override { return Key(index); }
    double dataMainValue(int index) const override { return Value(index); }
    QCPRange dataValueRange(int index) const override { return QCPRange(Value(index), Value(index)); }
    QPointF dataPixelPosition(int index) const override {
        return QPointF(AxisMap(keyAxis())(Key(index)), AxisMap(valueAxis())(Value(index)));
    }
    bool sortKeyIsMainKey() const override { return true; }
    QCPDataSelection selectTestRect(const QRectF&, bool) const override { return QCPDataSelection(); }
    int findBegin(double sortKey, bool expandedRange = true) const override {
        if (!sorted_) return 0;
        const int i = static_cast<int>(std::lower_bound(keys_.begin(), keys_.end(), sortKey) - keys_.begin());
        return expandedRange && i > 0 ? i - 1 : i;
    }
    int findEnd(double sortKey, bool expandedRange = true) const override {
        if (!sorted_) return Count();
        const int i = static_cast<int>(std::upper_bound(keys_.begin(), keys_.end(), sortKey) - keys_.begin());
        return expandedRange && i < Count() ? i + 1 : i;
    }

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }
    QCPRange getKeyRange(bool& found, QCP::SignDomain = QCP::sdBoth) const override {
        found = extent_.any;
        return QCPRange(extent_.xmin, extent_.xmax);
    }
    QCPRange getValueRange(bool& found, QCP::SignDomain = QCP::sdBoth, const QCPRange& = QCPRange()) const override {
        found = extent_.any;
        return QCPRange(extent_.ymin, extent_.ymax);
    }

    // The pixels of the lines joining points [from, to), within the plot area.
    QRect Pixels(int from, int to) const {
        const QRect area = keyAxis()->axisRect()->rect().adjusted(-2, -3, 2, 2);
        const AxisMap kx(keyAxis()), ky(valueAxis());
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        bool any = false;
        for (auto i = static_cast<std::size_t>(from); i < static_cast<std::size_t>(to); ++i) {
            if (!Finite(i)) continue;
            const double px = std::clamp(kx(keys_[i]), area.left() - 1.0, area.right() + 1.0);
            const double py = std::clamp(ky(values_[i]), area.top() - 1.0, area.bottom() + 1.0);
            x0 = any ? std::min(x0, px) : px, x1 = any ? std::max(x1, px) : px;
            y0 = any ? std::min(y0, py) : py, y1 = any ? std::max(y1, py) : py;
            any = true;
        }
        if (!any) return {};
        const int pad = mPen.width() + 2;
        const QRect r(QPoint(static_cast<int>(std::floor(x0)) - pad, static_cast<int>(std::floor(y0)) - pad),
                      QPoint(static_cast<int>(std::ceil(x1)) + pad, static_cast<int>(std::ceil(y1)) + pad));
        return r & area;
    }

protected:
    void draw(QCPPainter* painter) override {
        if (keys_.size() < 2) return;
        painter->setPen(mPen);
        // Like QCustomPlot's own lines, those drawn without antialiasing join whole pixels.
        const bool vector = painter->modes().testFlag(QCPPainter::pmVectorized);
        const bool aliased = !painter->antialiasing() && !vector;
        if (vector || painter->modes().testFlag(QCPPainter::pmNoCaching)) {
            lines_.clear();
            AddLines(1, keys_.size(), aliased);
            painter->drawLines(lines_.data(), static_cast<int>(lines_.size()));
            return;
        }
        const QRect area = painter->clipBoundingRect().toAlignedRect();
        if (area.isEmpty()) return;
        const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const View view{area, keyAxis()->range().lower, keyAxis()->range().upper, valueAxis()->range().lower,
                        valueAxis()->range().upper, mPen, dpr, aliased};
        lines_.clear();
        if (!(view == view_) || image_.isNull()) {
            const QSize size = (QSizeF(area.size()) * dpr).toSize();
            if (image_.size() != size) image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image_.setDevicePixelRatio(dpr);
            image_.fill(Qt::transparent);
            view_ = view;
            if (sorted_ && aliased) ColumnLines();
            else AddLines(1, keys_.size(), aliased);
        } else if (imageDone_ < keys_.size()) {
            AddLines(imageDone_, keys_.size(), aliased);
        }
        imageDone_ = keys_.size();
        if (!lines_.empty()) {
            QCPPainter p(&image_);
            p.setAntialiasing(!aliased);
            p.translate(-area.topLeft());
            p.setPen(mPen);
            p.drawLines(lines_.data(), static_cast<int>(lines_.size()));
        }
        painter->drawImage(area.topLeft(), image_);
    }
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override {
        painter->setPen(mPen);
        painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
    }

private:
    bool Finite(std::size_t i) const { return std::isfinite(keys_[i]) && std::isfinite(values_[i]); }
    // The whole pixel of a position (far beyond any window kept within int).
    static QPointF Whole(double x, double y) {
        constexpr double kFar = 1e9;
        return QPointF(qRound(std::clamp(x, -kFar, kFar)), qRound(std::clamp(y, -kFar, kFar)));
    }

    // Adds the lines joining point i - 1 to i for i in [from, to), where both are finite;
    // aliased: between whole pixels.
    void AddLines(std::size_t from, std::size_t to, bool aliased) {
        const AxisMap kx(keyAxis()), ky(valueAxis());
        const auto pixel = [&](std::size_t i) {
            const double x = kx(keys_[i]), y = ky(values_[i]);
            return aliased ? Whole(x, y) : QPointF(x, y);
        };
        for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
            if (Finite(i - 1) && Finite(i)) lines_.emplace_back(pixel(i - 1), pixel(i));
    }

    // Adds the lines, between whole pixels, through the first, lowest, highest and last point
    // of each column of pixels: its lines are vertical and join what all of its points join.
    // The points beyond either end of the plot area share one column there (only their lines
    // towards the area show). The columns follow the points as they come and are made again
    // when the key range or the area changes.
    void ColumnLines() {
        const QRect area = keyAxis()->axisRect()->rect();
        const ColumnView view{keyAxis()->range().lower, keyAxis()->range().upper, area.left(), area.right()};
        if (!(view == columnView_)) {
            columns_.Clear();
            columnView_ = view;
        }
        const long first = area.left() - 2, last = area.right() + 2;
        const AxisMap kx(keyAxis()), ky(valueAxis());
        for (int i = columns_.Added(); i < Count(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            const double px = kx(keys_[k]);
            if (!std::isfinite(px)) {
                columns_.Add(i, first, std::numeric_limits<double>::quiet_NaN());
                continue;
            }
            const long column = px < first ? first : px > last ? last : static_cast<long>(qRound(px));
            columns_.Add(i, column, values_[k]);
        }
        columns_.Points(indexes_);
        QPointF previous;
        for (std::size_t j = 0; j < indexes_.size(); ++j) {
            if (indexes_[j] < 0) continue;
            const auto k = static_cast<std::size_t>(indexes_[j]);
            const QPointF p = Whole(kx(keys_[k]), ky(values_[k]));
            if (j > 0 && indexes_[j - 1] >= 0) lines_.emplace_back(previous, p);
            previous = p;
        }
    }

    struct ColumnView {
        double lower = 0, upper = 0;
        int left = 0, right = -1;
        bool operator==(const ColumnView&) const = default;
    };
    struct View {
        QRect area;
        double keyLower = 0, keyUpper = 0, valueLower = 0, valueUpper = 0;
        QPen pen;
        double dpr = 0;
        bool aliased = true;
        bool operator==(const View& o) const {
            return area == o.area && keyLower == o.keyLower && keyUpper == o.keyUpper && valueLower == o.valueLower &&
                   valueUpper == o.valueUpper && pen == o.pen && dpr == o.dpr && aliased == o.aliased;
        }
    };

    std::vector<double> keys_, values_;  // values_: NaN where the value given was not finite
    bool sorted_;
    Extent extent_;
    ColumnDecimator columns_;
    ColumnView columnView_;
    QImage image_;
    View view_;
    std::size_t imageDone_ = 0;  // points whose lines are in image_
    std::vector<int> indexes_;
    std::vector<QLineF> lines_;
};

long g_draws = 0;

// QCustomPlot's replot draws into buffers that its paint event copies to the window. The graph
// control draws straight onto the window when it is painted instead (GraphWidget): its one
// buffer is a single pixel, which a replot of QCustomPlot's own (on a resize) draws into for
// nothing.
class PixelBuffer : public QCPAbstractPaintBuffer {
public:
    PixelBuffer() : QCPAbstractPaintBuffer(QSize(1, 1), 1.0), image_(1, 1, QImage::Format_ARGB32_Premultiplied) {}
    QCPPainter* startPainting() override { return new QCPPainter(&image_); }
    void draw(QCPPainter*) const override {}
    void clear(const QColor&) override {}

protected:
    void reallocateBuffer() override {}

private:
    QImage image_;
};

// The graph control: QCustomPlot drawn straight onto the window each time it is painted, on
// the background of the widget (the plot area paints its own). A change asks for a paint
// instead of drawing at once, so the graphs changed by one reading are drawn in one pass with
// the window and without a copy through a buffer of their own. A change that moves nothing
// else (lines added to a curve, a cursor moved) asks for the pixels it touches only: the
// graph is not laid out again and only that part of the window is painted.
class GraphWidget : public QCustomPlot {
public:
    explicit GraphWidget(QWidget* parent) : QCustomPlot(parent) {
        setPlottingHint(QCP::phImmediateRefresh, false);
        if (QCPLayer* overlay = layer(QStringLiteral("overlay"))) overlay->setMode(QCPLayer::lmLogical);
        mPaintBuffers.clear();
        mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(new PixelBuffer));
    }
    // Anything may have changed: laid out and drawn whole at the next paint.
    void ChangedAll() {
        whole_ = true;
        update();
    }
    // Only these pixels changed, with the graph laid out as it was painted last.
    void Changed(const QRegion& pixels) {
        if (!whole_ && !pixels.isEmpty()) update(pixels);
    }
    bool LaidOut() const { return laidOutOnce_ && !whole_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        whole_ = true;
        QCustomPlot::resizeEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        ++g_draws;
        QCPPainter painter(this);
        if (!painter.isActive()) return;
        const bool layout = whole_ || !laidOutOnce_;
        whole_ = false;
        if (layout) {
            QCustomPlot::updateLayout();  // where the plot area is now
            backValid_ = false;
        }
        laidOutOnce_ = true;
        laidOut_ = true;  // draw() does not lay out again
        painting_ = true;
        QCPAxisRect* area = axisRectCount() == 1 ? axisRect() : nullptr;
        if (mBackgroundBrush.style() != Qt::NoBrush) {
            QRegion back(mViewport);
            if (area && area->visible() && area->backgroundBrush().style() == Qt::SolidPattern &&
                area->backgroundBrush().isOpaque() && area->background().isNull())
                back -= area->rect();
            back &= event->region();
            for (const QRect& r : back) painter.fillRect(r, mBackgroundBrush);
        }
        // A part of the graph away from an axis leaves that axis out (its ticks inside the
        // plot area, everything beyond its side).
        leftOut_.clear();
        if (!layout && area) leftOut_ = AxesClearOf(*area, event->region().boundingRect());
        draw(&painter);
        leftOut_.clear();
        laidOut_ = false;
        painting_ = false;
    }
    // QCustomPlot's drawing (background, then each layer), without the axes' layer when
    // nothing it draws is to be painted. When the widget paints itself, the plot area's
    // background and grid come from an image of them made at the last layout.
    void draw(QCPPainter* painter) override {
        updateLayout();
        drawBackground(painter);
        QCPLayer* axes = layer(QStringLiteral("axes"));
        const bool cached = painting_ && BackCached();
        if (cached) painter->drawImage(backRect_.topLeft(), back_);
        for (int i = 0; i < mLayers.size(); ++i) {
            QCPLayer* l = mLayers[i];
            if (cached && i < 2) continue;
            if (l != axes || leftOut_.empty()) {
                (l->*kDrawLayer)(painter);
                continue;
            }
            // Hidden while their layer is drawn (the grids, their children, are drawn already).
            int shown = 0;
            for (QCPAxis* a : leftOut_) a->setVisible(false);
            for (QCPLayerable* child : l->children()) shown += child->realVisibility() ? 1 : 0;
            if (shown > 0) (l->*kDrawLayer)(painter);
            for (QCPAxis* a : leftOut_) a->setVisible(true);
        }
    }
    void updateLayout() override {
        if (!laidOut_) QCustomPlot::updateLayout();
    }

private:
    // Makes the image of the plot area's background and grid layers if there is none since the
    // last layout; false when they cannot be kept so (other layers first, no opaque backgrounds).
    bool BackCached() {
        QCPAxisRect* area = axisRectCount() == 1 ? axisRect() : nullptr;
        if (!area || mLayers.size() < 2 || mLayers[0] != layer(QStringLiteral("background")) ||
            mLayers[1] != layer(QStringLiteral("grid")) || mBackgroundBrush.style() != Qt::SolidPattern ||
            !mBackgroundBrush.isOpaque() || area->backgroundBrush().style() != Qt::SolidPattern ||
            !area->backgroundBrush().isOpaque() || !area->background().isNull())
            return false;
        const double dpr = devicePixelRatioF();
        if (backValid_ && back_.devicePixelRatio() == dpr) return true;
        backRect_ = area->rect().adjusted(0, -1, 0, 0);  // the layers' clip reaches a row above
        const QSize size = (QSizeF(backRect_.size()) * dpr).toSize();
        if (back_.size() != size) back_ = QImage(size, QImage::Format_RGB32);
        back_.setDevicePixelRatio(dpr);
        back_.fill(mBackgroundBrush.color());
        QCPPainter p(&back_);
        p.translate(-backRect_.topLeft());
        (mLayers[0]->*kDrawLayer)(&p);
        (mLayers[1]->*kDrawLayer)(&p);
        backValid_ = true;
        return true;
    }
    // The visible axes that draw nothing in r: r keeps clear of their ticks inside the plot
    // area and of everything beyond its side.
    static std::vector<QCPAxis*> AxesClearOf(QCPAxisRect& area, const QRect& r) {
        std::vector<QCPAxis*> clear;
        const QRect a = area.rect();
        for (QCPAxis* axis : area.axes()) {
            if (!axis->visible() || axis->tickLabelSide() != QCPAxis::lsOutside) continue;
            const int in = std::max({axis->tickLengthIn(), axis->subTickLengthIn(), axis->basePen().width()}) + 2;
            bool away = false;
            switch (axis->axisType()) {
                case QCPAxis::atLeft: away = r.left() >= a.left() + in; break;
                case QCPAxis::atRight: away = r.right() <= a.right() - in; break;
                case QCPAxis::atTop: away = r.top() >= a.top() + in; break;
                case QCPAxis::atBottom: away = r.bottom() <= a.bottom() - in; break;
            }
            if (away) clear.push_back(axis);
        }
        return clear;
    }
    // QCPLayer::draw, which QCustomPlot calls for each layer.
    struct LayerAccess : QCPLayer {
        using QCPLayer::draw;
    };
    static constexpr void (QCPLayer::*kDrawLayer)(QCPPainter*) = &LayerAccess::draw;

    bool whole_ = true;
    bool laidOutOnce_ = false;
    bool laidOut_ = false;
    std::vector<QCPAxis*> leftOut_;  // axes this paint leaves out
    bool painting_ = false;  // in the widget's own paint event
    QImage back_;            // the background and grid layers over backRect_
    QRect backRect_;
    bool backValid_ = false;
};

// Draws a graph now instead of at the next paint.
void DrawNow(QCustomPlot* plot) {
    if (dynamic_cast<GraphWidget*>(plot)) plot->repaint();
    else plot->replot(QCustomPlot::rpImmediateRefresh);
}

struct GraphState {
    int nextHandle = 1;
    std::map<int, Curve*> curves;
    std::map<int, QCPAbstractItem*> items;
    int xMode = VAL_MANUAL, yMode = VAL_AUTOSCALE;
    std::vector<std::pair<double, std::string>> labels;
    int engineering = 0, precision = 3;
    Cursor cursors[3];
    int numCursors = 1;
    int dragging = 0;  // cursor being dragged (1..3), 0 none
    QMargins minimumMargins;  // of the plot area, as the control was created
};

std::map<QCustomPlot*, std::unique_ptr<GraphState>> g_graphs;

GraphState& StateOf(QCustomPlot* plot) {
    auto& s = g_graphs[plot];
    if (!s) {
        s = std::make_unique<GraphState>();
        QObject::connect(plot, &QObject::destroyed, [plot] { g_graphs.erase(plot); });
    }
    return *s;
}

QCustomPlot* GraphOf(int panel, int graph, int& error) {
    detail::CtrlRec* c = Ctrl(panel, graph);
    if (!c) {
        error = detail::Panel(panel) ? kUiBadControl : kUiBadPanel;
        return nullptr;
    }
    auto* p = qobject_cast<QCustomPlot*>(c->object.data());
    error = p ? 0 : kUiBadValue;
    return p;
}

#define KELTA_GRAPH_OR_RETURN(plot)                        \
    int error_ = 0;                                        \
    QCustomPlot* plot = GraphOf(panel, graph, error_);     \
    if (!plot) return error_

// The graph is drawn again at the next paint of the window.
void Replot(QCustomPlot* plot) {
    if (auto* g = dynamic_cast<GraphWidget*>(plot)) g->ChangedAll();
    else plot->replot(QCustomPlot::rpQueuedReplot);
}

// The pixels a cursor covers: the two lines of cursor 1's crosshair across the plot area,
// the mark of the others.
QRegion CursorPixels(QCustomPlot* plot, const Cursor& c) {
    if (!c.tracer || !c.tracer->visible()) return {};
    const QPoint p = c.tracer->position->pixelPosition().toPoint();
    const int w = c.tracer->pen().width() + 2;
    if (c.tracer->style() == QCPItemTracer::tsCrosshair) {
        const QRect area = plot->axisRect()->rect();
        return QRegion(QRect(area.left() - 1, p.y() - w, area.width() + 2, 2 * w + 1)) +
               QRegion(QRect(p.x() - w, area.top() - 1, 2 * w + 1, area.height() + 2));
    }
    const int r = static_cast<int>(std::ceil(c.tracer->size())) + w;
    return QRegion(QRect(p.x() - r, p.y() - r, 2 * r + 1, 2 * r + 1));
}

// Changes to cursor number `cursor` are shown: only the pixels it left and those it covers now,
// when the graph is laid out as it was painted (before: CursorPixels before the change).
void ShowCursorMove(QCustomPlot* plot, const Cursor& c, const QRegion& before) {
    auto* g = dynamic_cast<GraphWidget*>(plot);
    if (g && g->LaidOut()) g->Changed(before + CursorPixels(plot, c));
    else Replot(plot);
}

// Automatic axes follow the plots; an empty or unusable data range keeps the last range.
void Rescale(QCustomPlot* plot, GraphState& s) {
    for (int axis = 0; axis < 2; ++axis) {
        const int mode = axis == XAXIS ? s.xMode : s.yMode;
        if (mode != VAL_AUTOSCALE) continue;
        QCPAxis* a = axis == XAXIS ? plot->xAxis : plot->yAxis;
        bool found = false;
        double lo = 0, hi = 0;
        for (const auto& [h, c] : s.curves) {
            const Extent& e = c->extent();
            if (!e.any) continue;
            const double l = axis == XAXIS ? e.xmin : e.ymin;
            const double u = axis == XAXIS ? e.xmax : e.ymax;
            lo = found ? std::min(lo, l) : l;
            hi = found ? std::max(hi, u) : u;
            found = true;
        }
        if (!found) continue;
        if (lo == hi) {  // a flat curve gets some room around it
            const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
            lo -= pad;
            hi += pad;
        }
        a->setRange(lo, hi);
    }
}

// Point index of a curve, from the curve's own data.
bool PointOf(GraphState& s, int handle, int index, double& x, double& y) {
    auto c = s.curves.find(handle);
    if (c == s.curves.end() || index < 0 || index >= c->second->Count()) return false;
    x = c->second->Key(index);
    y = c->second->Value(index);
    return true;
}

int PointCount(GraphState& s, int handle) {
    auto c = s.curves.find(handle);
    return c == s.curves.end() ? -1 : c->second->Count();
}

void PlaceCursor(QCustomPlot* plot, GraphState& s, int cursor) {
    Cursor& c = s.cursors[cursor - 1];
    if (!c.tracer || cursor != 1) return;
    double x = 0, y = 0;
    const bool on = PointOf(s, c.plot, c.index, x, y);
    c.tracer->setVisible(on);
    if (on) c.tracer->position->setCoords(x, std::isfinite(y) ? y : 0.0);
    Q_UNUSED(plot);
}

void MakeCursors(QCustomPlot* plot, GraphState& s) {
    for (int i = 0; i < 3; ++i) {
        Cursor& c = s.cursors[i];
        if (!c.tracer) {
            c.tracer = new QCPItemTracer(plot);
            c.tracer->setStyle(i == 0 ? QCPItemTracer::tsCrosshair : QCPItemTracer::tsPlus);
            c.tracer->setSize(i == 0 ? 9 : 12);
            c.tracer->setPen(QPen(i == 0 ? QColor(Qt::white) : QColor(Qt::yellow), 1, i == 0 ? Qt::SolidLine : Qt::DashLine));
            c.tracer->setLayer(QStringLiteral("overlay"));
            c.tracer->setSelectable(false);
            c.tracer->setVisible(false);
        }
    }
    for (int i = 1; i < 3; ++i) s.cursors[i].tracer->setVisible(s.numCursors == 3);
    PlaceCursor(plot, s, 1);
}

// The point of curve h nearest to a pixel position, by x (the curves run in time).
int NearestIndex(QCustomPlot* plot, GraphState& s, int h, const QPointF& pixel) {
    auto it = s.curves.find(h);
    if (it == s.curves.end() || it->second->Count() == 0) return -1;
    const Curve& c = *it->second;
    const int n = c.Count();
    const double key = plot->xAxis->pixelToCoord(pixel.x());
    int from = 0, to = n;  // the points to look at
    if (c.Sorted()) {  // the two points either side of the key
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (c.Key(mid) < key) lo = mid + 1;
            else hi = mid;
        }
        from = std::max(0, lo - 1);
        to = std::min(n, lo + 1);
    }
    int best = -1;
    double bestD = 0;
    for (int i = from; i < to; ++i) {
        const double d = std::fabs(c.Key(i) - key);
        if (best < 0 || d < bestD) best = i, bestD = d;
    }
    return best;
}

// Mouse on a graph: drag the nearest cursor; letting go commits (the graph's callback runs).
class CursorMouse : public QObject {
public:
    CursorMouse(QCustomPlot* plot, int panel, int control) : QObject(plot), plot_(plot), panel_(panel), control_(control) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        GraphState& s = StateOf(plot_);
        const QPointF pos = me->position();
        if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            s.dragging = 1;
            double best = 1e9;
            for (int i = 1; i < 3 && s.numCursors == 3; ++i) {
                const QPointF c = s.cursors[i].tracer->position->pixelPosition();
                const double d = std::hypot(c.x() - pos.x(), c.y() - pos.y());
                if (d < 12 && d < best) best = d, s.dragging = i + 1;
            }
        }
        if (s.dragging == 0) return false;
        if (s.dragging == 1) {
            Cursor& c = s.cursors[0];
            int h = c.plot;
            if (s.curves.find(h) == s.curves.end()) h = s.curves.empty() ? -1 : s.curves.begin()->first;
            const int index = h > 0 ? NearestIndex(plot_, s, h, pos) : -1;
            if (index >= 0) {
                c.plot = h;
                c.index = index;
                PlaceCursor(plot_, s, 1);
            }
        } else {
            s.cursors[s.dragging - 1].tracer->position->setPixelPosition(pos);
        }
        Replot(plot_);
        if (e->type() == QEvent::MouseButtonRelease) {
            s.dragging = 0;
            detail::DispatchCommit(panel_, control_);
        }
        return true;
    }

private:
    QCustomPlot* plot_;
    int panel_, control_;
};

// A new curve of the given points.
template <typename X>
int AddCurve(QCustomPlot* plot, const X* x, const double* y, int count, int color, bool sorted) {
    GraphState& s = StateOf(plot);
    QPen pen(ColorOf(color));
    pen.setWidth(1);
    auto* c = new Curve(plot->xAxis, plot->yAxis, sorted);
    c->setPen(pen);
    c->setSelectable(QCP::stNone);
    c->Append(x, y, count);
    const int h = s.nextHandle++;
    s.curves[h] = c;
    Rescale(plot, s);
    PlaceCursor(plot, s, 1);
    Replot(plot);
    return h;
}

template <typename X>
int AppendPoints(int panel, int graph, int handle, const X* x, const double* y, int count) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (count < 0 || (count > 0 && (!x || !y))) return kUiBadValue;
    GraphState& s = StateOf(plot);
    auto c = s.curves.find(handle);
    if (c == s.curves.end()) return kUiBadIndex;
    if (count == 0) return 0;
    Curve& curve = *c->second;
    const int before = curve.Count();
    const QCPRange keys = plot->xAxis->range(), values = plot->yAxis->range();
    curve.Append(x, y, count);
    Rescale(plot, s);
    PlaceCursor(plot, s, 1);  // on the same point as before
    // With the same scales only the new lines change the picture.
    auto* g = dynamic_cast<GraphWidget*>(plot);
    if (g && g->LaidOut() && plot->xAxis->range() == keys && plot->yAxis->range() == values)
        g->Changed(curve.Pixels(std::max(0, before - 1), curve.Count()));
    else
        Replot(plot);
    return 0;
}

// QCustomPlot leaves out a tick label that would stick out of the widget. The labels at the
// axis minimum and maximum are centred on the ends of the plot area, so the area keeps half of
// their width (and a little) free beside it on each side.
void KeepRoomForEndLabels(QCustomPlot* plot, const GraphState& s, const QString& first, const QString& last) {
    QMargins m = s.minimumMargins;
    if (!s.labels.empty()) {
        const QFontMetrics fm(plot->xAxis->tickLabelFont());
        const auto half = [&fm](const QString& text) {
            return (fm.boundingRect(QRect(), Qt::TextDontClip | Qt::AlignHCenter, text).width() + 1) / 2 + 2;
        };
        m.setLeft(std::max(m.left(), half(first)));
        m.setRight(std::max(m.right(), half(last)));
    }
    plot->axisRect()->setMinimumMargins(m);
}

}  // namespace

QWidget* detail::NewGraphWidget(QWidget* parent) { return new GraphWidget(parent); }

bool detail::IsGraphWidget(QObject* o) { return qobject_cast<QCustomPlot*>(o) != nullptr; }

void detail::ReplotGraphsIn(QWidget* w) {
    for (auto* plot : w->findChildren<QCustomPlot*>()) DrawNow(plot);
}

void detail::AttachGraphControl(QWidget* widget, int panel, int control) {
    auto* plot = qobject_cast<QCustomPlot*>(widget);
    if (!plot) return;
    GraphState& s = StateOf(plot);
    plot->setNoAntialiasingOnDrag(true);
    // Thin one-pixel curves of up to 30000 points are redrawn at every reading: drawn without
    // antialiasing they cost a fraction and look the same.
    plot->setNotAntialiasedElements(QCP::aeAll);
    plot->setPlottingHint(QCP::phFastPolylines, true);
    plot->setPlottingHint(QCP::phCacheLabels, true);
    plot->yAxis->setNumberFormat(QStringLiteral("f"));
    plot->yAxis->setNumberPrecision(s.precision);
    plot->xAxis->setRange(0, 150);
    s.minimumMargins = plot->axisRect()->minimumMargins();
    MakeCursors(plot, s);
    plot->installEventFilter(new CursorMouse(plot, panel, control));
}

int PlotXY(int panel, int graph, const int* x, const double* y, int count, int color) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (count < 0 || (count > 0 && (!x || !y))) return kUiBadValue;
    return AddCurve(plot, x, y, count, color, true);
}

int PlotXY(int panel, int graph, const double* x, const double* y, int count, int color) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (count < 0 || (count > 0 && (!x || !y))) return kUiBadValue;
    return AddCurve(plot, x, y, count, color, false);
}

int AppendPlotPoints(int panel, int graph, int plot, const int* x, const double* y, int count) {
    return AppendPoints(panel, graph, plot, x, y, count);
}

int AppendPlotPoints(int panel, int graph, int plot, const double* x, const double* y, int count) {
    return AppendPoints(panel, graph, plot, x, y, count);
}

int PlotLine(int panel, int graph, double x1, double y1, double x2, double y2, int color) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    auto* line = new QCPItemLine(plot);
    line->start->setCoords(x1, y1);
    line->end->setCoords(x2, y2);
    line->setPen(QPen(ColorOf(color)));
    line->setSelectable(false);
    const int h = s.nextHandle++;
    s.items[h] = line;
    Replot(plot);
    return h;
}

int PlotText(int panel, int graph, double x, double y, const std::string& text, int color) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    auto* t = new QCPItemText(plot);
    t->position->setCoords(x, y);
    t->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    t->setText(QFromCp(text));
    t->setColor(ColorOf(color));
    t->setSelectable(false);
    const int h = s.nextHandle++;
    s.items[h] = t;
    Replot(plot);
    return h;
}

int DeleteGraphPlot(int panel, int graph, int handle) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    const auto drop = [&](int h) {
        if (auto c = s.curves.find(h); c != s.curves.end()) {
            plot->removePlottable(c->second);
            s.curves.erase(c);
        } else if (auto i = s.items.find(h); i != s.items.end()) {
            plot->removeItem(i->second);
            s.items.erase(i);
        } else {
            return false;
        }
        if (s.cursors[0].plot == h) s.cursors[0].plot = -1, s.cursors[0].index = -1;
        return true;
    };
    if (handle == -1) {
        std::vector<int> all;
        for (auto& [h, p] : s.curves) all.push_back(h);
        for (auto& [h, p] : s.items) all.push_back(h);
        for (int h : all) drop(h);
    } else if (!drop(handle)) {
        return kUiBadIndex;
    }
    PlaceCursor(plot, s, 1);
    Replot(plot);
    return 0;
}

int SetPlotColor(int panel, int graph, int handle, int color) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    const QColor wanted = ColorOf(color);
    bool same = false;
    if (auto c = s.curves.find(handle); c != s.curves.end()) {
        same = c->second->pen().color() == wanted;
        if (!same) c->second->setPen(QPen(wanted));
    } else if (auto i = s.items.find(handle); i != s.items.end()) {
        if (auto* t = qobject_cast<QCPItemText*>(i->second)) t->setColor(wanted);
        if (auto* l = qobject_cast<QCPItemLine*>(i->second)) l->setPen(QPen(wanted));
    } else {
        return kUiBadIndex;
    }
    if (!same) Replot(plot);
    return 0;
}

int GetPlotCount(int panel, int graph) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    return static_cast<int>(s.curves.size() + s.items.size());
}

int GetPlotPointCount(int panel, int graph, int handle) {
    KELTA_GRAPH_OR_RETURN(plot);
    const int n = PointCount(StateOf(plot), handle);
    return n < 0 ? kUiBadIndex : n;
}

int SetAxisScaling(int panel, int graph, int axis, int mode, double min, double max) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    (axis == XAXIS ? s.xMode : s.yMode) = mode;
    if (mode == VAL_MANUAL) {
        if (!(std::isfinite(min) && std::isfinite(max))) return kUiBadValue;
        if (min == max) max = min + 1e-12 * std::max(1.0, std::fabs(min));
        (axis == XAXIS ? plot->xAxis : plot->yAxis)->setRange(std::min(min, max), std::max(min, max));
    } else {
        Rescale(plot, s);
    }
    Replot(plot);
    return 0;
}

int GetAxisScaling(int panel, int graph, int axis, int& mode, double& min, double& max) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    mode = axis == XAXIS ? s.xMode : s.yMode;
    const QCPRange r = (axis == XAXIS ? plot->xAxis : plot->yAxis)->range();
    min = r.lower;
    max = r.upper;
    return 0;
}

int SetXAxisLabels(int panel, int graph, const std::vector<std::pair<double, std::string>>& labels) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    s.labels = labels;
    QString first, last;  // the labels at the lowest and highest positions
    if (labels.empty()) {
        plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    } else {
        QSharedPointer<QCPAxisTickerText> ticker(new QCPAxisTickerText);
        double lo = 0, hi = 0;
        for (const auto& [pos, text] : labels) {
            // A date and a time, or days and a time, are shown on two lines so that six of
            // them fit side by side.
            QString shown = QFromCp(text);
            const int blank = shown.lastIndexOf(QLatin1Char(' '));
            if (blank > 0 && shown.size() > 10) shown[blank] = QLatin1Char('\n');
            if (first.isNull() || pos < lo) lo = pos, first = shown;
            if (last.isNull() || pos > hi) hi = pos, last = shown;
            ticker->addTick(pos, shown);
        }
        plot->xAxis->setTicker(ticker);
    }
    KeepRoomForEndLabels(plot, s, first, last);
    Replot(plot);
    return 0;
}

int GetXAxisLabels(int panel, int graph, std::vector<std::pair<double, std::string>>& labels) {
    KELTA_GRAPH_OR_RETURN(plot);
    labels = StateOf(plot).labels;
    return 0;
}

int SetYAxisFormat(int panel, int graph, int engineering, int precision) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    s.engineering = engineering != 0;
    s.precision = std::clamp(precision, 0, 12);
    if (s.engineering) {
        plot->yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new EngineeringTicker(s.precision)));
    } else {
        plot->yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        plot->yAxis->setNumberFormat(QStringLiteral("f"));
        plot->yAxis->setNumberPrecision(s.precision);
    }
    Replot(plot);
    return 0;
}

int GetYAxisFormat(int panel, int graph, int& engineering, int& precision) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    engineering = s.engineering;
    precision = s.precision;
    return 0;
}

int SetGrid(int panel, int graph, int on) {
    KELTA_GRAPH_OR_RETURN(plot);
    plot->xAxis->grid()->setVisible(on != 0);
    plot->yAxis->grid()->setVisible(on != 0);
    Replot(plot);
    return 0;
}

int GetGrid(int panel, int graph, int& on) {
    KELTA_GRAPH_OR_RETURN(plot);
    on = plot->xAxis->grid()->visible() ? 1 : 0;
    return 0;
}

int SetGraphColors(int panel, int graph, int plotArea, int grid) {
    KELTA_GRAPH_OR_RETURN(plot);
    plot->axisRect()->setBackground(QBrush(ColorOf(plotArea)));
    QPen pen(ColorOf(grid), 0, Qt::DotLine);
    plot->xAxis->grid()->setPen(pen);
    plot->yAxis->grid()->setPen(pen);
    Replot(plot);
    return 0;
}

int SetNumCursors(int panel, int graph, int count) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (count != 1 && count != 3) return kUiBadValue;
    GraphState& s = StateOf(plot);
    s.numCursors = count;
    MakeCursors(plot, s);
    Replot(plot);
    return 0;
}

int GetNumCursors(int panel, int graph, int& count) {
    KELTA_GRAPH_OR_RETURN(plot);
    count = StateOf(plot).numCursors;
    return 0;
}

int SetCursorToPoint(int panel, int graph, int cursor, int handle, int index) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (cursor != 1) return kUiBadIndex;
    GraphState& s = StateOf(plot);
    const int n = PointCount(s, handle);
    if (n < 0 || index < 0 || index >= n) return kUiBadIndex;
    const QRegion before = CursorPixels(plot, s.cursors[0]);
    s.cursors[0].plot = handle;
    s.cursors[0].index = index;
    PlaceCursor(plot, s, 1);
    ShowCursorMove(plot, s.cursors[0], before);
    return 0;
}

int GetCursorIndex(int panel, int graph, int cursor, int& handle, int& index) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (cursor != 1) return kUiBadIndex;
    GraphState& s = StateOf(plot);
    handle = s.cursors[0].plot;
    index = s.curves.count(handle) ? s.cursors[0].index : -1;
    if (index < 0) handle = -1;
    return 0;
}

int SetCursorPosition(int panel, int graph, int cursor, double x, double y) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (cursor < 1 || cursor > 3) return kUiBadIndex;
    GraphState& s = StateOf(plot);
    Cursor& c = s.cursors[cursor - 1];
    const QRegion before = CursorPixels(plot, c);
    c.tracer->position->setCoords(x, y);
    ShowCursorMove(plot, c, before);
    return 0;
}

int GetCursorPosition(int panel, int graph, int cursor, double& x, double& y) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (cursor < 1 || cursor > 3) return kUiBadIndex;
    const QPointF c = StateOf(plot).cursors[cursor - 1].tracer->position->coords();
    x = c.x();
    y = c.y();
    return 0;
}

int SetCursorColor(int panel, int graph, int cursor, int color) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (cursor < 1 || cursor > 3) return kUiBadIndex;
    QCPItemTracer* t = StateOf(plot).cursors[cursor - 1].tracer;
    QPen pen = t->pen();
    pen.setColor(ColorOf(color));
    t->setPen(pen);
    Replot(plot);
    return 0;
}

int RefreshGraph(int panel, int graph) {
    KELTA_GRAPH_OR_RETURN(plot);
    DrawNow(plot);
    return 0;
}

long GraphDrawCount() { return g_draws; }

// ---- numeric horizontal axis and read-back of plots ---------------------------------------

int SetXAxisDecimals(int panel, int graph, int precision) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    s.labels.clear();
    plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    plot->xAxis->setNumberFormat(QStringLiteral("f"));
    plot->xAxis->setNumberPrecision(std::clamp(precision, 0, 12));
    KeepRoomForEndLabels(plot, s, QString(), QString());
    Replot(plot);
    return 0;
}

int GetXAxisDecimals(int panel, int graph, int& precision) {
    KELTA_GRAPH_OR_RETURN(plot);
    const bool numbers = StateOf(plot).labels.empty() && plot->xAxis->numberFormat() == QStringLiteral("f");
    precision = numbers ? plot->xAxis->numberPrecision() : -1;
    return 0;
}

int GetPlotPoint(int panel, int graph, int handle, int index, double& x, double& y) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    auto c = s.curves.find(handle);
    if (c == s.curves.end()) return kUiBadIndex;
    QCPPlottableInterface1D* d = c->second->interface1D();
    if (!d || index < 0 || index >= d->dataCount()) return kUiBadIndex;
    x = d->dataMainKey(index);
    y = d->dataMainValue(index);
    return 0;
}

int GetPlotText(int panel, int graph, int handle, double& x, double& y, std::string& text) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    auto i = s.items.find(handle);
    if (i == s.items.end()) return kUiBadIndex;
    auto* t = qobject_cast<QCPItemText*>(i->second);
    if (!t) return kUiBadIndex;
    x = t->position->coords().x();
    y = t->position->coords().y();
    text = CpFromQ(t->text());
    return 0;
}

// ---- colours read back --------------------------------------------------------------------

int GetPlotColor(int panel, int graph, int handle, int& color) {
    KELTA_GRAPH_OR_RETURN(plot);
    GraphState& s = StateOf(plot);
    if (auto c = s.curves.find(handle); c != s.curves.end()) {
        color = detail::RgbOf(c->second->pen().color());
    } else if (auto i = s.items.find(handle); i != s.items.end()) {
        if (auto* t = qobject_cast<QCPItemText*>(i->second)) color = detail::RgbOf(t->color());
        else if (auto* l = qobject_cast<QCPItemLine*>(i->second)) color = detail::RgbOf(l->pen().color());
        else return kUiBadIndex;
    } else {
        return kUiBadIndex;
    }
    return 0;
}

int GetCursorColor(int panel, int graph, int cursor, int& color) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (cursor < 1 || cursor > 3) return kUiBadIndex;
    color = detail::RgbOf(StateOf(plot).cursors[cursor - 1].tracer->pen().color());
    return 0;
}

int GetGraphColors(int panel, int graph, int& plotArea, int& grid) {
    KELTA_GRAPH_OR_RETURN(plot);
    plotArea = detail::RgbOf(plot->axisRect()->backgroundBrush().color());
    grid = detail::RgbOf(plot->xAxis->grid()->pen().color());
    return 0;
}

}  // namespace kelta::ui
