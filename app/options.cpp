/*
 * Handles the Options menu. A language entry unchecks the current language, checks the new one,
 * relabels the interface and copies that language's manual into place. The save entry flips its
 * own check mark, and the other entries open the spreadsheet export panel or the Functions dialog.
 */
#include "app/options.h"

#include "acquisition/records.h"
#include "display/functions.h"
#include "files/export.h"
#include "lang/language.h"
#include "lang/translations.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {

using namespace uir;
// The entries are numbered from MENU_LANGUAGE_FR in the order of langue, so an item minus
// MENU_LANGUAGE_FR is the language index.
static_assert(MENU_LANGUAGE_GB == MENU_LANGUAGE_FR + 1 && MENU_LANGUAGE_DE == MENU_LANGUAGE_FR + 2 &&
                  MENU_LANGUAGE_ES == MENU_LANGUAGE_FR + 3 && MENU_LANGUAGE_IT == MENU_LANGUAGE_FR + 4,
              "the language entries follow the order of langue");

namespace {

// Switches the interface to language k and puts that language's manual in place as KELTA.pdf.
void SelectLanguage(int k) {
    ui::SetWaitCursor(1);
    // A langue out of range has no entry to uncheck.
    if (langue >= 0 && langue < tr::kLanguages) ui::SetMenuBarAttribute(menu, MENU_LANGUAGE_FR + langue, ui::ATTR_CHECKED, 0);
    langue = k;
    ui::SetMenuBarAttribute(menu, MENU_LANGUAGE_FR + k, ui::ATTR_CHECKED, 1);
    Changement_langue();
    const std::string manual = JoinPath(directory, "KELTA.pdf");
    // The old manual is deleted before the copy.
    DeleteFile(manual);
    CopyFile(FindResource(std::string("help/KELTA_") + tr::country[static_cast<std::size_t>(k)] + ".pdf"), manual);
    ui::SetWaitCursor(0);
}

}  // namespace

void Gestion_options(int menuBar, int menuItem, void* callbackData, int panel) {
    if (menuItem >= MENU_LANGUAGE_FR && menuItem <= MENU_LANGUAGE_IT) {
        SelectLanguage(menuItem - MENU_LANGUAGE_FR);
        return;
    }
    switch (menuItem) {
        case MENU_OPTIONS_SAVE: {
            int on = 0;
            // The check mark alone holds this setting, and each choice flips it.
            ui::GetMenuBarAttribute(menu, MENU_OPTIONS_SAVE, ui::ATTR_CHECKED, on);
            ui::SetMenuBarAttribute(menu, MENU_OPTIONS_SAVE, ui::ATTR_CHECKED, on ? 0 : 1);
            break;
        }
        case MENU_OPTIONS_EXCEL:
            Ouvrir_excel();
            break;
        case MENU_OPTIONS_FUNCTIONS:
            Ouvrir_fonctions();
            break;
        default:
            break;
    }
}

}  // namespace kelta
