#pragma once
// The File menu.
#include <functional>
#include <string>

namespace kelta {

void Gestion_fichier(int menuBar, int menuItem, void* callbackData, int panel);

// Puts path at the top of the recent-file list (a path already there, compared without regard
// to letter case, moves up; a new one pushes the sixth out) and rebuilds the menu entries.
void Memo_fichier(const std::string& path);
// The File-menu entries of the recent-file list, made anew from nom: one item per entry,
// in order, between Print and Exit, recorded in fichierMenu.
void BuildRecentMenu();
// The recent-file entry j (0..5) whose menu item is menuItem, or -1.
int RecentEntryOfItem(int menuItem);

// What Exit runs (the program's close sequence), installed at start-up.
void SetExitCommand(std::function<void()> exit);
// Installs what the layers below call: the toolbar follows the recording's lock and the
// language, the memory import shows its progress, rows and curves. Start-up.
void InstallFileHooks();

}  // namespace kelta
