// Control values and attributes, commits of the controls and their binding to callbacks; failures return kUiBadPanel, kUiBadControl, kUiBadAttribute, kUiBadIndex or kUiBadValue.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextCursor>
#include <cmath>

#include "platform/qt_text.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta::ui {
namespace detail {

// Records the object in the panel's control table with the callback named by its "callback"
// property, tags it with the panel handle and id, then wires the one user signal that fits its
// kind. Graphs, timers and colour pickers are tested before the QAbstractButton branch; a colour
// picker is a push button and would otherwise get a plain commit on click instead of its colour
// dialog.
void BindControl(PanelRec& p, int id, QObject* o) {
    CtrlRec rec;
    rec.object = o;
    rec.cb = CtrlCallbackNamed(o->property("callback").toString());
    // Replaces any record already held under this id.
    p.ctrls[id] = rec;
    o->setProperty("kelta_panel", p.handle);
    o->setProperty("kelta_id", id);
    // The lambdas capture handle and id by value, so each fired signal looks the control up again
    // through the dispatch functions instead of holding a pointer.
    const int panel = p.handle;
    if (IsGraphWidget(o)) {
        AttachGraphControl(static_cast<QWidget*>(o), panel, id);
        AttachGraphKeys(static_cast<QWidget*>(o), panel, id);
    } else if (auto* t = dynamic_cast<TimerWidget*>(o)) {
        AttachTimerControl(t, panel, id);
    } else if (IsColourPicker(o)) {
        AttachColourPicker(static_cast<QWidget*>(o), panel, id);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        // clicked comes from a user click or click(), not from setChecked, so SetCtrlVal on a
        // toggle raises no commit.
        QObject::connect(b, &QAbstractButton::clicked, b, [panel, id] { DispatchCommit(panel, id); });
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        // activated is emitted only for the user's choice, not for setCurrentIndex, so the
        // program's selections commit nothing.
        QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c,
                         [panel, id] { DispatchCommit(panel, id); });
    } else if (auto* v = qobject_cast<QAbstractItemView*>(o)) {
        AttachListControl(v, panel, id);
        AttachListSelectionEvents(v, panel, id);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(o)) {
        // Every change by the user (the program's changes block the signal).
        QObject::connect(box, &QPlainTextEdit::textChanged, box,
                         [panel, id] { DispatchCtrlEvent(panel, id, EVENT_VAL_CHANGED); });
    } else if (auto* le = qobject_cast<QLineEdit*>(o)) {
        // A field commits only on Enter, not on each keystroke or loss of focus.
        QObject::connect(le, &QLineEdit::returnPressed, le, [panel, id] { DispatchCommit(panel, id); });
        // A field whose form sets "valueChanged" also reports every edit of the user at once.
        if (le->property("valueChanged").toBool())
            QObject::connect(le, &QLineEdit::textEdited, le,
                             [panel, id] { DispatchCtrlEvent(panel, id, EVENT_VAL_CHANGED); });
    } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(o)) {
        // editingFinished fires on Enter and when the box loses focus, so leaving an edited spin
        // box commits too.
        QObject::connect(sb, &QAbstractSpinBox::editingFinished, sb, [panel, id] { DispatchCommit(panel, id); });
    } else if (auto* sl = qobject_cast<QAbstractSlider*>(o)) {
        // Every move by the user (programmatic changes block the signal).
        QObject::connect(sl, &QAbstractSlider::valueChanged, sl, [panel, id] { DispatchCommit(panel, id); });
    }
}

}  // namespace detail

using namespace detail;

