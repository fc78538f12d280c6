#include "app/settings.h"

#include <algorithm>
#include <cmath>

#include "lang/messages.h"
#include "lang/translations.h"
#include "app/options.h"
#include "files/file_menu.h"
#include "platform/clock.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

int MainPanel() { return FenPrinc.main; }

void SetCheck(int item, int on) {
    if (menu > 0) ui::SetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, on);
}

void ApplyToRecords(const SettingsData& d) {
    premInstall = d.premInstall;
    Acq.interval = d.interval;
    Acq.fastInterval = d.fastInterval;
    Acq.fastChannel = d.fastChannel;
    Acq.fastThreshold = d.fastThreshold;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        CopyStoredChannelFields(d.channels[static_cast<std::size_t>(ch)], m);
        m.window = -1;
    }
    Acq.trigDelay = d.trigDelay;
    Acq.trigState = d.trigState;
    Acq.relativeTime = d.relativeTime;
    mem_hrel = std::isfinite(d.trigDelay) && std::fabs(d.trigDelay) < 2e9 ? static_cast<int>(d.trigDelay) : 0;
    Excel.workDir = d.excelDir;
    RepTravail = d.workDir;
    color = d.colors;
    langue = d.langue;
    nom = d.recent;
}

}  // namespace

// ---- records and window --------------------------------------------------------------------

SettingsData CollectSettings() {
    SettingsData d;
    d.premInstall = premInstall;
    d.saveOnExit = 1;
    d.interval = Acq.interval;
    d.fastInterval = Acq.fastInterval;
    d.fastChannel = Acq.fastChannel;
    d.fastThreshold = Acq.fastThreshold;
    d.channels = Mesure;
    d.trigDelay = Acq.trigDelay;
    d.trigState = Acq.trigState;
    d.relativeTime = Acq.relativeTime;
    d.excelDir = Excel.workDir;
    d.workDir = RepTravail;
    d.colors = color;
    d.langue = langue;
    d.recent = nom;
    const int main = MainPanel();
    if (main > 0) {
        ui::GetPanelAttribute(main, ui::ATTR_WINDOW_ZOOM, d.zoom);
        if (d.zoom != 0) {
            d.top = kZoomedTop, d.left = kZoomedLeft, d.height = kZoomedHeight, d.width = kZoomedWidth;
        } else {
            ui::GetPanelAttribute(main, ui::ATTR_TOP, d.top);
            ui::GetPanelAttribute(main, ui::ATTR_LEFT, d.left);
            ui::GetPanelAttribute(main, ui::ATTR_HEIGHT, d.height);
            ui::GetPanelAttribute(main, ui::ATTR_WIDTH, d.width);
        }
    }
    return d;
}

void Sauvegarde_Ini(std::FILE* f) {
    if (!f) return;
    const std::string text = FormatSettings(CollectSettings());
    std::fwrite(text.data(), 1, text.size(), f);
}

bool WriteSettingsFile() { return WriteFileAtomically(rep_ini, FormatSettings(CollectSettings())); }

int UserLanguage() {
    static constexpr const char* kCodes[tr::kLanguages] = {"fr", "en", "de", "es", "it"};
    const std::string code = ui::SystemLanguage();
    for (int k = 0; k < tr::kLanguages; ++k)
        if (code == kCodes[k]) return k;
    return 1;  // English for every other language
}

void FitPlacement(int& top, int& left, int& height, int& width, const ui::ScreenArea& area) {
    const auto fit = [](int& size, int smallest, int room, int fallback) {
        if (size < smallest || size > room) size = std::min(fallback, room);
    };
    fit(height, kMinMainHeight, area.height, kZoomedHeight);
    fit(width, kMinMainWidth, area.width, kZoomedWidth);
    // Computed in 64 bits: a damaged file may hold any int.
    const auto within = [](int& at, int size, int start, int room) {
        const long long last = static_cast<long long>(start) + room - size;
        at = static_cast<int>(std::clamp<long long>(at, start, std::max<long long>(start, last)));
    };
    within(top, height, area.top, area.height);
    within(left, width, area.left, area.width);
}

void Valeur_par_defaut() {
    SettingsData d;          // every stored value at its default
    d.channels[0].port = 1;  // a quiro instrument on the first serial port
    d.excelDir = directory;
    d.workDir = directory;
    d.recent = nom;          // the recent files are not settings
    ApplyToRecords(d);
}

