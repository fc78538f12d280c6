// Tray icon and its menu; without a system tray the icon and its items are remembered but not shown; failures return kUiBadControl or kUiBadIndex.
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/qt_text.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta::ui {
namespace {

using detail::Dispatch;


// Per-icon record. The icon and menu are QPointers, so they read null once the Qt objects are
// gone, while items keeps every inserted name even when there is no menu, so item numbering is the
// same with or without a system tray.
struct TrayRec {
    QPointer<QSystemTrayIcon> icon;
    QPointer<QMenu> menu;
    std::vector<std::string> items;
    TrayCallback cb = nullptr;
};
std::map<int, TrayRec> g_trays;
int g_nextTray = 1;

}  // namespace

// ---- tray icon ------------------------------------------------------------------------------

int InstallSysTrayIcon(const std::string& iconPath, const std::string& tip, TrayCallback cb) {
    // Handles count up from 1 and are taken before any check, so an icon that cannot be shown
    // still gets a valid handle.
    const int h = g_nextTray++;
    TrayRec r;
    r.cb = cb;
    if (HaveApplication() && QSystemTrayIcon::isSystemTrayAvailable()) {
        const QIcon icon = detail::LoadIcon(iconPath);
        r.icon = new QSystemTrayIcon(icon, qApp);
        r.icon->setToolTip(QFromCp(tip));
        // A null icon leaves the tray entry hidden but still registered and usable.
        if (!icon.isNull()) r.icon->show();
        // The record is looked up by handle on each activation, so a removed icon or a missing
        // callback makes the click do nothing; only the Trigger reason reaches the callback.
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
    // Item numbers are 1-based: the first inserted name returns 1, which is the range
    // SimulateTrayMenuItem accepts.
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
    if (it->second.menu) it->second.menu->deleteLater();
    g_trays.erase(it);
    return 0;
}

int SimulateTrayMenuItem(int icon, int item) {
    auto it = g_trays.find(icon);
    if (it == g_trays.end()) return kUiBadControl;
    // For an icon with three items, only 1 to 3 pass; 0 or 4 give kUiBadIndex.
    if (item < 1 || item > static_cast<int>(it->second.items.size())) return kUiBadIndex;
    TrayCallback cb = it->second.cb;
    if (cb) Dispatch([=] { cb(icon, TRAY_EVENT_MENU_ITEM_SELECTED, item); });
    return 0;
}

std::vector<std::string> GetTrayIconMenuItems(int icon) {
    auto it = g_trays.find(icon);
    return it == g_trays.end() ? std::vector<std::string>() : it->second.items;
}

}  // namespace kelta::ui
