#pragma once
// Shared state of the Qt side of the user-interface facade (platform/ only).
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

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

PanelRec* Panel(int handle);          // nullptr when not a live panel
CtrlRec* Ctrl(int panel, int control);
QWidget* PanelFrame(PanelRec& p);     // the window that carries the panel's geometry
QMainWindow* MainWindowOf(int panel); // the main window a panel lives in (or is)

// Runs a callback as the event loop does: callbacks never overlap, and timer ticks that
// arrive meanwhile are delivered once the outermost callback has returned.
void Dispatch(const std::function<void()>& fn);
int CallbackDepth();

// Sets up a graph control (QCustomPlot) of a freshly loaded panel.
void AttachGraphControl(QWidget* widget, int panel, int control);

// Panel-commit wait used by the Qt responder.
int WaitPanelCommit(int panel);

// While > 0, geometry and activation changes come from the program and raise no events.
struct ProgramChange {
    ProgramChange();
    ~ProgramChange();
};

}  // namespace kelta::ui::detail
