#pragma once
// The Setup menu: opens each set-up dialog, switches between absolute and relative time.

#include <functional>

namespace kelta {

void Gestion_parametre(int menuBar, int menuItem, void* callbackData, int panel);
// Registers the Setup menu's callback and those of its dialogs and of the trigger timer.
void RegisterSetupCallbacks();

// The set-up dialogs give File-menu commands (New, Run, Import MEM) through this hook, which the
// File menu's layer installs at start-up. Without it, Run is given directly and the others do
// nothing.
void SetFileCommand(std::function<void(int menuItem)> command);
void FileCommand(int menuItem);

}  // namespace kelta
