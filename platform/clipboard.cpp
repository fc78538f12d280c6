// The desktop's clipboard: window pictures as images.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>

#include "platform/qt_text.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta::ui {

int CopyPanelToClipboard(int panel) {
    if (!HaveApplication()) return kUiNoApplication;
    detail::PanelRec* p = detail::Panel(panel);
    if (!p || !p->widget) return kUiBadPanel;
    QWidget* w = detail::PanelFrame(*p);
    // Laid out and with its graphs drawn as they are now, like a picture saved to a file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    detail::ReplotGraphsIn(w);
    QGuiApplication::clipboard()->setImage(w->grab().toImage());
    return 0;
}

int SaveClipboardImage(const std::string& path) {
    if (!HaveApplication()) return kUiNoApplication;
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return kUiBadValue;
    return image.save(QFromPath(path), "PNG") ? 0 : kUiBadValue;
}

int ClearClipboard() {
    if (!HaveApplication()) return kUiNoApplication;
    QGuiApplication::clipboard()->clear();
    return 0;
}

}  // namespace kelta::ui
