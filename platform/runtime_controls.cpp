// Controls the program makes and removes while it runs (the graph windows' legend strip), and
// the arrow keys on list boxes and graphs.
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractItemView>
#include <QItemSelectionModel>

#include "platform/graph.h"
#include "platform/qt_text.h"
#include "platform/ui_internal.h"

namespace kelta::ui {

using namespace detail;

namespace {

// Ids of run-time controls start far above the forms' ids.
constexpr int kFirstRuntimeId = 100000;

int QtKey(int key) {
    switch (key) {
        case KEY_UP: return Qt::Key_Up;
        case KEY_DOWN: return Qt::Key_Down;
        case KEY_LEFT: return Qt::Key_Left;
        case KEY_RIGHT: return Qt::Key_Right;
        default: return 0;
    }
}

}  // namespace

int NewCtrl(int panel, int style, const std::string& label, int top, int left, int height, int width) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    QWidget* w = nullptr;
    if (style == CTRL_TEXT_MSG) {
        auto* l = new QLabel(QFromCp(label), p->widget);
        l->setTextFormat(Qt::PlainText);
        // Readouts such as "X1 = 15-12-26 11:55:07" fit a strip of 120 pixels.
        QFont f = l->font();
        f.setFamilies({QStringLiteral("DejaVu Sans Condensed"), f.family()});
        f.setStretch(QFont::Condensed);
        f.setPixelSize(10);
        l->setFont(f);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        w = l;
    } else if (style == CTRL_FRAMED_BOX) {
        auto* f = new QFrame(p->widget);
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        w = f;
    } else {
        return kUiBadValue;
    }
    int id = kFirstRuntimeId;
    while (p->ctrls.count(id)) ++id;
    CtrlRec rec;
    rec.object = w;
    p->ctrls[id] = rec;
    w->setProperty("kelta_panel", panel);
    w->setProperty("kelta_id", id);
    w->move(left, top);
    if (height > 0 && width > 0) w->resize(width, height);
    else w->adjustSize();
    w->show();
    if (style == CTRL_FRAMED_BOX) w->lower();  // texts stay readable above the boxes
    else w->raise();
    return id;
}

int DiscardCtrl(int panel, int control) {
    PanelRec* p = Panel(panel);
    if (!p) return kUiBadPanel;
    auto c = p->ctrls.find(control);
    if (c == p->ctrls.end() || control < kFirstRuntimeId) return kUiBadControl;
    if (c->second.object) delete c->second.object.data();
    p->ctrls.erase(c);
    return 0;
}

int SimulateKey(int panel, int control, int key) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    auto* w = qobject_cast<QWidget*>(c->object.data());
    const int qtKey = QtKey(key);
    if (!w || qtKey == 0) return kUiBadValue;
    if (!w->isEnabled()) return 0;
    w->setFocus(Qt::OtherFocusReason);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
    return 0;
}

namespace detail {

// Left and right on a graph with the focus move cursor 1 one point along its curve; the graph's
// callback hears a commit, as after a drag.
class GraphKeys : public QObject {
public:
    GraphKeys(QWidget* graph, int panel, int control) : QObject(graph), panel_(panel), control_(control) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
        int plot = -1, index = -1;
        if (GetCursorIndex(panel_, control_, 1, plot, index) != 0 || index < 0) return true;
        const int next = index + (key == Qt::Key_Right ? 1 : -1);
        if (next < 0 || next >= GetPlotPointCount(panel_, control_, plot)) return true;
        SetCursorToPoint(panel_, control_, 1, plot, next);
        DispatchCommit(panel_, control_);
        return true;
    }

private:
    int panel_, control_;
};

void AttachGraphKeys(QWidget* graph, int panel, int control) {
    graph->setFocusPolicy(Qt::ClickFocus);
    graph->installEventFilter(new GraphKeys(graph, panel, control));
}

// The selected row of a list box changed by the user (click, arrow keys, page keys): the
// callback hears a value change. Rows the program selects raise nothing.
void AttachListSelectionEvents(QAbstractItemView* v, int panel, int control) {
    QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, v, [panel, control] {
        if (ProgramChangeDepth() == 0) DispatchCtrlEvent(panel, control, EVENT_VAL_CHANGED);
    });
}

}  // namespace detail
}  // namespace kelta::ui
