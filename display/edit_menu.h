#pragma once
// The Edit menu: marks the minimum or maximum of the channel of the current window, places up
// to three free texts on its graph (the text-insertion dialog), copies a window's picture to
// the clipboard and renames a window. The five annotations of a window are Info[w].texts:
// slot 0 "Min", 1 "Max", 2 to 4 the texts 1 to 3.

namespace kelta {

// While the text-insertion dialog is open: the slot being edited and where its text is drawn.
extern int memo;
extern double memx, memy;

// Longest window title typed with Rename Window.
inline constexpr int kWindowTitleMax = 100;

void Gestion_edition(int menuBar, int menuItem, void* callbackData, int panel);
// Labels the open text-insertion dialog in the current language.
void Traduc_inserertexte();
// Callback of the text-insertion dialog: the text box redraws the text as it is typed, the
// arrows move it within the visible ranges, OK keeps text and position in the slot, Quit
// removes the drawn text and keeps the slot as it was.
int Minmax(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Panel callback of the text-insertion dialog: its close box is Quit.
int Fermeture_insertext(int panel, int event, void* callbackData, int eventData1, int eventData2);
// The open text-insertion dialog's panel, 0 when it is closed.
int TextInsertDialog();

}  // namespace kelta
