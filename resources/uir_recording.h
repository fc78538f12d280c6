#pragma once
// Panels and controls of the recording dialogs of the Setup menu (included by resources/uir.h).
// Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_RECORDING_PANELS(X)

#define KELTA_UIR_RECORDING_CONTROLS(X)
