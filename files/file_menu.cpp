#include "files/file_menu.h"

#include "acquisition/records.h"
#include "app/shutdown.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {

void Gestion_fichier(int menuBar, int menuItem, void* callbackData, int panel) {
    switch (menuItem) {
        case uir::MENU_FILE_EXIT:
            Sortir(FenPrinc.main, ui::EVENT_CLOSE, nullptr, 0, 0);
            break;
        default:
            break;
    }
}

}  // namespace kelta
