#pragma once
// Panels and controls of the dialogs of the File menu (included by resources/uir.h).
// Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_FILES_PANELS(X)

#define KELTA_UIR_FILES_CONTROLS(X)
