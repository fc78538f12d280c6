#pragma once
// Panels and controls of the recording dialogs of the Setup menu (included by resources/uir.h).
// Panels: constant, form file (without .ui). Controls: owning panel, constant.

#define KELTA_UIR_RECORDING_PANELS(X) \
    X(TRI, "tri")                     \
    X(ALARME, "alarme")               \
    X(INTERVALLE, "intervalle")       \
    X(ECHELLE, "echelle")

// Sorting-out: channel list, condition ring, upper and lower values, one summary line per
// connected channel.
#define KELTA_UIR_TRI(X)  \
    X(TRI, TRI_CHANNEL)   \
    X(TRI, TRI_KIND)      \
    X(TRI, TRI_UPPER)     \
    X(TRI, TRI_LOWER)     \
    X(TRI, TRI_SUMMARY)   \
    X(TRI, TRI_OK)        \
    X(TRI, TRI_QUIT)

// Alarm of the current window: high and low switches with their thresholds, the sound switch.
#define KELTA_UIR_ALARME(X)    \
    X(ALARME, ALARME_HIGH_ON)  \
    X(ALARME, ALARME_HIGH)     \
    X(ALARME, ALARME_LOW_ON)   \
    X(ALARME, ALARME_LOW)      \
    X(ALARME, ALARME_SOUND)    \
    X(ALARME, ALARME_OK)       \
    X(ALARME, ALARME_QUIT)

// Reading interval: the two interval rings, the watched channel and its rate threshold, the
// recording duration and the capacity it leaves.
#define KELTA_UIR_INTERVALLE(X)                 \
    X(INTERVALLE, INTERVALLE_INTERVAL)          \
    X(INTERVALLE, INTERVALLE_FAST)              \
    X(INTERVALLE, INTERVALLE_CHANNEL)           \
    X(INTERVALLE, INTERVALLE_THRESHOLD)         \
    X(INTERVALLE, INTERVALLE_DURATION_ON)       \
    X(INTERVALLE, INTERVALLE_DURATION)          \
    X(INTERVALLE, INTERVALLE_CAPACITY_LABEL)    \
    X(INTERVALLE, INTERVALLE_CAPACITY)          \
    X(INTERVALLE, INTERVALLE_OK)                \
    X(INTERVALLE, INTERVALLE_QUIT)

// Scale of the current window's vertical axis.
#define KELTA_UIR_ECHELLE(X)              \
    X(ECHELLE, ECHELLE_FORMAT_LABEL)      \
    X(ECHELLE, ECHELLE_FORMAT)            \
    X(ECHELLE, ECHELLE_PRECISION)         \
    X(ECHELLE, ECHELLE_MODE)              \
    X(ECHELLE, ECHELLE_MAX)               \
    X(ECHELLE, ECHELLE_MIN)               \
    X(ECHELLE, ECHELLE_OK)                \
    X(ECHELLE, ECHELLE_QUIT)

#define KELTA_UIR_RECORDING_CONTROLS(X) \
    KELTA_UIR_TRI(X)                    \
    KELTA_UIR_ALARME(X)                 \
    KELTA_UIR_INTERVALLE(X)             \
    KELTA_UIR_ECHELLE(X)
