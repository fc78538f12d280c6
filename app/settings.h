#pragma once
// The settings file kelta.ini between the file and the records and main window: read at
// start, written at exit (in full, or only line 1 and the recent files when "Save settings on
// exit" is off). Its text layout is model/settings_file.h.
#include <cstdio>

#include "model/settings_file.h"
#include "platform/screen.h"

namespace kelta {

// Placement written for a zoomed (maximised or minimised) main window.
inline constexpr int kZoomedTop = 30, kZoomedLeft = 10, kZoomedHeight = 600, kZoomedWidth = 800;
// The smallest main window a placement may give.
inline constexpr int kMinMainHeight = 200, kMinMainWidth = 300;

// The language (langue) of the user's locale when it is one of the five, else English: the
// program speaks it until a language is chosen.
int UserLanguage();

// Brings a main-window placement read from the file onto the screens' area: a size outside
// [the smallest main window, the area] becomes the default size (cut to the area), and the
// window is moved so that it lies wholly within the area.
void FitPlacement(int& top, int& left, int& height, int& width, const ui::ScreenArea& area);

// The data model and main window as the file would hold them now.
SettingsData CollectSettings();

// Loads rep_ini into the records and applies it (window placement, menu marks, recent-file
// items, timer period, derived trigger state, language). A missing or damaged file: message 0,
// the damaged file is kept as kelta.ini.bad, defaults are written in its place.
void Charge_config();
// Writes the whole file into f, open for writing at its start.
void Sauvegarde_Ini(std::FILE* f);
// Writes the whole file to rep_ini (through a temporary file). Returns false on failure.
bool WriteSettingsFile();
// Puts the default settings into the records; writes nothing.
void Valeur_par_defaut();
// Exit-time update of rep_ini with saving off. Returns false, after message 0, when the file
// cannot be opened.
bool Sauvegarde_recents();

}  // namespace kelta
