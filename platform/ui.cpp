/*
 * Maps a handle-based API for panels, controls, lists, text boxes, menus, toolbars and tray icons
 * onto Qt widgets loaded from .ui forms kept in registered resource files. LoadPanel loads a form
 * and NewPanelRecord gives it an integer handle. It then binds every control named for that form
 * in uir::kNamedControls to a CtrlRec, taking the callback from the widget's "callback" property
 * among the names given earlier to RegisterCallback, so names must be registered before the panel
 * is loaded. Widget signals and the PanelFilter event filter turn user actions into Dispatch
 * calls. Dispatch counts running callbacks in g_depth, so timer ticks that arrive during a
 * callback are queued and delivered once the count is back to zero, while live ProgramChange
 * guards keep the program's own geometry and activation changes from raising panel events. The
 * getters and setters look a control up by handle, branch on its Qt class and return 0 or a kUi
 * error code.
 */
#include "platform/ui.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QWindow>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResource>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QUiLoader>
#include <qcustomplot.h>
#include <set>

#include "platform/popups.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/ui_internal.h"
#include "resources/uir.h"

namespace kelta {

// The beep is skipped when only a core application exists or when Qt runs on the offscreen
// platform.
void BeepSound() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::platformName() != QLatin1String("offscreen"))
        QApplication::beep();
}

namespace ui {
namespace detail {
namespace {

// ---- state ----------------------------------------------------------------------------------

std::map<std::string, PanelCallback> g_panelCbs;
// Name-to-function tables filled by RegisterCallback; binding reads them once, when a panel is
// loaded, so a later registration under the same name does not reach panels that are already
// bound.
std::map<std::string, CtrlCallback> g_ctrlCbs;
std::map<std::string, MenuCallback> g_menuCbs;

// Records live behind unique_ptr, so a PanelRec* from Panel stays valid until that panel is
// discarded; handles start at 1 and the counter only grows, so handle 0 never names a panel.
std::map<int, std::unique_ptr<PanelRec>> g_panels;
int g_nextPanel = 1;
// Resource paths already passed to QResource::registerResource, so each file is registered once
// however many panels load from it.
std::set<std::string> g_registeredUir;
std::vector<int> g_popups;  // installed popups, topmost last

int g_depth = 0;          // callbacks running
int g_programChange = 0;  // geometry/activation changes made by the program
bool g_waitCursor = false;

// State of WaitPanelCommit: while g_waitLoop is set, a commit or close on g_waitPanel stores its
// result here and quits the loop instead of reaching the panel's or control's callback.
int g_waitPanel = 0;      // panel whose first commit is awaited
int g_waitResult = 0;
QEventLoop* g_waitLoop = nullptr;

// Linear search of the generated control table for this form and object name; 0 means the name is
// not a named control, and every caller treats 0 as "skip".
int ControlIdOf(int formId, const QString& name) {
    for (const auto& c : uir::kNamedControls)
        if (c.panel == formId && name == QLatin1String(c.name)) return c.id;
    return 0;
}

// ---- timers as controls ---------------------------------------------------------------------

class TimerWidget : public QWidget {
public:
    // A timer control is a never-shown widget that owns a QTimer, so it can sit in a form as an
    // ordinary child and carry the same kelta_panel and kelta_id properties as other controls.
    explicit TimerWidget(QWidget* parent) : QWidget(parent) {
        setVisible(false);
        setAttribute(Qt::WA_DontShowOnScreen);
        timer.setTimerType(Qt::PreciseTimer);
    }
    // Keeps the widget hidden even when the form shows all its children.
    void setVisible(bool) override { QWidget::setVisible(false); }
    QTimer timer;
    // Period in seconds; BindControl and ATTR_INTERVAL turn it into a millisecond interval, so
    // 0.25 becomes 250 ms.
    double period = 1.0;
    // Set while the timer sits in g_pendingTimers, so several timeouts during one callback queue
    // it only once.
    bool pending = false;
};

// QPointer entries read null when a queued timer is deleted before delivery, and
// DeliverPendingTimers skips them.
std::vector<QPointer<TimerWidget>> g_pendingTimers;

// ---- list model: label + integer value per row; paints only visible rows ------------------

class ListModel : public QAbstractListModel {
public:
    // One row: the label is what the view shows, the value is what SetCtrlVal matches and
    // GetCtrlVal returns.
    struct Item {
        std::string label;
        int value;
    };
    using QAbstractListModel::QAbstractListModel;
    // A flat list: only the invalid root index has rows.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rows past the end and any role other than DisplayRole give an empty QVariant.
        if (!index.isValid() || index.row() >= static_cast<int>(items.size())) return {};
        if (role == Qt::DisplayRole) return QFromCp(items[static_cast<size_t>(index.row())].label);
        return {};
    }
    // The row must lie in 0..size; InsertListItem clamps it before calling, and the begin/end pair
    // lets the view update.
    void Insert(int row, Item item) {
        beginInsertRows({}, row, row);
        items.insert(items.begin() + row, std::move(item));
        endInsertRows();
    }
    void Replace(int row, Item item) {
        // No bounds check here; ReplaceListItem validates the index first.
        items[static_cast<size_t>(row)] = std::move(item);
        Q_EMIT dataChanged(index(row), index(row));
    }
    void Remove(int row, int count) {
        // Needs count of at least 1, since the removed range ends at row + count - 1;
        // DeleteListItem calls it only with count > 0.
        beginRemoveRows({}, row, row + count - 1);
        items.erase(items.begin() + row, items.begin() + row + count);
        endRemoveRows();
    }
    void Clear() {
        beginResetModel();
        items.clear();
        endResetModel();
    }
    std::vector<Item> items;
};

// Yields null for anything that is not a QListView carrying a ListModel, which is how list
// controls are told apart from every other control.
ListModel* ModelOf(QObject* o) {
    auto* v = qobject_cast<QListView*>(o);
    return v ? dynamic_cast<ListModel*>(v->model()) : nullptr;
}

// ---- form loader ----------------------------------------------------------------------------

class FormLoader : public QUiLoader {
public:
    // Two custom class names in the .ui files become QCustomPlot and TimerWidget; the object name
    // is set so the control table can find them by name, and every other class goes to the stock
    // loader.
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        if (className == QLatin1String("QCustomPlot")) {
            auto* w = new QCustomPlot(parent);
            w->setObjectName(name);
            return w;
        }
        if (className == QLatin1String("KTimer")) {
            auto* w = new TimerWidget(parent);
            w->setObjectName(name);
            return w;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

// ---- menu bars, toolbars, tray icons -------------------------------------------------------

struct MenuItemRec {
    QPointer<QAction> action;   // item, or the menu's own action for a menu
    QPointer<QMenu> menu;       // set for menus
    // For form items this comes from the nearest menu that names a callback; menu entries
    // themselves keep null.
    MenuCallback cb = nullptr;
    // Only NewMenuItem sets this; items from the form pass null to their callback.
    void* data = nullptr;
    std::string raw;            // name as the program set it (with "__")
};

// Stored in g_menuBars under the owning panel's handle; items holds both form ids from the control
// table and ids made by NewMenuItem.
struct MenuBarRec {
    int panel = 0;
    QPointer<QMenuBar> bar;
    std::map<int, MenuItemRec> items;
};

std::map<int, MenuBarRec> g_menuBars;
// Ids handed out by NewMenuItem count up from this value.
int g_nextMenuItem = 100000;

// actions and infos run in parallel, one entry per appended item including separators, so toolbar
// position n reads index n - 1 of both.
struct ToolbarRec {
    int panel = 0;
    int menuBar = 0;
    QPointer<QToolBar> bar;
    std::vector<QPointer<QAction>> actions;
    std::vector<ToolItemInfo> infos;
};
std::map<int, ToolbarRec> g_toolbars;
int g_nextToolbar = 1;

// items keeps every inserted name even without a system tray, so item numbers stay the same either
// way.
struct TrayRec {
    QPointer<QSystemTrayIcon> icon;
    QPointer<QMenu> menu;
    std::vector<std::string> items;
    TrayCallback cb = nullptr;
};
std::map<int, TrayRec> g_trays;
int g_nextTray = 1;

void DeliverPendingTimers();

// A commit on the panel WaitPanelCommit is waiting for ends the wait with the control id as
// result, and the control's callback is then not called. Otherwise cb and data are copied out of
// the record before Dispatch, so the call uses those copies even if the callback changes the map.
void DispatchCommit(int panel, int control) {
    PanelRec* p = Panel(panel);
    if (!p) return;
    if (g_waitPanel == panel && g_waitLoop) {
        g_waitResult = control;
        g_waitLoop->quit();
        return;
    }
    auto it = p->ctrls.find(control);
    if (it == p->ctrls.end() || !it->second.cb) return;
    CtrlCallback cb = it->second.cb;
    void* data = it->second.data;
    Dispatch([=] { cb(panel, control, EVENT_COMMIT, data, 0, 0); });
}

// Unknown controls, deleted objects and controls without a callback drop the event silently.
void DispatchCtrlEvent(int panel, int control, int event, int d1 = 0, int d2 = 0) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c || !c->cb) return;
    CtrlCallback cb = c->cb;
    void* data = c->data;
    Dispatch([=] { cb(panel, control, event, data, d1, d2); });
}

// Closing the awaited panel ends WaitPanelCommit with 0 and the panel callback does not see that
// close.
void DispatchPanelEvent(int panel, int event, int d1 = 0, int d2 = 0) {
    PanelRec* p = Panel(panel);
    if (!p) return;
    if (event == EVENT_CLOSE && g_waitPanel == panel && g_waitLoop) {
        g_waitResult = 0;
        g_waitLoop->quit();
        return;
    }
    if (!p->cb) return;
    PanelCallback cb = p->cb;
    void* data = p->data;
    Dispatch([=] { cb(panel, event, data, d1, d2); });
}

// Runs on each QTimer timeout; ticks during a callback are merged, so three timeouts during one
// long callback give a single late tick.
void OnTimer(int panel, int control, TimerWidget* t) {
    if (g_depth > 0) {  // a callback is running: deliver the tick after it
        if (!t->pending) {
            t->pending = true;
            g_pendingTimers.emplace_back(t);
        }
        return;
    }
    DispatchCtrlEvent(panel, control, EVENT_TIMER_TICK);
}

void DeliverPendingTimers() {
    // Drains the queue in arrival order while no callback runs; each delivery goes through
    // Dispatch, which drains the queue itself when it returns to depth 0, so this loop may find
    // the queue already empty on its next pass.
    while (g_depth == 0 && !g_pendingTimers.empty()) {
        QPointer<TimerWidget> t = g_pendingTimers.front();
        g_pendingTimers.erase(g_pendingTimers.begin());
        if (!t) continue;
        t->pending = false;
        if (!t->timer.isActive()) continue;  // stopped meanwhile
        // Panel and control come from the properties BindControl set on the widget.
        const int panel = t->property("kelta_panel").toInt();
        const int control = t->property("kelta_id").toInt();
        DispatchCtrlEvent(panel, control, EVENT_TIMER_TICK);
    }
}

// Panel events: close, resize, activation, right double-click.
class PanelFilter : public QObject {
public:
    explicit PanelFilter(int panel, QObject* parent) : QObject(parent), panel_(panel) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Close:
                if (Panel(panel_)) {
                    // The window stays open and the program decides through EVENT_CLOSE whether to
                    // hide or discard the panel; once the panel is discarded, Panel returns null
                    // and a close goes through normally.
                    e->ignore();
                    DispatchPanelEvent(panel_, EVENT_CLOSE);
                    return true;
                }
                break;
            case QEvent::Resize:
                // A live ProgramChange guard keeps resizes made by SetPanelAttribute and the like
                // from being reported back as user resizes.
                if (g_programChange == 0 && watched == Frame()) DispatchPanelEvent(panel_, EVENT_PANEL_SIZE);
                break;
            case QEvent::WindowActivate:
                // Only top-level frames report activation here; MDI children report
                // EVENT_GOT_FOCUS through the subWindowActivated connection made in DisplayPanel.
                if (g_programChange == 0 && watched == Frame() && Frame()->isWindow())
                    DispatchPanelEvent(panel_, EVENT_GOT_FOCUS);
                break;
            case QEvent::WindowDeactivate:
                if (g_programChange == 0 && watched == Frame() && Frame()->isWindow())
                    DispatchPanelEvent(panel_, EVENT_LOST_FOCUS);
                break;
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
                    DispatchPanelEvent(panel_, EVENT_RIGHT_DOUBLE_CLICK);
                break;
            default:
                break;
        }
        // Every event other than a swallowed close goes on to the widget.
        return QObject::eventFilter(watched, e);
    }

private:
    QWidget* Frame() {
        PanelRec* p = Panel(panel_);
        return p ? PanelFrame(*p) : nullptr;
    }
    int panel_;
};

