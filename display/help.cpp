/*
 * Runs the Help menu: it opens the manual PDF found for the current country, opens the support
 * page whose address comes from a site setting or its default, or shows the About panel. The About
 * panel is the start-up splash panel, reused, or loaded again if it is gone; g_about marks it
 * while it is shown. Presentation then handles its two links and its close button. A link turns to
 * the visited colour before its page opens, and failures to open are reported in a Help message.
 */
#include "display/help.h"

#include <cstdio>

#include "acquisition/records.h"
#include "lang/translations.h"
#include "model/site_config.h"
#include "platform/desktop.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using uir::SPLASH_ABOUT;
using uir::SPLASH_CLOSE;
using uir::SPLASH_HOME;
using uir::SPLASH_SUPPORT;

// Used only for the langue 1 date. The index (month + 11) % 12 maps month 1 to Jan and month 12 to
// Dec.
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The callbacks act only on this panel, so events from the splash shown at start-up are ignored.
int g_about = 0;  // the splash panel while it is shown as the About panel

// format takes two %s, what and then more, which defaults to empty; snprintf cuts the text at 1199
// characters.
void Tell(const char* format, const std::string& what, const std::string& more = {}) {
    char text[1200];
    std::snprintf(text, sizeof text, format, what.c_str(), more.c_str());
    ui::MessagePopup(tr::T(tr::aide), text);
}

// An address of kelta.conf, shown in a message: its first 300 bytes as Windows-1252 text.
std::string Shown(const std::string& address) { return Cp1252FromUtf8(address.substr(0, 300)); }

// Opens a web page; says why when it cannot be (key names the kelta.conf setting).
void OpenPage(const std::string& address, const char* key) {
    // A refusal also names the setting that holds the address, so the user knows what to change;
    // any other result shows nothing.
    switch (OpenWebPage(address)) {
        case kDesktopRefused: Tell(tr::T(tr::adresseRefusee), Shown(address), key); break;
        case kDesktopNoHandler: Tell(tr::T(tr::ouvertureImpossible), Shown(address)); break;
        default: break;
    }
}

void OpenManual() {
    const std::string path = ManualPath();
    // A directory that bears the manual's name counts as missing.
    if (!FileExists(path) || DirectoryExists(path)) {
        Tell(tr::T(tr::manuelAbsent), DisplayPath(path));
        return;
    }
    if (OpenDocument(path) == kDesktopNoHandler) Tell(tr::T(tr::ouvertureImpossible), DisplayPath(path));
}

// A handle counts only while it is positive and the panel comes from the SPLASH form.
bool IsSplash(int panel) { return panel > 0 && ui::GetPanelFormId(panel) == uir::SPLASH; }

void ShowAbout() {
    // An About panel that is already shown is left as it is, so it is never installed as a popup
    // twice.
    if (IsSplash(g_about) && ui::IsPanelVisible(g_about)) return;
    int panel = FenPrinc.splash;
    if (!IsSplash(panel)) {  // discarded after start-up: loaded again
        panel = ui::LoadPanel(FenPrinc.main, "kelta.uir", uir::SPLASH);
        if (panel <= 0) return;
        FenPrinc.splash = panel;
    }
    Remplir_presentation(panel);
    ui::SetPanelAttribute(panel, ui::ATTR_TITLE, titrePanel);
    // The same panel also serves at start-up, so the About parts are shown here and the start-up
    // text is hidden.
    ui::SetCtrlAttribute(panel, uir::SPLASH_DATE, ui::ATTR_VISIBLE, 1);
    ui::SetCtrlAttribute(panel, uir::SPLASH_STARTING, ui::ATTR_VISIBLE, 0);
    ui::SetCtrlAttribute(panel, SPLASH_ABOUT, ui::ATTR_VISIBLE, 1);
    ui::SetCtrlAttribute(panel, SPLASH_HOME, ui::ATTR_LABEL_TEXT, tr::T(tr::lienAccueil));
    ui::SetCtrlAttribute(panel, SPLASH_SUPPORT, ui::ATTR_LABEL_TEXT, tr::T(tr::lienSupport));
    // A link already followed keeps the visited colour across openings; any other colour is reset
    // to the link colour.
    for (int link : {SPLASH_HOME, SPLASH_SUPPORT}) {
        int c = 0;
        ui::GetCtrlAttribute(panel, link, ui::ATTR_TEXT_COLOR, c);
        if (c != kVisitedLinkColour) ui::SetCtrlAttribute(panel, link, ui::ATTR_TEXT_COLOR, kLinkColour);
    }
    g_about = panel;
    ui::InstallPopup(panel);
    ui::SetActiveCtrl(panel, SPLASH_CLOSE);
}

