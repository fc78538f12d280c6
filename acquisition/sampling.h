#pragma once
// The recording: Run, Stop and Cadence, the tick of the reading and high-speed timers that
// reads every connected channel, stores, lists and draws one point.
#include <functional>
#include <string>

namespace kelta {

// Timer callback (reading timer and high-speed timer); acts on the tick event only.
int Cadence(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Starts a recording. With the manual interval, Run during a recording takes one reading.
void Run();
// Ends the recording (nothing when none runs).
void Stop();
// Dims (1) or enables (0) the seven menus; enabling makes the current window active again.
void Ctrl_menu(int dim);

// Every data-list row as it is stored goes to this function too (the headless demo prints
// them); nullptr to stop.
void SetRowListener(std::function<void(const std::string&)> listener);
// Called with 1 when a recording starts and 0 when it ends, after the menu items that must
// wait for its end were dimmed or enabled: the toolbar's layer installs its own locking.
void SetRecordingLockHook(std::function<void(int lock)> hook);
// Installs what the layers below call: a lost instrument stops the recording. Start-up.
void InstallRecordingHooks();

}  // namespace kelta