// The window area of a main-window panel, where its child panels live.
QMdiArea* AreaOf(PanelRec& p) {
    // findChild searches recursively and returns the first QMdiArea it finds.
    if (auto* mw = qobject_cast<QMainWindow*>(p.widget.data())) return mw->findChild<QMdiArea*>();
    return nullptr;
}

// Records the menu bar of a main-window panel under the panel's own handle, so the menu bar handle
// equals the panel handle; panels that are no QMainWindow, or have no menu bar, keep menuBar at 0.
void BindMenuBar(PanelRec& p) {
    auto* mw = qobject_cast<QMainWindow*>(p.widget.data());
    if (!mw || !mw->menuBar()) return;
    MenuBarRec mb;
    mb.panel = p.handle;
    mb.bar = mw->menuBar();
    const int handle = p.handle;
    // Every menu, including submenus, and every action they hold.
    const auto menus = mw->menuBar()->findChildren<QMenu*>();
    for (QMenu* m : menus) {
        // Menus named in the control table are recorded with their own action, so they can be
        // dimmed, hidden or renamed; they get no callback.
        const int mid = ControlIdOf(p.formId, m->objectName());
        if (mid) {
            MenuItemRec r;
            r.action = m->menuAction();
            r.menu = m;
            mb.items[mid] = r;
        }
        // The callback comes from the nearest menu that names one.
        MenuCallback cb = nullptr;
        // Walks from this menu up its parents; the first "callback" property that names a
        // registered menu callback wins, and unregistered names are passed over.
        for (QObject* o = m; o && !cb; o = o->parent()) {
            const QString name = o->property("callback").toString();
            if (!name.isEmpty()) {
                auto it = g_menuCbs.find(name.toStdString());
                if (it != g_menuCbs.end()) cb = it->second;
            }
        }
        for (QAction* a : m->actions()) {
            // Submenu actions are skipped here and handled when the outer loop reaches that
            // submenu.
            if (a->menu()) continue;
            // The form marks separators with an "isSeparator" property, which becomes a real
            // separator action.
            if (a->property("isSeparator").toBool()) a->setSeparator(true);
            const int id = ControlIdOf(p.formId, a->objectName());
            if (!id) continue;
            MenuItemRec r;
            r.action = a;
            r.cb = cb;
            mb.items[id] = r;
            // A click goes through SimulateMenuItem, so real and simulated selections take the
            // same path and read the callback at the moment of the click.
            QObject::connect(a, &QAction::triggered, a, [handle, id] { SimulateMenuItem(handle, id); });
        }
    }
    p.menuBar = handle;
    g_menuBars[handle] = std::move(mb);
}

// The callback name is resolved once, here; a name that is not registered leaves cb null and the
// control's events are then dropped.
void BindControl(PanelRec& p, int id, QObject* o) {
    CtrlRec rec;
    rec.object = o;
    const QString cbName = o->property("callback").toString();
    if (!cbName.isEmpty()) {
        auto it = g_ctrlCbs.find(cbName.toStdString());
        if (it != g_ctrlCbs.end()) rec.cb = it->second;
    }
    p.ctrls[id] = rec;
    // These properties map the object back to its panel and control, which DeliverPendingTimers
    // relies on.
    o->setProperty("kelta_panel", p.handle);
    o->setProperty("kelta_id", id);
    const int panel = p.handle;
    // Each class is connected to the signal that counts as a commit for it; objects of none of
    // these classes are recorded but get no signal.
    if (auto* g = qobject_cast<QCustomPlot*>(o)) {
        AttachGraphControl(g, panel, id);
    } else if (auto* t = dynamic_cast<TimerWidget*>(o)) {
        // The form's interval is in seconds and defaults to 1.0, so 0.5 gives a 500 ms timer; it
        // only starts when timerEnabled is true.
        t->period = o->property("interval").isValid() ? o->property("interval").toDouble() : 1.0;
        t->timer.setInterval(static_cast<int>(t->period * 1000.0));
        QObject::connect(&t->timer, &QTimer::timeout, t, [panel, id, t] { OnTimer(panel, id, t); });
        if (o->property("timerEnabled").toBool()) t->timer.start();
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        QObject::connect(b, &QAbstractButton::clicked, b, [panel, id] { DispatchCommit(panel, id); });
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        // activated is emitted for choices made by the user, so SetCtrlVal and SetCtrlIndex on a
        // combo box do not commit.
        QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c,
                         [panel, id] { DispatchCommit(panel, id); });
    } else if (auto* v = qobject_cast<QListView*>(o)) {
        // The model is parented to the view and is deleted with it.
        auto* model = new ListModel(v);
        v->setModel(model);
        v->setUniformItemSizes(true);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The selected row is the one the program points at (the newest reading, the
        // cursor's row): it stays as visible when the list does not have the focus.
        QPalette pal = v->palette();
        for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
            pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
        v->setPalette(pal);
        // Both a click on a row and an activation of a row commit.
        QObject::connect(v, &QListView::clicked, v, [panel, id] { DispatchCommit(panel, id); });
        QObject::connect(v, &QListView::activated, v, [panel, id] { DispatchCommit(panel, id); });
    } else if (auto* le = qobject_cast<QLineEdit*>(o)) {
        QObject::connect(le, &QLineEdit::returnPressed, le, [panel, id] { DispatchCommit(panel, id); });
    } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(o)) {
        // editingFinished comes on Enter and on loss of focus, so leaving the box also commits.
        QObject::connect(sb, &QAbstractSpinBox::editingFinished, sb, [panel, id] { DispatchCommit(panel, id); });
    } else if (auto* sl = qobject_cast<QAbstractSlider*>(o)) {
        // Every move by the user (programmatic changes block the signal).
        QObject::connect(sl, &QAbstractSlider::valueChanged, sl, [panel, id] { DispatchCommit(panel, id); });
    }
}

// Creates the record, binds its controls and menu bar and installs the event filter, returning the
// new handle.
int NewPanelRecord(int parent, int formId, QWidget* root) {
    auto rec = std::make_unique<PanelRec>();
    rec->handle = g_nextPanel++;
    rec->formId = formId;
    rec->parent = parent;
    rec->widget = root;
    const QString cbName = root->property("callback").toString();
    if (!cbName.isEmpty()) {
        auto it = g_panelCbs.find(cbName.toStdString());
        if (it != g_panelCbs.end()) rec->cb = it->second;
    }
    PanelRec& p = *rec;
    // The record goes into the map before binding, so Panel(handle) already finds it while
    // controls and menus are bound.
    g_panels[p.handle] = std::move(rec);
    root->setProperty("kelta_panel", p.handle);
    // Controls are searched by object name anywhere below the root; menus and actions are left to
    // BindMenuBar.
    for (const auto& c : uir::kNamedControls) {
        if (c.panel != formId) continue;
        QObject* o = root->findChild<QObject*>(QLatin1String(c.name));
        if (o && !qobject_cast<QMenu*>(o) && !qobject_cast<QAction*>(o)) BindControl(p, c.id, o);
    }
    BindMenuBar(p);
    // The filter is parented to the root and is deleted with it.
    root->installEventFilter(new PanelFilter(p.handle, root));
    // Under a parent without a window area the form becomes a hidden plain child widget of the
    // parent; under a main window it stays top level until DisplayPanel puts it into the area.
    if (PanelRec* par = Panel(parent)) {
        if (!AreaOf(*par) && par->widget) {
            root->setParent(par->widget, Qt::Widget);
            root->hide();
        }
    }
    return p.handle;
}

