#include "files/memory_import.h"

#include "display/progress.h"
#include "display/screen.h"
#include "files/file_menu.h"
#include "instrument/memory.h"
#include "lang/translations.h"
#include "resources/uir.h"

namespace kelta {

void InstallImportScreen() {
    ImportScreen screen;
    screen.begin = [] { ProgressOpen(tr::T(tr::importer)); };
    screen.progress = ProgressUpdate;
    screen.row = [](int sample, const std::string& row) { AppendDataRow(sample, row, false); };
    screen.failed = [] { Gestion_fichier(menu, uir::MENU_FILE_NEW, nullptr, FenPrinc.main); };
    screen.shown = [](unsigned channels) {
        ShowImport(channels);
        ProgressClose();
    };
    SetImportScreen(std::move(screen));
}

}  // namespace kelta