namespace {

// A key pressed and released on a widget, as the window system delivers it.
void SendKey(QWidget* w, int key, const QString& text) {
    // sendEvent delivers at once, so the widget's handlers and any dispatched callbacks have run
    // before this returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

// Return carries the carriage-return text a real Enter key produces.
void PressKey(QWidget* w, int key) { SendKey(w, key, key == Qt::Key_Return ? QStringLiteral("\r") : QString()); }

void TypeCharacter(QWidget* w, QChar ch) {
    // Qt's key codes of Latin-1 characters are their upper-case code points.
    const char16_t upper = ch.toUpper().unicode();
    // 'a' is sent as key 0x41 with text "a"; characters beyond Latin-1 go as Key_unknown and still
    // carry their text, which text widgets insert.
    SendKey(w, upper < 0x100 ? static_cast<int>(upper) : static_cast<int>(Qt::Key_unknown), QString(ch));
}

// Captions for buttons go through MnemonicToQt so their mnemonic marks become Qt's; plain captions
// are converted as they are.
QString LabelText(const std::string& raw, bool mnemonic) {
    return QFromCp(mnemonic ? MnemonicToQt(raw) : raw);
}

}  // namespace

// ---- controls -------------------------------------------------------------------------------

bool HasControl(int panel, int control) { return Ctrl(panel, control) != nullptr; }

int SetCtrlVal(int panel, int control, int value) {
    CtrlRec* c = Ctrl(panel, control);
    // A missing control on an existing panel gives kUiBadControl; an unknown panel gives
    // kUiBadPanel. Every entry point below uses this test.
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    // Blocks the control's signals until return, so a value set by the program raises no commit or
    // value-changed event.
    const QSignalBlocker block(o);
    // Checked before the button branch, where the picker, a non-checkable push button, would end
    // in kUiBadValue.
    if (IsColourPicker(o)) {
        SetColourPickerValue(o, value);
        return 0;
    }
    // Only checkable buttons take a value; when "onText" is set, the caption follows the new
    // state, e.g. 0 shows the off text.
    if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isCheckable()) {
        b->setChecked(value != 0);
        if (b->property("onText").isValid()) b->setText(b->property(value ? "onText" : "offText").toString());
        return 0;
    }
    if (auto* cb = qobject_cast<QComboBox*>(o)) {
        // Rings are matched on item data, not position; a value no item holds gives kUiBadValue
        // and leaves the selection as it was.
        const int i = cb->findData(value);
        if (i < 0) return kUiBadValue;
        cb->setCurrentIndex(i);
        return 0;
    }
    // Selects the first list item whose value matches, so with duplicate values the earliest wins.
    if (auto* m = ModelOf(o)) {
        for (size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].value == value) return SetCtrlIndex(panel, control, static_cast<int>(i));
        return kUiBadValue;
    }
    if (auto* s = qobject_cast<QSpinBox*>(o)) { s->setValue(value); return 0; }
    if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) { s->setValue(value); return 0; }
    if (auto* s = qobject_cast<QAbstractSlider*>(o)) { s->setValue(value); return 0; }
    if (auto* s = qobject_cast<QProgressBar*>(o)) { s->setValue(value); return 0; }
    // Labels and fields show the number as decimal text.
    if (auto* l = qobject_cast<QLabel*>(o)) { l->setText(QString::number(value)); return 0; }
    if (auto* l = qobject_cast<QLineEdit*>(o)) { l->setText(QString::number(value)); return 0; }
    return kUiBadValue;
}

// Double spin boxes, labels and fields keep the fraction with up to 15 significant digits; any
// other control gets the value rounded half away from zero, 2.5 to 3 and -2.5 to -3, through the
// int overload.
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

// Text goes to labels, fields and text boxes; a ring selects the item whose text matches exactly,
// otherwise kUiBadValue. List controls take no text here.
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
    // A null pointer is treated as an empty string.
    return SetCtrlVal(panel, control, std::string(value ? value : ""));
}

