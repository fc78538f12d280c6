#pragma once
// The dialogs of the Setup menu that shape the recording: sorting-out (the filter of each
// channel), alarms of the current window, the reading interval with the duration, and the
// scale of the current window.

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

void Traduc_tri();
void Traduc_alarme();
void Traduc_intervalle();
void Traduc_echelle();

void RegisterRecordingDialogCallbacks();

}  // namespace kelta
