#pragma once
// The dialogs of the Setup menu that shape the recording: sorting-out (the filter of each
// channel), alarms of the current window, the reading interval with the duration, and the
// scale of the current window.
#include <string>

namespace kelta {

// Setup-menu commands: fill and show each dialog (Alarm and Scales for the current graph
// window, which the menu has checked).
void OpenSorting();
void OpenAlarm();
void OpenInterval();
void OpenScales();

int Tri(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Alarmes(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Intervalle(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Echelle(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Label the open dialog in the current language (again at every language change).
void Traduc_tri();
void Traduc_alarme();
void Traduc_intervalle();
void Traduc_echelle();

void RegisterRecordingDialogCallbacks();

// The panel of the open dialog of form panelId (uir::TRI, ALARME, INTERVALLE, ECHELLE), 0 when
// that dialog is closed.
int RecordingDialogPanel(int panelId);

// The rules of the interval dialog, by themselves. An interval is whole seconds, 0 for 0.5 s.
// Longest recording (seconds) at the interval in force: 30000 readings, 15000 s at 0.5 s.
int LongestDuration(int interval);
// Points of a recording of d seconds at the interval in force (one more below the buffer size).
int CapacityForDuration(long long d, int interval);
// The longest recording as the dialog shows it: "08:20:00" below four days, "4d 04:00" up to
// ten days, "20d" beyond (day letter of the current language).
std::string CapacityText(int seconds);
// A duration typed as "DDD HH:MM:SS" (exactly twelve characters, minutes and seconds below 60,
// hours unbounded) in seconds; false for any other text.
bool ParseDuration(const std::string& text, long long& seconds);

}  // namespace kelta