QWidget* LoadForm(const std::string& resourceFile, int formId, int& error) {
    error = 0;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        error = kUiNoApplication;
        return nullptr;
    }
    // A bare file name is resolved with FindResource; anything containing '/' is used as the path.
    const std::string path = resourceFile.find('/') == std::string::npos ? FindResource(resourceFile) : resourceFile;
    // A failed registration is not remembered, so a later load of the same path tries again.
    if (!g_registeredUir.count(path)) {
        if (!FileExists(path) || !QResource::registerResource(QPathFromCp(path))) {
            error = kUiFileNotFound;
            return nullptr;
        }
        g_registeredUir.insert(path);
    }
    const char* form = nullptr;
    // The loop does not stop at a match, so the last entry for the form id wins.
    for (const auto& f : uir::kPanelForms)
        if (f.panel == formId) form = f.file;
    if (!form) {
        error = kUiPanelNotFound;
        return nullptr;
    }
    // Forms sit under :/forms/ in the registered resources, named by the table's file entry plus
    // ".ui".
    QFile file(QStringLiteral(":/forms/%1.ui").arg(QLatin1String(form)));
    if (!file.open(QIODevice::ReadOnly)) {
        error = kUiPanelNotFound;
        return nullptr;
    }
    FormLoader loader;
    // The root is created without a parent; the panel record keeps it and DiscardPanel deletes it.
    QWidget* root = loader.load(&file, nullptr);
    if (!root) error = kUiPanelNotFound;
    return root;
}

// Unpacks 0xRRGGBB, so 0x336699 gives red 0x33, green 0x66, blue 0x99; bits above the low 24 are
// dropped, and RgbOf packs a colour back the same way without alpha.
QColor ColorOf(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
int RgbOf(const QColor& c) { return (c.red() << 16) | (c.green() << 8) | c.blue(); }

// With mnemonic set, "__" becomes Qt's '&' and a literal '&' is doubled; otherwise the text is
// only converted.
QString LabelText(const std::string& raw, bool mnemonic) {
    return QFromCp(mnemonic ? MnemonicToQt(raw) : raw);
}

}  // namespace

// ---- detail interface -------------------------------------------------------------------------

PanelRec* Panel(int handle) {
    auto it = g_panels.find(handle);
    return it == g_panels.end() ? nullptr : it->second.get();
}

// Also null when the bound object has been deleted, so callers treat a destroyed widget like an
// unknown control.
CtrlRec* Ctrl(int panel, int control) {
    PanelRec* p = Panel(panel);
    if (!p) return nullptr;
    auto it = p->ctrls.find(control);
    return it == p->ctrls.end() || !it->second.object ? nullptr : &it->second;
}

// The MDI sub-window once DisplayPanel has wrapped the form, otherwise the form's root widget.
QWidget* PanelFrame(PanelRec& p) {
    if (p.sub) return p.sub;
    return p.widget;
}

// Walks up the parent chain; handle 0 ends the walk because Panel(0) is null.
QMainWindow* MainWindowOf(int panel) {
    for (PanelRec* p = Panel(panel); p; p = Panel(p->parent))
        if (auto* mw = qobject_cast<QMainWindow*>(p->widget.data())) return mw;
    return nullptr;
}

// Runs fn at once on the caller's thread; ticks that OnTimer queued while it ran are delivered
// when the outermost call returns.
void Dispatch(const std::function<void()>& fn) {
    ++g_depth;
    fn();
    --g_depth;
    if (g_depth == 0) DeliverPendingTimers();
}

int CallbackDepth() { return g_depth; }

// A counter rather than a flag, so nested guards add up and events count again only after the last
// guard is destroyed.
ProgramChange::ProgramChange() { ++g_programChange; }
ProgramChange::~ProgramChange() { --g_programChange; }

// Runs a nested event loop until this panel commits (result: the control id) or is closed (result:
// 0); an unknown panel returns 0 at once. The previous wait is saved and restored, so waits can
// nest and only the innermost one is satisfied while it runs.
int WaitPanelCommit(int panel) {
    if (!Panel(panel)) return 0;
    QEventLoop loop;
    const int savedPanel = g_waitPanel;
    QEventLoop* savedLoop = g_waitLoop;
    g_waitPanel = panel;
    g_waitResult = 0;
    g_waitLoop = &loop;
    loop.exec();
    const int result = g_waitResult;
    g_waitPanel = savedPanel;
    g_waitLoop = savedLoop;
    return result;
}

}  // namespace detail

using namespace detail;

// ---- callbacks by name ----------------------------------------------------------------------

void RegisterCallback(const std::string& name, PanelCallback cb) { g_panelCbs[name] = cb; }
// Registering a name again replaces its entry for panels loaded from then on.
void RegisterCallback(const std::string& name, CtrlCallback cb) { g_ctrlCbs[name] = cb; }
void RegisterCallback(const std::string& name, MenuCallback cb) { g_menuCbs[name] = cb; }

// ---- application ----------------------------------------------------------------------------

void InitUserInterface(int& argc, char** argv) {
    // Nothing is created when any core application already exists; if that one is not a
    // QApplication, HaveApplication stays false and the UI calls do nothing or return
    // kUiNoApplication.
    if (!QCoreApplication::instance()) {
        auto* app = new QApplication(argc, argv);
        // Closing the last window does not end the event loop; the program ends it with
        // QuitUserInterface.
        app->setQuitOnLastWindowClosed(false);
    }
}

void SetApplicationIcon(const std::string& iconPath) {
    if (HaveApplication()) QApplication::setWindowIcon(QIcon(QPathFromCp(iconPath)));
}

bool HaveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Blocks in the Qt event loop until QuitUserInterface, whose value it returns.
int RunUserInterface() { return HaveApplication() ? QApplication::exec() : kUiNoApplication; }

void QuitUserInterface(int returnValue) {
    if (QCoreApplication::instance()) QCoreApplication::exit(returnValue);
}

void ProcessDrawEvents() {
    if (!HaveApplication()) return;
    ++g_depth;  // no callback runs from here: ticks wait for the running callback
    // A window shown just now is drawn once the window system has exposed it; wait for that
    // briefly so that a splash is visible before a blocking wait.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        bool unexposed = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowHandle() && !w->windowHandle()->isExposed()) unexposed = true;
        // Stops when every visible top-level window is exposed, or after 500 ms at most.
        if (!unexposed || waited.elapsed() > 500) break;
        QThread::msleep(5);
    }
    // repaint draws each visible window synchronously instead of scheduling a later update.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --g_depth;
    if (g_depth == 0) DeliverPendingTimers();
}

void CallAfter(double seconds, std::function<void()> fn) {
    if (!QCoreApplication::instance()) return;
    // Negative delays become 0 and the delay is truncated to whole milliseconds, so 1.5 gives 1500
    // ms; the function runs through Dispatch and thus counts as a callback.
    QTimer::singleShot(static_cast<int>(std::max(0.0, seconds) * 1000), qApp, [fn = std::move(fn)] { Dispatch(fn); });
}

void ProcessSystemEvents() {
    if (!QCoreApplication::instance()) return;
    ++g_depth;  // ticks arriving now wait for the running callback
    // User input is processed too, so callbacks for clicks and commits can run here, nested inside
    // the caller's callback.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --g_depth;
    if (g_depth == 0) DeliverPendingTimers();
}

// A flag, not a count: repeated "on" calls push the override cursor once and a single "off"
// restores it; without an application only the flag changes.
void SetWaitCursor(int on) {
    if (!HaveApplication()) {
        g_waitCursor = on != 0;
        return;
    }
    if (on && !g_waitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!on && g_waitCursor) QApplication::restoreOverrideCursor();
    g_waitCursor = on != 0;
}

int GetWaitCursorDepth() { return g_waitCursor ? 1 : 0; }

// ---- panels ---------------------------------------------------------------------------------

int LoadPanel(int parent, const std::string& resourceFile, int panelId) {
    // On failure LoadForm's error code is returned instead of a handle.
    int error = 0;
    QWidget* root = LoadForm(resourceFile, panelId, error);
    if (!root) return error;
    // Remembers the file, so DuplicatePanel can load the same form again.
    root->setProperty("kelta_uir", QPathFromCp(resourceFile));
    return NewPanelRecord(parent, panelId, root);
}

// Loads a second copy of the same form and copies the panel's and each control's callback and
// data, matched by control id, before setting title and position.
int DuplicatePanel(int destParent, int panel, const std::string& title, int top, int left) {
    PanelRec* src = Panel(panel);
    if (!src || !src->widget) return kUiBadPanel;
    int error = 0;
    QWidget* root = LoadForm(Cp1252FromUtf8(src->widget->property("kelta_uir").toString().toStdString()),
                             src->formId, error);
    if (!root) return error;
    root->setProperty("kelta_uir", src->widget->property("kelta_uir"));
    const int h = NewPanelRecord(destParent, src->formId, root);
    PanelRec* p = Panel(h);
    p->cb = src->cb;
    p->data = src->data;
    for (auto& [id, c] : src->ctrls) {
        auto it = p->ctrls.find(id);
        if (it != p->ctrls.end()) {
            it->second.cb = c.cb;
            it->second.data = c.data;
        }
    }
    SetPanelAttribute(h, ATTR_TITLE, title);
    SetPanelAttribute(h, ATTR_TOP, top);
    SetPanelAttribute(h, ATTR_LEFT, left);
    return h;
}

