#pragma once
// Panels and controls of the trigger dialogs of the Setup menu (included by resources/uir.h).
// Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_TRIGGER_PANELS(X) \
    X(DECLENCH, "declench")

// The trigger dialog: the connected channels, the condition ring, the five value fields (upper
// and lower thresholds, slope, relative delay, absolute date and time), one summary line per
// connected channel, OK and Quit.
#define KELTA_UIR_TRIGGER_CONTROLS(X) \
    X(DECLENCH, DECLENCH_CHANNEL)     \
    X(DECLENCH, DECLENCH_KIND)        \
    X(DECLENCH, DECLENCH_UPPER)       \
    X(DECLENCH, DECLENCH_LOWER)       \
    X(DECLENCH, DECLENCH_SLOPE)       \
    X(DECLENCH, DECLENCH_RELTIME)     \
    X(DECLENCH, DECLENCH_ABSTIME)     \
    X(DECLENCH, DECLENCH_SUMMARY)     \
    X(DECLENCH, DECLENCH_OK)          \
    X(DECLENCH, DECLENCH_QUIT)
