#pragma once
// The trigger: the dialog that sets the start conditions (Declenchement) and the trigger
// timer's tick (Trigger), which waits for them and hands over to the reading timers.

namespace kelta {

// Setup-menu command: fill and show the trigger dialog.
void OpenTrigger();

int Declenchement(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Trigger(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void Traduc_declench();

void RegisterTriggerCallbacks();

}  // namespace kelta
