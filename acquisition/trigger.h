#pragma once
// The trigger: the dialog that sets the start conditions (Declenchement) and the trigger
// timer's tick (Trigger), which waits for them and hands over to the reading timers.

namespace kelta {

// Setup-menu command: fill and show the trigger dialog.
void OpenTrigger();
// The trigger dialog's panel while it is open, else 0.
int TriggerPanel();

// Callback of the trigger dialog's controls; acts on the commit event only.
int Declenchement(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Callback of the trigger timer; acts on the tick event only. The tick whose condition holds
// stores the first point of the recording and starts the reading timers.
int Trigger(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Labels the open trigger dialog in the current language.
void Traduc_declench();
// Run's question before it waits for an absolute date and time that has already passed: true
// when there is no such date or the user chooses to start now (the first tick then fires),
// false when the user says no, which is also the answer Enter and Escape give.
bool MayStartAfterPastDate();

void RegisterTriggerCallbacks();

}  // namespace kelta
