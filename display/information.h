#pragma once
// The Information dialog (Display menu, Information): the free comment stored with a
// recording (Acq.comment), at most ten lines and kCommentMax characters.

namespace kelta {

inline constexpr int kCommentLines = 10;

// Loads the dialog as a child of the main window with Acq.comment in its text box, labelled
// in the current language, and shows it as the modal popup with the focus in the text box.
// Nothing when it is open already.
void Ouvrir_informations();
// The dialog's panel while it is open, else 0.
int InformationPanel();
// Callback of the text box, OK and Quit. A text box of more than ten lines loses its lines
// from the eleventh on at once. OK keeps the text as Acq.comment; a text longer than a
// recording keeps is cut only when the user agrees to it, else the dialog stays open.
int Informations(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Panel callback: the close box does what Quit does (the text is dropped).
int Fermeture_informations(int panel, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace kelta
