#pragma once
// Ending the program: the main window's callback Sortir and the tray icon's IconFunc.

namespace kelta {

// Main-window callback: got focus (the current window keeps the focus), close (the close
// sequence: settings, stop, instruments, question, freeing, end of the event loop).
int Sortir(int panel, int event, void* callbackData, int eventData1, int eventData2);
// Tray-icon callback: its "Quit" item closes the program like the main window's close box.
int IconFunc(int icon, int event, int eventData);

}  // namespace kelta
