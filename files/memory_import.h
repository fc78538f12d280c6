#pragma once
// The memory import as the user sees it: the progress popup, the rows in the data list and the
// curves of the imported recording.

namespace kelta {

// Gives the instrument layer's memory transfer its screen side. Start-up.
void InstallImportScreen();

}  // namespace kelta
