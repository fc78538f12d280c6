#pragma once
// The Options menu: spreadsheet export panel, Functions dialog, the Language submenu (with the
// manual of the language) and "Save settings on exit".

namespace kelta {

void Gestion_options(int menuBar, int menuItem, void* callbackData, int panel);

}  // namespace kelta