int GetCtrlVal(int panel, int control, int& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    if (IsColourPicker(o)) { value = ColourPickerValue(o); return 0; }
    // Any button, checkable or not, reads 1 when checked and 0 otherwise.
    if (auto* b = qobject_cast<QAbstractButton*>(o)) { value = b->isChecked() ? 1 : 0; return 0; }
    if (auto* cb = qobject_cast<QComboBox*>(o)) {
        // A ring with no current item gives kUiBadIndex and leaves value untouched.
        if (cb->currentIndex() < 0) return kUiBadIndex;
        value = cb->currentData().toInt();
        return 0;
    }
    // GetCtrlIndex's return code is not checked; i stays -1 when it finds nothing, which gives
    // kUiBadIndex.
    if (auto* m = ModelOf(o)) {
        int i = -1;
        GetCtrlIndex(panel, control, i);
        if (i < 0) return kUiBadIndex;
        value = m->items[static_cast<size_t>(i)].value;
        return 0;
    }
    if (auto* s = qobject_cast<QSpinBox*>(o)) { value = s->value(); return 0; }
    // Rounded half away from zero, so 2.5 reads as 3.
    if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) { value = static_cast<int>(std::lround(s->value())); return 0; }
    if (auto* s = qobject_cast<QAbstractSlider*>(o)) { value = s->value(); return 0; }
    if (auto* s = qobject_cast<QProgressBar*>(o)) { value = s->value(); return 0; }
    bool ok = false;
    // Text is trimmed and must be a whole decimal number: " 42 " gives 42, while "4.2" gives
    // kUiBadValue with value set to 0.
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
    // The C locale always reads '.' as the decimal point whatever the user's locale, so "1,5"
    // gives kUiBadValue.
    if (auto* l = qobject_cast<QLineEdit*>(o)) value = QLocale::c().toDouble(l->text().trimmed(), &ok);
    else if (auto* l = qobject_cast<QLabel*>(o)) value = QLocale::c().toDouble(l->text().trimmed(), &ok);
    else {
        // Other controls read through the int getter, so a checked box gives 1.0; its error code
        // is passed on.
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
    if (auto* t = qobject_cast<QPlainTextEdit*>(o)) { value = CpFromQ(t->toPlainText()); return 0; }
    // A ring with no current item gives an empty string and 0.
    if (auto* cb = qobject_cast<QComboBox*>(o)) { value = CpFromQ(cb->currentText()); return 0; }
    if (auto* m = ModelOf(o)) {
        int i = -1;
        GetCtrlIndex(panel, control, i);
        if (i < 0) return kUiBadIndex;
        // List controls return the selected item's label; with no selection, kUiBadIndex.
        value = m->items[static_cast<size_t>(i)].label;
        return 0;
    }
    return kUiBadValue;
}

// Only line edits hold paths; the text goes through the path conversions rather than the code-page
// ones SetCtrlVal uses.
int SetCtrlPath(int panel, int control, const std::string& path) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    auto* l = qobject_cast<QLineEdit*>(c->object.data());
    if (!l) return kUiBadValue;
    const QSignalBlocker block(l);
    l->setText(QFromPath(path));
    return 0;
}

int GetCtrlPath(int panel, int control, std::string& path) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    auto* l = qobject_cast<QLineEdit*>(c->object.data());
    if (!l) return kUiBadValue;
    path = PathFromQ(l->text());
    return 0;
}

