#pragma once
// Panels and controls of the setup dialogs of the Setup menu (included by resources/uir.h).
// Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_SETUP_PANELS(X)

#define KELTA_UIR_SETUP_CONTROLS(X)