int DisplayPanel(int panel) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    PanelRec* par = Panel(p->parent);
    // On the first display of a child of a main-window panel, the form is wrapped in a sub-window
    // of the window area, at the position stored by ATTR_TOP/ATTR_LEFT or at the origin.
    if (!p->popup && par && AreaOf(*par) && !p->sub) {
        // Child windows live in the main window's window area.
        const QPoint pos = p->widget->property("kelta_pos").isValid() ? p->widget->property("kelta_pos").toPoint()
                                                                      : QPoint(0, 0);
        p->sub = AreaOf(*par)->addSubWindow(p->widget);
        p->sub->setWindowIcon(QApplication::windowIcon());
        // The sub-window gets its own filter, so its close and resize events reach the panel.
        p->sub->installEventFilter(new PanelFilter(panel, p->sub));
        p->sub->setWindowTitle(p->widget->windowTitle());
        p->sub->move(pos);
        const int pp = panel;
        // The connection lives as long as the sub-window and ignores activations while a
        // ProgramChange guard is alive.
        QObject::connect(AreaOf(*par), &QMdiArea::subWindowActivated, p->sub,
                         [pp](QMdiSubWindow* w) {
                             PanelRec* r = Panel(pp);
                             if (!r || g_programChange) return;
                             if (w == r->sub) DispatchPanelEvent(pp, EVENT_GOT_FOCUS);
                         });
    }
    if (p->sub) {
        // Only the first display sizes the sub-window: if the frame adds 8 by 30 pixels, a 400x300
        // form gives a 408x330 sub-window; the property keeps a later show from resizing again.
        const bool first = !p->sub->isVisible() && !p->sub->property("kelta_sized").toBool();
        const QSize formSize = p->widget->size();
        p->widget->show();
        p->sub->show();
        if (first) {  // the frame around the form's own size
            p->sub->setProperty("kelta_sized", true);
            p->sub->resize(formSize + (p->sub->size() - p->widget->size()));
        }
    } else {
        p->widget->show();
    }
    return 0;
}

// Hides the frame only; the record and widgets remain for a later DisplayPanel.
int HidePanel(int panel) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    if (p->sub) p->sub->hide();
    else p->widget->hide();
    return 0;
}

bool IsPanelVisible(int panel) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return false;
    return p->sub ? p->sub->isVisible() : p->widget->isVisible();
}

int GetPanelFormId(int panel) {
    PanelRec* p = Panel(panel);
    return p ? p->formId : kUiBadPanel;
}

int DiscardPanel(int panel) {
    auto it = g_panels.find(panel);
    if (it == g_panels.end()) return kUiBadPanel;
    // The record leaves the map first, so the recursive calls and any events during teardown
    // already see this panel as gone.
    std::unique_ptr<PanelRec> p = std::move(it->second);
    g_panels.erase(it);
    g_popups.erase(std::remove(g_popups.begin(), g_popups.end(), panel), g_popups.end());
    // Children go with their parent.
    std::vector<int> children;
    for (auto& [h, r] : g_panels)
        if (r->parent == panel) children.push_back(h);
    // Children are discarded depth-first, each removing its own toolbars and menu bar.
    for (int c : children) DiscardPanel(c);
    // The menu bar record shares the panel's handle.
    g_menuBars.erase(panel);
    for (auto t = g_toolbars.begin(); t != g_toolbars.end();)
        t = t->second.panel == panel ? g_toolbars.erase(t) : std::next(t);
    ProgramChange guard;
    // Deletion waits for the event loop; embedded child panels go with this frame because they are
    // its child widgets.
    QWidget* frame = p->sub ? static_cast<QWidget*>(p->sub.data()) : p->widget.data();
    if (frame) {
        frame->hide();
        frame->deleteLater();
    }
    return 0;
}

int SetActivePanel(int panel) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    if (p->sub) {
        // An MDI child is activated in its area and its form takes focus.
        if (auto* area = p->sub->mdiArea()) area->setActiveSubWindow(p->sub);
        p->widget->setFocus();
    } else if (p->widget->isWindow()) {
        p->widget->raise();
        p->widget->activateWindow();
    } else {
        p->widget->setFocus();
    }
    return 0;
}

// Matches the active top-level window against the panel roots; for a main window with an active
// sub-window it reports the child panel in that sub-window, and 0 when no panel is active.
int GetActivePanel() {
    if (!HaveApplication()) return 0;
    QWidget* active = QApplication::activeWindow();
    for (auto& [h, p] : g_panels) {
        if (p->widget != active) continue;
        if (QMdiArea* area = AreaOf(*p)) {
            if (QMdiSubWindow* s = area->activeSubWindow())
                for (auto& [ch, cp] : g_panels)
                    if (cp->sub == s) return ch;
        }
        return h;
    }
    return 0;
}

int InstallPopup(int panel) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    // The owner is the main window reached from the parent chain and may be null, leaving the
    // popup without an owner.
    QWidget* owner = MainWindowOf(p->parent);
    // An embedded or MDI-wrapped form is taken out first; setWidget(nullptr) detaches it, so
    // deleting the sub-window leaves the form alive, and the form becomes a dialog of the owner.
    if (!p->widget->isWindow() || p->sub) {
        if (p->sub) {
            p->sub->setWidget(nullptr);
            p->sub->deleteLater();
            p->sub = nullptr;
        }
        p->widget->setParent(owner, Qt::Dialog);
    } else if (owner && p->widget->parentWidget() != owner) {
        p->widget->setParent(owner, Qt::Dialog);
    }
    // Application-modal; RemovePopup removes every entry for the panel, so installing it twice
    // still needs only one removal.
    p->widget->setWindowModality(Qt::ApplicationModal);
    p->popup = true;
    g_popups.push_back(panel);
    p->widget->show();
    p->widget->raise();
    p->widget->activateWindow();
    return 0;
}

int RemovePopup(int panel) {
    // Panel 0 means the most recently installed popup; with none installed this is a no-op
    // returning 0.
    if (panel == 0) {
        if (g_popups.empty()) return 0;
        panel = g_popups.back();
    }
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    g_popups.erase(std::remove(g_popups.begin(), g_popups.end(), panel), g_popups.end());
    p->widget->hide();
    // The form stays a dialog window; it is not put back into its former parent or sub-window.
    p->widget->setWindowModality(Qt::NonModal);
    p->popup = false;
    return 0;
}

// Hands the panel and its title to the current responder from popups.h and returns the button it
// answers with.
int GetPopupCommit(int panel) {
    if (!Panel(panel)) return kUiBadPanel;
    PopupRequest r;
    r.kind = PopupKind::PanelCommit;
    r.panel = panel;
    std::string title;
    GetPanelAttribute(panel, ATTR_TITLE, title);
    r.title = title;
    return CurrentResponder()->Answer(r).button;
}

int SetPanelAttribute(int panel, int attr, int value) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    QWidget* frame = PanelFrame(*p);
    switch (attr) {
        case ATTR_TOP:
        case ATTR_LEFT: {
            // The current position comes from the sub-window, else from the stored kelta_pos of an
            // embedded form, else from the frame; kelta_pos is stored so a panel not yet placed in
            // a window area gets it in DisplayPanel.
            QPoint pos = p->sub ? p->sub->pos()
                                : (p->widget->property("kelta_pos").isValid() && !p->widget->isWindow()
                                       ? p->widget->property("kelta_pos").toPoint()
                                       : frame->pos());
            if (attr == ATTR_TOP) pos.setY(value);
            else pos.setX(value);
            p->widget->setProperty("kelta_pos", pos);
            frame->move(pos);
            return 0;
        }
        case ATTR_HEIGHT:
        case ATTR_WIDTH: {
            // Sizes are those of the form; an MDI frame keeps its border, so a 408x330 sub-window
            // around a 400x300 form with width set to 500 becomes 508x330.
            QSize s = p->widget->size();
            if (attr == ATTR_HEIGHT) s.setHeight(value);
            else s.setWidth(value);
            if (p->sub) {
                const QSize extra = p->sub->size() - p->widget->size();
                p->sub->resize(s + extra);
            } else {
                p->widget->resize(s);
            }
            return 0;
        }
        case ATTR_VISIBLE:
            return value ? DisplayPanel(panel) : HidePanel(panel);
        case ATTR_DIMMED:
            p->widget->setEnabled(!value);
            return 0;
        case ATTR_BACKCOLOR: {
            QPalette pal = p->widget->palette();
            pal.setColor(QPalette::Window, ColorOf(value));
            p->widget->setPalette(pal);
            p->widget->setAutoFillBackground(true);
            // In a main window the window area behind child panels takes the same colour.
            if (QMdiArea* area = AreaOf(*p)) area->setBackground(ColorOf(value));
            return 0;
        }
        // The title bar colour is set through the palette and also stored, so the getter returns
        // exactly the value that was set.
        case ATTR_TITLEBAR_COLOR: {
            QWidget* t = p->sub ? static_cast<QWidget*>(p->sub.data()) : p->widget.data();
            QPalette pal = t->palette();
            pal.setColor(QPalette::Highlight, ColorOf(value));
            pal.setColor(QPalette::Inactive, QPalette::Highlight, ColorOf(value));
            pal.setColor(QPalette::Window, ColorOf(value));
            t->setPalette(pal);
            t->setProperty("kelta_titlebar", value);
            return 0;
        }
        case ATTR_WINDOW_ZOOM: {
            // Both zoom flags are cleared first; VAL_MINIMIZE or VAL_MAXIMIZE adds one back and
            // any other value leaves the window restored.
            Qt::WindowStates st = frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
            if (value == VAL_MINIMIZE) st |= Qt::WindowMinimized;
            if (value == VAL_MAXIMIZE) st |= Qt::WindowMaximized;
            frame->setWindowState(st);
            return 0;
        }
        default:
            return kUiBadAttribute;
    }
}

int SetPanelAttribute(int panel, int attr, const std::string& value) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    if (attr != ATTR_TITLE) return kUiBadAttribute;
    // The title goes to both the form and its sub-window, so either frame shows it.
    p->widget->setWindowTitle(QFromCp(value));
    if (p->sub) p->sub->setWindowTitle(QFromCp(value));
    return 0;
}

