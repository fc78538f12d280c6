#pragma once
// The Help menu: the user manual of the current language in the desktop's document viewer,
// the support page in its browser, and the About panel (the start-up panel shown again, with
// links to the home and support pages). Only http and https addresses are opened, and only
// through the desktop's own service (platform/desktop.h).
#include <string>

namespace kelta {

// kelta.conf keys of the web addresses, and their values when kelta.conf has none.
inline constexpr const char* kSupportKeyFr = "support_url_fr";
inline constexpr const char* kSupportKeyEn = "support_url_en";
inline constexpr const char* kHomeKey = "home_url";
inline constexpr const char* kDefaultSupportFr = "https://kelta.example.org/fr/assistance";
inline constexpr const char* kDefaultSupportEn = "https://kelta.example.org/en/support";
inline constexpr const char* kDefaultHome = "https://kelta.example.org/";

// Colours of the About panel's links, before and after they were followed.
inline constexpr int kLinkColour = 0x0645AD;
inline constexpr int kVisitedLinkColour = 0x800080;

// help/KELTA_<country>.pdf of the current language where the resource look-up finds it (the
// program directory first); the path in the program directory when there is none.
std::string ManualPath();
// The support page: the French one when langue is 0, the English one for every other language.
std::string SupportPageAddress();
std::string HomePageAddress();

// Callback of the Help menu items Contents, Support and About.
void Gestion_aide(int menuBar, int menuItem, void* callbackData, int panel);
// The splash panel while it is shown as the About panel, else 0.
int AboutPanel();
// Callback of the About panel's links and its close button.
int Presentation(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Panel callback of the splash/About panel: its close box closes the About panel.
int Fermeture_presentation(int panel, int event, void* callbackData, int eventData1, int eventData2);

// Fills the splash panel as start-up shows it: titrePanel as title, the executable's date in
// the current language's form, the ownership notice. Leaves the date's visibility alone.
void Remplir_presentation(int panel);

}  // namespace kelta
