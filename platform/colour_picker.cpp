// Colour picker controls (class KColourPicker in the forms): a button that shows its colour as a
// swatch. Clicking it asks for a colour through the popup responder (the desktop's colour
// dialog, or a test's scripted answer); a colour chosen that differs from the shown one becomes
// the control's value and raises EVENT_VAL_CHANGED. The value is 0xRRGGBB, set and read with
// SetCtrlVal and GetCtrlVal; the program's changes raise no event.
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "platform/popups.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta::ui::detail {
namespace {

class ColourPicker : public QPushButton {
public:
    explicit ColourPicker(QWidget* parent) : QPushButton(parent) {
        setAutoDefault(false);
        setMinimumSize(48, 28);
        Show(0);
    }

    int value() const { return value_; }

    void Show(int rgb) {
        value_ = rgb & 0xFFFFFF;
        // The value in words for tooltips and screen readers.
        const QString hex = QStringLiteral("#%1").arg(value_, 6, 16, QLatin1Char('0')).toUpper();
        setToolTip(hex);
        setAccessibleDescription(hex);
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        QPainter p(this);
        // Inside the button's frame, leaving its focus frame visible.
        const QRect swatch = rect().adjusted(7, 6, -8, -7);
        p.fillRect(swatch, ColorOf(value_));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawRect(swatch);
    }

private:
    int value_ = 0;
};

}  // namespace

QWidget* NewColourPicker(QWidget* parent) { return new ColourPicker(parent); }

bool IsColourPicker(QObject* o) { return dynamic_cast<ColourPicker*>(o) != nullptr; }

void AttachColourPicker(QWidget* widget, int panel, int control) {
    auto* picker = dynamic_cast<ColourPicker*>(widget);
    if (!picker) return;
    QObject::connect(picker, &QAbstractButton::clicked, picker, [panel, control, picker] {
        const QPointer<ColourPicker> alive(picker);
        std::string title;
        GetPanelAttribute(panel, ATTR_TITLE, title);
        int chosen = 0;
        if (!ColorSelectPopup(title, picker->value(), chosen)) return;
        // The dialog ran an event loop: the panel may have gone meanwhile.
        if (!alive || !Ctrl(panel, control) || chosen == alive->value()) return;
        alive->Show(chosen);
        DispatchCtrlEvent(panel, control, EVENT_VAL_CHANGED);
    });
}

void SetColourPickerValue(QObject* o, int rgb) {
    if (auto* picker = dynamic_cast<ColourPicker*>(o)) picker->Show(rgb);
}

int ColourPickerValue(QObject* o) {
    auto* picker = dynamic_cast<ColourPicker*>(o);
    return picker ? picker->value() : 0;
}

}  // namespace kelta::ui::detail