int GetPanelAttribute(int panel, int attr, int& value) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    QWidget* frame = PanelFrame(*p);
    switch (attr) {
        case ATTR_TOP:
        case ATTR_LEFT: {
            // Same position rule as the setter: embedded forms report their stored position,
            // everything else the frame's.
            const QPoint pos = (!p->sub && !p->widget->isWindow() && p->widget->property("kelta_pos").isValid())
                                   ? p->widget->property("kelta_pos").toPoint()
                                   : frame->pos();
            value = attr == ATTR_TOP ? pos.y() : pos.x();
            return 0;
        }
        // Height and width are those of the form, not of its sub-window.
        case ATTR_HEIGHT: value = p->widget->height(); return 0;
        case ATTR_WIDTH: value = p->widget->width(); return 0;
        case ATTR_AREA_HEIGHT:
        case ATTR_AREA_WIDTH: {
            // Only main windows that have a window area answer these two attributes.
            QMdiArea* area = AreaOf(*p);
            if (!area) return kUiBadAttribute;
            value = attr == ATTR_AREA_HEIGHT ? area->height() : area->width();
            return 0;
        }
        case ATTR_VISIBLE: value = IsPanelVisible(panel) ? 1 : 0; return 0;
        case ATTR_DIMMED: value = p->widget->isEnabled() ? 0 : 1; return 0;
        case ATTR_BACKCOLOR: value = RgbOf(p->widget->palette().color(QPalette::Window)); return 0;
        case ATTR_TITLEBAR_COLOR: {
            QWidget* t = p->sub ? static_cast<QWidget*>(p->sub.data()) : p->widget.data();
            value = t->property("kelta_titlebar").isValid() ? t->property("kelta_titlebar").toInt()
                                                            : RgbOf(t->palette().color(QPalette::Highlight));
            return 0;
        }
        case ATTR_WINDOW_ZOOM: {
            const auto st = frame->windowState();
            // Minimized is checked first, so a window flagged both minimized and maximized reads
            // VAL_MINIMIZE.
            value = st & Qt::WindowMinimized ? VAL_MINIMIZE : st & Qt::WindowMaximized ? VAL_MAXIMIZE : VAL_NO_ZOOM;
            return 0;
        }
        default:
            return kUiBadAttribute;
    }
}

int GetPanelAttribute(int panel, int attr, std::string& value) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    if (attr != ATTR_TITLE) return kUiBadAttribute;
    value = CpFromQ(p->widget->windowTitle());
    return 0;
}

// ---- controls -------------------------------------------------------------------------------

bool HasControl(int panel, int control) { return Ctrl(panel, control) != nullptr; }

int SetCtrlVal(int panel, int control, int value) {
    CtrlRec* c = Ctrl(panel, control);
    // An unknown control on a known panel gives kUiBadControl, an unknown panel kUiBadPanel.
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    // Signals are blocked, so setting a value never looks like a user commit.
    const QSignalBlocker block(o);
    // Only checkable buttons take a value; if an on-text was set, the caption switches to the on
    // or off text to match.
    if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isCheckable()) {
        b->setChecked(value != 0);
        if (b->property("onText").isValid()) b->setText(b->property(value ? "onText" : "offText").toString());
        return 0;
    }
    if (auto* cb = qobject_cast<QComboBox*>(o)) {
        // A combo box is matched by item data, not by position; a value no item carries gives
        // kUiBadValue.
        const int i = cb->findData(value);
        if (i < 0) return kUiBadValue;
        cb->setCurrentIndex(i);
        return 0;
    }
    // A list selects the first row carrying the value.
    if (auto* m = ModelOf(o)) {
        for (size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].value == value) return SetCtrlIndex(panel, control, static_cast<int>(i));
        return kUiBadValue;
    }
    if (auto* s = qobject_cast<QSpinBox*>(o)) { s->setValue(value); return 0; }
    if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) { s->setValue(value); return 0; }
    if (auto* s = qobject_cast<QAbstractSlider*>(o)) { s->setValue(value); return 0; }
    if (auto* s = qobject_cast<QProgressBar*>(o)) { s->setValue(value); return 0; }
    if (auto* l = qobject_cast<QLabel*>(o)) { l->setText(QString::number(value)); return 0; }
    if (auto* l = qobject_cast<QLineEdit*>(o)) { l->setText(QString::number(value)); return 0; }
    return kUiBadValue;
}

// Double spin boxes, labels and line edits keep full precision (15 significant digits in text);
// other controls get the value rounded by lround, so 2.5 becomes 3 and -2.5 becomes -3.
int SetCtrlVal(int panel, int control, double value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    const QSignalBlocker block(o);
    if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) { s->setValue(value); return 0; }
    if (auto* l = qobject_cast<QLabel*>(o)) { l->setText(QString::number(value, 'g', 15)); return 0; }
    if (auto* l = qobject_cast<QLineEdit*>(o)) { l->setText(QString::number(value, 'g', 15)); return 0; }
    return SetCtrlVal(panel, control, static_cast<int>(std::lround(value)));
}

// Combo boxes are matched by their exact item text.
int SetCtrlVal(int panel, int control, const std::string& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    const QSignalBlocker block(o);
    if (auto* l = qobject_cast<QLabel*>(o)) { l->setText(QFromCp(value)); return 0; }
    if (auto* l = qobject_cast<QLineEdit*>(o)) { l->setText(QFromCp(value)); return 0; }
    if (auto* t = qobject_cast<QPlainTextEdit*>(o)) { t->setPlainText(QFromCp(value)); return 0; }
    if (auto* cb = qobject_cast<QComboBox*>(o)) {
        const int i = cb->findText(QFromCp(value));
        if (i < 0) return kUiBadValue;
        cb->setCurrentIndex(i);
        return 0;
    }
    return kUiBadValue;
}

int SetCtrlVal(int panel, int control, const char* value) {
    // A null pointer counts as the empty string.
    return SetCtrlVal(panel, control, std::string(value ? value : ""));
}

int GetCtrlVal(int panel, int control, int& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    // Any button answers, checkable or not; one that is not checked reads 0.
    if (auto* b = qobject_cast<QAbstractButton*>(o)) { value = b->isChecked() ? 1 : 0; return 0; }
    if (auto* cb = qobject_cast<QComboBox*>(o)) {
        // A combo box with no current item gives kUiBadIndex.
        if (cb->currentIndex() < 0) return kUiBadIndex;
        value = cb->currentData().toInt();
        return 0;
    }
    if (auto* m = ModelOf(o)) {
        int i = -1;
        // A list with no current row leaves i at -1 and gives kUiBadIndex.
        GetCtrlIndex(panel, control, i);
        if (i < 0) return kUiBadIndex;
        value = m->items[static_cast<size_t>(i)].value;
        return 0;
    }
    if (auto* s = qobject_cast<QSpinBox*>(o)) { value = s->value(); return 0; }
    // Rounded to the nearest integer, so 2.5 reads 3.
    if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) { value = static_cast<int>(std::lround(s->value())); return 0; }
    if (auto* s = qobject_cast<QAbstractSlider*>(o)) { value = s->value(); return 0; }
    if (auto* s = qobject_cast<QProgressBar*>(o)) { value = s->value(); return 0; }
    bool ok = false;
    // Text is trimmed and parsed as a decimal integer: " 42 " reads 42, while "4.2" fails with
    // kUiBadValue and leaves 0 in value.
    if (auto* l = qobject_cast<QLineEdit*>(o)) value = l->text().trimmed().toInt(&ok);
    else if (auto* l = qobject_cast<QLabel*>(o)) value = l->text().trimmed().toInt(&ok);
    else return kUiBadValue;
    return ok ? 0 : kUiBadValue;
}

int GetCtrlVal(int panel, int control, double& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) { value = s->value(); return 0; }
    bool ok = false;
    // The C locale always reads '.' as the decimal point, so "3.5" gives 3.5 and "3,5" fails.
    if (auto* l = qobject_cast<QLineEdit*>(o)) value = QLocale::c().toDouble(l->text().trimmed(), &ok);
    else if (auto* l = qobject_cast<QLabel*>(o)) value = QLocale::c().toDouble(l->text().trimmed(), &ok);
    else {
        // Every other control is read as an integer and widened.
        int i = 0;
        const int r = GetCtrlVal(panel, control, i);
        value = i;
        return r;
    }
    return ok ? 0 : kUiBadValue;
}

int GetCtrlVal(int panel, int control, std::string& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    if (auto* l = qobject_cast<QLabel*>(o)) { value = CpFromQ(l->text()); return 0; }
    if (auto* l = qobject_cast<QLineEdit*>(o)) { value = CpFromQ(l->text()); return 0; }
    // Multi-line text comes back with lines joined by newlines.
    if (auto* t = qobject_cast<QPlainTextEdit*>(o)) { value = CpFromQ(t->toPlainText()); return 0; }
    if (auto* cb = qobject_cast<QComboBox*>(o)) { value = CpFromQ(cb->currentText()); return 0; }
    // A list gives the label of its current row.
    if (auto* m = ModelOf(o)) {
        int i = -1;
        GetCtrlIndex(panel, control, i);
        if (i < 0) return kUiBadIndex;
        value = m->items[static_cast<size_t>(i)].label;
        return 0;
    }
    return kUiBadValue;
}