void Charge_config() {
    SettingsData d;
    std::string text;
    const bool exists = ReadWholeFile(rep_ini, text);
    if (exists && ParseSettings(text, d)) {
        ApplyToRecords(d);
    } else {
        langue = UserLanguage();  // no language chosen yet: the user's own speaks
        Popup_erreur(0);
        // The user's damaged file is kept beside the new one rather than deleted.
        if (exists) RenameFile(rep_ini, rep_ini + ".bad");
        Valeur_par_defaut();
        langue = UserLanguage();
        d = CollectSettings();
        d.saveOnExit = 1;
        WriteSettingsFile();
    }

    // Main window placement, on the screens whatever the file says.
    const int main = MainPanel();
    if (main > 0) {
        if (ui::ScreenArea area; ui::GetScreenArea(area)) FitPlacement(d.top, d.left, d.height, d.width, area);
        if (d.zoom == 0) {
            ui::SetPanelAttribute(main, ui::ATTR_TOP, d.top);
            ui::SetPanelAttribute(main, ui::ATTR_LEFT, d.left);
            ui::SetPanelAttribute(main, ui::ATTR_HEIGHT, d.height);
            ui::SetPanelAttribute(main, ui::ATTR_WIDTH, d.width);
        } else {
            ui::SetPanelAttribute(main, ui::ATTR_WINDOW_ZOOM, d.zoom);
        }
    }

    SetCheck(uir::MENU_OPTIONS_SAVE, d.saveOnExit ? 1 : 0);

    // Recent files: one File-menu item per entry, before the end of the recent-file block.
    BuildRecentMenu();

    SetCheck(uir::MENU_SETUP_ABSTIME, Acq.relativeTime == 0 ? 1 : 0);
    SetCheck(uir::MENU_SETUP_RELTIME, Acq.relativeTime == 1 ? 1 : 0);

    GetSystemDate(Acq.startMonth, Acq.startDay, Acq.startYear);
    Acq.startSecond = SecondsSinceMidnight();

    // Reading timer: 0 stands for 0.5 s. In Manual mode (-1) the timer never runs; it keeps
    // a 1 s period so that enabling it by mistake cannot flood the instruments.
    if (main > 0) {
        const double period = Acq.interval == 0 ? 0.5 : Acq.interval > 0 ? Acq.interval : 1.0;
        ui::SetCtrlAttribute(main, uir::MAIN_TIMER, ui::ATTR_INTERVAL, period);
    }

    // Trigger state and filter flag follow from the channels, CH1 first.
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (Acq.trigState == 0 && m.trigKind != 0) Acq.trigState = 1;
        if (m.trigKind == 7) Acq.trigState = 2;
        if (m.trigKind == 8) Acq.trigState = 3;
        if (m.filterKind != 0) Acq.filterActive = 1;
        m.plot = -1;
        m.curveColor = color[static_cast<std::size_t>(ch)];
        m.fromFile = 0;
    }

    if (Acq.fastInterval != -1) val = Acq.fastInterval == 0 ? 15000 : 30000 * Acq.fastInterval;

    // First start: the user chooses the language; the one of the user's locale is offered first
    // and stays when nobody answers.
    if (premInstall == 0) {
        langue = UserLanguage();
        const int panel = ui::LoadPanel(0, "kelta.uir", uir::LANGUE);
        if (panel > 0) {
            FenPrinc.langue = panel;
            static constexpr int kButtons[5] = {uir::LANGUE_FR, uir::LANGUE_GB, uir::LANGUE_DE, uir::LANGUE_ES,
                                                uir::LANGUE_IT};
            ui::InstallPopup(panel);
            ui::SetActiveCtrl(panel, kButtons[langue]);
            const int chosen = ui::GetPopupCommit(panel);
            for (int k = 0; k < 5; ++k)
                if (chosen == kButtons[k]) langue = k;
            premInstall = 1;
            WriteSettingsFile();
            ui::RemovePopup(panel);
            ui::DiscardPanel(panel);
            FenPrinc.langue = 0;
        }
    }

    // Apply the language as if its entry of the Language menu had been chosen.
    Gestion_options(menu, uir::MENU_LANGUAGE_FR + langue, nullptr, main);
}

bool Sauvegarde_recents() {
    std::string old;
    if (!ReadWholeFile(rep_ini, old)) {
        Popup_erreur(0);
        return false;
    }
    if (!WriteFileAtomically(rep_ini, RewriteRecents(old, nom))) {
        Popup_erreur(0);
        return false;
    }
    return true;
}

}  // namespace kelta
