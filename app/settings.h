#pragma once
// The settings file kelta.ini: reading intervals, the four channels, trigger delay, time mode,
// two directories, ten colours, language, main-window placement and the recent-file list, in
// a fixed line layout. Read at start, written at exit (in full, or only line 1 and the recent
// files when "Save settings on exit" is off).
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "acquisition/records.h"

namespace kelta {

// Everything the file holds, in file order.
struct SettingsData {
    int premInstall = 0;
    int saveOnExit = 1;
    int interval = 1;
    int fastInterval = -1;
    int fastChannel = 0;
    double fastThreshold = 0.0;
    std::array<ChannelRecord, kChannels> channels{};  // only the stored fields matter
    double trigDelay = 0.0;
    int trigState = 0;
    int relativeTime = 0;
    std::string excelDir;
    std::string workDir;
    std::array<int, 10> colors = kDefaultColors;
    int langue = 1;
    int top = 30;
    int left = 10;
    int height = 600;
    int width = 800;
    int zoom = 0;
    std::array<std::string, kRecentFiles> recent{};
};

// Placement written for a zoomed (maximised or minimised) main window.
inline constexpr int kZoomedTop = 30, kZoomedLeft = 10, kZoomedHeight = 600, kZoomedWidth = 800;

// Text of the whole file (lines end with '\n').
std::string FormatSettings(const SettingsData& d);
// Reads a file's text into d. Returns false when the file is damaged: a value before the
// language/placement block cannot be read, or that block does not yield its six values.
// Texts are cut to their field sizes (unit 4 characters, paths kPathMax).
bool ParseSettings(std::string_view text, SettingsData& d);
// The exit-time update with saving off: line 1 becomes "1 0" and the six lines after "***"
// become the recent-file entries; every other line stays. A file without "***" keeps its
// lines and gets "***" and the entries appended.
std::string RewriteRecents(std::string_view old, const std::array<std::string, kRecentFiles>& recent);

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
