#pragma once
// The spreadsheet export: the recording in memory written as an .xlsx workbook, and the
// spreadsheet panel of Options > Export to EXCEL that names the working directory and the
// sheet's file.
//
// Sheet layout (row 1 at the top, columns from A):
//   row 1       "N°", the date word, the time word, then one title per shown channel in
//               channel order (ChannelColumnTitle)
//   row i + 2   for point i: its number i + 1 as a number; characters 6-15 (the date) and
//               17-24 (the time) of its data-list row as a date and a time, shown as the row
//               shows them ("dd-mm-yyyy", "mm-dd-yyyy" or "dd/mm/yyyy"; "hh:mm:ss"), or as
//               texts when they are no date or time; each shown channel's value as a number
//               shown as SheetValueText writes it (number format "0.0000e+0"), an infinity or
//               NaN as the text SheetValueText gives
// A template workbook in the program directory (kelta.xl, else kelta.xlsx) gives the texts and
// numbers of its first sheet, and that sheet's name, wherever the export writes nothing.
#include <string>

namespace kelta {

// ---- the sheet --------------------------------------------------------------------------------
// Title of the column of channel ch (0..3): with an entry factor "CH" n "(" its unit ")";
// else by measType: 0 or 1 the unit and the mode ("CH1(Vdc)"), 8 a degree sign and the scale
// letter of the mode ("CH3(°C)"), any other type of the unit table its unit ("CH2(Ohm)"); a
// type outside the table (a memory import's) the unit the data list shows for the channel.
std::string ChannelColumnTitle(int ch);
// A value as the sheet holds it: scientific notation, four decimals, the exponent with its
// sign and as few digits as it needs, right-aligned in 10 characters (0.0012345 gives
// " 1.2345e-3", 12345 gives " 1.2345e+4").
std::string SheetValueText(double value);
// The name proposed for the next sheet after count sheets: "kelta01.xlsx" for 0.
std::string DefaultSheetName(int count);
// The file name of a sheet named name: name itself when it ends in ".xlsx", with an "x" when
// it ends in ".xls" (the file is a workbook of the newer kind), else name + ".xlsx"; letter
// case kept.
std::string SheetFileName(const std::string& name);
// Whether name (the system's bytes) is a plain file name of 1 to 99 bytes: no '/', no control
// character, neither "." nor "..".
bool ValidSheetName(const std::string& name);
// The template workbook: kelta.xl, else kelta.xlsx, in the program directory, else where the
// read-only resources are found; "" when there is none.
std::string TemplatePath();

// Writes the recording in memory as the workbook at path, with the progress popup and the wait
// cursor, and counts its points as saved (unless a recording runs: its later points are not in
// the sheet). Returns true when the workbook was written whole; otherwise shows the sheet's
// path and the system's reason, and the file at path stays as it was. A template that cannot
// be read is reported (each fault once after each Run of the panel) and the workbook is
// written without it.
bool ExportWorkbook(const std::string& path);

// ---- the spreadsheet panel -------------------------------------------------------------------
// Loads the panel, hidden, into FenPrinc.excel (start-up).
void LoadExcelPanel();
// Options > Export to EXCEL: labels the panel, shows the working directory and, unless the
// keep-name box is ticked, the proposed sheet name, and shows the panel (not modal).
void Ouvrir_excel();
// Labels the panel in the current language.
void Traduc_excel();
// Run, Quit and Browse (commit only). Run checks the working directory (message 5 when it does
// not exist; a message when no file can be written there), readies the writer (message 9 when
// it cannot work) and reads the template (a message when it cannot be read), then makes Export
// usable. Quit hides the panel. Browse chooses the working directory.
int Lancer_excel(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Export (commit only): the sheet name checked, the overwrite question, the workbook written,
// "Sheet ready." in the message line, the sheet opened in the desktop's spreadsheet program
// when that box is ticked, and the name advanced unless the keep-name box is ticked.
int Exporter_excel(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The panel's close box: hides it as Quit does.
int Fermeture_excel(int panel, int event, void* callbackData, int eventData1, int eventData2);
// Shutdown, when the panel was run: a workbook still being written is given up (its file
// removed) after message 17; with nothing open nothing is shown.
void Fermeture_Excel();
// Registers the panel's callbacks and its relabelling at language changes. Start-up.
void InstallExportScreen();

}  // namespace kelta
