/*
 * Lists the communication, measurement and factor panels and their controls as X-macro entries,
 * which resources/uir.h expands into identifiers and name tables. Each dialog carries one block of
 * controls per channel, suffixed 1 to 4, placed after its shared captions and before OK and Quit.
 * The suffix is part of both the constant and the widget name the form must carry.
 */
#pragma once
// Panels and controls of the dialogs that set the channels up: communication, measurement and
// entry factor (included by resources/uir.h). Panels: constant, form file (without .ui).
// Controls: owning panel, constant.

#define KELTA_UIR_SETUP_PANELS(X) \
    X(COMM, "communication")      \
    X(MES, "mesure")              \
    X(FAC, "facteur")

// Five entries per channel, so in ControlId each channel's block starts five after the previous
// one: COMM_CHANNEL2 is COMM_CHANNEL1 + 5.
#define KELTA_UIR_COMM(X) \
    X(COMM, COMM_CHANNEL1) \
    X(COMM, COMM_FAMILY1) \
    X(COMM, COMM_PORT1) \
    X(COMM, COMM_USB1) \
    X(COMM, COMM_DEVICE1) \
    X(COMM, COMM_CHANNEL2) \
    X(COMM, COMM_FAMILY2) \
    X(COMM, COMM_PORT2) \
    X(COMM, COMM_USB2) \
    X(COMM, COMM_DEVICE2) \
    X(COMM, COMM_CHANNEL3) \
    X(COMM, COMM_FAMILY3) \
    X(COMM, COMM_PORT3) \
    X(COMM, COMM_USB3) \
    X(COMM, COMM_DEVICE3) \
    X(COMM, COMM_CHANNEL4) \
    X(COMM, COMM_FAMILY4) \
    X(COMM, COMM_PORT4) \
    X(COMM, COMM_USB4) \
    X(COMM, COMM_DEVICE4) \
    X(COMM, COMM_OK) \
    X(COMM, COMM_QUIT)

// Three shared captions, then four entries per channel: MES_TYPE2 is MES_TYPE1 + 4.
#define KELTA_UIR_MES(X) \
    X(MES, MES_TYPE_CAPTION) \
    X(MES, MES_RANGE_CAPTION) \
    X(MES, MES_MODE_CAPTION) \
    X(MES, MES_TYPE1) \
    X(MES, MES_RANGE1) \
    X(MES, MES_MODE1) \
    X(MES, MES_REF1) \
    X(MES, MES_TYPE2) \
    X(MES, MES_RANGE2) \
    X(MES, MES_MODE2) \
    X(MES, MES_REF2) \
    X(MES, MES_TYPE3) \
    X(MES, MES_RANGE3) \
    X(MES, MES_MODE3) \
    X(MES, MES_REF3) \
    X(MES, MES_TYPE4) \
    X(MES, MES_RANGE4) \
    X(MES, MES_MODE4) \
    X(MES, MES_REF4) \
    X(MES, MES_OK) \
    X(MES, MES_QUIT)

// Two shared captions, then six entries per channel: FAC_CHANNEL3 is FAC_CHANNEL1 + 12.
#define KELTA_UIR_FAC(X) \
    X(FAC, FAC_FUNC_CAPTION) \
    X(FAC, FAC_UNIT_CAPTION) \
    X(FAC, FAC_CHANNEL1) \
    X(FAC, FAC_FUNC1) \
    X(FAC, FAC_UNIT1) \
    X(FAC, FAC_A1) \
    X(FAC, FAC_B1) \
    X(FAC, FAC_C1) \
    X(FAC, FAC_CHANNEL2) \
    X(FAC, FAC_FUNC2) \
    X(FAC, FAC_UNIT2) \
    X(FAC, FAC_A2) \
    X(FAC, FAC_B2) \
    X(FAC, FAC_C2) \
    X(FAC, FAC_CHANNEL3) \
    X(FAC, FAC_FUNC3) \
    X(FAC, FAC_UNIT3) \
    X(FAC, FAC_A3) \
    X(FAC, FAC_B3) \
    X(FAC, FAC_C3) \
    X(FAC, FAC_CHANNEL4) \
    X(FAC, FAC_FUNC4) \
    X(FAC, FAC_UNIT4) \
    X(FAC, FAC_A4) \
    X(FAC, FAC_B4) \
    X(FAC, FAC_C4) \
    X(FAC, FAC_OK) \
    X(FAC, FAC_QUIT)

#define KELTA_UIR_SETUP_CONTROLS(X) \
    KELTA_UIR_COMM(X)               \
    KELTA_UIR_MES(X)                \
    KELTA_UIR_FAC(X)
