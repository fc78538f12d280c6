#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acquisition/records.h"
#include "app/settings.h"
#include "app/shutdown.h"
#include "files/file_menu.h"
#include "lang/options.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

constexpr const char* kUir = "kelta.uir";
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void FillSplash(int splash) {
    int month = 1, day = 1, year = 2000;
    GetFileDate(GetExecutablePath(), month, day, year);
    char buf[160];
    if (langue == 1)
        std::snprintf(buf, sizeof buf, "%02d %s %d", day, kMonths[(month + 11) % 12], year);
    else
        std::snprintf(buf, sizeof buf, "%02d-%02d-%d", day, month, year);
    ui::SetCtrlVal(splash, uir::SPLASH_DATE, std::string(buf));
    ui::SetCtrlAttribute(splash, uir::SPLASH_DATE, ui::ATTR_VISIBLE, 0);

    titrePanel = std::string(kProductName) + " " + kVersionText;
    ui::SetCtrlVal(splash, uir::SPLASH_TITLE, titrePanel);
    std::snprintf(buf, sizeof buf,
                  "\xA9 %d The KELTA developers. All rights reserved.\n"
                  "KELTA %d is protected by copyright law; copy it only as its licence allows.",
                  year, year);
    ui::SetCtrlVal(splash, uir::SPLASH_NOTICE, std::string(buf));
}

}  // namespace

void RegisterCallbacks() {
    ui::RegisterCallback("Sortir", Sortir);
    ui::RegisterCallback("Gestion_fichier", Gestion_fichier);
    ui::RegisterCallback("Gestion_options", Gestion_options);
}

int StartUp() {
    RegisterCallbacks();
    ui::SetWaitCursor(1);

    ui::SetApplicationIcon(FindResource("toolbar/kelta.ico"));
    FenPrinc.splash = ui::LoadPanel(0, kUir, uir::SPLASH);
    if (FenPrinc.splash < 0) {
        FenPrinc.splash = 0;
        ui::MessagePopup("", "FATAL RUNTIME ERROR\n\nFile KELTA.UIR not found !\n");
        ui::SetWaitCursor(0);
        return -1;
    }

    directory = GetProjectDir();
    FillSplash(FenPrinc.splash);
    ui::InstallPopup(FenPrinc.splash);
    ui::ProcessDrawEvents();
    Delay(1.0);

    nbPanel = 2;
    Excel.running = 0;
    Acq.configState = 0;
    Acq.nbPoints = 0;
    Acq.capacity = kPointCapacity;

    FenPrinc.main = ui::LoadPanel(0, kUir, uir::MAIN);
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_BACKCOLOR, CouleurFond);
    menu = ui::GetPanelMenuBar(FenPrinc.main);

    Info[0].panel = ui::LoadPanel(FenPrinc.main, kUir, uir::DATA);
    Info[1].panel = ui::LoadPanel(FenPrinc.main, kUir, uir::LCD);

    rep_ini = JoinPath(directory, "kelta.ini");
    Charge_config();

    ui::SetPanelAttribute(Info[0].panel, ui::ATTR_BACKCOLOR, CouleurFond);

    Info[0].menuItem = ui::NewMenuItem(menu, uir::MENU_WINDOW, tr::T(tr::donnee), -1, nullptr, nullptr);
    Info[1].menuItem = ui::NewMenuItem(menu, uir::MENU_WINDOW, "LCD", -1, nullptr, nullptr);

    ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_TITLE, titrePanel);
    ui::DisplayPanel(FenPrinc.main);
    ui::DisplayPanel(Info[0].panel);
    ui::DisplayPanel(Info[1].panel);

    tIcon = ui::InstallSysTrayIcon(FindResource("toolbar/kelta.ico"), titrePanel, IconFunc);
    ui::AttachTrayIconMenu(tIcon);
    ui::InsertTrayIconMenuItem(tIcon, tr::T(tr::quitter));

    ui::RemovePopup(FenPrinc.splash);
    ui::SetWaitCursor(0);
    return 0;
}

int KeltaMain(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    if (headless) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!headless && (!platform || !*platform) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "kelta: no display found. Start it from a desktop session, under xvfb-run, "
                     "or with --headless.\n");
        return 1;
    }
    InitProgramDirectory(argc, argv);
    ui::InitUserInterface(argc, argv);
    if (StartUp() != 0) return 1;
    const int code = ui::RunUserInterface();
    if (tIcon > 0) ui::RemoveSysTrayIcon(tIcon);
    tIcon = 0;
    return code < 0 ? 1 : code;
}

}  // namespace kelta
