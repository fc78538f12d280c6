#pragma once
// What the dialogs of the Setup menu do alike. A dialog is loaded from kelta.uir as a child of
// the main window, labelled in the current language (and labelled again when the language
// changes while it is open), shown as the modal popup, and closed by OK, Quit or its close
// box, which removes the popup and discards the panel.
#include <string>

namespace kelta {

// Loads the form of panelId into handle and labels it with label (which reads handle); the
// label runs again at every language change until CloseDialog. onQuit, when given, runs when
// the close box closes the dialog (a dialog's Quit button calls it itself). Returns the panel
// handle (> 0), or 0 when the form cannot be loaded (nothing is shown then).
int LoadDialog(int panelId, int& handle, void (*label)(), void (*onQuit)() = nullptr);
// Shows a loaded dialog as the modal popup.
void ShowDialog(int handle);
// Removes the dialog's popup, discards its panel and sets handle to 0. Nothing when 0.
void CloseDialog(int& handle);

// A real number as typed into a dialog: optional blanks and sign, digits with a decimal point
// (a decimal comma is taken too), an optional exponent. Its magnitude below 1e-12 gives 0.0.
// False for an empty text, letters, or a number beyond a double.
bool ParseNumberText(const std::string& text, double& value);
// The number in text field control of panel. When it is none, shows which text is wrong,
// naming channel ch (0..3; -1 names no channel), and returns false: the caller keeps its dialog
// open and applies nothing.
bool ReadNumberField(int panel, int control, int ch, double& value);
// Shows value in a text field with the digits that read back the same value.
void ShowNumberField(int panel, int control, double value);
// Values whose magnitude is below 1e-12 are stored as 0.0.
double ZeroTiny(double value);

// printf into a string of any length (a %f of a huge value is long).
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Dims (true) or enables a control.
void DimCtrl(int panel, int control, bool dimmed);
// The integer value of a control, fallback when it has none (an empty ring).
int CtrlInt(int panel, int control, int fallback = 0);
// Selects the item of a list or ring whose value is value; nothing when it has none.
void SelectItemValue(int panel, int control, int value);

// The summary line of a trigger or filter condition of channel ch (0..3): "CH1" followed by
// " : None", " : Higher threshold = 2.000000", " : 1.000000 < Outside window > 5.000000" or
// " : 1.000000 > Inside window < 5.000000" by kind; a "None" chosen in the dialog ends in a
// blank (edited), and the delay and date kinds (7, 8) add nothing.
std::string ConditionSummary(int ch, int kind, double value1, double value2, bool edited);

// Panel callback of every dialog form ("Fermeture_dialogue" on the form's top widget): the
// close box closes the dialog and changes nothing, as Quit does. Registered at start-up.
int Fermeture_dialogue(int panel, int event, void* callbackData, int eventData1, int eventData2);
void RegisterDialogCallbacks();

}  // namespace kelta
