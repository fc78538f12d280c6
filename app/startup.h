#pragma once
// Bringing the program up: the splash, the panels, the settings, the main window, the tray
// icon; then the event loop.

namespace kelta {

inline constexpr const char* kProductName = "KELTA";
inline constexpr const char* kVersionText = "version 2.4";

// Registers every callback named in the forms and installs the hooks through which the lower
// layers reach the upper ones. Idempotent.
void RegisterCallbacks();

// Start-up up to the running event loop (the splash is removed at its end). Returns 0, or -1
// when the panel resource file is missing (the fatal message has been shown).
int StartUp();

// The whole program: options, start-up, event loop. Returns the process exit code.
int KeltaMain(int argc, char** argv);

}  // namespace kelta