int SetCtrlAttribute(int panel, int control, int attr, int value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    // Timers take only ATTR_ENABLED and ATTR_INTERVAL; enabling an already running timer keeps its
    // current countdown.
    if (auto* t = dynamic_cast<TimerWidget*>(o)) {
        if (attr == ATTR_ENABLED) {
            if (value) {
                if (!t->timer.isActive()) t->timer.start();
            } else {
                t->timer.stop();
            }
            return 0;
        }
        // A whole number of seconds goes through the double overload.
        if (attr == ATTR_INTERVAL) return SetCtrlAttribute(panel, control, attr, static_cast<double>(value));
        return kUiBadAttribute;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return kUiBadAttribute;
    switch (attr) {
        case ATTR_DIMMED: w->setEnabled(!value); return 0;
        case ATTR_VISIBLE: w->setVisible(value != 0); return 0;
        // Position and size are in the coordinates of the control's parent.
        case ATTR_TOP: w->move(w->x(), value); return 0;
        case ATTR_LEFT: w->move(value, w->y()); return 0;
        case ATTR_HEIGHT: w->resize(w->width(), value); return 0;
        case ATTR_WIDTH: w->resize(value, w->height()); return 0;
        case ATTR_TEXT_COLOR: {
            QPalette pal = w->palette();
            // The colour covers label, input and button text, and is stored so the getter returns
            // the value as set.
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                pal.setColor(role, ColorOf(value));
            w->setPalette(pal);
            w->setProperty("kelta_textcolor", value);
            return 0;
        }
        case ATTR_BACKCOLOR: {
            QPalette pal = w->palette();
            // Window and Base are both set, so plain widgets and input fields both change, and
            // auto-fill makes the window role paint.
            pal.setColor(QPalette::Window, ColorOf(value));
            pal.setColor(QPalette::Base, ColorOf(value));
            w->setPalette(pal);
            w->setAutoFillBackground(true);
            return 0;
        }
        case ATTR_MAX_ENTRY_LENGTH:
            if (auto* l = qobject_cast<QLineEdit*>(w)) { l->setMaxLength(value); return 0; }
            return kUiBadAttribute;
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
        case ATTR_PAGE_SIZE: {
            auto* sl = qobject_cast<QAbstractSlider*>(w);
            if (!sl) return kUiBadAttribute;
            // Blocked, so a range change that clamps the value does not commit.
            const QSignalBlocker block(sl);
            if (attr == ATTR_MIN_VALUE) sl->setMinimum(value);
            else if (attr == ATTR_MAX_VALUE) sl->setMaximum(value);
            else sl->setPageStep(value);
            return 0;
        }
        default:
            return kUiBadAttribute;
    }
}

int SetCtrlAttribute(int panel, int control, int attr, double value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    if (auto* t = dynamic_cast<TimerWidget*>(c->object.data())) {
        if (attr != ATTR_INTERVAL) return SetCtrlAttribute(panel, control, attr, static_cast<int>(value));
        t->period = value;
        // Seconds become rounded milliseconds, so 0.0125 gives 13 ms; zero and negative periods
        // become 0 ms.
        const int ms = value > 0 ? static_cast<int>(std::lround(value * 1000.0)) : 0;
        t->timer.setInterval(ms);  // an active timer restarts with the new period
        return 0;
    }
    // Other controls get the value rounded to an integer.
    return SetCtrlAttribute(panel, control, attr, static_cast<int>(std::lround(value)));
}

int SetCtrlAttribute(int panel, int control, int attr, const std::string& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    switch (attr) {
        case ATTR_LABEL_TEXT:
            // The raw text is kept as bytes, so GetCtrlAttribute returns it unchanged, "__"
            // included.
            o->setProperty("kelta_label", QByteArray::fromStdString(value));
            if (auto* b = qobject_cast<QAbstractButton*>(o)) { b->setText(LabelText(value, true)); return 0; }
            // Labels show the text with every '&' removed, so "A&B" shows as "AB".
            if (auto* l = qobject_cast<QLabel*>(o)) { l->setText(LabelText(value, false).remove(QLatin1Char('&'))); return 0; }
            // Other controls show their caption in the label named <control>_LABEL when the
            // form has one, else as tooltip.
            if (auto* w = qobject_cast<QWidget*>(o)) {
                QWidget* root = w->window();
                if (auto* cap = root->findChild<QLabel*>(o->objectName() + QStringLiteral("_LABEL")))
                    cap->setText(LabelText(value, true));
                else
                    w->setToolTip(LabelText(value, false));
                return 0;
            }
            return kUiBadAttribute;
        case ATTR_ON_TEXT:
        case ATTR_OFF_TEXT: {
            auto* b = qobject_cast<QAbstractButton*>(o);
            if (!b) return kUiBadAttribute;
            // Kept as a QString for the caption swap in SetCtrlVal and as raw bytes for the
            // getter; the caption changes at once only when the button is in the state this text
            // belongs to.
            b->setProperty(attr == ATTR_ON_TEXT ? "onText" : "offText", QFromCp(value));
            b->setProperty(attr == ATTR_ON_TEXT ? "kelta_on" : "kelta_off", QByteArray::fromStdString(value));
            if (b->isCheckable() && b->isChecked() == (attr == ATTR_ON_TEXT)) b->setText(QFromCp(value));
            return 0;
        }
        default:
            return kUiBadAttribute;
    }
}

int SetCtrlAttribute(int panel, int control, int attr, const char* value) {
    // A null pointer counts as the empty string.
    return SetCtrlAttribute(panel, control, attr, std::string(value ? value : ""));
}

int GetCtrlAttribute(int panel, int control, int attr, int& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    if (auto* t = dynamic_cast<TimerWidget*>(o)) {
        // Timers answer only ATTR_ENABLED here; the interval is read through the double overload.
        if (attr == ATTR_ENABLED) { value = t->timer.isActive() ? 1 : 0; return 0; }
        return kUiBadAttribute;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return kUiBadAttribute;
    switch (attr) {
        case ATTR_DIMMED: value = w->isEnabled() ? 0 : 1; return 0;
        // Reads 1 for a control that is not hidden and would show with its window, even while the
        // whole panel is hidden.
        case ATTR_VISIBLE: value = w->isVisibleTo(w->window()) || w->isWindow() ? (w->isHidden() ? 0 : 1) : 0; return 0;
        case ATTR_TOP: value = w->y(); return 0;
        case ATTR_LEFT: value = w->x(); return 0;
        case ATTR_HEIGHT: value = w->height(); return 0;
        case ATTR_WIDTH: value = w->width(); return 0;
        case ATTR_TEXT_COLOR:
            value = w->property("kelta_textcolor").isValid() ? w->property("kelta_textcolor").toInt()
                                                            : RgbOf(w->palette().color(QPalette::WindowText));
            return 0;
        case ATTR_BACKCOLOR: value = RgbOf(w->palette().color(QPalette::Window)); return 0;
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
        case ATTR_PAGE_SIZE: {
            auto* sl = qobject_cast<QAbstractSlider*>(w);
            if (!sl) return kUiBadAttribute;
            value = attr == ATTR_MIN_VALUE ? sl->minimum() : attr == ATTR_MAX_VALUE ? sl->maximum() : sl->pageStep();
            return 0;
        }
        default: return kUiBadAttribute;
    }
}

int GetCtrlAttribute(int panel, int control, int attr, double& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    if (auto* t = dynamic_cast<TimerWidget*>(c->object.data())) {
        // The interval comes back in seconds exactly as it was set; everything else goes through
        // the integer getter.
        if (attr == ATTR_INTERVAL) { value = t->period; return 0; }
    }
    int i = 0;
    const int r = GetCtrlAttribute(panel, control, attr, i);
    value = i;
    return r;
}

int GetCtrlAttribute(int panel, int control, int attr, std::string& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    switch (attr) {
        case ATTR_LABEL_TEXT:
            // Text set through ATTR_LABEL_TEXT wins; otherwise a button's or label's own caption
            // is returned, and other controls give an empty string with 0.
            if (o->property("kelta_label").isValid()) { value = o->property("kelta_label").toByteArray().toStdString(); return 0; }
            if (auto* b = qobject_cast<QAbstractButton*>(o)) { value = CpFromQ(b->text()); return 0; }
            if (auto* l = qobject_cast<QLabel*>(o)) { value = CpFromQ(l->text()); return 0; }
            value.clear();
            return 0;
        case ATTR_ON_TEXT:
        case ATTR_OFF_TEXT: {
            const char* key = attr == ATTR_ON_TEXT ? "kelta_on" : "kelta_off";
            // Unset texts come back empty.
            value = o->property(key).toByteArray().toStdString();
            return 0;
        }
        default:
            return kUiBadAttribute;
    }
}

int SetActiveCtrl(int panel, int control) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    // Objects that are not widgets are accepted without any effect.
    if (auto* w = qobject_cast<QWidget*>(c->object.data())) w->setFocus();
    return 0;
}

int ResetTimer(int panel, int control) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    auto* t = dynamic_cast<TimerWidget*>(c->object.data());
    if (!t) return kUiBadValue;
    // start() on a running timer restarts the countdown from a full period; a stopped timer stays
    // stopped.
    if (t->timer.isActive()) t->timer.start();
    return 0;
}

// Takes the same path as a user commit, so it can also end WaitPanelCommit.
int SimulateCommit(int panel, int control) {
    if (!Ctrl(panel, control)) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    DispatchCommit(panel, control);
    return 0;
}

// ---- lists ----------------------------------------------------------------------------------

namespace {
// Either combo or view together with model is set when error is 0.
struct ListTarget {
    QComboBox* combo = nullptr;
    ListModel* model = nullptr;
    QListView* view = nullptr;
    int error = 0;
};
ListTarget ListOf(int panel, int control) {
    ListTarget t;
    CtrlRec* c = Ctrl(panel, control);
    if (!c) {
        t.error = Panel(panel) ? kUiBadControl : kUiBadPanel;
        return t;
    }
    t.combo = qobject_cast<QComboBox*>(c->object.data());
    t.view = qobject_cast<QListView*>(c->object.data());
    t.model = ModelOf(c->object.data());
    // A list view without a ListModel counts as an unsuitable control.
    if (!t.combo && !t.model) t.error = kUiBadValue;
    return t;
}
int CountOf(const ListTarget& t) {
    // Only valid when error is 0, since one of the two pointers is then set.
    return t.combo ? t.combo->count() : static_cast<int>(t.model->items.size());
}
}  // namespace

int InsertListItem(int panel, int control, int index, const std::string& label, int value) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    const int n = CountOf(t);
    // An out-of-range index, -1 included, appends: with 3 items, index 7 becomes 3.
    if (index < 0 || index > n) index = n;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        t.combo->insertItem(index, QFromCp(label), value);
    } else {
        t.model->Insert(index, {label, value});
    }
    return 0;
}

