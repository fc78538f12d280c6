#pragma once
// The Colours dialog (Display menu, Colors): the ten display colours of color, edited in the
// working copy colo and shown at once in every window; OK keeps them, Quit and the close box
// put the windows back as they were.
#include <array>

#include "acquisition/records.h"

namespace kelta {

// Working copy of color while the dialog is open; the windows show colo.
extern std::array<int, 10> colo;
// The colours the Default button restores, in entry order.
inline constexpr const std::array<int, 10>& colourDefaults = kDefaultColors;

// Loads the dialog as a child of the main window, labelled in the current language, on entry
// 0, and shows it as the modal popup. Nothing when it is open already.
void Ouvrir_couleurs();
// The dialog's panel while it is open, else 0.
int ColoursPanel();
// Callback of the dialog's list, colour picker, OK, Quit and Default.
int Couleurs(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Panel callback: the close box does what Quit does.
int Fermeture_couleurs(int panel, int event, void* callbackData, int eventData1, int eventData2);

// Shows colo[entry] in the windows: 0-3 the channel curves, 4 the derived and X-Y curves,
// 5 the plot-area backgrounds, 6 the current window's title bar, 7 and 8 the delta cursors
// (cursors 2 and 3) of the windows that have them, 9 the grids; 10 all of them in order.
void Maj_couleurs(int entry);

}  // namespace kelta
