#include "files/file_menu.h"

#include <cctype>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_menu.h"
#include "display/screen.h"
#include "files/export.h"
#include "files/journal.h"
#include "files/live_stream.h"
#include "files/memory_import.h"
#include "files/printing.h"
#include "files/recording_file.h"
#include "files/recording_format.h"
#include "files/toolbar.h"
#include "lang/language.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/text.h"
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

// Opens path by its kind; false when it is of neither readable kind.
bool OpenByKind(const std::string& path) {
    switch (KindOfPath(path)) {
        case RecordingKind::Recording: Ouverture_fichier(path, 0); return true;
        case RecordingKind::Memory: Ouverture_fichier(path, 1); return true;
        case RecordingKind::Text: break;
    }
    return false;
}

// Open: an existing file chosen from the working directory, read as its name says.
void OpenCommand() {
    if (!MayDiscardPoints()) return;
    std::string path;
    if (ui::FileSelectPopup(RepTravail, "*.dat", "*.dat;*.mem", tr::T(tr::ouvrir), true, false, path) !=
        ui::VAL_EXISTING_FILE_SELECTED)
        return;
    RepTravail = Truncated(DirectoryPart(path), kPathMax);
    if (!OpenByKind(path)) Popup_erreur(3);
}

// Save: a name chosen in the working directory; the dialog comes back until an existing file
// is confirmed or a new name given. A recording imported from an instrument's memory is offered
// as a memory recording file.
void SaveCommand() {
    if (Acq.nbPoints == 0) return;
    const bool memory = Mesure[0].fromFile == 1;
    for (;;) {
        std::string path;
        const int chosen = ui::FileSelectPopup(RepTravail, memory ? "*.mem" : "*.dat", memory ? "*.mem;*.txt" : "*.dat;*.txt",
                                               tr::T(tr::enregist), true, true, path);
        if (chosen == ui::VAL_NO_FILE_SELECTED) return;
        // Replacing a file must be asked for: No is the default, for Enter and Escape alike.
        if (chosen == ui::VAL_EXISTING_FILE_SELECTED &&
            ui::GenericMessagePopup(tr::T(tr::enregist), tr::T(tr::confir2), tr::CmdOui(), tr::CmdNon(), "", 2, 2) != 1)
            continue;
        RepTravail = Truncated(DirectoryPart(path), kPathMax);
        Sauvegarde_fichier(path);
        return;
    }
}

// A recent-file entry: its path (the entry after "__n ", as stored: the menu shows it converted
// for display) opened by its kind; a path of neither readable kind is passed over.
void OpenRecent(int j) {
    const std::string& entry = nom[static_cast<std::size_t>(j)];
    if (EntryEmpty(entry) || !MayDiscardPoints()) return;
    OpenByKind(EntryPath(entry));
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

// New: the recording emptied; its points, if any, are given up.
void NewRecording() {
    ClearRecording();
    MarkPointsDiscarded();
}

void InstallFileHooks() {
    SetRecordingLockHook([](int lock) {
        Ctrl_toolbar(lock);
        if (lock) JournalRecordingStarts();
        else JournalRecordingStops();
    });
    SetPointStoredHook([](int n, const std::string& row) {
        MarkPointsUnsaved();
        JournalPoint(n, row);
        StreamPoint(n, row);
    });
    SetLanguageListener("toolbar", BuildToolbar);
    InstallImportScreen();
    InstallExportScreen();
    InstallPrintScreen();
    // A set-up dialog's New follows a change the user made in it: no question.
    SetFileCommand([](int item) {
        if (item == uir::MENU_FILE_NEW) NewRecording();
        else Gestion_fichier(menu, item, nullptr, FenPrinc.main);
    });
}

void Gestion_fichier(int menuBar, int menuItem, void* callbackData, int panel) {
    switch (menuItem) {
        case uir::MENU_FILE_NEW:
            if (MayDiscardPoints()) NewRecording();
            break;
        case uir::MENU_FILE_OPEN: OpenCommand(); break;
        case uir::MENU_FILE_SAVE: SaveCommand(); break;
        case uir::MENU_FILE_IMPORT: ImportCommand(); break;
        case uir::MENU_FILE_RUN: Run(); break;
        case uir::MENU_FILE_STOP: Stop(); break;
        case uir::MENU_FILE_PRINT: PrintCommand(); break;
        case uir::MENU_FILE_EXIT:
            if (g_exit) g_exit();
            break;
        default: {
            const int j = RecentEntryOfItem(menuItem);
            if (j >= 0) OpenRecent(j);
            break;
        }
    }
}

}  // namespace kelta
