#pragma once
// The settings file kelta.ini as text: reading intervals, the four channels, trigger delay,
// time mode, two directories, ten colours, language, main-window placement and the recent-file
// list, in a fixed line layout. The layout is described once (SettingsLayout in the .cpp) and
// drives both the writer and the reader; the channel fields are the tables below, which the
// recording files store too. Pure text in and out: no file, no window.
#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "acquisition/records.h"

namespace kelta {

// Channel fields kept in files, in their order on the line. The set-up line: instrument,
// measurement, trigger, filter, entry factor and the unit (exactly four characters at its end).
inline constexpr auto kChannelSetupFields = std::make_tuple(
    &ChannelRecord::port, &ChannelRecord::family, &ChannelRecord::measType, &ChannelRecord::range,
    &ChannelRecord::mode, &ChannelRecord::refOhm, &ChannelRecord::trigKind, &ChannelRecord::trigV1,
    &ChannelRecord::trigV2, &ChannelRecord::filterKind, &ChannelRecord::filterV1, &ChannelRecord::filterV2,
    &ChannelRecord::factorKind, &ChannelRecord::factorA, &ChannelRecord::factorB, &ChannelRecord::factorC,
    &ChannelRecord::unit);
// The display line: alarm and vertical scale.
inline constexpr auto kChannelDisplayFields = std::make_tuple(
    &ChannelRecord::alarmKind, &ChannelRecord::alarmOn, &ChannelRecord::alarmLow, &ChannelRecord::alarmHigh,
    &ChannelRecord::scaleMode, &ChannelRecord::scaleMin, &ChannelRecord::scaleMax);

// Calls f with every member pointer of a field table, in order.
template <typename Fields, typename F>
void ForEachField(const Fields& fields, F&& f) {
    std::apply([&](auto... member) { (f(member), ...); }, fields);
}

// Copies the stored channel fields (both tables) from one record to another; the run-time
// fields (window, plot, measurement code, ...) of the target stay.
void CopyStoredChannelFields(const ChannelRecord& from, ChannelRecord& to);

// The unit is stored in exactly four characters.
inline constexpr std::size_t kUnitField = 4;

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

// Text of the whole file (lines end with '\n'; reals with a point and six decimals).
std::string FormatSettings(const SettingsData& d);
// Reads a file's text into d. Returns false (d unchanged) when the file is damaged: a value
// before the language/placement block cannot be read, or that block does not yield its six
// values. Texts are cut to their field sizes (unit 4 characters, paths kPathMax); a language
// or watched channel outside its table falls back to its default.
bool ParseSettings(std::string_view text, SettingsData& d);
// The exit-time update with saving off: line 1 becomes "1 0" and the six lines after "***"
// become the recent-file entries; every other line stays. A file without "***" keeps its
// lines and gets "***" and the entries appended.
std::string RewriteRecents(std::string_view old, const std::array<std::string, kRecentFiles>& recent);

}  // namespace kelta
