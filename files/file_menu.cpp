#include "files/file_menu.h"

#include <cctype>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_menu.h"
#include "display/screen.h"
#include "files/memory_import.h"
#include "files/toolbar.h"
#include "lang/language.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

std::function<void()> g_exit;

// An entry is "__" + its position + a space + the path; five characters or fewer is none.
bool EntryEmpty(const std::string& entry) { return entry.size() <= 5; }

std::string EntryPath(const std::string& entry) { return entry.size() > 4 ? entry.substr(4) : std::string(); }

std::string Entry(int position, const std::string& path) { return "__" + std::to_string(position) + " " + path; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

}  // namespace

void BuildRecentMenu() {
    for (int& item : fichierMenu) {
        if (item > 0 && menu > 0) ui::DiscardMenuItem(menu, item);
        item = 0;
    }
    if (menu <= 0) return;
    for (int j = 0; j < kRecentFiles; ++j) {
        const std::string& entry = nom[static_cast<std::size_t>(j)];
        if (EntryEmpty(entry)) continue;
        const int item =
            ui::NewMenuItem(menu, uir::MENU_FILE, DisplayPath(entry), uir::MENU_FILE_RECENT_END, Gestion_fichier, nullptr);
        fichierMenu[static_cast<std::size_t>(j)] = item > 0 ? item : 0;
    }
}

void Memo_fichier(const std::string& path) {
    int found = kRecentFiles - 1;
    for (int j = 0; j < kRecentFiles; ++j)
        if (!EntryEmpty(nom[static_cast<std::size_t>(j)]) && SameIgnoringCase(EntryPath(nom[static_cast<std::size_t>(j)]), path)) {
            found = j;
            break;
        }
    for (int k = found - 1; k >= 0; --k)
        if (!EntryEmpty(nom[static_cast<std::size_t>(k)]))
            nom[static_cast<std::size_t>(k + 1)] = Entry(k + 2, EntryPath(nom[static_cast<std::size_t>(k)]));
    nom[0] = Entry(1, path);
    BuildRecentMenu();
}

int RecentEntryOfItem(int menuItem) {
    for (int j = 0; j < kRecentFiles; ++j)
        if (menuItem > 0 && fichierMenu[static_cast<std::size_t>(j)] == menuItem) return j;
    return -1;
}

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
        case uir::MENU_FILE_IMPORT: ImportCommand(); break;
        case uir::MENU_FILE_RUN: Run(); break;
        case uir::MENU_FILE_STOP: Stop(); break;
        case uir::MENU_FILE_EXIT:
            if (g_exit) g_exit();
            break;
        default: break;
    }
}

}  // namespace kelta
