// Pictures: the program icon, toolbar and tray images, and PNG pictures of panels; a missing image gives a null picture, a bad panel kUiBadPanel, a picture that cannot be saved kUiBadValue.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta::ui {
namespace detail {

QPixmap LoadPicture(const std::string& path) {
    QPixmap pix;
    if (FileExists(path)) pix.load(QFromPath(path));
    return pix;
}

QIcon LoadIcon(const std::string& path) { return QIcon(QFromPath(path)); }

}  // namespace detail

using namespace detail;

void SetApplicationIcon(const std::string& iconPath) {
    if (HaveApplication()) QApplication::setWindowIcon(LoadIcon(iconPath));
}

int SavePanelImage(int panel, const std::string& path) {
    PanelRec* p = Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    QWidget* w = PanelFrame(*p);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ReplotGraphsIn(w);
    return w->grab().save(QFromPath(path), "PNG") ? 0 : kUiBadValue;
}

}  // namespace kelta::ui