int ReplaceListItem(int panel, int control, int index, const std::string& label, int value) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (index < 0 || index >= CountOf(t)) return kUiBadIndex;
    if (t.combo) {
        t.combo->setItemText(index, QFromCp(label));
        // Stored in the default data role, which findData, currentData and itemData read.
        t.combo->setItemData(index, value);
    } else {
        t.model->Replace(index, {label, value});
    }
    return 0;
}

int DeleteListItem(int panel, int control, int index, int count) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    const int n = CountOf(t);
    if (index < 0 || index >= n) return kUiBadIndex;
    // A negative or oversized count removes to the end: with 5 items, index 3 and count 10 remove
    // 2.
    if (count < 0 || index + count > n) count = n - index;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        // Each removal shifts the following items up, so removing at the same index count times
        // takes a run of items.
        for (int k = 0; k < count; ++k) t.combo->removeItem(index);
    } else if (count > 0) {
        t.model->Remove(index, count);
    }
    return 0;
}

int ClearListCtrl(int panel, int control) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        t.combo->clear();
    } else {
        t.model->Clear();
    }
    return 0;
}

int GetNumListItems(int panel, int control, int& count) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    count = CountOf(t);
    return 0;
}

int GetCtrlIndex(int panel, int control, int& index) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (t.combo) {
        // -1 when the combo box has no current item.
        index = t.combo->currentIndex();
    } else {
        const QModelIndex cur = t.view->currentIndex();
        // -1 when the view has no current row.
        index = cur.isValid() ? cur.row() : -1;
    }
    return 0;
}

int SetCtrlIndex(int panel, int control, int index) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (index < 0 || index >= CountOf(t)) return kUiBadIndex;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        t.combo->setCurrentIndex(index);
    } else {
        const QModelIndex mi = t.model->index(index);
        // The row becomes both the current and the only selected row, and scrollTo brings it into
        // view.
        t.view->selectionModel()->setCurrentIndex(mi, QItemSelectionModel::ClearAndSelect);
        t.view->scrollTo(mi);
    }
    return 0;
}

int GetIndexFromValue(int panel, int control, int& index, int value) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    // A value that no item carries leaves -1 but still returns 0; the first match wins.
    index = -1;
    if (t.combo) {
        index = t.combo->findData(value);
    } else {
        for (size_t i = 0; i < t.model->items.size(); ++i)
            if (t.model->items[i].value == value) {
                index = static_cast<int>(i);
                break;
            }
    }
    return 0;
}

int GetValueFromIndex(int panel, int control, int index, int& value) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (index < 0 || index >= CountOf(t)) return kUiBadIndex;
    value = t.combo ? t.combo->itemData(index).toInt() : t.model->items[static_cast<size_t>(index)].value;
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, std::string& label) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (index < 0 || index >= CountOf(t)) return kUiBadIndex;
    label = t.combo ? CpFromQ(t.combo->itemText(index)) : t.model->items[static_cast<size_t>(index)].label;
    return 0;
}

// ---- text boxes -----------------------------------------------------------------------------

namespace {
QPlainTextEdit* TextBoxOf(int panel, int control, int& error) {
    CtrlRec* c = Ctrl(panel, control);
    // Unknown controls give kUiBadControl or kUiBadPanel, controls that are no plain text box
    // kUiBadValue.
    error = c ? 0 : (Panel(panel) ? kUiBadControl : kUiBadPanel);
    if (!c) return nullptr;
    auto* t = qobject_cast<QPlainTextEdit*>(c->object.data());
    if (!t) error = kUiBadValue;
    return t;
}
}  // namespace

int ResetTextBox(int panel, int control, const std::string& text) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    t->setPlainText(QFromCp(text));
    return 0;
}

int InsertTextBoxLine(int panel, int control, int index, const std::string& text) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    QTextDocument* doc = t->document();
    const bool empty = doc->isEmpty();
    // An out-of-range index, -1 included, adds the text as the last line; an empty box is filled
    // with setPlainText instead.
    if (index < 0 || index >= doc->blockCount()) {
        if (empty) t->setPlainText(QFromCp(text));
        else t->appendPlainText(QFromCp(text));
        return 0;
    }
    QTextCursor cur(doc->findBlockByNumber(index));
    // The text goes in at the start of line index, so with lines A and B, inserting "X" at 1 gives
    // A, X, B.
    cur.insertText(QFromCp(text) + QLatin1Char('\n'));
    return 0;
}

int GetNumTextBoxLines(int panel, int control, int& count) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    // An empty document still holds one block, but it counts as 0 lines here.
    count = t->document()->isEmpty() ? 0 : t->document()->blockCount();
    return 0;
}

int GetTextBoxLine(int panel, int control, int index, std::string& text) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    if (index < 0 || index >= t->document()->blockCount()) return kUiBadIndex;
    text = CpFromQ(t->document()->findBlockByNumber(index).text());
    return 0;
}

// ---- menus ----------------------------------------------------------------------------------

namespace {
MenuItemRec* MenuItem(int menuBar, int id) {
    auto mb = g_menuBars.find(menuBar);
    if (mb == g_menuBars.end()) return nullptr;
    auto it = mb->second.items.find(id);
    // Null when the menu bar or the id is unknown, or when the item's action has been deleted.
    return it == mb->second.items.end() || !it->second.action ? nullptr : &it->second;
}
}  // namespace

// "__" becomes '&' and a literal '&' is doubled, so "__File & Edit" becomes "&File && Edit"; a
// single '_' stays as it is.
std::string MnemonicToQt(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 1 < text.size() && text[i + 1] == '_') {
            out.push_back('&');
            ++i;
        } else if (text[i] == '&') {
            out += "&&";
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

int GetPanelMenuBar(int panel) {
    PanelRec* p = Panel(panel);
    if (!p) return kUiBadPanel;
    // Panels without a bound menu bar give kUiBadControl.
    return p->menuBar ? p->menuBar : kUiBadControl;
}

int NewMenuItem(int menuBar, int menuId, const std::string& name, int beforeItem, MenuCallback cb,
                void* callbackData) {
    MenuItemRec* m = MenuItem(menuBar, menuId);
    if (!m) return g_menuBars.count(menuBar) ? kUiBadControl : kUiBadPanel;
    // The parent id must name a menu, not an item.
    if (!m->menu) return kUiBadControl;
    QAction* before = nullptr;
    // A beforeItem of 0 or less appends; an unknown one gives kUiBadControl.
    if (beforeItem > 0) {
        MenuItemRec* b = MenuItem(menuBar, beforeItem);
        if (!b) return kUiBadControl;
        before = b->action;
    }
    QMenu* menu = m->menu;
    // The action is parented to the menu and goes with it.
    auto* a = new QAction(QFromCp(MnemonicToQt(name)), menu);
    menu->insertAction(before, a);
    const int id = g_nextMenuItem++;
    MenuItemRec r;
    r.action = a;
    r.cb = cb;
    r.data = callbackData;
    r.raw = name;
    // The name is stored as given, so GetMenuBarAttribute returns it with "__" intact.
    g_menuBars[menuBar].items[id] = r;
    QObject::connect(a, &QAction::triggered, a, [menuBar, id] { SimulateMenuItem(menuBar, id); });
    return id;
}

int DiscardMenuItem(int menuBar, int menuItem) {
    MenuItemRec* m = MenuItem(menuBar, menuItem);
    if (!m) return kUiBadControl;
    // Entries that are menus cannot be discarded.
    if (m->menu) return kUiBadControl;  // menus themselves stay
    QPointer<QAction> a = m->action;
    // The record goes first; the action is taken out of its menu and its deletion waits for the
    // event loop.
    g_menuBars[menuBar].items.erase(menuItem);
    if (a) {
        if (auto* menu = qobject_cast<QMenu*>(a->parent())) menu->removeAction(a);
        a->deleteLater();
    }
    return 0;
}

int SetMenuBarAttribute(int menuBar, int id, int attr, int value) {
    MenuItemRec* m = MenuItem(menuBar, id);
    if (!m) return g_menuBars.count(menuBar) ? kUiBadControl : kUiBadPanel;
    switch (attr) {
        case ATTR_CHECKED:
            // Setting the check state makes any item checkable.
            m->action->setCheckable(true);
            m->action->setChecked(value != 0);
            return 0;
        case ATTR_DIMMED:
            m->action->setEnabled(!value);
            // A menu is dimmed both as an entry of its parent and as the menu itself.
            if (m->menu) m->menu->setEnabled(!value);
            return 0;
        case ATTR_VISIBLE:
            m->action->setVisible(value != 0);
            return 0;
        default:
            return kUiBadAttribute;
    }
}

int SetMenuBarAttribute(int menuBar, int id, int attr, const std::string& value) {
    MenuItemRec* m = MenuItem(menuBar, id);
    if (!m) return g_menuBars.count(menuBar) ? kUiBadControl : kUiBadPanel;
    if (attr != ATTR_ITEM_NAME) return kUiBadAttribute;
    // The raw name is kept for the getter; the shown text gets Qt's mnemonic form.
    m->raw = value;
    if (m->menu) m->menu->setTitle(QFromCp(MnemonicToQt(value)));
    else m->action->setText(QFromCp(MnemonicToQt(value)));
    return 0;
}

int GetMenuBarAttribute(int menuBar, int id, int attr, int& value) {
    MenuItemRec* m = MenuItem(menuBar, id);
    if (!m) return g_menuBars.count(menuBar) ? kUiBadControl : kUiBadPanel;
    switch (attr) {
        case ATTR_CHECKED: value = m->action->isChecked() ? 1 : 0; return 0;
        case ATTR_DIMMED: value = m->action->isEnabled() ? 0 : 1; return 0;
        case ATTR_VISIBLE: value = m->action->isVisible() ? 1 : 0; return 0;
        default: return kUiBadAttribute;
    }
}

int GetMenuBarAttribute(int menuBar, int id, int attr, std::string& value) {
    MenuItemRec* m = MenuItem(menuBar, id);
    if (!m) return g_menuBars.count(menuBar) ? kUiBadControl : kUiBadPanel;
    if (attr != ATTR_ITEM_NAME) return kUiBadAttribute;
    // A name the program set is returned as given; a name from the form is converted back from
    // Qt's form.
    if (!m->raw.empty()) {
        value = m->raw;
    } else {
        // Name from the form: Qt's "&x" back to "__x".
        const std::string q = CpFromQ(m->menu ? m->menu->title() : m->action->text());
        value.clear();
        for (size_t i = 0; i < q.size(); ++i) {
            // "&&" reads back as '&' and a single '&' as "__", so "&File" gives "__File".
            if (q[i] == '&' && i + 1 < q.size() && q[i + 1] == '&') {
                value.push_back('&');
                ++i;
            } else if (q[i] == '&') {
                value += "__";
            } else {
                value.push_back(q[i]);
            }
        }
    }
    return 0;
}

int GetMenuItems(int menuBar, int menuId, std::vector<int>& items) {
    MenuItemRec* m = MenuItem(menuBar, menuId);
    if (!m || !m->menu) return kUiBadControl;
    items.clear();
    auto& all = g_menuBars[menuBar].items;
    // Ids come in the menu's display order; actions without a record, such as separators, are
    // skipped.
    for (QAction* a : m->menu->actions()) {
        for (auto& [id, r] : all)
            if (r.action == a) {
                items.push_back(id);
                break;
            }
    }
    return 0;
}

int SimulateMenuItem(int menuBar, int menuItem) {
    MenuItemRec* m = MenuItem(menuBar, menuItem);
    if (!m) return kUiBadControl;
    // An item without a callback, or a dimmed one, still returns 0; the callback gets the menu
    // bar, the item, its data and the panel that owns the bar.
    if (!m->cb) return 0;
    MenuCallback cb = m->cb;
    void* data = m->data;
    const int panel = g_menuBars[menuBar].panel;
    Dispatch([=] { cb(menuBar, menuItem, data, panel); });
    return 0;
}

// ---- toolbar --------------------------------------------------------------------------------

int NewToolbar(int panel, int menuBar) {
    // The toolbar goes on the main window reached from the panel's parent chain and stays hidden
    // until DisplayToolbar.
    QMainWindow* mw = MainWindowOf(panel);
    if (!mw) return kUiBadPanel;
    const int h = g_nextToolbar++;
    ToolbarRec t;
    t.panel = panel;
    t.menuBar = menuBar;
    t.bar = new QToolBar(mw);
    // The handle makes each toolbar's object name unique.
    t.bar->setObjectName(QStringLiteral("toolbar%1").arg(h));
    t.bar->setMovable(false);
    t.bar->setFloatable(false);
    t.bar->setIconSize(QSize(24, 24));
    t.bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    t.bar->setContextMenuPolicy(Qt::PreventContextMenu);
    t.bar->hide();
    mw->addToolBar(Qt::TopToolBarArea, t.bar);
    g_toolbars[h] = std::move(t);
    return h;
}

int ToolbarAppendItem(int toolbar, int kind, const std::string& tooltip, int menuItem,
                      const std::string& imagePath) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end() || !it->second.bar) return kUiBadControl;
    ToolbarRec& t = it->second;
    ToolItemInfo info;
    info.kind = kind;
    if (kind == TOOL_SEPARATOR) {
        // Separators are recorded with their kind only and always return 0.
        t.actions.emplace_back(t.bar->addSeparator());
        t.infos.push_back(info);
        return 0;
    }
    info.tooltip = tooltip;
    info.imagePath = imagePath;
    info.menuItem = menuItem;
    QPixmap pix;
    // A missing or unreadable image gives a text button; the item is still added, but the call
    // returns kUiImageNotFound.
    if (FileExists(imagePath)) pix.load(QPathFromCp(imagePath));
    info.hasImage = !pix.isNull();
    QAction* a = pix.isNull() ? t.bar->addAction(QFromCp(tooltip)) : t.bar->addAction(QIcon(pix), QFromCp(tooltip));
    a->setToolTip(QFromCp(tooltip));
    const int mb = t.menuBar;
    // A click runs the menu item's callback through the toolbar's menu bar.
    QObject::connect(a, &QAction::triggered, a, [mb, menuItem] { SimulateMenuItem(mb, menuItem); });
    t.actions.emplace_back(a);
    t.infos.push_back(info);
    return info.hasImage ? 0 : kUiImageNotFound;
}

