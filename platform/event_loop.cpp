// Application and event loop, number format, callback registry and dispatch, timer controls; without a QApplication the calls do nothing (RunUserInterface gives kUiNoApplication); ResetTimer fails with kUiBadPanel, kUiBadControl or kUiBadValue (not a timer).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>

#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta {

void BeepSound() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::platformName() != QLatin1String("offscreen"))
        QApplication::beep();
}

namespace ui {
namespace detail {
namespace {

std::map<std::string, PanelCallback> g_panelCbs;
std::map<std::string, CtrlCallback> g_ctrlCbs;
std::map<std::string, MenuCallback> g_menuCbs;

int g_depth = 0;          // callbacks running
int g_programChange = 0;  // geometry/activation changes made by the program
bool g_waitCursor = false;

int g_waitPanel = 0;      // panel whose first commit is awaited
int g_waitResult = 0;
QEventLoop* g_waitLoop = nullptr;

std::vector<QPointer<TimerWidget>> g_pendingTimers;

template <typename Cb>
Cb Named(const std::map<std::string, Cb>& registry, const QString& name) {
    if (name.isEmpty()) return nullptr;
    auto it = registry.find(name.toStdString());
    return it == registry.end() ? nullptr : it->second;
}

void DeliverPendingTimers() {
    while (g_depth == 0 && !g_pendingTimers.empty()) {
        QPointer<TimerWidget> t = g_pendingTimers.front();
        g_pendingTimers.erase(g_pendingTimers.begin());
        if (!t) continue;
        t->pending = false;
        if (!t->timer.isActive()) continue;  // stopped meanwhile
        const int panel = t->property("kelta_panel").toInt();
        const int control = t->property("kelta_id").toInt();
        DispatchCtrlEvent(panel, control, EVENT_TIMER_TICK);
    }
}

void OnTimer(int panel, int control, TimerWidget* t) {
    if (g_depth > 0) {  // a callback is running: deliver the tick after it
        if (!t->pending) {
            t->pending = true;
            g_pendingTimers.emplace_back(t);
        }
        return;
    }
    DispatchCtrlEvent(panel, control, EVENT_TIMER_TICK);
}

}  // namespace

PanelCallback PanelCallbackNamed(const QString& name) { return Named(g_panelCbs, name); }
CtrlCallback CtrlCallbackNamed(const QString& name) { return Named(g_ctrlCbs, name); }
MenuCallback MenuCallbackNamed(const QString& name) { return Named(g_menuCbs, name); }

void Dispatch(const std::function<void()>& fn) {
    ++g_depth;
    fn();
    --g_depth;
    if (g_depth == 0) DeliverPendingTimers();
}

int CallbackDepth() { return g_depth; }

ProgramChange::ProgramChange() { ++g_programChange; }
ProgramChange::~ProgramChange() { --g_programChange; }
int ProgramChangeDepth() { return g_programChange; }

void DispatchCommit(int panel, int control) {
    PanelRec* p = Panel(panel);
    if (!p) return;
    if (g_waitPanel == panel && g_waitLoop) {
        g_waitResult = control;
        g_waitLoop->quit();
        return;
    }
    auto it = p->ctrls.find(control);
    if (it == p->ctrls.end() || !it->second.cb) return;
    CtrlCallback cb = it->second.cb;
    void* data = it->second.data;
    Dispatch([=] { cb(panel, control, EVENT_COMMIT, data, 0, 0); });
}

void DispatchCtrlEvent(int panel, int control, int event, int d1, int d2) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c || !c->cb) return;
    CtrlCallback cb = c->cb;
    void* data = c->data;
    Dispatch([=] { cb(panel, control, event, data, d1, d2); });
}

void DispatchPanelEvent(int panel, int event, int d1, int d2) {
    PanelRec* p = Panel(panel);
    if (!p) return;
    if (event == EVENT_CLOSE && g_waitPanel == panel && g_waitLoop) {
        g_waitResult = 0;
        g_waitLoop->quit();
        return;
    }
    if (!p->cb) return;
    PanelCallback cb = p->cb;
    void* data = p->data;
    Dispatch([=] { cb(panel, event, data, d1, d2); });
}

int WaitPanelCommit(int panel) {
    if (!Panel(panel)) return 0;
    QEventLoop loop;
    const int savedPanel = g_waitPanel;
    QEventLoop* savedLoop = g_waitLoop;
    g_waitPanel = panel;
    g_waitResult = 0;
    g_waitLoop = &loop;
    loop.exec();
    const int result = g_waitResult;
    g_waitPanel = savedPanel;
    g_waitLoop = savedLoop;
    return result;
}

void AttachTimerControl(TimerWidget* t, int panel, int id) {
    t->period = t->property("interval").isValid() ? t->property("interval").toDouble() : 1.0;
    t->timer.setInterval(static_cast<int>(t->period * 1000.0));
    QObject::connect(&t->timer, &QTimer::timeout, t, [panel, id, t] { OnTimer(panel, id, t); });
    if (t->property("timerEnabled").toBool()) t->timer.start();
}

}  // namespace detail

using namespace detail;

// ---- callbacks by name ----------------------------------------------------------------------

