#pragma once
// The File menu.

namespace kelta {

void Gestion_fichier(int menuBar, int menuItem, void* callbackData, int panel);

}  // namespace kelta
