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

// What a reading tick and the trigger tick do alike.
// Sends the reading request of every connected channel whose family reads the reply of a
// request sent ahead; all of them go out before the first reading of a tick.
void SendReadingRequests();
// Reads channel ch into point[ch][Acq.nbPoints] and its reading text. On an error shows the
// channel's message (code + 100 x ch + 100) and returns the code; else 0.
int ReadChannel(int ch, std::string& text);
// Labels the time axis of every window that shows a channel or a derived curve from the
// recording's start (Acq.startSecond).
void LabelFromRecordingStart();
// Keeps the readings at index n as point n: its tick position ptx[n] = pas_x, every channel
// curve redrawn with its window's alarm, the data-list row appended and selected, the derived
// curves. Advancing Acq.nbPoints and pas_x is left to the caller.
void StorePoint(int n, const std::string& row);
// Starts the reading timer (not in Manual) and the high-speed timer (when it is on) with their
// periods, their first tick one full period from now.
void StartReadingTimers();

// Every data-list row as it is stored goes to this function too (the headless demo prints
// them); nullptr to stop.
void SetRowListener(std::function<void(const std::string&)> listener);
// Called after each point is stored, by a reading tick or as the trigger's first point, with
// its index n and its data-list row (the journal, the live stream and the unsaved-data mark
// of the files' layer); nullptr to stop.
void SetPointStoredHook(std::function<void(int n, const std::string& row)> hook);
// Called at the end of Stop once a recording has ended (the command, a full buffer, the
// duration limit, a lost instrument); nullptr to stop.
void SetRecordingEndHook(std::function<void()> hook);
// Called with 1 when a recording starts and 0 when it ends, after the menu items that must
// wait for its end were dimmed or enabled: the toolbar's layer installs its own locking.
void SetRecordingLockHook(std::function<void(int lock)> hook);
// Installs what the layers below call: a lost instrument stops the recording. Start-up.
void InstallRecordingHooks();

}  // namespace kelta