void RegisterCallback(const std::string& name, PanelCallback cb) { g_panelCbs[name] = cb; }
void RegisterCallback(const std::string& name, CtrlCallback cb) { g_ctrlCbs[name] = cb; }
void RegisterCallback(const std::string& name, MenuCallback cb) { g_menuCbs[name] = cb; }

// ---- application ----------------------------------------------------------------------------

void InitUserInterface(int& argc, char** argv) {
    if (!QCoreApplication::instance()) {
        auto* app = new QApplication(argc, argv);
        app->setQuitOnLastWindowClosed(false);
    }
    UseCNumberFormat();
}

void UseCNumberFormat() {
    // QApplication has adopted the user's locale (setlocale(LC_ALL, "")): under a
    // decimal-comma locale printf would write "0,5" to instruments and files and scanf would
    // stop at their "0.5". Only the number format goes back to C; characters (LC_CTYPE),
    // dates and messages stay the user's.
    std::setlocale(LC_NUMERIC, "C");
    // Qt's own number display and input (spin boxes, graph axes) likewise keep the decimal
    // point the rest of the program shows.
    QLocale::setDefault(QLocale::c());
}

namespace {
std::string g_languageOverride;
}  // namespace

std::string SystemLanguage() {
    if (!g_languageOverride.empty()) return g_languageOverride;
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage) return {};
    return system.name().section('_', 0, 0).toStdString();
}

void OverrideSystemLanguage(const std::string& code) { g_languageOverride = code; }

bool HaveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

int RunUserInterface() { return HaveApplication() ? QApplication::exec() : kUiNoApplication; }

void QuitUserInterface(int returnValue) {
    if (QCoreApplication::instance()) QCoreApplication::exit(returnValue);
}

void ProcessDrawEvents() {
    if (!HaveApplication()) return;
    ++g_depth;  // no callback runs from here: ticks wait for the running callback
    // A window shown just now is drawn once the window system has exposed it; wait for that
    // briefly so that a splash is visible before a blocking wait.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        bool unexposed = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowHandle() && !w->windowHandle()->isExposed()) unexposed = true;
        if (!unexposed || waited.elapsed() > 500) break;
        QThread::msleep(5);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --g_depth;
    if (g_depth == 0) DeliverPendingTimers();
}

void CallAfter(double seconds, std::function<void()> fn) {
    if (!QCoreApplication::instance()) return;
    QTimer::singleShot(static_cast<int>(std::max(0.0, seconds) * 1000), qApp, [fn = std::move(fn)] { Dispatch(fn); });
}

void ProcessSystemEvents() {
    if (!QCoreApplication::instance()) return;
    ++g_depth;  // ticks arriving now wait for the running callback
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --g_depth;
    if (g_depth == 0) DeliverPendingTimers();
}

// ---- stop signals ---------------------------------------------------------------------------

namespace {

// The signal handler only writes the signal's number into a pipe; the event loop reads it
// and calls the program's handler where any code may run.
int g_signalPipe[2] = {-1, -1};
std::function<void(int)> g_stopHandler;
QSocketNotifier* g_signalNotifier = nullptr;

extern "C" void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (g_signalPipe[1] >= 0) {
        const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
        (void)written;  // a full pipe already holds a signal to act on
    }
    errno = saved;
}

void ReadSignals() {
    unsigned char byte = 0;
    while (::read(g_signalPipe[0], &byte, 1) == 1) {
        // The default action again: a second signal ends the program even while this one's
        // handler is still at work.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        if (g_stopHandler) {
            const std::function<void(int)> handler = g_stopHandler;
            Dispatch([&] { handler(byte); });
        }
    }
}

}  // namespace

void OnStopSignal(std::function<void(int signal)> handler) {
    g_stopHandler = std::move(handler);
    if (!g_stopHandler) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        return;
    }
    if (g_signalPipe[0] < 0) {
        if (::pipe2(g_signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
            g_signalPipe[0] = g_signalPipe[1] = -1;
            return;
        }
    }
    if (!g_signalNotifier && QCoreApplication::instance()) {
        g_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(g_signalNotifier, &QSocketNotifier::activated, qApp, [] { ReadSignals(); });
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

void QuietQtMessages() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtFatalMsg) return;
        std::fprintf(stderr, "kelta: %s\n", message.toLocal8Bit().constData());
    });
}

void SetWaitCursor(int on) {
    if (!HaveApplication()) {
        g_waitCursor = on != 0;
        return;
    }
    if (on && !g_waitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!on && g_waitCursor) QApplication::restoreOverrideCursor();
    g_waitCursor = on != 0;
}

int GetWaitCursorDepth() { return g_waitCursor ? 1 : 0; }

// ---- timers ---------------------------------------------------------------------------------

int ResetTimer(int panel, int control) {
    CtrlRec* c = Ctrl(panel, control);
    if (!c) return Panel(panel) ? kUiBadControl : kUiBadPanel;
    auto* t = dynamic_cast<TimerWidget*>(c->object.data());
    if (!t) return kUiBadValue;
    if (t->timer.isActive()) t->timer.start();
    return 0;
}

}  // namespace ui
}  // namespace kelta
