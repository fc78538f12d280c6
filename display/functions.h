#pragma once
// Derived curves: the Functions dialog (Options menu) that shows an X-Y curve of two channels,
// or their point-by-point sum, difference, product or quotient, each kind in a window of its
// own (XY[k], k = 0 X-Y, 1 sum, 2 difference, 3 product, 4 quotient).

namespace kelta {

// Values of the dialog's kind selector: none, then the kinds k = 0..4.
inline constexpr int kNoFunction = -1;

// Opens the Functions dialog as the modal popup, its source rings listing the connected
// channels.
void Ouvrir_fonctions();
// Labels the open dialog in the current language and fills its kind selector.
void Traduc_xy();
// Callback of the dialog's controls (commit only): the kind selector dims the sources when it
// is "none"; OK shows the chosen kind (or closes every derived window for "none"), closes the
// dialog and tiles the windows; Quit closes the dialog.
int Config_fonction(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Panel callback of the dialog: its close box is Quit.
int Fermeture_fonctions(int panel, int event, void* callbackData, int eventData1, int eventData2);
// The open dialog's panel, 0 when it is closed.
int FunctionsDialog();

// Builds derived curve k afresh in its window from the Acq.nbPoints points of its sources,
// with its title on the window and its Window-menu entry. Nothing when k has no window or a
// source has no sample buffer.
void BuildDerivedCurve(int k);

}  // namespace kelta
