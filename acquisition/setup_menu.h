#pragma once
// The Setup menu: opens each set-up dialog, switches between absolute and relative time.

namespace kelta {

void Gestion_parametre(int menuBar, int menuItem, void* callbackData, int panel);
// Registers the Setup menu's callback and those of its dialogs and of the trigger timer.
void RegisterSetupCallbacks();

}  // namespace kelta
