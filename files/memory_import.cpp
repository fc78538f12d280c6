#include "files/memory_import.h"

#include <cstdint>
#include <vector>

#include "acquisition/dialog.h"
#include "acquisition/records.h"
#include "acquisition/setup_menu.h"
#include "display/progress.h"
#include "display/screen.h"
#include "display/windows.h"
#include "files/file_menu.h"
#include "files/journal.h"
#include "instrument/memory.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

int g_import = 0;

// measType of a secondary quiro channel filled from memory: its unit text comes from the
// recording's quantity code.
constexpr int kMemoryQuantity = 100;
// lancement while an Import MEM waits for the communication set-up.
constexpr int kImportWaiting = 10;
// Time-out of channel 0's link once the dialog is left, on the port number taken modulo 1000
// (a quiro instrument on the USB bridge is stored 1000 above its port).
constexpr double kLinkTimeout = 1.0;
constexpr int kUsbPortOffset = 1000;

// What Quit and the close box do before the dialog goes.
void LeaveImport() { SetComTime(Mesure[0].port % kUsbPortOffset, kLinkTimeout); }

void QuitImport() {
    LeaveImport();
    CloseDialog(g_import);
}

// The graph windows and the derived curves go; Maj_connexion builds one window per channel
// in use.
void RebuildWindowsForImport() {
    CloseGraphWindows();
    for (DerivedRecord& d : XY) d.title.clear();
    RebuildChannelWindows();
}

void ImportChosenEntry() {
    int count = 0;
    ui::GetNumListItems(g_import, IMPORT_LIST, count);
    if (count <= 0) return;
    int row = -1, k = -1;
    ui::GetCtrlIndex(g_import, IMPORT_LIST, row);
    if (row < 0 || ui::GetValueFromIndex(g_import, IMPORT_LIST, row, k) != 0 || k < 0 || k >= kStoreEntries) return;
    // The recording in memory is replaced: points never saved are given up only when the user
    // says so (the dialog stays open otherwise).
    if (!MayDiscardPoints()) return;
    MarkPointsDiscarded();

    const StoreRecord& s = Store[static_cast<std::size_t>(k)];
    Acq.fileDay = s.day;
    Acq.fileMonth = s.month;
    Acq.fileYear = s.year;
    Acq.fileHour = s.hour;
    Acq.fileMinute = s.minute;
    Acq.fileSecond = s.second;
    Acq.memPoints = s.points;
    Acq.memInterval = s.interval;
    Acq.memType = s.type;
    Acq.startDay = Acq.fileDay;
    Acq.startMonth = Acq.fileMonth;
    Acq.startYear = Acq.fileYear;
    Acq.startSecond = 3600 * s.hour + 60 * s.minute + s.second;

    SetImportedChannels(Mesure[0].family, Acq.memType);
    RebuildWindowsForImport();
    Gestion_parametre(menu, MENU_SETUP_ABSTIME, nullptr, FenPrinc.main);
    ui::ProcessDrawEvents();

    ImportStore_DMM(Mesure[0].port, k);
    ProgressClose();  // a failed transfer leaves its progress popup to the dialog
    QuitImport();
}

}  // namespace

void SetImportedChannels(int family, int type) {
    const auto code = static_cast<std::uint32_t>(type);
    Mesure[0].fromFile = 1;
    for (int ch = 1; ch < kChannels; ++ch) Mesure[static_cast<std::size_t>(ch)].fromFile = 0;
    if (family == kFamilyQuiro) {
        // Top byte: the main quantity; each lower byte, from the highest, a value of channel 1..3.
        Mesure[0].measType = (code >> 24) != 0 ? 1 : 0;
        Mesure[0].range = 0;
        for (int ch = 1; ch < kChannels; ++ch) {
            if (((code >> (8 * (3 - ch))) & 0xFFu) == 0) continue;
            ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
            m.fromFile = 1;
            m.measType = kMemoryQuantity;
        }
    } else if (family == kFamilyVarel) {
        // A code that is no multiple of 10 holds three values per sample: channels 0, 1 and 2.
        const int used = type % 10 != 0 ? 1 : 0;
        Mesure[1].fromFile = used;
        Mesure[2].fromFile = used;
    }
}

void Traduc_importer() {
    if (g_import <= 0) return;
    ui::SetPanelAttribute(g_import, ui::ATTR_TITLE, tr::T(tr::importer));
    ui::SetCtrlVal(g_import, IMPORT_HEADER,
                   FormatText("N\xB0   %s      %s   Pts   %s", tr::T(tr::date), tr::T(tr::heure), tr::T(tr::config)));
    ui::SetCtrlAttribute(g_import, IMPORT_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
}

void ImportCommand() {
    lancement = kImportWaiting;
    if (Acq.configState == 0) {
        // The Communication dialog's OK gives this command again.
        Gestion_parametre(menu, MENU_SETUP_COMM, nullptr, FenPrinc.main);
        return;
    }
    // The import is carried out now: nothing is left waiting for a later communication OK.
    lancement = 0;
    const int family = Mesure[0].family;
    if (family != kFamilyVarel && family != kFamilyQuiro) {
        Popup_erreur(13);
        return;
    }
    if (LoadDialog(IMPORT, g_import, Traduc_importer, LeaveImport) <= 0) return;
    std::vector<CatalogueLine> lines;
    Store_DMM(Mesure[0].port, lines);  // an unreadable catalogue lists nothing
    for (const CatalogueLine& line : lines) ui::InsertListItem(g_import, IMPORT_LIST, -1, line.text, line.entry);
    if (!lines.empty()) ui::SetCtrlIndex(g_import, IMPORT_LIST, 0);
    ShowDialog(g_import);
}

int Importer(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != g_import || g_import <= 0) return 0;
    if (control == IMPORT_OK) ImportChosenEntry();
    else if (control == IMPORT_QUIT) QuitImport();
    return 0;
}

int ImportPanel() { return g_import; }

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
    ui::RegisterCallback("Importer", Importer);
}

}  // namespace kelta