int DisplayToolbar(int toolbar) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end() || !it->second.bar) return kUiBadControl;
    it->second.bar->show();
    return 0;
}

int DiscardToolbar(int toolbar) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end()) return kUiBadControl;
    if (QToolBar* bar = it->second.bar) {
        // The toolbar is taken out of its main window and its deletion waits for the event loop.
        if (auto* mw = qobject_cast<QMainWindow*>(bar->parentWidget())) mw->removeToolBar(bar);
        bar->hide();
        bar->deleteLater();
    }
    g_toolbars.erase(it);
    return 0;
}

int SetToolbarItemDimmed(int toolbar, int position, int dimmed) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end()) return kUiBadControl;
    ToolbarRec& t = it->second;
    // Positions are 1-based and separators count, so the second item appended is position 2.
    if (position < 1 || position > static_cast<int>(t.actions.size())) return kUiBadIndex;
    if (QAction* a = t.actions[static_cast<size_t>(position - 1)]) a->setEnabled(!dimmed);
    t.infos[static_cast<size_t>(position - 1)].dimmed = dimmed != 0;
    return 0;
}

int GetToolbarItems(int toolbar, std::vector<ToolItemInfo>& items) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end()) return kUiBadControl;
    items = it->second.infos;
    return 0;
}

int SimulateToolbarItem(int toolbar, int position) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end()) return kUiBadControl;
    ToolbarRec& t = it->second;
    if (position < 1 || position > static_cast<int>(t.actions.size())) return kUiBadIndex;
    const ToolItemInfo& info = t.infos[static_cast<size_t>(position - 1)];
    // Separators and dimmed buttons do nothing and return 0.
    if (info.kind != TOOL_BUTTON || info.dimmed) return 0;
    return SimulateMenuItem(t.menuBar, info.menuItem);
}

int SavePanelImage(int panel, const std::string& path) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    QWidget* w = PanelFrame(*p);
    // Pending layout requests are run first, so the grab sees current geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Plots are redrawn at once so that the image shows their current data.
    for (auto* plot : w->findChildren<QCustomPlot*>()) plot->replot(QCustomPlot::rpImmediateRefresh);
    // The frame, including any sub-window border, is saved as PNG; a failed save gives
    // kUiBadValue.
    return w->grab().save(QPathFromCp(path), "PNG") ? 0 : kUiBadValue;
}

// ---- tray icon ------------------------------------------------------------------------------

int InstallSysTrayIcon(const std::string& iconPath, const std::string& tip, TrayCallback cb) {
    // The handle is taken before any check, so an icon that cannot be shown still gets one.
    const int h = g_nextTray++;
    TrayRec r;
    r.cb = cb;
    if (HaveApplication() && QSystemTrayIcon::isSystemTrayAvailable()) {
        QIcon icon(QPathFromCp(iconPath));
        r.icon = new QSystemTrayIcon(icon, qApp);
        r.icon->setToolTip(QFromCp(tip));
        // A null icon leaves the entry registered but not shown.
        if (!icon.isNull()) r.icon->show();
        // Looks the record up again on each activation, so a removed icon or missing callback is
        // ignored; only a plain trigger reaches the callback.
        QObject::connect(r.icon, &QSystemTrayIcon::activated, r.icon, [h](QSystemTrayIcon::ActivationReason why) {
            auto it = g_trays.find(h);
            if (it == g_trays.end() || !it->second.cb || why != QSystemTrayIcon::Trigger) return;
            TrayCallback cb2 = it->second.cb;
            Dispatch([=] { cb2(h, TRAY_EVENT_LEFT_CLICK, 0); });
        });
    }
    g_trays[h] = std::move(r);
    return h;
}

int AttachTrayIconMenu(int icon) {
    auto it = g_trays.find(icon);
    if (it == g_trays.end()) return kUiBadControl;
    if (it->second.icon && !it->second.menu) {
        it->second.menu = new QMenu();
        it->second.icon->setContextMenu(it->second.menu);
    }
    return 0;
}

int InsertTrayIconMenuItem(int icon, const std::string& name) {
    auto it = g_trays.find(icon);
    if (it == g_trays.end()) return kUiBadControl;
    it->second.items.push_back(name);
    // The first name inserted gets item 1.
    const int index = static_cast<int>(it->second.items.size());
    if (it->second.menu) {
        QAction* a = it->second.menu->addAction(QFromCp(MnemonicToQt(name)));
        QObject::connect(a, &QAction::triggered, a, [icon, index] { SimulateTrayMenuItem(icon, index); });
    }
    return index;
}

int RemoveSysTrayIcon(int icon) {
    auto it = g_trays.find(icon);
    if (it == g_trays.end()) return kUiBadControl;
    if (it->second.icon) {
        it->second.icon->hide();
        it->second.icon->deleteLater();
    }
    // The menu has no Qt parent, so it is deleted here along with the icon.
    if (it->second.menu) it->second.menu->deleteLater();
    g_trays.erase(it);
    return 0;
}

int SimulateTrayMenuItem(int icon, int item) {
    auto it = g_trays.find(icon);
    if (it == g_trays.end()) return kUiBadControl;
    // Accepts 1 to items.size(); with two items, 3 gives kUiBadIndex.
    if (item < 1 || item > static_cast<int>(it->second.items.size())) return kUiBadIndex;
    TrayCallback cb = it->second.cb;
    if (cb) Dispatch([=] { cb(icon, TRAY_EVENT_MENU_ITEM_SELECTED, item); });
    return 0;
}

std::vector<std::string> GetTrayIconMenuItems(int icon) {
    auto it = g_trays.find(icon);
    return it == g_trays.end() ? std::vector<std::string>() : it->second.items;
}

}  // namespace ui
}  // namespace kelta
