#include "app/shutdown.h"

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "app/settings.h"
#include "display/windows.h"
#include "files/export.h"
#include "files/journal.h"
#include "instrument/instrument.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

void CloseSequence() {
    // 1. Settings: in full, or only line 1 and the recent files.
    int saveAll = 0;
    ui::GetMenuBarAttribute(menu, uir::MENU_OPTIONS_SAVE, ui::ATTR_CHECKED, saveAll);
    if (saveAll) WriteSettingsFile();  // a file that cannot be written is skipped silently
    else Sauvegarde_recents();

    // 2-3. A recording ends; every instrument link closes.
    if (Acq.running == 1) Stop();
    for (int ch = 0; ch < kChannels; ++ch)
        if (ChannelConnected(ch)) Close_DMM(ch);

    // 4. Whatever the answer, the instruments are now closed and nothing is configured.
    lancement = 0;
    Acq.configState = 0;

    // 5. The question: Yes first (Enter), No second (Escape). Points never saved or exported
    // are lost on Yes: the question says so instead.
    const bool unsaved = PointsUnsaved() && Acq.nbPoints > 0;
    const int answer = ui::GenericMessagePopup(tr::T(tr::quitter), tr::T(unsaved ? tr::effacerDonnees : tr::confir1),
                                               tr::CmdOui(), tr::CmdNon(), "", 1, 2);
    if (answer != 1) return;
    MarkPointsDiscarded();

    // 7. Free, end the event loop, discard every panel; a sheet still being written is given up.
    if (Excel.running == 1) Fermeture_Excel();
    FreeAllBuffers();
    ui::QuitUserInterface(0);
    for (int* p : {&FenPrinc.excel, &FenPrinc.graphTemplate, &FenPrinc.splash}) {
        if (*p > 0) ui::DiscardPanel(*p);
        *p = 0;
    }
    for (int w = 0; w < nbPanel && w < kWindows; ++w) {
        if (Info[static_cast<std::size_t>(w)].panel > 0) ui::DiscardPanel(Info[static_cast<std::size_t>(w)].panel);
        Info[static_cast<std::size_t>(w)].panel = 0;
    }
    if (gToolbar > 0) ui::DiscardToolbar(gToolbar);
    gToolbar = 0;
    if (FenPrinc.main > 0) ui::DiscardPanel(FenPrinc.main);
    FenPrinc.main = 0;
    menu = 0;
}

}  // namespace

int Sortir(int panel, int event, void* callbackData, int eventData1, int eventData2) {
    switch (event) {
        case ui::EVENT_GOT_FOCUS:
            // Keep the focus in the child window the user was working in.
            if (grafic >= 0 && grafic < kWindows && Info[static_cast<std::size_t>(grafic)].panel > 0)
                ui::SetActivePanel(Info[static_cast<std::size_t>(grafic)].panel);
            break;
        case ui::EVENT_PANEL_SIZE:
            Gestion_fenetre(menu, uir::MENU_WINDOW_TILE, nullptr, panel);
            break;
        case ui::EVENT_CLOSE:
            CloseSequence();
            break;
        default:
            break;
    }
    return 0;
}

int IconFunc(int icon, int event, int eventData) {
    if (event == ui::TRAY_EVENT_MENU_ITEM_SELECTED) Sortir(FenPrinc.main, ui::EVENT_CLOSE, nullptr, 0, 0);
    return 0;
}

}  // namespace kelta
