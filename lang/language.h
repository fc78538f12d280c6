#pragma once
// Applies the current language (langue) to the menu bar, the toolbar and the data window.

namespace kelta {

void Changement_langue();

}  // namespace kelta
