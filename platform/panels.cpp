// Panels: loading forms from kelta.uir, showing, hiding, popups, panel attributes and panel events; failures return kUiFileNotFound, kUiPanelNotFound, kUiNoApplication, kUiBadPanel or kUiBadAttribute.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QResource>
#include <QUiLoader>
#include <algorithm>
#include <set>

#include "platform/popups.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"
#include "resources/uir.h"

namespace kelta::ui {
namespace detail {
namespace {

// Records are held by unique_ptr so DiscardPanel can move one out and keep it alive while the map
// changes.
std::map<int, std::unique_ptr<PanelRec>> g_panels;
// Handles start at 1, so 0 never names a panel. Panel(0) is null, and 0 serves as "no parent" and
// "no active panel".
int g_nextPanel = 1;
// Each resource file is registered with Qt once per path. A failed registration is not remembered,
// so the next load tries again.
std::set<std::string> g_registeredUir;
// Installing the same panel twice pushes it twice; RemovePopup drops every copy.
std::vector<int> g_popups;  // installed popups, topmost last

// ---- form loader ----------------------------------------------------------------------------

class FormLoader : public QUiLoader {
public:
    // Four class names from the forms are built by this program's own factories. The object name
    // is set so NewPanelRecord's findChild by name reaches them.
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        if (className == QLatin1String("QCustomPlot")) {
            QWidget* w = NewGraphWidget(parent);
            w->setObjectName(name);
            return w;
        }
        if (className == QLatin1String("KColourPicker")) {
            QWidget* w = NewColourPicker(parent);
            w->setObjectName(name);
            return w;
        }
        if (className == QLatin1String("QListView")) {
            QWidget* w = NewListWidget(parent);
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

// Panel events: close, resize, activation, right double-click.
class PanelFilter : public QObject {
public:
    // The filter is parented to the object it watches and is deleted with it.
    explicit PanelFilter(int panel, QObject* parent) : QObject(parent), panel_(panel) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Close:
                if (Panel(panel_)) {
                    // While the panel exists, the close is ignored and reported instead, so the
                    // window stays until the program acts. After DiscardPanel, a close goes
                    // through normally.
                    e->ignore();
                    DispatchPanelEvent(panel_, EVENT_CLOSE);
                    return true;
                }
                break;
            case QEvent::Resize:
                // Changes made under a ProgramChange guard are not reported. The filter watches
                // both the panel widget and any sub-window, so only events on the frame count, and
                // each resize is reported once.
                if (ProgramChangeDepth() == 0 && watched == Frame()) DispatchPanelEvent(panel_, EVENT_PANEL_SIZE);
                break;
            case QEvent::WindowActivate:
                // Sub-windows are not top-level windows. Their focus changes come from the
                // subWindowActivated connection in DisplayPanel.
                if (ProgramChangeDepth() == 0 && watched == Frame() && Frame()->isWindow())
                    DispatchPanelEvent(panel_, EVENT_GOT_FOCUS);
                break;
            case QEvent::WindowDeactivate:
                if (ProgramChangeDepth() == 0 && watched == Frame() && Frame()->isWindow())
                    DispatchPanelEvent(panel_, EVENT_LOST_FOCUS);
                break;
            case QEvent::MouseButtonDblClick:
                // Right double-clicks are reported on any watched object, even during program
                // changes.
                if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
                    DispatchPanelEvent(panel_, EVENT_RIGHT_DOUBLE_CLICK);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    // The frame is looked up on every event because a sub-window may be created or removed after
    // the filter is installed.
    QWidget* Frame() {
        PanelRec* p = Panel(panel_);
        return p ? PanelFrame(*p) : nullptr;
    }
    int panel_;
};

// What the frame of a sub-window adds around its panel (title bar and borders): the frame
// lays the panel out in its contents rectangle.
QSize FrameExtra(const QMdiSubWindow& sub) {
    const QMargins m = sub.contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// The window area of a main-window panel, where its child panels live.
QMdiArea* AreaOf(PanelRec& p) {
    if (auto* mw = qobject_cast<QMainWindow*>(p.widget.data())) return mw->findChild<QMdiArea*>();
    return nullptr;
}

// The record is stored and tagged on the widget before binding. Then the controls named in the
// form table are bound, except menus and actions, which BindMenuBar handles. The event filter is
// installed after that.
int NewPanelRecord(int parent, int formId, QWidget* root) {
    auto rec = std::make_unique<PanelRec>();
    rec->handle = g_nextPanel++;
    rec->formId = formId;
    rec->parent = parent;
    rec->widget = root;
    // The callback name comes from the form root's "callback" property.
    rec->cb = PanelCallbackNamed(root->property("callback").toString());
    PanelRec& p = *rec;
    g_panels[p.handle] = std::move(rec);
    root->setProperty("kelta_panel", p.handle);
    for (const auto& c : uir::kNamedControls) {
        if (c.panel != formId) continue;
        QObject* o = root->findChild<QObject*>(QLatin1String(c.name));
        if (o && !qobject_cast<QMenu*>(o) && !qobject_cast<QAction*>(o)) BindControl(p, c.id, o);
    }
    BindMenuBar(p);
    root->installEventFilter(new PanelFilter(p.handle, root));
    if (PanelRec* par = Panel(parent)) {
        // Under a parent without a window area, the panel becomes a hidden plain child of that
        // parent. Under a parent with an area, it stays parentless until DisplayPanel adds it as a
        // sub-window.
        if (!AreaOf(*par) && par->widget) {
            root->setParent(par->widget, Qt::Widget);
            root->hide();
        }
    }
    return p.handle;
}

QWidget* LoadForm(const std::string& resourceFile, int formId, int& error) {
    error = 0;
    // A plain QCoreApplication is not enough, because forms need widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        error = kUiNoApplication;
        return nullptr;
    }
    // Any name containing '/' is taken as a path; a bare name is found through FindResource.
    const std::string path = resourceFile.find('/') == std::string::npos ? FindResource(resourceFile) : resourceFile;
    if (!g_registeredUir.count(path)) {
        if (!FileExists(path) || !QResource::registerResource(QFromPath(path))) {
            error = kUiFileNotFound;
            return nullptr;
        }
        g_registeredUir.insert(path);
    }
    const char* form = nullptr;
    // The loop does not stop early, so if the table lists a form id twice, the last entry wins.
    for (const auto& f : uir::kPanelForms)
        if (f.panel == formId) form = f.file;
    if (!form) {
        error = kUiPanelNotFound;
        return nullptr;
    }
    QFile file(QStringLiteral(":/forms/%1.ui").arg(QLatin1String(form)));
    if (!file.open(QIODevice::ReadOnly)) {
        error = kUiPanelNotFound;
        return nullptr;
    }
    FormLoader loader;
    // The root has no parent, so the caller owns it.
    QWidget* root = loader.load(&file, nullptr);
    if (!root) error = kUiPanelNotFound;
    return root;
}

}  // namespace

// ---- detail interface -------------------------------------------------------------------------

PanelRec* Panel(int handle) {
    auto it = g_panels.find(handle);
    return it == g_panels.end() ? nullptr : it->second.get();
}

CtrlRec* Ctrl(int panel, int control) {
    PanelRec* p = Panel(panel);
    if (!p) return nullptr;
    auto it = p->ctrls.find(control);
    // A control whose object Qt has deleted counts as missing.
    return it == p->ctrls.end() || !it->second.object ? nullptr : &it->second;
}

QWidget* PanelFrame(PanelRec& p) {
    // A panel inside a window area is framed by its sub-window; otherwise the widget is its own
    // frame.
    if (p.sub) return p.sub;
    return p.widget;
}

QMainWindow* MainWindowOf(int panel) {
    // The panel itself is checked first, then each parent in turn.
    for (PanelRec* p = Panel(panel); p; p = Panel(p->parent))
        if (auto* mw = qobject_cast<QMainWindow*>(p->widget.data())) return mw;
    return nullptr;
}

int LoadPanelFromForm(int parent, int formId, QIODevice& form) {
    // The form comes from an open device rather than a resource file, so no "kelta_uir" property
    // is set.
    if (!HaveApplication()) return kUiNoApplication;
    FormLoader loader;
    QWidget* root = loader.load(&form, nullptr);
    if (!root) return kUiPanelNotFound;
    return NewPanelRecord(parent, formId, root);
}

// 0 means the name is not in the form's table; callers skip such objects.
int ControlIdOf(int formId, const QString& name) {
    for (const auto& c : uir::kNamedControls)
        if (c.panel == formId && name == QLatin1String(c.name)) return c.id;
    return 0;
}

}  // namespace detail

using namespace detail;

// ---- panels ---------------------------------------------------------------------------------

int LoadPanel(int parent, const std::string& resourceFile, int panelId) {
    int error = 0;
    QWidget* root = LoadForm(resourceFile, panelId, error);
    if (!root) return error;
    // The file name is kept so DuplicatePanel can load the same form again.
    root->setProperty("kelta_uir", QByteArray::fromStdString(resourceFile));  // a path: its bytes
    return NewPanelRecord(parent, panelId, root);
}

int DuplicatePanel(int destParent, int panel, const std::string& title, int top, int left) {
    PanelRec* src = Panel(panel);
    if (!src || !src->widget) return kUiBadPanel;
    int error = 0;
    // A copy is built by reloading the form, not by copying widgets. Only the callbacks and data
    // of control ids bound in both panels carry over, not control values.
    QWidget* root = LoadForm(src->widget->property("kelta_uir").toByteArray().toStdString(), src->formId, error);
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
    // The results of these three calls are ignored; the new handle is returned regardless.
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
    // Only the first display of a non-popup child of a main-window panel creates the sub-window,
    // and p->sub is kept after that.
    if (!p->popup && par && AreaOf(*par) && !p->sub) {
        // Child windows live in the main window's window area.
        const QPoint pos = p->widget->property("kelta_pos").isValid() ? p->widget->property("kelta_pos").toPoint()
                                                                      : QPoint(0, 0);
        p->sub = AreaOf(*par)->addSubWindow(p->widget);
        p->sub->setWindowIcon(QApplication::windowIcon());
        // A second filter watches the sub-window, which is this panel's frame from now on.
        p->sub->installEventFilter(new PanelFilter(panel, p->sub));
        p->sub->setWindowTitle(p->widget->windowTitle());
        p->sub->move(pos);
        const int pp = panel;
        // The sub-window is the context, so the connection goes when the sub-window is deleted.
        // When A is active and B gets activated, A's handler sees w != A with was true and reports
        // lost focus, and B's handler reports got focus.
        QObject::connect(AreaOf(*par), &QMdiArea::subWindowActivated, p->sub,
                         [pp](QMdiSubWindow* w) {
                             PanelRec* r = Panel(pp);
                             if (!r || !r->sub) return;
                             // The window that had the focus hears that it lost it, and the
                             // new one that it got it (not when the program activates it).
                             const bool was = r->sub->property("kelta_active").toBool();
                             // The flag is updated even during program changes, so later reports
                             // still know which window really had focus.
                             r->sub->setProperty("kelta_active", w == r->sub);
                             if (ProgramChangeDepth()) return;
                             if (w == r->sub) DispatchPanelEvent(pp, EVENT_GOT_FOCUS);
                             else if (w != r->sub && was) DispatchPanelEvent(pp, EVENT_LOST_FOCUS);
                         });
    }
    if (p->sub) {
        // The frame is sized only once. The form's size is taken before showing, and the frame is
        // resized to that plus whatever the frame itself adds.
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

int HidePanel(int panel) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    // For a sub-window only the frame is hidden, so the widget inside still counts as shown.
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
    // The record is moved out before erasing, so it survives the recursive discards below, which
    // change g_panels.
    std::unique_ptr<PanelRec> p = std::move(it->second);
    g_panels.erase(it);
    g_popups.erase(std::remove(g_popups.begin(), g_popups.end(), panel), g_popups.end());
    // Children go with their parent.
    std::vector<int> children;
    // Children are gathered first because each recursive discard erases from the map being walked.
    // Grandchildren go in the same way.
    for (auto& [h, r] : g_panels)
        if (r->parent == panel) children.push_back(h);
    for (int c : children) DiscardPanel(c);
    ForgetMenuBar(panel);
    ForgetToolbars(panel);
    ProgramChange guard;
    // Deleting a sub-window also deletes the panel widget inside it, as its Qt child.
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
        // Activating a sub-window also routes through the activation handler set up in
        // DisplayPanel, but the guard stops the focus reports.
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

int GetActivePanel() {
    if (!HaveApplication()) return 0;
    // Sub-window panels are never the active window themselves. So when the active window has a
    // window area, the panel in its active sub-window is returned; otherwise the window's own
    // panel is returned. 0 means no panel matches.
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
    // The dialog is owned by the nearest main window above the parent. With none, it becomes a
    // parentless dialog.
    QWidget* owner = MainWindowOf(p->parent);
    if (!p->widget->isWindow() || p->sub) {
        if (p->sub) {
            // Detaching the widget first keeps it alive when the sub-window is deleted. Once the
            // popup is removed, the next DisplayPanel puts the panel back into the window area and
            // sizes it again.
            p->sub->setWidget(nullptr);
            p->sub->deleteLater();
            p->sub = nullptr;
        }
        p->widget->setParent(owner, Qt::Dialog);
    } else if (owner && p->widget->parentWidget() != owner) {
        p->widget->setParent(owner, Qt::Dialog);
    }
    p->widget->setWindowModality(Qt::ApplicationModal);
    p->popup = true;
    g_popups.push_back(panel);
    p->widget->show();
    p->widget->raise();
    p->widget->activateWindow();
    return 0;
}

int RemovePopup(int panel) {
    // Panel 0 means the topmost popup; with no popups the call does nothing and returns 0.
    if (panel == 0) {
        if (g_popups.empty()) return 0;
        panel = g_popups.back();
    }
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    g_popups.erase(std::remove(g_popups.begin(), g_popups.end(), panel), g_popups.end());
    p->widget->hide();
    // The panel stays a dialog window with its owner; only its modality and popup flag are reset.
    p->widget->setWindowModality(Qt::NonModal);
    p->popup = false;
    return 0;
}

int GetPopupCommit(int panel) {
    if (!Panel(panel)) return kUiBadPanel;
    PopupRequest r;
    r.kind = PopupKind::PanelCommit;
    r.panel = panel;
    std::string title;
    GetPanelAttribute(panel, ATTR_TITLE, title);
    r.title = title;
    // The current responder answers the request, and only the button it chose is returned.
    return CurrentResponder()->Answer(r).button;
}

// ---- panel attributes -------------------------------------------------------------------------

int SetPanelAttribute(int panel, int attr, int value) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    ProgramChange guard;
    QWidget* frame = PanelFrame(*p);
    switch (attr) {
        case ATTR_TOP:
        case ATTR_LEFT: {
            // A shown or framed panel takes its frame's position. A plain child widget uses the
            // stored position, if any, so setting one coordinate keeps the other. For example, TOP
            // 50 with a stored (10,20) gives (10,50).
            QPoint pos = p->sub ? p->sub->pos()
                                : (p->widget->property("kelta_pos").isValid() && !p->widget->isWindow()
                                       ? p->widget->property("kelta_pos").toPoint()
                                       : frame->pos());
            if (attr == ATTR_TOP) pos.setY(value);
            else pos.setX(value);
            // Storing the position also gives DisplayPanel its place for the first showing in a
            // window area.
            p->widget->setProperty("kelta_pos", pos);
            frame->move(pos);
            return 0;
        }
        case ATTR_HEIGHT:
        case ATTR_WIDTH: {
            QSize s = p->widget->size();
            if (attr == ATTR_HEIGHT) s.setHeight(value);
            else s.setWidth(value);
            // The panel takes its size at once, shown or hidden: a hidden sub-window lays out
            // its contents only when it is shown, and the program reads the size back (to fit
            // its controls) before that.
            p->widget->resize(s);
            // The frame gets the panel size plus its margins. For example, a 400×300 panel in a
            // frame with margins of 8 across and 30 down gives a 408×330 sub-window.
            if (p->sub) p->sub->resize(s + FrameExtra(*p->sub));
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
            // Auto-fill makes the palette colour actually paint. A main window's window area gets
            // the same background.
            p->widget->setAutoFillBackground(true);
            if (QMdiArea* area = AreaOf(*p)) area->setBackground(ColorOf(value));
            return 0;
        }
        case ATTR_TITLEBAR_COLOR: {
            QWidget* t = p->sub ? static_cast<QWidget*>(p->sub.data()) : p->widget.data();
            QPalette pal = t->palette();
            pal.setColor(QPalette::Highlight, ColorOf(value));
            pal.setColor(QPalette::Inactive, QPalette::Highlight, ColorOf(value));
            pal.setColor(QPalette::Window, ColorOf(value));
            t->setPalette(pal);
            // The exact value is kept so a read returns what was set, rather than a conversion
            // back from the palette.
            t->setProperty("kelta_titlebar", value);
            // The window's contents keep their own background: without one of its own, the
            // panel would take the title bar's colour wherever no control covers it.
            if (p->sub && p->widget && !p->widget->palette().isBrushSet(QPalette::Active, QPalette::Window)) {
                QPalette inside = p->widget->palette();
                inside.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
                p->widget->setPalette(inside);
            }
            if (p->sub && p->widget) p->widget->setAutoFillBackground(true);
            return 0;
        }
        case ATTR_WINDOW_ZOOM: {
            // Both states are cleared first; any value other than VAL_MINIMIZE or VAL_MAXIMIZE
            // leaves the window normal.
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
    p->widget->setWindowTitle(QFromCp(value));
    // A sub-window shows its own title, so both are set.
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
            // Reading mirrors SetPanelAttribute, so a plain child panel returns the position it
            // was given.
            const QPoint pos = (!p->sub && !p->widget->isWindow() && p->widget->property("kelta_pos").isValid())
                                   ? p->widget->property("kelta_pos").toPoint()
                                   : frame->pos();
            value = attr == ATTR_TOP ? pos.y() : pos.x();
            return 0;
        }
        // Height and width are the panel's own, not its frame's.
        case ATTR_HEIGHT: value = p->widget->height(); return 0;
        case ATTR_WIDTH: value = p->widget->width(); return 0;
        case ATTR_AREA_HEIGHT:
        case ATTR_AREA_WIDTH: {
            QMdiArea* area = AreaOf(*p);
            // Only panels with a window area have area sizes.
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
    // The title is read from the panel widget, which SetPanelAttribute always updates.
    value = CpFromQ(p->widget->windowTitle());
    return 0;
}

int SimulatePanelResize(int panel, int height, int width) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    if (height < 1 || width < 1) return kUiBadValue;
    QWidget* frame = PanelFrame(*p);
    // The frame is resized so the panel reaches the requested size. The arguments come as height
    // then width, while QSize takes width first.
    frame->resize(QSize(width, height) + (frame->size() - p->widget->size()));
    // No ProgramChange guard is held, so the filter reports the resize as a user's would be
    // reported.
    ProcessSystemEvents();
    return 0;
}

int SimulatePanelClose(int panel) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    QWidget* frame = PanelFrame(*p);
    // A hidden frame is not closed and nothing is reported.
    if (frame->isVisible()) frame->close();  // the filter turns the close into EVENT_CLOSE
    return 0;
}

int SimulatePanelActivate(int panel) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    // Only a shown sub-window panel is activated; any other panel returns 0 without change. No
    // guard is held, so the focus reports fire.
    if (!p->sub || !p->sub->isVisible()) return 0;
    if (auto* area = p->sub->mdiArea()) area->setActiveSubWindow(p->sub);
    return 0;
}

}  // namespace kelta::ui
