#pragma once
// Shared state of the Qt side of the user-interface facade (platform/ only). The facade is
// split by subject: event_loop.cpp (application, dispatch, timers), panels.cpp, controls.cpp,
// lists.cpp (list boxes, rings, text boxes), menus.cpp (menu bars, toolbar), tray.cpp,
// pictures.cpp, popups.cpp and graph.cpp.
#include <QAbstractListModel>
#include <QColor>
#include <QIcon>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

class QAbstractItemView;
class QIODevice;
class QPrinter;

namespace kelta::ui::detail {

struct CtrlRec {
    QPointer<QObject> object;
    CtrlCallback cb = nullptr;
    void* data = nullptr;
};

struct PanelRec {
    int handle = 0;
    int formId = 0;
    int parent = 0;
    QPointer<QWidget> widget;        // root widget of the form
    QPointer<QMdiSubWindow> sub;     // frame inside the parent's window area
    PanelCallback cb = nullptr;
    void* data = nullptr;
    std::map<int, CtrlRec> ctrls;
    int menuBar = 0;
    bool popup = false;
};

// ---- panels (panels.cpp) ----------------------------------------------------------------------
PanelRec* Panel(int handle);          // nullptr when not a live panel
CtrlRec* Ctrl(int panel, int control);
QWidget* PanelFrame(PanelRec& p);     // the window that carries the panel's geometry
QMainWindow* MainWindowOf(int panel); // the main window a panel lives in (or is)
// A panel from a form in Qt Designer XML instead of the panel file (a form kelta.uir does not
// hold, in tests); its widgets are bound by the names of formId's controls. Returns the panel
// handle, kUiNoApplication or kUiPanelNotFound (unreadable form).
int LoadPanelFromForm(int parent, int formId, QIODevice& form);
// Control id of a widget, menu or action name of a form; 0 when the form has none.
int ControlIdOf(int formId, const QString& name);

// ---- callbacks and dispatch (event_loop.cpp) ------------------------------------------------
// The callbacks the program registered under a name; nullptr when none.
PanelCallback PanelCallbackNamed(const QString& name);
CtrlCallback CtrlCallbackNamed(const QString& name);
MenuCallback MenuCallbackNamed(const QString& name);

// Runs a callback as the event loop does: callbacks never overlap, and timer ticks that
// arrive meanwhile are delivered once the outermost callback has returned.
void Dispatch(const std::function<void()>& fn);
int CallbackDepth();

// A commit of a control (or the answer to a panel-commit wait), a control event, a panel
// event: each runs the registered callback through Dispatch.
void DispatchCommit(int panel, int control);
void DispatchCtrlEvent(int panel, int control, int event, int d1 = 0, int d2 = 0);
void DispatchPanelEvent(int panel, int event, int d1 = 0, int d2 = 0);

// Panel-commit wait used by the Qt responder.
int WaitPanelCommit(int panel);

// While > 0, geometry and activation changes come from the program and raise no events.
struct ProgramChange {
    ProgramChange();
    ~ProgramChange();
};
int ProgramChangeDepth();

// ---- timers as controls (event_loop.cpp) ------------------------------------------------------
class TimerWidget : public QWidget {
public:
    explicit TimerWidget(QWidget* parent) : QWidget(parent) {
        setVisible(false);
        setAttribute(Qt::WA_DontShowOnScreen);
        timer.setTimerType(Qt::PreciseTimer);
    }
    void setVisible(bool) override { QWidget::setVisible(false); }
    QTimer timer;
    double period = 1.0;
    bool pending = false;
};

// Sets up a timer control of a freshly loaded panel (period and state from the form).
void AttachTimerControl(TimerWidget* t, int panel, int control);

// ---- list model: label + integer value per row; paints only visible rows (lists.cpp) ----------
class ListModel : public QAbstractListModel {
public:
    struct Item {
        std::string label;
        int value;
    };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void Insert(int row, Item item);
    void InsertMany(int row, std::vector<Item> many);
    void Replace(int row, Item item);
    void Remove(int row, int count);
    void Clear();
    std::vector<Item> items;
};

ListModel* ModelOf(QObject* o);  // the model of a list-box control, else nullptr
// The widget of a form's list box (a QListView in the form).
QWidget* NewListWidget(QWidget* parent);
// Sets up a list-box control of a freshly loaded panel.
void AttachListControl(QAbstractItemView* v, int panel, int control);

// ---- controls (controls.cpp) ----------------------------------------------------------------
// Binds a control of a freshly loaded panel: record, callback, commit signals.
void BindControl(PanelRec& p, int id, QObject* o);

// Arrow keys on a graph control and selection changes of a list box (runtime_controls.cpp).
void AttachGraphKeys(QWidget* graph, int panel, int control);
void AttachListSelectionEvents(QAbstractItemView* v, int panel, int control);

// Sets up a graph control (QCustomPlot) of a freshly loaded panel (graph.cpp).
void AttachGraphControl(QWidget* widget, int panel, int control);
// The graph widget of a form's graph control (a QCustomPlot), and whether o is one; the rest
// of the facade knows graphs only through these and graph.cpp.
QWidget* NewGraphWidget(QWidget* parent);
bool IsGraphWidget(QObject* o);
// Draws every graph inside w now (screenshots, printing).
void ReplotGraphsIn(QWidget* w);

// ---- colour pickers (colour_picker.cpp) --------------------------------------------------------
// The widget of a form's colour picker control (class KColourPicker), and whether o is one.
QWidget* NewColourPicker(QWidget* parent);
bool IsColourPicker(QObject* o);
// Sets up a colour picker of a freshly loaded panel: a click asks for a colour.
void AttachColourPicker(QWidget* widget, int panel, int control);
void SetColourPickerValue(QObject* o, int rgb);  // shows rgb (0xRRGGBB); raises no event
int ColourPickerValue(QObject* o);

// ---- menu bars and toolbars (menus.cpp) ---------------------------------------------------------
void BindMenuBar(PanelRec& p);          // the menu bar of a main-window panel, when it has one
void ForgetMenuBar(int panel);          // the panel is discarded
void ForgetToolbars(int panel);

// ---- pictures (pictures.cpp) --------------------------------------------------------------------
QPixmap LoadPicture(const std::string& path);  // null pixmap when missing or unreadable
QIcon LoadIcon(const std::string& path);       // null icon when missing or unreadable

// ---- printing (printing.cpp) ---------------------------------------------------------------------
// The printer of the print job whose dialog is asked for now (PopupKind::Print), else nullptr.
QPrinter* DialogPrinter();

// ---- colours ----------------------------------------------------------------------------------
inline QColor ColorOf(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
inline int RgbOf(const QColor& c) { return (c.red() << 16) | (c.green() << 8) | c.blue(); }

}  // namespace kelta::ui::detail