int SetCtrlAttribute(int panel, int control, int attr, int value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    // Timers are not widgets, so only their enabling and interval are handled, before any widget
    // attribute.
    if (auto* t = dynamic_cast<TimerWidget*>(o)) {
        if (attr == ATTR_ENABLED) {
            if (value) {
                // start() on a running timer would restart it and push back its next tick, so an
                // active timer is left alone.
                if (!t->timer.isActive()) t->timer.start();
            } else {
                t->timer.stop();
            }
            return 0;
        }
        // Passed on as seconds so the double overload stores the period: 2 becomes 2000 ms.
        if (attr == ATTR_INTERVAL) return SetCtrlAttribute(panel, control, attr, static_cast<double>(value));
        return kUiBadAttribute;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return kUiBadAttribute;
    switch (attr) {
        // Dimming is the inverse of enabling: 1 disables, 0 enables.
        case ATTR_DIMMED: w->setEnabled(!value); return 0;
        case ATTR_VISIBLE: w->setVisible(value != 0); return 0;
        // Moves and resizes change one coordinate and keep the other, in the parent's coordinates.
        case ATTR_TOP: w->move(w->x(), value); return 0;
        case ATTR_LEFT: w->move(value, w->y()); return 0;
        case ATTR_HEIGHT: w->resize(w->width(), value); return 0;
        case ATTR_WIDTH: w->resize(value, w->height()); return 0;
        case ATTR_TEXT_COLOR: {
            QPalette pal = w->palette();
            // All three text roles are set, so labels, fields and buttons take the colour alike;
            // the value is kept as a property so GetCtrlAttribute returns it exactly.
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                pal.setColor(role, ColorOf(value));
            w->setPalette(pal);
            w->setProperty("kelta_textcolor", value);
            return 0;
        }
        case ATTR_BACKCOLOR: {
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, ColorOf(value));
            pal.setColor(QPalette::Base, ColorOf(value));
            w->setPalette(pal);
            // Without auto-fill a plain widget would not paint its Window colour.
            w->setAutoFillBackground(true);
            return 0;
        }
        case ATTR_MAX_ENTRY_LENGTH:
            // Only line edits take a maximum length; other controls give kUiBadAttribute.
            if (auto* l = qobject_cast<QLineEdit*>(w)) { l->setMaxLength(value); return 0; }
            return kUiBadAttribute;
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
        case ATTR_PAGE_SIZE: {
            auto* sl = qobject_cast<QAbstractSlider*>(w);
            if (!sl) return kUiBadAttribute;
            // A new minimum or maximum can clamp the slider's value and emit valueChanged, which
            // BindControl wired to a commit; blocking keeps this change silent.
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
        // Seconds become milliseconds, 0.25 giving 250; zero or negative gives 0 ms, and period
        // keeps the unrounded value for GetCtrlAttribute.
        const int ms = value > 0 ? static_cast<int>(std::lround(value * 1000.0)) : 0;
        t->timer.setInterval(ms);  // an active timer restarts with the new period
        return 0;
    }
    // Other controls take the value rounded half away from zero.
    return SetCtrlAttribute(panel, control, attr, static_cast<int>(std::lround(value)));
}

int SetCtrlAttribute(int panel, int control, int attr, const std::string& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    switch (attr) {
        case ATTR_LABEL_TEXT:
            // The raw bytes are kept so GetCtrlAttribute returns exactly the text set, mnemonic
            // marks included.
            o->setProperty("kelta_label", QByteArray::fromStdString(value));
            if (auto* b = qobject_cast<QAbstractButton*>(o)) { b->setText(LabelText(value, true)); return 0; }
            // Labels show no mnemonic: "R&un" shows as "Run".
            if (auto* l = qobject_cast<QLabel*>(o)) { l->setText(LabelText(value, false).remove(QLatin1Char('&'))); return 0; }
            // Other controls show their caption in the label named <control>_LABEL when the
            // form has one, else as tooltip.
            if (auto* w = qobject_cast<QWidget*>(o)) {
                QWidget* root = w->window();
                // Searches the whole window, so for a control named SPEED a label SPEED_LABEL
                // anywhere on the panel takes the caption.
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
            b->setProperty(attr == ATTR_ON_TEXT ? "onText" : "offText", QFromCp(value));
            // The converted text is what SetCtrlVal shows on toggling; the raw bytes are what
            // GetCtrlAttribute returns.
            b->setProperty(attr == ATTR_ON_TEXT ? "kelta_on" : "kelta_off", QByteArray::fromStdString(value));
            // Shown at once only when it matches the current state: on text while checked, off
            // text while unchecked.
            if (b->isCheckable() && b->isChecked() == (attr == ATTR_ON_TEXT)) b->setText(QFromCp(value));
            return 0;
        }
        default:
            return kUiBadAttribute;
    }
}

int SetCtrlAttribute(int panel, int control, int attr, const char* value) {
    return SetCtrlAttribute(panel, control, attr, std::string(value ? value : ""));
}

int GetCtrlAttribute(int panel, int control, int attr, int& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    if (auto* t = dynamic_cast<TimerWidget*>(o)) {
        // A timer reads as enabled while it is running.
        if (attr == ATTR_ENABLED) { value = t->timer.isActive() ? 1 : 0; return 0; }
        return kUiBadAttribute;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return kUiBadAttribute;
    switch (attr) {
        case ATTR_DIMMED: value = w->isEnabled() ? 0 : 1; return 0;
        // Reports the control's own hidden flag while it would show within its window, even before
        // the panel is shown; a control inside a hidden container reads 0.
        case ATTR_VISIBLE: value = w->isVisibleTo(w->window()) || w->isWindow() ? (w->isHidden() ? 0 : 1) : 0; return 0;
        case ATTR_TOP: value = w->y(); return 0;
        case ATTR_LEFT: value = w->x(); return 0;
        case ATTR_HEIGHT: value = w->height(); return 0;
        case ATTR_WIDTH: value = w->width(); return 0;
        case ATTR_TEXT_COLOR:
            // Returns the colour last set by SetCtrlAttribute when there is one, else the
            // palette's WindowText colour.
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
        // The interval comes back in seconds as stored; other timer attributes go to the int
        // getter below.
        if (attr == ATTR_INTERVAL) { value = t->period; return 0; }
    }
    int i = 0;
    const int r = GetCtrlAttribute(panel, control, attr, i);
    // Other attributes read through the int getter, and its error code is passed on.
    value = i;
    return r;
}

int GetCtrlAttribute(int panel, int control, int attr, std::string& value) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    switch (attr) {
        case ATTR_LABEL_TEXT:
            // The stored raw caption comes first; without one, buttons and labels give their shown
            // text, and other controls an empty string with 0.
            if (o->property("kelta_label").isValid()) { value = o->property("kelta_label").toByteArray().toStdString(); return 0; }
            if (auto* b = qobject_cast<QAbstractButton*>(o)) { value = CpFromQ(b->text()); return 0; }
            if (auto* l = qobject_cast<QLabel*>(o)) { value = CpFromQ(l->text()); return 0; }
            value.clear();
            return 0;
        case ATTR_ON_TEXT:
        case ATTR_OFF_TEXT: {
            const char* key = attr == ATTR_ON_TEXT ? "kelta_on" : "kelta_off";
            // Empty when the on or off text was never set.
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
    // A control that is not a widget takes no focus, and 0 is still returned.
    if (auto* w = qobject_cast<QWidget*>(c->object.data())) w->setFocus();
    return 0;
}

int SimulateCommit(int panel, int control) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    QObject* o = c->object;
    // A timer's commit is dispatched directly.
    if (dynamic_cast<TimerWidget*>(o)) {  // no user acts on a timer: its commit as such
        DispatchCommit(panel, control);
        return 0;
    }
    auto* w = qobject_cast<QWidget*>(o);
    // A dimmed control returns 0 without raising any event.
    if (w && !w->isEnabled()) return 0;  // a dimmed control takes no click and no key
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        // click() emits clicked, so the connection from BindControl dispatches the commit; a
        // checkable button toggles first.
        b->click();
    } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
        // The user picks the shown item again from the ring's list.
        if (cb->currentIndex() >= 0) Q_EMIT cb->activated(cb->currentIndex());
    } else if (qobject_cast<QAbstractItemView*>(o) || qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o)) {
        // Enter goes through the widget's own key handling, so a field's returnPressed or a spin
        // box's editingFinished commits as it would for the user.
        PressKey(w, Qt::Key_Return);  // Enter on the current row or in the field
    } else {
        // Other controls, such as scroll bars and graphs, get their commit dispatched directly.
        DispatchCommit(panel, control);  // scroll bars and graphs commit at the end of a drag
    }
    return 0;
}

