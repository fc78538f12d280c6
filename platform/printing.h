#pragma once
// Printing with Qt PrintSupport: a panel printed as a picture on one landscape page, after the
// print dialog; a text printed in portrait on the default printer, as many pages as it takes;
// either of them into a PDF file instead, for a system without a printer. Texts are
// Windows-1252; paths are the system's bytes.
#include <string>

namespace kelta {

// Results of the print operations.
inline constexpr int kPrintDone = 0;
inline constexpr int kPrintCancelled = 1;   // the user closed the print dialog without printing
inline constexpr int kPrintNoPrinter = -1;  // no printer is installed
inline constexpr int kPrintFailed = -2;     // the printer or the file refused the job
inline constexpr int kPrintBadPanel = -3;   // no such panel

// Whether a printer is installed (a default one, or any).
bool PrinterInstalled();

// Prints the panel's picture (the window's contents as they are laid out now, graphs drawn
// afresh), scaled to fill one landscape page with its proportions kept, centred, in colour.
// The print dialog comes first, through the popup responder (PopupKind::Print, title
// dialogTitle): its answer button 1 prints, 0 cancels; an answer text names a PDF file to
// print into instead of the printer. kPrintDone, kPrintCancelled, kPrintNoPrinter,
// kPrintFailed or kPrintBadPanel.
int PrintPanelPicture(int panel, const std::string& dialogTitle);
// The same page written to the PDF file at pdfPath (replaced whole once written).
int PrintPanelPictureToPdf(int panel, const std::string& pdfPath);

// Prints text (lines ended by '\n') in a fixed-pitch font, portrait, on the default printer
// without a dialog. kPrintDone, kPrintNoPrinter or kPrintFailed.
int PrintText(const std::string& text);
// The same pages written to the PDF file at pdfPath (replaced whole once written).
int PrintTextToPdf(const std::string& text, const std::string& pdfPath);

// What the last print job was, for tests and benchmarks.
struct PrintJobInfo {
    std::string target;     // the printer's name or the PDF file's path
    bool landscape = false;
    int pages = 0;
    int pictureWidth = 0;   // a picture: the size of the panel printed, in pixels
    int pictureHeight = 0;
};
PrintJobInfo LastPrintJob();

// The printers the program sees: the system's, none (PrinterSetting::None), or one stand-in
// whose jobs all go into the PDF file at pdfPath (tests, benchmarks).
enum class PrinterSetting { System, None, StandIn };
void SetPrinters(PrinterSetting setting, const std::string& pdfPath = {});

}  // namespace kelta
