// Menu bars and the toolbar: items, names, check marks, dimming, and the commands they issue; failures return kUiBadPanel, kUiBadControl, kUiBadAttribute, kUiBadIndex or kUiImageNotFound.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "platform/qt_text.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta::ui {
namespace detail {
namespace {

// One record for each id in a menu bar, whether a plain item or a menu. Items bound from the form
// leave raw empty, so their name is read back from the Qt text instead.
struct MenuItemRec {
    QPointer<QAction> action;   // item, or the menu's own action for a menu
    QPointer<QMenu> menu;       // set for menus
    MenuCallback cb = nullptr;
    void* data = nullptr;
    std::string raw;            // name as the program set it (with "__")
};

// A bar's record is stored under its panel's handle, and panel holds the same number.
struct MenuBarRec {
    int panel = 0;
    QPointer<QMenuBar> bar;
    std::map<int, MenuItemRec> items;
};

// Keyed by panel handle, which doubles as the menu bar handle that callers pass in.
std::map<int, MenuBarRec> g_menuBars;
// Ids for items made at run time count up from 100000 and are never handed out again, even after a
// discard.
int g_nextMenuItem = 100000;

// actions and infos grow together, so index position - 1 in each describes the same toolbar slot,
// separators included.
struct ToolbarRec {
    int panel = 0;
    int menuBar = 0;
    QPointer<QToolBar> bar;
    std::vector<QPointer<QAction>> actions;
    std::vector<ToolItemInfo> infos;
};
// Toolbar handles start at 1 and are never reused.
std::map<int, ToolbarRec> g_toolbars;
int g_nextToolbar = 1;

// Returns null for an unknown bar, an unknown id, or an item whose QAction Qt has already deleted.
// Callers then check g_menuBars themselves to choose between kUiBadPanel and kUiBadControl.
MenuItemRec* MenuItem(int menuBar, int id) {
    auto mb = g_menuBars.find(menuBar);
    if (mb == g_menuBars.end()) return nullptr;
    auto it = mb->second.items.find(id);
    return it == mb->second.items.end() || !it->second.action ? nullptr : &it->second;
}

// Runs the item's callback as the event loop does when the item is chosen.
void DispatchMenuItem(int menuBar, int menuItem) {
    MenuItemRec* m = MenuItem(menuBar, menuItem);
    if (!m || !m->cb) return;
    // The callback and its data are copied out so the queued lambda does not point into the map,
    // whose record a discard may erase. The bar is known to exist here, so operator[] adds
    // nothing.
    MenuCallback cb = m->cb;
    void* data = m->data;
    const int panel = g_menuBars[menuBar].panel;
    Dispatch([=] { cb(menuBar, menuItem, data, panel); });
}

// The user chose an item. Qt has already flipped the mark of a checkable item; the program
// alone sets check marks, so the mark goes back to what it was before the callback runs.
void OnItemTriggered(int menuBar, int menuItem, QAction* a, bool checked) {
    if (a->isCheckable()) {
        // Blocking the action's signals keeps the restored mark from emitting anything.
        const QSignalBlocker block(a);
        a->setChecked(!checked);
    }
    DispatchMenuItem(menuBar, menuItem);
}

void ConnectItem(QAction* a, int menuBar, int menuItem) {
    // The action is the connection's context, so the connection ends when the action is deleted.
    QObject::connect(a, &QAction::triggered, a,
                     [menuBar, menuItem, a](bool checked) { OnItemTriggered(menuBar, menuItem, a, checked); });
}

// A user reaches an item only when it and every menu on the way to it are shown and enabled.
bool Reachable(QAction* a, int depth = 0) {
    // The walk goes up through each menu's own action to its parent menu. A top-level menu's
    // action belongs to the bar, which is not a QMenu, so the walk stops there. Depth is capped at
    // 16.
    if (!a || !a->isEnabled() || !a->isVisible() || depth > 16) return false;
    for (QObject* o : a->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            if (!menu->isEnabled() || !Reachable(menu->menuAction(), depth + 1)) return false;
    return true;
}

}  // namespace

void BindMenuBar(PanelRec& p) {
    auto* mw = qobject_cast<QMainWindow*>(p.widget.data());
    // Only main-window panels have a bar. Otherwise p.menuBar is left as it was, and
    // GetPanelMenuBar reports kUiBadControl.
    if (!mw || !mw->menuBar()) return;
    MenuBarRec mb;
    mb.panel = p.handle;
    mb.bar = mw->menuBar();
    const int handle = p.handle;
    // Every menu, including submenus, and every action they hold.
    const auto menus = mw->menuBar()->findChildren<QMenu*>();
    for (QMenu* m : menus) {
        // A menu gets a record only if the form's name table lists it. Its actions are scanned
        // either way.
        const int mid = ControlIdOf(p.formId, m->objectName());
        if (mid) {
            MenuItemRec r;
            r.action = m->menuAction();
            r.menu = m;
            mb.items[mid] = r;
        }
        // The callback comes from the nearest menu that names one.
        MenuCallback cb = nullptr;
        // Walks up the parents, from the menu to its parent menu and on past the bar. The first
        // "callback" property that names a known callback wins, so a submenu without one uses its
        // parent's.
        for (QObject* o = m; o && !cb; o = o->parent()) cb = MenuCallbackNamed(o->property("callback").toString());
        for (QAction* a : m->actions()) {
            // Submenu actions are skipped here because findChildren has already listed their
            // menus.
            if (a->menu()) continue;
            if (a->property("isSeparator").toBool()) a->setSeparator(true);
            const int id = ControlIdOf(p.formId, a->objectName());
            // Actions with no id in the name table get no record and no connection, so choosing
            // them issues no command.
            if (!id) continue;
            MenuItemRec r;
            r.action = a;
            r.cb = cb;
            mb.items[id] = r;
            ConnectItem(a, handle, id);
        }
    }
    p.menuBar = handle;
    g_menuBars[handle] = std::move(mb);
}

// Menu bar and panel share a handle, so a panel's bar is erased by the panel's number.
void ForgetMenuBar(int panel) { g_menuBars.erase(panel); }

void ForgetToolbars(int panel) {
    for (auto t = g_toolbars.begin(); t != g_toolbars.end();)
        t = t->second.panel == panel ? g_toolbars.erase(t) : std::next(t);
}

}  // namespace detail

using namespace detail;

// ---- menus ----------------------------------------------------------------------------------

std::string MnemonicToQt(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        // A doubled underscore marks the mnemonic, and a lone '&' is doubled so Qt shows it
        // literally. For example, "Save __As & Close" becomes "Save &As && Close", and "___"
        // becomes "&_".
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
    // A menuBar of 0 means no bar was bound.
    return p->menuBar ? p->menuBar : kUiBadControl;
}

int NewMenuItem(int menuBar, int menuId, const std::string& name, int beforeItem, MenuCallback cb,
                void* callbackData) {
    MenuItemRec* m = MenuItem(menuBar, menuId);
    if (!m) return g_menuBars.count(menuBar) ? kUiBadControl : kUiBadPanel;
    // New items can only go inside a menu record, not inside a plain item.
    if (!m->menu) return kUiBadControl;
    QAction* before = nullptr;
    // A beforeItem of 0 or less leaves before null, and insertAction then appends at the end.
    if (beforeItem > 0) {
        MenuItemRec* b = MenuItem(menuBar, beforeItem);
        if (!b) return kUiBadControl;
        before = b->action;
    }
    QMenu* menu = m->menu;
    // The menu is the action's parent and so owns it.
    auto* a = new QAction(QFromCp(MnemonicToQt(name)), menu);
    menu->insertAction(before, a);
    const int id = g_nextMenuItem++;
    MenuItemRec r;
    r.action = a;
    r.cb = cb;
    r.data = callbackData;
    // Keeping the exact name lets GetMenuBarAttribute return it unchanged, "__" included.
    r.raw = name;
    g_menuBars[menuBar].items[id] = r;
    ConnectItem(a, menuBar, id);
    return id;
}

int DiscardMenuItem(int menuBar, int menuItem) {
    MenuItemRec* m = MenuItem(menuBar, menuItem);
    if (!m) return kUiBadControl;
    // Menus, form-bound or not, cannot be discarded; only plain items can.
    if (m->menu) return kUiBadControl;  // menus themselves stay
    // The pointer is taken before erasing, because m points into the map entry that erase
    // destroys.
    QPointer<QAction> a = m->action;
    g_menuBars[menuBar].items.erase(menuItem);
    if (a) {
        if (auto* menu = qobject_cast<QMenu*>(a->parent())) menu->removeAction(a);
        // Deletion waits for the event loop; the record is already gone, so a late trigger finds
        // nothing to dispatch.
        a->deleteLater();
    }
    return 0;
}

int SetMenuBarAttribute(int menuBar, int id, int attr, int value) {
    MenuItemRec* m = MenuItem(menuBar, id);
    if (!m) return g_menuBars.count(menuBar) ? kUiBadControl : kUiBadPanel;
    switch (attr) {
        case ATTR_CHECKED:
            // Setting a check mark makes the item checkable for good; nothing here turns that off
            // again.
            m->action->setCheckable(true);
            m->action->setChecked(value != 0);
            return 0;
        case ATTR_DIMMED:
            m->action->setEnabled(!value);
            // A menu is disabled as well as its action, because Reachable tests both.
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
    if (!m->raw.empty()) {
        value = m->raw;
    } else {
        // Name from the form: Qt's "&x" back to "__x".
        const std::string q = CpFromQ(m->menu ? m->menu->title() : m->action->text());
        value.clear();
        for (size_t i = 0; i < q.size(); ++i) {
            // This undoes MnemonicToQt: "&&" becomes "&" and "&x" becomes "__x". For example,
            // "Save &As && Close" reads back as "Save __As & Close".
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
    // An unknown bar also yields kUiBadControl here.
    if (!m || !m->menu) return kUiBadControl;
    items.clear();
    auto& all = g_menuBars[menuBar].items;
    // Ids come out in the menu's display order. Each action is looked up among all the bar's
    // records, and actions without a record (unnamed items, separators) are left out.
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
    if (m->menu) return 0;  // a menu opens; it issues no command
    // An item that is dimmed or hidden, or sits inside such a menu, is silently not triggered. A
    // triggered item goes through OnItemTriggered, so a check mark stays as it was.
    if (Reachable(m->action)) m->action->trigger();
    return 0;
}

// ---- toolbar --------------------------------------------------------------------------------

int NewToolbar(int panel, int menuBar) {
    // MainWindowOf climbs the parent panels, so the toolbar lands on the nearest main window. It
    // is still filed under the panel given, which ForgetToolbars uses.
    QMainWindow* mw = MainWindowOf(panel);
    if (!mw) return kUiBadPanel;
    const int h = g_nextToolbar++;
    ToolbarRec t;
    t.panel = panel;
    // The menu bar is not checked here; a button's target is checked only when it is simulated or
    // dispatched.
    t.menuBar = menuBar;
    t.bar = new QToolBar(mw);
    t.bar->setObjectName(QStringLiteral("toolbar%1").arg(h));
    t.bar->setMovable(false);
    t.bar->setFloatable(false);
    t.bar->setIconSize(QSize(24, 24));
    t.bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    t.bar->setContextMenuPolicy(Qt::PreventContextMenu);
    // The bar stays hidden until DisplayToolbar.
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
    // A separator keeps only its kind but still takes a position.
    if (kind == TOOL_SEPARATOR) {
        t.actions.emplace_back(t.bar->addSeparator());
        t.infos.push_back(info);
        return 0;
    }
    info.tooltip = tooltip;
    info.imagePath = imagePath;
    info.menuItem = menuItem;
    const QPixmap pix = LoadPicture(imagePath);
    // A missing picture still adds a text button at this position; the call then reports
    // kUiImageNotFound.
    info.hasImage = !pix.isNull();
    QAction* a = pix.isNull() ? t.bar->addAction(QFromCp(tooltip)) : t.bar->addAction(QIcon(pix), QFromCp(tooltip));
    a->setToolTip(QFromCp(tooltip));
    const int mb = t.menuBar;
    // The button skips OnItemTriggered and dispatches the menu item's callback directly. If that
    // item is gone, DispatchMenuItem does nothing.
    QObject::connect(a, &QAction::triggered, a, [mb, menuItem] { DispatchMenuItem(mb, menuItem); });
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
        // The bar is taken off its main window before deferred deletion.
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
    // Positions are 1-based and count separators.
    if (position < 1 || position > static_cast<int>(t.actions.size())) return kUiBadIndex;
    if (QAction* a = t.actions[static_cast<size_t>(position - 1)]) a->setEnabled(!dimmed);
    // The stored flag is updated even when the QAction no longer exists.
    t.infos[static_cast<size_t>(position - 1)].dimmed = dimmed != 0;
    return 0;
}

int GetToolbarItems(int toolbar, std::vector<ToolItemInfo>& items) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end()) return kUiBadControl;
    // The caller gets a copy of the item list.
    items = it->second.infos;
    return 0;
}

int SimulateToolbarItem(int toolbar, int position) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end()) return kUiBadControl;
    ToolbarRec& t = it->second;
    if (position < 1 || position > static_cast<int>(t.actions.size())) return kUiBadIndex;
    const ToolItemInfo& info = t.infos[static_cast<size_t>(position - 1)];
    // Separators and other non-button kinds are accepted and do nothing.
    if (info.kind != TOOL_BUTTON) return 0;
    if (!MenuItem(t.menuBar, info.menuItem)) return kUiBadControl;
    if (QAction* a = t.actions[static_cast<size_t>(position - 1)]) a->trigger();  // dimmed: nothing
    return 0;
}

}  // namespace kelta::ui
