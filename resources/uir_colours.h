#pragma once
// Panels and controls of the Colours and Information dialogs, and the About controls of the
// splash panel (included by resources/uir.h).
// Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_COLOURS_PANELS(X) \
    X(COLOURS, "couleur")           \
    X(INFORMATION, "info")

// The Colours dialog: the list of the ten colour entries (item value = entry index), the colour
// picker, OK, Quit and Default. The Information dialog: the comment's text box, its length
// shown against the limit, OK and Quit. The splash panel shown again as the About panel: the
// line shown only at start-up, and the strip shown only in About with the home-page and
// support links and the close button.
#define KELTA_UIR_COLOURS_CONTROLS(X) \
    X(COLOURS, COLOURS_LIST)          \
    X(COLOURS, COLOURS_PICKER)        \
    X(COLOURS, COLOURS_OK)            \
    X(COLOURS, COLOURS_QUIT)          \
    X(COLOURS, COLOURS_DEFAULT)       \
    X(INFORMATION, INFORMATION_TEXT)  \
    X(INFORMATION, INFORMATION_COUNT) \
    X(INFORMATION, INFORMATION_OK)    \
    X(INFORMATION, INFORMATION_QUIT)  \
    X(SPLASH, SPLASH_STARTING)        \
    X(SPLASH, SPLASH_ABOUT)           \
    X(SPLASH, SPLASH_HOME)            \
    X(SPLASH, SPLASH_SUPPORT)         \
    X(SPLASH, SPLASH_CLOSE)