int SimulateTyping(int panel, int control, const std::string& text) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    if (auto* box = qobject_cast<QPlainTextEdit*>(c->object.data())) {
        if (!box->isEnabled()) return 0;
        // Selecting everything first makes the typed text replace what the box held.
        box->selectAll();
        for (QChar ch : QFromCp(text)) {
            // A newline is sent as Enter; no Enter follows the text, so a text box reports each
            // change and commits nothing.
            if (ch == QLatin1Char('\n')) PressKey(box, Qt::Key_Return);  // a new line
            else TypeCharacter(box, ch);
        }
        return 0;
    }
    auto* edit = qobject_cast<QLineEdit*>(c->object.data());
    auto* spin = qobject_cast<QAbstractSpinBox*>(c->object.data());
    QWidget* w = edit ? static_cast<QWidget*>(edit) : spin;
    if (!w) return kUiBadValue;
    if (!w->isEnabled()) return 0;
    // The user selects what the field holds and types over it.
    if (edit) edit->selectAll();
    else spin->selectAll();
    // Each character raises textEdited, so a field with "valueChanged" reports every keystroke;
    // the final Enter commits once.
    for (QChar ch : QFromCp(text)) TypeCharacter(w, ch);
    PressKey(w, Qt::Key_Return);
    return 0;
}

int SimulatePaste(int panel, int control, const std::string& text) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    auto* box = qobject_cast<QPlainTextEdit*>(c->object.data());
    auto* edit = qobject_cast<QLineEdit*>(c->object.data());
    QWidget* w = box ? static_cast<QWidget*>(box) : edit;
    if (!w) return kUiBadValue;
    if (!w->isEnabled()) return 0;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return kUiBadValue;
    // Replaces whatever the desktop clipboard held.
    clipboard->setText(QFromCp(text));
    // The user clicks after the last character, then presses Ctrl+V.
    if (box) box->moveCursor(QTextCursor::End);
    else edit->end(false);
    // With the selection cleared and the cursor at the end, the widget's Ctrl+V handling appends
    // the clipboard text, raising the same edit signals as a user's paste.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QCoreApplication::sendEvent(w, &release);
    return 0;
}

}  // namespace kelta::ui
