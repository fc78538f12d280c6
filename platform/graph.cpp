#include "platform/graph.h"

#include <qcustomplot.h>

#include <QMouseEvent>
#include <cmath>
#include <cstdio>
#include <map>
#include <algorithm>
#include <limits>
#include <memory>

#include "platform/qt_text.h"
#include "platform/ui_internal.h"

namespace kelta::ui {
namespace {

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

// Data range of a curve's finite points, kept from the pass that built it.
struct Extent {
    bool any = false;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct GraphState {
    int nextHandle = 1;
    std::map<int, QCPAbstractPlottable*> curves;
    std::map<int, Extent> extents;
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

void Replot(QCustomPlot* plot) { plot->replot(QCustomPlot::rpQueuedReplot); }

// Automatic axes follow the plots; an empty or unusable data range keeps the last range.
void Rescale(QCustomPlot* plot, GraphState& s) {
    for (int axis = 0; axis < 2; ++axis) {
        const int mode = axis == XAXIS ? s.xMode : s.yMode;
        if (mode != VAL_AUTOSCALE) continue;
        QCPAxis* a = axis == XAXIS ? plot->xAxis : plot->yAxis;
        bool found = false;
        double lo = 0, hi = 0;
        for (const auto& [h, e] : s.extents) {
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
    if (c == s.curves.end()) return false;
    QCPPlottableInterface1D* d = c->second->interface1D();
    if (!d || index < 0 || index >= d->dataCount()) return false;
    x = d->dataMainKey(index);
    y = d->dataMainValue(index);
    return true;
}

int PointCount(GraphState& s, int handle) {
    auto c = s.curves.find(handle);
    if (c == s.curves.end() || !c->second->interface1D()) return -1;
    return c->second->interface1D()->dataCount();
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
    const int n = PointCount(s, h);
    if (n <= 0) return -1;
    const double key = plot->xAxis->pixelToCoord(pixel.x());
    int best = -1;
    double bestD = 0, x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
        PointOf(s, h, i, x, y);
        const double d = std::fabs(x - key);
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

// One pass over the points: the curve's data (inf and NaN break the line there instead of
// the axis) and its extent.
template <typename X>
int AddCurve(QCustomPlot* plot, const X* x, const double* y, int count, int color, bool sorted) {
    GraphState& s = StateOf(plot);
    Extent e;
    const auto extend = [&e](double key, double value) {
        if (!std::isfinite(value) || !std::isfinite(key)) return;
        if (!e.any) {
            e = {true, key, key, value, value};
            return;
        }
        e.xmin = std::min(e.xmin, key), e.xmax = std::max(e.xmax, key);
        e.ymin = std::min(e.ymin, value), e.ymax = std::max(e.ymax, value);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QPen pen(ColorOf(color));
    pen.setWidth(1);
    QCPAbstractPlottable* p = nullptr;
    if (sorted) {
        QVector<QCPGraphData> data(count);
        for (int i = 0; i < count; ++i) {
            const double key = static_cast<double>(x[i]);
            data[i] = QCPGraphData(key, std::isfinite(y[i]) ? y[i] : nan);
            extend(key, y[i]);
        }
        auto* g = plot->addGraph();
        g->data()->set(data, true);
        g->setPen(pen);
        g->setAdaptiveSampling(true);
        p = g;
    } else {
        QVector<QCPCurveData> data(count);
        for (int i = 0; i < count; ++i) {
            const double key = static_cast<double>(x[i]);
            data[i] = QCPCurveData(i, key, std::isfinite(y[i]) ? y[i] : nan);
            extend(key, y[i]);
        }
        auto* c = new QCPCurve(plot->xAxis, plot->yAxis);
        c->data()->set(data, true);
        c->setPen(pen);
        p = c;
    }
    p->setSelectable(QCP::stNone);
    const int h = s.nextHandle++;
    s.curves[h] = p;
    s.extents[h] = e;
    Rescale(plot, s);
    PlaceCursor(plot, s, 1);
    Replot(plot);
    return h;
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

QWidget* detail::NewGraphWidget(QWidget* parent) { return new QCustomPlot(parent); }

bool detail::IsGraphWidget(QObject* o) { return qobject_cast<QCustomPlot*>(o) != nullptr; }

void detail::ReplotGraphsIn(QWidget* w) {
    for (auto* plot : w->findChildren<QCustomPlot*>()) plot->replot(QCustomPlot::rpImmediateRefresh);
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
    const bool sorted = std::is_sorted(x, x + count);
    return AddCurve(plot, x, y, count, color, sorted);
}

int PlotXY(int panel, int graph, const double* x, const double* y, int count, int color) {
    KELTA_GRAPH_OR_RETURN(plot);
    if (count < 0 || (count > 0 && (!x || !y))) return kUiBadValue;
    return AddCurve(plot, x, y, count, color, false);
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
            s.extents.erase(h);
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
    if (auto c = s.curves.find(handle); c != s.curves.end()) {
        c->second->setPen(QPen(ColorOf(color)));
    } else if (auto i = s.items.find(handle); i != s.items.end()) {
        if (auto* t = qobject_cast<QCPItemText*>(i->second)) t->setColor(ColorOf(color));
        if (auto* l = qobject_cast<QCPItemLine*>(i->second)) l->setPen(QPen(ColorOf(color)));
    } else {
        return kUiBadIndex;
    }
    Replot(plot);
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
    s.cursors[0].plot = handle;
    s.cursors[0].index = index;
    PlaceCursor(plot, s, 1);
    Replot(plot);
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
    s.cursors[cursor - 1].tracer->position->setCoords(x, y);
    Replot(plot);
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
    plot->replot(QCustomPlot::rpImmediateRefresh);
    return 0;
}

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
    if (auto* g = qobject_cast<QCPGraph*>(c->second)) {
        if (index < 0 || index >= g->data()->size()) return kUiBadIndex;
        const auto it = g->data()->at(index);
        x = it->key;
        y = it->value;
        return 0;
    }
    if (auto* curve = qobject_cast<QCPCurve*>(c->second)) {
        if (index < 0 || index >= curve->data()->size()) return kUiBadIndex;
        const auto it = curve->data()->at(index);
        x = it->key;
        y = it->value;
        return 0;
    }
    return kUiBadIndex;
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
