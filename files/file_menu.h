#pragma once
// The File menu.
#include <functional>

namespace kelta {

void Gestion_fichier(int menuBar, int menuItem, void* callbackData, int panel);

// What Exit runs (the program's close sequence), installed at start-up.
void SetExitCommand(std::function<void()> exit);
// Installs what the layers below call: the toolbar follows the recording's lock and the
// language, the memory import shows its progress, rows and curves. Start-up.
void InstallFileHooks();

}  // namespace kelta
