#pragma once
// Panels and controls of the spreadsheet panel and the print question (included by
// resources/uir.h). Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_EXPORT_PANELS(X) \
    X(EXCEL, "excel")              \
    X(PRINT, "print")

// The spreadsheet panel: the working directory with its Browse button, the sheet's file name,
// the keep-name box (the name stays after an export), the box that opens each sheet written in
// the desktop's spreadsheet program, the message line, Run, Export and Quit. The print
// question: its text, the confirm button and Quit.
#define KELTA_UIR_EXPORT_CONTROLS(X) \
    X(EXCEL, EXCEL_WORKDIR)          \
    X(EXCEL, EXCEL_BROWSE)           \
    X(EXCEL, EXCEL_SHEET)            \
    X(EXCEL, EXCEL_KEEP)             \
    X(EXCEL, EXCEL_OPEN)             \
    X(EXCEL, EXCEL_MESSAGE)          \
    X(EXCEL, EXCEL_RUN)              \
    X(EXCEL, EXCEL_EXPORT)           \
    X(EXCEL, EXCEL_QUIT)             \
    X(PRINT, PRINT_TEXT)             \
    X(PRINT, PRINT_OK)               \
    X(PRINT, PRINT_QUIT)
