#pragma once
// File > Print (and the toolbar's print button): the current window printed. A graph window or
// the LCD window is printed as a picture of its panel laid out at 800 x 600 on a landscape
// page, after the print dialog, and gets its size back; the data window is printed as text,
// one line per point, in portrait on the default printer after the print question. With no
// printer installed the user is told so and may print into a PDF file instead.
#include <string>

namespace kelta {

// The print command. No current window: message 4. The data window with no points: nothing.
void PrintCommand();
// Labels the print question in the current language.
void Traduc_print();
// Callback of the print question's confirm and Quit buttons (commit only).
int Print(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The text printout: its header ("   N°    " + the date word + "    " + the time word + "  ",
// then each shown channel's title in 11 characters) and the whole text (the header, two line
// feeds, each data-list row followed by a line feed).
std::string PrintHeader();
std::string PrintTextOfRecording();

// The print question's panel, 0 when it is not open.
int PrintPanel();
// Registers the print question's callback. Start-up.
void InstallPrintScreen();

}  // namespace kelta
