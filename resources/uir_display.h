#pragma once
// Panels and controls of the dialogs of the graph windows: the Functions dialog of the Options
// menu and the text-insertion dialog of the Edit menu (included by resources/uir.h).
// Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_DISPLAY_PANELS(X) \
    X(FONCTION, "fonction")         \
    X(INSERTEXT, "insertext")

// Functions dialog: the kind of derived curve (none, X-Y, sum, difference, product, quotient),
// its two source channels, OK and Quit.
#define KELTA_UIR_FONCTION(X)      \
    X(FONCTION, FONCTION_KIND)     \
    X(FONCTION, FONCTION_SOURCE1)  \
    X(FONCTION, FONCTION_SOURCE2)  \
    X(FONCTION, FONCTION_OK)       \
    X(FONCTION, FONCTION_QUIT)

// Text insertion: the annotation's text, the four arrows that move it, OK and Quit.
#define KELTA_UIR_INSERTEXT(X)     \
    X(INSERTEXT, INSERTEXT_TEXT)   \
    X(INSERTEXT, INSERTEXT_UP)     \
    X(INSERTEXT, INSERTEXT_LEFT)   \
    X(INSERTEXT, INSERTEXT_RIGHT)  \
    X(INSERTEXT, INSERTEXT_DOWN)   \
    X(INSERTEXT, INSERTEXT_OK)     \
    X(INSERTEXT, INSERTEXT_QUIT)

#define KELTA_UIR_DISPLAY_CONTROLS(X) \
    KELTA_UIR_FONCTION(X)             \
    KELTA_UIR_INSERTEXT(X)
