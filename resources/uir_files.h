#pragma once
// Panels and controls of the dialogs of the File menu (included by resources/uir.h).
// Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_FILES_PANELS(X) \
    X(IMPORT, "importer")

// The memory-import dialog: the column titles over the list of the instrument's recordings,
// the list (row value = catalogue entry), the import button and Quit.
#define KELTA_UIR_FILES_CONTROLS(X) \
    X(IMPORT, IMPORT_HEADER)        \
    X(IMPORT, IMPORT_LIST)          \
    X(IMPORT, IMPORT_OK)            \
    X(IMPORT, IMPORT_QUIT)
