/*
 * Turns the command line into Options, then either prints the usage, converts a recording, runs a
 * timed recording or runs the interactive event loop. KeltaMain checks for a display and sets up
 * the program directory, using a temporary one for the demo that TempHome removes when KeltaMain
 * returns. It then calls StartUp, which registers the callbacks, shows the splash, loads the
 * panels, reads kelta.ini through Charge_config and installs the tray icon. Every option check
 * runs before the user interface is initialised, so a wrong command line never opens a window.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_menu.h"
#include "app/demo.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/shutdown.h"
#include "app/timed_run.h"
#include "display/colours.h"
#include "display/cursors.h"
#include "display/display_menu.h"
#include "display/edit_menu.h"
#include "display/functions.h"
#include "display/help.h"
#include "display/information.h"
#include "display/status_line.h"
#include "display/time_axis.h"
#include "display/windows.h"
#include "files/export.h"
#include "files/file_menu.h"
#include "files/journal.h"
#include "files/recording_file.h"
#include "files/recording_format.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

// The panel resource file from which every panel here is loaded.
constexpr const char* kUir = "kelta.uir";

// titrePanel also becomes the main window's title and the tray icon's tip, both set by StartUp
// after this call.
void FillSplash(int splash) {
    titrePanel = std::string(kProductName) + " " + kVersionText;
    Remplir_presentation(splash);
    ui::SetCtrlAttribute(splash, uir::SPLASH_DATE, ui::ATTR_VISIBLE, 0);
}

}  // namespace

// The exit command goes through Sortir's close event, so every way of quitting runs the same close
// sequence.
void RegisterCallbacks() {
    InstallRecordingHooks();
    InstallFileHooks();
    SetExitCommand([] { Sortir(FenPrinc.main, ui::EVENT_CLOSE, nullptr, 0, 0); });
    ui::RegisterCallback("Sortir", Sortir);
    ui::RegisterCallback("Gestion_fichier", Gestion_fichier);
    ui::RegisterCallback("Gestion_options", Gestion_options);
    ui::RegisterCallback("Gestion_fenetre", Gestion_fenetre);
    ui::RegisterCallback("Gestion_affichage", Gestion_affichage);
    ui::RegisterCallback("Couleurs", Couleurs);
    ui::RegisterCallback("Fermeture_couleurs", Fermeture_couleurs);
    ui::RegisterCallback("Informations", Informations);
    ui::RegisterCallback("Fermeture_informations", Fermeture_informations);
    ui::RegisterCallback("Gestion_aide", Gestion_aide);
    ui::RegisterCallback("Presentation", Presentation);
    ui::RegisterCallback("Fermeture_presentation", Fermeture_presentation);
    ui::RegisterCallback("Repere_fenetre", Repere_fenetre);
    ui::RegisterCallback("ScrollBarCallback", ScrollBarCallback);
    ui::RegisterCallback("ValCurseur", ValCurseur);
    ui::RegisterCallback("IndexTableau", IndexTableau);
    ui::RegisterCallback("Cadence", Cadence);
    ui::RegisterCallback("Gestion_edition", Gestion_edition);
    ui::RegisterCallback("Minmax", Minmax);
    ui::RegisterCallback("Fermeture_insertext", Fermeture_insertext);
    ui::RegisterCallback("Config_fonction", Config_fonction);
    ui::RegisterCallback("Fermeture_fonctions", Fermeture_fonctions);
    RegisterSetupCallbacks();
}

int StartUp() {
    RegisterCallbacks();
    // The wait cursor stays on until the end of StartUp; the failure path below turns it off
    // itself.
    ui::SetWaitCursor(1);

    ui::SetApplicationIcon(FindResource("toolbar/kelta.ico"));
    FenPrinc.splash = ui::LoadPanel(0, kUir, uir::SPLASH);
    // A negative panel handle means the resource file could not be loaded; splash is put back to 0
    // because the close sequence discards only handles above 0.
    if (FenPrinc.splash < 0) {
        FenPrinc.splash = 0;
        ui::MessagePopup("", "FATAL RUNTIME ERROR\n\nFile KELTA.UIR not found !\n");
        ui::SetWaitCursor(0);
        return -1;
    }

    // Must be set before Charge_config, whose defaults put both working directories here, and
    // before rep_ini is built.
    directory = GetProjectDir();
    FillSplash(FenPrinc.splash);
    ui::InstallPopup(FenPrinc.splash);
    // The splash is drawn now and stays at least one second before the slow loading starts.
    ui::ProcessDrawEvents();
    Delay(1.0);

    // Acquisition state starts empty before any window or setting is loaded.
    nbPanel = 2;
    Excel.running = 0;
    Acq.configState = 0;
    Acq.nbPoints = 0;
    Acq.capacity = kPointCapacity;

    LoadMainWindow();
    LoadExcelPanel();
    // Charge_config reads this path and, when the file is missing or damaged, writes the defaults
    // there.
    rep_ini = JoinPath(directory, "kelta.ini");
    Charge_config();
    Maj_connexion();
    ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_TITLE, titrePanel);
    ui::DisplayPanel(FenPrinc.main);

    // The tray menu's single item uses the language Charge_config applied; choosing it makes
    // IconFunc close the program like the close box.
    tIcon = ui::InstallSysTrayIcon(FindResource("toolbar/kelta.ico"), titrePanel, IconFunc);
    ui::AttachTrayIconMenu(tIcon);
    ui::InsertTrayIconMenuItem(tIcon, tr::T(tr::quitter));

    Gestion_fenetre(menu, uir::MENU_WINDOW_TILE, nullptr, FenPrinc.main);
    ui::RemovePopup(FenPrinc.splash);
    ui::SetWaitCursor(0);
    return 0;
}

namespace {

// error is empty when the options are usable, "usage" for --help, or else the message printed
// before the usage text.
struct Options {
    bool demo = false;
    bool headless = false;
    double duration = -1;  // seconds; < 0: until the user quits
    std::string screenshot;
    std::string open;  // a recording to open at start-up
    std::string save;  // where the recording goes at the end
    std::string exportTo;  // a workbook to write the recording into
    std::string stream;  // where each row goes as it is stored; "-" the standard output
    bool homeGiven = false;
    std::string error;
};

// An option that takes a value is recognised only when a value follows it; otherwise it falls
// through to the "-" branch, so a trailing "--save" gives "unknown option --save". Each error
// replaces the one before, and the checks after the loop can replace even "usage".
Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--demo") {
            o.demo = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--home" && hasValue) {
            // Only the option's presence is kept; its value is skipped here.
            o.homeGiven = true;
            ++i;
        } else if (a == "--duration" && hasValue) {
            // A number of seconds, or "inf": until a signal or a full buffer ends the recording.
            const std::string v = argv[++i];
            char* end = nullptr;
            // strtod must use up the whole value and give a finite number. NaN and negatives fail
            // the last test, so "-5" is an error while "0" is accepted. "1e400" overflows to
            // infinity and is refused too.
            o.duration = v == "inf" ? INFINITY : std::strtod(v.c_str(), &end);
            if ((v != "inf" && (!end || *end || !std::isfinite(o.duration))) || !(o.duration >= 0))
                o.error = "--duration needs a number of seconds or inf";
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--save" && hasValue) {
            o.save = argv[++i];
        } else if (a == "--export" && hasValue) {
            o.exportTo = argv[++i];
        } else if (a == "--stream" && hasValue) {
            o.stream = argv[++i];
        } else if (a == "--help" || a == "-h") {
            o.error = "usage";
        } else if (a.rfind("-platform", 0) == 0 && hasValue) {
            // Any argument starting with "-platform" consumes the next argument as well.
            ++i;  // Qt's own option and its value
        } else if (a.rfind("-", 0) == 0) {
            o.error = "unknown option " + a;
        } else if (o.open.empty()) {
            // The first word that is not an option is the recording to open; a second one is an
            // error.
            o.open = a;
        } else {
            o.error = "one recording at a time: " + a;
        }
    }
    // Combinations: --save needs a recording or a duration, --stream needs a duration, and
    // --export needs a recording and no duration.
    if (!o.save.empty() && o.duration < 0 && o.open.empty())
        o.error = "--save needs a recording to convert or a --duration to record";
    if (!o.stream.empty() && o.duration < 0) o.error = "--stream needs a --duration to record";
    if (!o.exportTo.empty() && (o.open.empty() || o.duration >= 0)) o.error = "--export needs a recording to export";
    // A KELTA_HOME environment value counts as a given home, so the demo keeps that directory
    // instead of making a temporary one.
    if (std::getenv("KELTA_HOME")) o.homeGiven = true;
    return o;
}

constexpr const char* kUsage =
    "usage: kelta [--home DIR] [--demo] [--headless] [--duration SECONDS|inf] [--save FILE]\n"
    "             [--export FILE.xlsx] [--stream FILE|-] [--screenshot FILE.png]\n"
    "             [RECORDING.dat|RECORDING.mem]\n"
    "  --home DIR           program directory (settings, port map); also KELTA_HOME\n"
    "  --demo               simulated instruments on all four channels, in a directory of their own\n"
    "  --headless           no window: Qt's offscreen platform; popups are written to standard error\n"
    "  --duration SECONDS   record at once for that long (inf: until SIGINT, SIGTERM or a full\n"
    "                       buffer) with the channels set up in kelta.ini, print each stored row,\n"
    "                       save, then quit; exit status 0 recorded, 1 not saved, 2 set-up failed,\n"
    "                       3 an instrument was lost (the points so far saved)\n"
    "  --save FILE          where the recording goes at the end (.dat, .mem, else text; default\n"
    "                       recording-DATE-TIME.dat in the program directory); with a RECORDING\n"
    "                       and no --duration: convert it and quit\n"
    "  --export FILE.xlsx   with a RECORDING and no --duration: write it as a spreadsheet\n"
    "                       workbook, as Options > Export to EXCEL does, and quit\n"
    "  --stream FILE|-      with --duration: each row as a tab-separated line as it is stored\n"
    "                       (-: standard output, instead of the printed rows)\n"
    "  --screenshot FILE    save a picture of the main window when the recording ends\n"
    "  RECORDING            open this recording at start-up\n";

// Opens the recording named on the command line; false (the message shown) when it cannot be
// read. Its kind comes from the name as for File > Open.
bool OpenGivenRecording(const std::string& given) {
    std::error_code ec;
    // The name is used as given when no absolute path can be made from it.
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    const std::string path = ec ? given : absolute.string();
    const RecordingKind kind = KindOfPath(path);
    // A name that KindOfPath classes as text is refused with message 3 instead of being opened.
    if (kind == RecordingKind::Text) {
        Popup_erreur(3);
        return false;
    }
    return Ouverture_fichier(path, kind == RecordingKind::Memory ? 1 : 0);
}

// Removes the demo's own directory when the program ends.
struct TempHome {
    std::string path;
    ~TempHome() {
        // path stays empty unless the demo created its own directory, so a user's directory is
        // never removed.
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

}  // namespace

int KeltaMain(int argc, char** argv) {
    const Options opt = ParseOptions(argc, argv);
    if (!opt.error.empty()) {
        // The usage goes to standard output with status 0 for --help; with any other error it goes
        // to standard error with status 2.
        if (opt.error != "usage") std::fprintf(stderr, "kelta: %s\n", opt.error.c_str());
        std::fputs(kUsage, opt.error == "usage" ? stdout : stderr);
        return opt.error == "usage" ? 0 : 2;
    }
    if (opt.headless) {
        // Set before the user interface is initialised, replacing any platform already chosen in
        // the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::QuietQtMessages();  // standard error holds the program's own words only
    }
    IgnoreBrokenPipe();  // a reader of the rows that goes away ends the printing, not the program
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Without --headless, having no chosen platform and neither an X11 nor a Wayland display ends
    // the program here with status 1, before any user-interface call.
    if (!opt.headless && (!platform || !*platform) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "kelta: no display found. Start it from a desktop session, under xvfb-run, "
                     "or with --headless.\n");
        return 1;
    }

    TempHome demoHome;
    // The directory comes from the command line first; the demo may then replace it with its own.
    InitProgramDirectory(argc, argv);
    if (opt.demo) {
        // The demo never touches the user's own settings: it gets a directory of its own.
        if (!opt.homeGiven) {
            std::string t = (std::filesystem::temp_directory_path() / "kelta-demo-XXXXXX").string();
            // mkdtemp replaces the XXXXXX in place, so t then names the directory it created.
            if (!mkdtemp(t.data())) {
                std::fprintf(stderr, "kelta: cannot create a directory for the demo\n");
                return 1;
            }
            demoHome.path = t;
            SetProgramDirectory(demoHome.path);
        }
        // Demo settings are written only where no kelta.ini exists, so a demo run with --home
        // keeps that directory's settings.
        if (!FileExists(JoinPath(GetProjectDir(), "kelta.ini"))) WriteDemoSettings(GetProjectDir());
    }
    // A recording run needs the user's own set-up: without one it says so and writes nothing.
    const bool recording = opt.duration >= 0;
    // Checked before the user interface starts, so a recording without a usable set-up ends with
    // kExitSetUpFailed and opens no window.
    if (recording && !opt.demo && !SettingsReadyForRecording()) return kExitSetUpFailed;

    ui::InitUserInterface(argc, argv);
    // In headless mode, popups are answered by the unattended responder instead of waiting for a
    // user.
    if (opt.headless) ui::SetResponder(std::make_shared<ui::UnattendedResponder>());
    if (StartUp() != 0) return 1;
    // Nobody sees a window without a screen: the status line keeps its text and paints nothing.
    if (opt.headless) ShowStatusLine(false);
    // Used on every return after StartUp so the tray icon does not outlive the program.
    const auto removeTrayIcon = [] {
        if (tIcon > 0) ui::RemoveSysTrayIcon(tIcon);
        tIcon = 0;
    };
    // A recording that a crash or a kill interrupted comes back first: offered in the window,
    // recovered into a file at once without one.
    RecoverJournals(!opt.headless);
    // When no simulated instrument answers, only a recording run stops here; an interactive demo
    // goes on after the warning.
    if (opt.demo && StartDemoInstruments() == 0) {
        std::fprintf(stderr, "kelta: no simulated instrument answered\n");
        if (recording) {
            removeTrayIcon();
            return kExitSetUpFailed;
        }
    }
    if (!opt.open.empty()) {
        const bool opened = OpenGivenRecording(opt.open);
        if (!recording && (!opt.save.empty() || !opt.exportTo.empty())) {
            // A conversion: the recording read, written in the kind of the new name (or as a
            // workbook), and done.
            bool done = opened;
            // The export runs only after a successful save, and status 0 means every requested
            // step succeeded.
            if (done && !opt.save.empty()) done = Sauvegarde_fichier(opt.save);
            if (done && !opt.exportTo.empty()) done = ExportWorkbook(opt.exportTo);
            removeTrayIcon();
            return done ? 0 : 1;
        }
    }

    int code = 0;
    if (recording) {
        // The demo skips SetUpConfiguredChannels because its simulated instruments were started
        // above.
        code = opt.demo ? 0 : SetUpConfiguredChannels();
        if (code == 0) {
            TimedRun run;
            run.duration = opt.duration;
            run.save = opt.save;
            run.autoSave = demoHome.path.empty();  // the demo's own directory goes at the end
            run.stream = opt.stream;
            run.screenshot = opt.screenshot;
            code = RunTimedRecording(run);
        }
    } else {
        code = ui::RunUserInterface();
        // A negative event-loop result is reported as exit status 1.
        code = code < 0 ? 1 : code;
    }
    // Reached on every normal end, whether from a recording run or the event loop.
    StopDemoInstruments();
    removeTrayIcon();
    return code;
}

}  // namespace kelta