// The panel is hidden but not discarded, so it stays in FenPrinc.splash for the next About.
// Clearing g_about first makes AboutPanel return 0.
void CloseAbout(int panel) {
    g_about = 0;
    ui::RemovePopup(panel);
    ui::SetCtrlAttribute(panel, SPLASH_ABOUT, ui::ATTR_VISIBLE, 0);
}

// A link: shown as followed at once, then its page opened.
void FollowLink(int panel, int link, const std::string& address, const char* key) {
    ui::SetCtrlAttribute(panel, link, ui::ATTR_TEXT_COLOR, kVisitedLinkColour);
    // Draws the new colour before the page opens or a message appears.
    ui::ProcessDrawEvents();
    OpenPage(address, key);
}

}  // namespace

std::string ManualPath() { return FindResource(std::string("help/KELTA_") + tr::Country() + ".pdf"); }

std::string SupportPageAddress() {
    // langue 0 uses the Fr key and default; every other language uses the En ones.
    return langue == 0 ? SiteSetting(kSupportKeyFr, kDefaultSupportFr) : SiteSetting(kSupportKeyEn, kDefaultSupportEn);
}

std::string HomePageAddress() { return SiteSetting(kHomeKey, kDefaultHome); }

void Gestion_aide(int, int menuItem, void*, int) {
    switch (menuItem) {
        case uir::MENU_HELP_CONTENTS: OpenManual(); break;
        case uir::MENU_HELP_SUPPORT: OpenPage(SupportPageAddress(), langue == 0 ? kSupportKeyFr : kSupportKeyEn); break;
        case uir::MENU_HELP_ABOUT: ShowAbout(); break;
        default: break;
    }
}

int AboutPanel() { return IsSplash(g_about) && ui::IsPanelVisible(g_about) ? g_about : 0; }

int Presentation(int panel, int control, int event, void*, int, int) {
    // Commit and left click both follow a link.
    if (event != ui::EVENT_COMMIT && event != ui::EVENT_LEFT_CLICK) return 0;
    if (panel != g_about || !IsSplash(panel)) return 0;
    switch (control) {
        case SPLASH_HOME: FollowLink(panel, control, HomePageAddress(), kHomeKey); break;
        case SPLASH_SUPPORT:
            FollowLink(panel, control, SupportPageAddress(), langue == 0 ? kSupportKeyFr : kSupportKeyEn);
            break;
        case SPLASH_CLOSE: CloseAbout(panel); break;
        default: break;
    }
    return 0;
}

int Fermeture_presentation(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE && panel == g_about && IsSplash(panel)) CloseAbout(panel);
    return 0;
}

void Remplir_presentation(int panel) {
    int month = 1, day = 1, year = 2000;
    GetFileDate(GetExecutablePath(), month, day, year);
    char buf[200];
    // langue 1 writes day 5 of month 3 as "05 Mar" followed by the year; other languages write
    // "05-03" followed by the year.
    if (langue == 1)
        std::snprintf(buf, sizeof buf, "%02d %s %d", day, kMonths[(month + 11) % 12], year);
    else
        std::snprintf(buf, sizeof buf, "%02d-%02d-%d", day, month, year);
    ui::SetCtrlVal(panel, uir::SPLASH_DATE, std::string(buf));
    ui::SetCtrlVal(panel, uir::SPLASH_TITLE, titrePanel);
    // The notice's year is the executable's file year as well.
    std::snprintf(buf, sizeof buf,
                  "\xA9 %d The KELTA developers. All rights reserved.\n"
                  "KELTA %d is protected by copyright law; copy it only as its licence allows.",
                  year, year);
    ui::SetCtrlVal(panel, uir::SPLASH_NOTICE, std::string(buf));
}

}  // namespace kelta
