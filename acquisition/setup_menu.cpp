/*
 * Routes the Setup menu's items to the set-up dialogs and the time-mode switch, sends file
 * commands through a handler that another layer may install, and registers the callbacks of all
 * acquisition dialogs at once.
 */
#include "acquisition/setup_menu.h"

#include "acquisition/dialog.h"
#include "acquisition/records.h"
#include "acquisition/recording_dialogs.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_dialogs.h"
#include "acquisition/trigger.h"
#include "display/cursors.h"
#include "display/time_axis.h"
#include "lang/messages.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

// Empty until SetFileCommand; FileCommand then handles only Run itself and ignores every other
// item.
std::function<void(int)> g_fileCommand;

// Absolute (0) or relative (1) time in the data list and on the time axes.
void SetTimeMode(int relative) {
    // Exactly one of the two menu items stays checked, and each graph window showing a channel in
    // use or a derived curve is redrawn through its scroll callback; indices below 2 are the data
    // list and the LCD window.
    Acq.relativeTime = relative;
    if (menu > 0) {
        ui::SetMenuBarAttribute(menu, MENU_SETUP_ABSTIME, ui::ATTR_CHECKED, relative ? 0 : 1);
        ui::SetMenuBarAttribute(menu, MENU_SETUP_RELTIME, ui::ATTR_CHECKED, relative ? 1 : 0);
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (ChannelInUse(ch) && m.window >= 2 && m.window < nbPanel)
            ScrollBarCallback(Info[static_cast<std::size_t>(m.window)].panel, GRAPH_SCROLL, 6, nullptr, 0, 0);
    }
    for (int k = 1; k < kDerived; ++k) {
        const int w = XY[static_cast<std::size_t>(k)].window;
        if (w >= 2 && w < nbPanel) ScrollBarCallback(Info[static_cast<std::size_t>(w)].panel, GRAPH_SCROLL, 6, nullptr, 0, 0);
    }
    // The readouts show times in the new form.
    if (Info[0].panel > 0) IndexTableau(Info[0].panel, DATA_LIST, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
}

// Scales and Alarm act on the current graph window: none at all is said, the data list and
// the LCD window have neither.
bool GraphWindowChosen() {
    // With no window chosen, error 4 is shown; the data list and LCD window return false without a
    // message.
    if (grafic == -1) {
        Popup_erreur(4);
        return false;
    }
    return grafic >= 2 && grafic < nbPanel && grafic < kWindows;
}

}  // namespace

void Gestion_parametre(int menuBar, int menuItem, void* callbackData, int panel) {
    switch (menuItem) {
        case MENU_SETUP_COMM: OpenCommunication(); break;
        case MENU_SETUP_MEASURE: OpenMeasurement(); break;
        case MENU_SETUP_INTERVAL: OpenInterval(); break;
        case MENU_SETUP_TRIGGER: OpenTrigger(); break;
        case MENU_SETUP_SORT: OpenSorting(); break;
        case MENU_SETUP_ABSTIME: SetTimeMode(0); break;
        case MENU_SETUP_RELTIME: SetTimeMode(1); break;
        case MENU_SETUP_SCALES:
            if (GraphWindowChosen()) OpenScales();
            break;
        case MENU_SETUP_ALARM:
            if (GraphWindowChosen()) OpenAlarm();
            break;
        case MENU_SETUP_FACTOR: OpenFactor(); break;
        default: break;
    }
}

void SetFileCommand(std::function<void(int menuItem)> command) { g_fileCommand = std::move(command); }

// An installed handler takes every command; without one only Run has an effect.
void FileCommand(int menuItem) {
    if (g_fileCommand)
        g_fileCommand(menuItem);
    else if (menuItem == MENU_FILE_RUN)
        Run();
}

void RegisterSetupCallbacks() {
    ui::RegisterCallback("Gestion_parametre", Gestion_parametre);
    RegisterDialogCallbacks();
    RegisterSetupDialogCallbacks();
    RegisterTriggerCallbacks();
    RegisterRecordingDialogCallbacks();
}

}  // namespace kelta
