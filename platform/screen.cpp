// The screens' available areas, from Qt's list of screens.
#include "platform/screen.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace kelta::ui {

bool GetScreenArea(ScreenArea& area) {
    if (!QGuiApplication::instance()) return false;
    QRect all;
    for (const QScreen* s : QGuiApplication::screens()) all = all.united(s->availableGeometry());
    if (all.isEmpty()) return false;
    area = {all.top(), all.left(), all.height(), all.width()};
    return true;
}

}  // namespace kelta::ui
