// libFuzzer target over the settings file kelta.ini as text: the reader, the writer and the
// exit-time rewrite of the recent-file list. Whatever the file holds, a damaged one leaves the
// settings alone, a readable one gives values inside their tables, what the writer makes reads
// back as the same file, and the rewrite keeps every line before the recent files and puts the
// new list after them (checked below; a broken contract aborts).
//
// Input: the file's text, then optionally a NUL and up to six recent-file paths separated by
// NULs.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings_file.h"

namespace {

using kelta::kChannels;
using kelta::kPathMax;
using kelta::kRecentFiles;
using kelta::kUnitField;
using kelta::SettingsData;
using Recents = std::array<std::string, kRecentFiles>;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool EndsWithCR(const std::string& text) { return !text.empty() && text.back() == '\r'; }

bool OneLine(const std::string& text, std::size_t max) {
    return text.size() <= max && text.find('\n') == std::string::npos;
}

void CheckValues(const SettingsData& d) {
    Check(d.langue >= 0 && d.langue <= 4);
    Check(d.fastChannel >= 0 && d.fastChannel < kChannels);
    for (const auto& c : d.channels) {
        // Up to four characters of its line, padding dropped; an empty field is one blank.
        Check(!c.unit.empty() && c.unit.size() <= kUnitField);
        Check(c.unit.find_first_of("\r\n") == std::string::npos);
        Check(c.unit == " " || c.unit.back() != ' ');
    }
    Check(OneLine(d.excelDir, kPathMax) && OneLine(d.workDir, kPathMax));
    for (const std::string& r : d.recent) Check(OneLine(r, kPathMax));
}

// The lines of text, each with its LF when it has one.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t nl = text.find('\n', p);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(p, end - p));
        p = end;
    }
    return lines;
}

std::string_view WithoutEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// "1 0", then the old file's lines after its first one up to its "***" line (all of them
// without one, then "***"), then the six entries cut to kPathMax, one per line.
void CheckRewrite(std::string_view old, const Recents& recent, const std::string& out) {
    std::string tail;
    for (const std::string& r : recent) tail += r.substr(0, kPathMax) + '\n';
    Check(out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0);
    Check(out.rfind("1 0\n", 0) == 0);

    const std::vector<std::string_view> kept = Lines(std::string_view(out).substr(4, out.size() - 4 - tail.size()));
    const std::vector<std::string_view> lines = Lines(old);
    Check(!kept.empty() && WithoutEnd(kept.back()) == "***");
    std::size_t i = 1;
    for (std::size_t k = 0; k < kept.size(); ++k, ++i) {
        if (i >= lines.size()) {
            // Only the marker that a file without one gets.
            Check(k == kept.size() - 1 && kept[k] == "***\n");
            break;
        }
        const std::string_view l = lines[i];
        Check(kept[k].substr(0, l.size()) == l && kept[k].size() == l.size() + (l.back() == '\n' ? 0 : 1));
        if (WithoutEnd(l) == "***") Check(k == kept.size() - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is kept in a buffer of its exact size, so any read past it is caught.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view text = input.substr(0, nul);
    Recents recent{};
    if (nul != std::string_view::npos) {
        std::size_t p = nul + 1;
        for (std::string& r : recent) {
            if (p > input.size()) break;
            const std::size_t end = std::min(input.find('\0', p), input.size());
            r.assign(input.substr(p, end - p));
            p = end + 1;
        }
    }

    // A damaged file leaves the settings as they were; a readable one gives sane values.
    SettingsData parsed;
    const std::string defaults = kelta::FormatSettings(parsed);
    const bool readable = kelta::ParseSettings(text, parsed);
    if (!readable) Check(kelta::FormatSettings(parsed) == defaults);
    else CheckValues(parsed);

    // The rewrite over any text.
    CheckRewrite(text, recent, kelta::RewriteRecents(text, recent));

    if (!readable) return 0;
    // What the writer makes reads back as the same file. A text line keeps no CR before its
    // line end (a file with CR LF ends reads as one with LF ends), so a path read from a line
    // ending in two CRs keeps one, which the next reading drops: those are left out.
    const std::string written = kelta::FormatSettings(parsed);
    SettingsData again;
    Check(kelta::ParseSettings(written, again));
    if (!EndsWithCR(parsed.excelDir) && !EndsWithCR(parsed.workDir) &&
        std::none_of(parsed.recent.begin(), parsed.recent.end(), EndsWithCR))
        Check(kelta::FormatSettings(again) == written);

    // Over a file the program wrote, the rewrite changes the saving flags and the recent files
    // only. A path is one line of the file: the check holds for paths without a line end.
    for (const std::string& r : recent)
        if (r.find('\n') != std::string::npos || EndsWithCR(r.substr(0, kPathMax))) return 0;
    SettingsData rewritten;
    Check(kelta::ParseSettings(kelta::RewriteRecents(written, recent), rewritten));
    SettingsData expected = again;
    expected.premInstall = 1;
    expected.saveOnExit = 0;
    for (std::size_t i = 0; i < recent.size(); ++i) expected.recent[i] = recent[i].substr(0, kPathMax);
    Check(kelta::FormatSettings(rewritten) == kelta::FormatSettings(expected));
    return 0;
}
