#include "files/file_menu.h"

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_menu.h"
#include "display/screen.h"
#include "files/memory_import.h"
#include "files/toolbar.h"
#include "lang/language.h"
#include "resources/uir.h"

namespace kelta {
namespace {

std::function<void()> g_exit;

}  // namespace

void SetExitCommand(std::function<void()> exit) { g_exit = std::move(exit); }

void InstallFileHooks() {
    SetRecordingLockHook(Ctrl_toolbar);
    SetLanguageListener("toolbar", BuildToolbar);
    InstallImportScreen();
    SetFileCommand([](int item) { Gestion_fichier(menu, item, nullptr, FenPrinc.main); });
}

void Gestion_fichier(int menuBar, int menuItem, void* callbackData, int panel) {
    switch (menuItem) {
        case uir::MENU_FILE_NEW: ClearRecording(); break;
        case uir::MENU_FILE_RUN: Run(); break;
        case uir::MENU_FILE_STOP: Stop(); break;
        case uir::MENU_FILE_EXIT:
            if (g_exit) g_exit();
            break;
        default: break;
    }
}

}  // namespace kelta
