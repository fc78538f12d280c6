/*
 * Keeps a journal file of the recording on disk while points arrive, so that a recording lost
 * before it was saved can be rebuilt at a later start, and tracks whether the points in memory are
 * saved. At point 0, JournalPoint retires any earlier journal and creates a new file under the
 * first free journal name in the project directory. That file starts with a length-prefixed header
 * of the set-up, and JournalPoint then appends one text line per point. Saving or discarding the
 * points removes the file. At start-up, RecoverJournals takes journals that no running program
 * holds locked, parses each with ParseJournal, writes it out as a new recovered-*.dat recording
 * and removes it; all writer state sits in the one file-scope Writer.
 */
#include "files/journal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "acquisition/records.h"
#include "files/recording_file.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/text.h"

namespace kelta {
namespace {

// Only these 20 names are tried when creating, but IsJournalName accepts any run of digits, so
// recovery also finds names such as kelta-07.journal or kelta-99.journal.
constexpr int kJournalNames = 20;  // kelta.journal, kelta-2.journal ... kelta-20.journal

// The journal being written.
struct Writer {
    // -1 when no journal is open: before point 0, after a failed create or write, and after
    // retiring.
    int fd = -1;
    std::string path;  // kept after a write failed, so that retiring still removes the file
    // The channels whose port was set at point 0; every later line of this journal writes just
    // these, whatever changes during the recording.
    std::array<bool, kChannels> connected{};
    bool reported = false;  // a failure was reported for this recording
    std::string line;       // reused: no allocation per point once it has grown
};
Writer g_writer;
// Set by each stored point; cleared by saving, by discarding and when a recording starts.
bool g_unsaved = false;

std::string JournalFileName(int k) { return k == 1 ? "kelta.journal" : "kelta-" + std::to_string(k) + ".journal"; }

// Writes to stderr, and only for the first failure of a recording, since JournalPoint resets
// reported at point 0.
void Report(const char* what) {
    if (g_writer.reported) return;
    g_writer.reported = true;
    std::fprintf(stderr, "kelta: %s %s: the recording goes on, kept in memory only\n", what, g_writer.path.c_str());
}

// Removes the file even when fd was already closed after a failed write, because path is kept;
// with no journal the path is empty and nothing is deleted.
void RetireJournal() {
    if (!g_writer.path.empty()) DeleteFile(g_writer.path);
    CloseFile(g_writer.fd);  // after the removal: the lock holds until the name is gone
    g_writer.fd = -1;
    g_writer.path.clear();
}

// A new journal under the first free name; false (reported) when none can be made.
bool CreateJournal(const std::string& first) {
    const std::string dir = GetProjectDir();
    for (int k = 1; k <= kJournalNames; ++k) {
        g_writer.path = JoinPath(dir, JournalFileName(k));
        g_writer.fd = OpenAppendFile(g_writer.path, AppendMode::AppendNew);
        // An open that fails on an existing name moves on to the next name; one that fails on a
        // missing name means no file can be made here, so the search stops.
        if (g_writer.fd < 0) {
            if (FileExists(g_writer.path)) continue;  // another program's, or one left to recover
            break;
        }
        // The lock marks the journal as in use, so that UnretiredJournals in another program
        // cannot lock it and passes it over.
        TryLockFile(g_writer.fd);
        if (AppendToFile(g_writer.fd, first)) return true;
        Report("cannot write the journal");
        // The path stays set, so the next retire removes the partly written file.
        CloseFile(g_writer.fd);
        g_writer.fd = -1;
        return false;
    }
    // Reached only with fd < 0, when all 20 names were taken or the directory refused; the path is
    // cleared so that nothing is removed later.
    if (g_writer.fd < 0) {
        Report("cannot create the journal");
        g_writer.path.clear();
    }
    return false;
}

// "12-15-2026 10:20:30" (English) or "15-12-2026 10:20:30": the recording's start as its rows
// show dates.
std::string StartText(const RecordingData& d) {
    // Seconds of the day brought into 0..86399 even when negative: -1 gives 86399, shown as
    // 23:59:59.
    const int s = ((d.startSecond % 86400) + 86400) % 86400;
    char buf[64];
    // With langue 1 the month comes first.
    const int first = langue == 1 ? d.startMonth : d.startDay, second = langue == 1 ? d.startDay : d.startMonth;
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d", first, second, d.startYear, s / 3600, s / 60 % 60,
                  s % 60);
    return buf;
}

// recovered-YYYYMMDD-HHMMSS: the recording's start.
std::string RecoveredBase(const RecordingData& d) {
    const int s = ((d.startSecond % 86400) + 86400) % 86400;
    char buf[64];
    // Clamping keeps each field within its printed width; 2026-12-15 with 37230 s gives
    // recovered-20261215-102030.
    std::snprintf(buf, sizeof buf, "recovered-%04d%02d%02d-%02d%02d%02d", std::clamp(d.startYear, 0, 9999),
                  std::clamp(d.startMonth, 0, 99), std::clamp(d.startDay, 0, 99), s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// The journal at path goes aside as <name>.bad (or <name>-2.bad, ...); the new path, or "" when
// it could not be renamed.
std::string SetAside(const std::string& path) {
    const std::string dir = DirectoryPart(path);
    // The file name alone, with the directory and its separator cut off; a bare name has no
    // separator to skip.
    const std::string name = path.substr(dir.size() + (dir.empty() ? 0 : 1));
    const std::string bad = FreeFileName(dir, name, ".bad");
    return RenameFile(path, bad) ? bad : std::string();
}

bool ParseInt(std::string_view s, int& v) {
    // from_chars takes no leading space or '+', and the whole text must be used, so "12a" and ""
    // both fail.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// One point line (without its LF) into tick, values and row.
bool ParseLine(std::string_view line, const std::array<bool, kChannels>& connected, int& tick,
               std::array<double, kChannels>& values, std::string_view& row) {
    // A line is the tick, a tab, the connected channels' values one space apart, a tab, then the
    // row: "42\t1.5 -0.25\t..." when two channels are connected.
    const std::size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos || !ParseInt(line.substr(0, tab1), tick)) return false;
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return false;
    std::string_view field = line.substr(tab1 + 1, tab2 - tab1 - 1);
    bool first = true;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        // Channels that are not connected are neither read nor changed in values.
        if (!connected[ch]) continue;
        if (!first) {
            if (field.empty() || field.front() != ' ') return false;
            field.remove_prefix(1);
        }
        first = false;
        const auto r = std::from_chars(field.data(), field.data() + field.size(), values[ch]);
        if (r.ec != std::errc()) return false;
        field.remove_prefix(static_cast<std::size_t>(r.ptr - field.data()));
    }
    // Text after the last expected value, such as a value for one more channel, fails the line.
    if (!field.empty()) return false;
    row = line.substr(tab2 + 1);
    // The row must read back from a recording file: a number in each channel's column.
    std::array<double, kChannels> check{};
    // check is thrown away: the point's values come from the middle field, and only whether the
    // row reads matters here.
    return ReadRowValues(row, connected, check);
}

}  // namespace

// ---- the text -------------------------------------------------------------------------------

std::string JournalHeader(const RecordingData& setUp) {
    // A copy without points, so the header is the recording-file text of the set-up alone and
    // ParseRecording can read it back.
    RecordingData d = setUp;
    d.nbPoints = 0;
    d.ptx.clear();
    d.rows.clear();
    const std::string header = FormatRecording(RecordingKind::Recording, d);
    // The length lets the reader cut the header off exactly: a 512-byte header gives the magic, a
    // space, 512, a LF, then the header.
    return std::string(kJournalMagic) + " " + std::to_string(header.size()) + "\n" + header;
}

void AppendJournalLine(std::string& out, int tick, const std::array<double, kChannels>& values,
                       const std::array<bool, kChannels>& connected, std::string_view row) {
    char buf[32];
    // to_chars without a format writes the shortest text that reads back to the same value, so
    // from_chars in ParseLine restores each value exactly.
    auto r = std::to_chars(buf, buf + sizeof buf, tick);
    out.append(buf, r.ptr);
    out += '\t';
    bool first = true;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        if (!connected[ch]) continue;
        if (!first) out += ' ';
        first = false;
        r = std::to_chars(buf, buf + sizeof buf, values[ch]);
        out.append(buf, r.ptr);
    }
    out += '\t';
    const std::size_t at = out.size();
    out += row;
    // Line breaks in the row become spaces, so that each point stays on one line.
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), '\n', ' ');
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), '\r', ' ');
    out += '\n';
}

bool ParseJournal(std::string_view text, RecordingData& d, int& dropped) {
    // First line: the magic words and the header's length.
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return false;
    const std::string_view magic = kJournalMagic;
    const std::string_view first = text.substr(0, nl);
    // The first line must be longer than the magic plus its space, so at least one character of
    // length follows.
    if (first.size() <= magic.size() + 1 || first.substr(0, magic.size()) != magic || first[magic.size()] != ' ')
        return false;
    int length = 0;
    // The length must be positive and fit in what follows the first line; otherwise the header
    // would be cut short.
    if (!ParseInt(first.substr(magic.size() + 1), length) || length <= 0 ||
        static_cast<std::size_t>(length) > text.size() - nl - 1)
        return false;
    RecordingData r;
    if (!ParseRecording(text.substr(nl + 1, static_cast<std::size_t>(length)), false, r)) return false;

    // The points: each whole line that reads; the shown channels are the connected ones.
    std::string_view rest = text.substr(nl + 1 + static_cast<std::size_t>(length));
    // The reservation counts LFs but is capped at kPointCapacity, so a large journal reserves no
    // more than can be kept.
    const auto lines = std::min<std::size_t>(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')),
                                             static_cast<std::size_t>(kPointCapacity));
    r.ptx.reserve(lines);
    r.rows.reserve(lines);
    for (std::size_t ch = 0; ch < kChannels; ++ch)
        if (r.shown[ch]) r.values[ch].reserve(lines);
    int bad = 0;
    std::array<double, kChannels> values{};
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {  // cut short: the last write never ended
            ++bad;
            break;
        }
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        int tick = 0;
        std::string_view row;
        // Lines past capacity and lines that do not parse are counted in dropped, and the lines
        // after them are still read.
        if (r.nbPoints >= kPointCapacity || !ParseLine(line, r.shown, tick, values, row)) {
            ++bad;
            continue;
        }
        r.ptx.push_back(tick);
        r.rows.emplace_back(row);
        for (std::size_t ch = 0; ch < kChannels; ++ch)
            if (r.shown[ch]) r.values[ch].push_back(values[ch]);
        ++r.nbPoints;
    }
    // d and dropped change only once the header has read; a journal without one readable point
    // still succeeds, with nbPoints 0.
    d = std::move(r);
    dropped = bad;
    return true;
}

bool IsJournalName(std::string_view name) {
    if (name == "kelta.journal") return true;
    constexpr std::string_view head = "kelta-", tail = ".journal";
    if (name.size() <= head.size() + tail.size() || name.substr(0, head.size()) != head ||
        name.substr(name.size() - tail.size()) != tail)
        return false;
    const std::string_view digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // The size test above keeps the digits non-empty, so "kelta-.journal" is refused.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- the writer -----------------------------------------------------------------------------

void JournalRecordingStarts() { MarkPointsDiscarded(); }

void JournalPoint(int n, const std::string& row) {
    // With n out of range or no tick array, nothing is journaled.
    if (n < 0 || n >= kPointCapacity || !ptx) return;
    std::array<double, kChannels> values{};
    // Point 0 starts a new journal: the previous one is removed and the connected set is fixed for
    // this recording.
    if (n == 0) {
        RetireJournal();
        g_writer.reported = false;
        for (std::size_t ch = 0; ch < kChannels; ++ch) g_writer.connected[ch] = Mesure[ch].port != 0;
    }
    for (std::size_t ch = 0; ch < kChannels; ++ch)
        values[ch] = g_writer.connected[ch] && point[ch] ? point[ch][n] : 0.0;
    std::string& line = g_writer.line;
    line.clear();
    if (n == 0) {
        line = JournalHeader(RecordingSetUp());
        AppendJournalLine(line, ptx[n], values, g_writer.connected, row);
        // A failed create leaves fd at -1, so later points of this recording stop at the check
        // below.
        CreateJournal(line);
        return;
    }
    if (g_writer.fd < 0) return;
    AppendJournalLine(line, ptx[n], values, g_writer.connected, row);
    if (!AppendToFile(g_writer.fd, line)) {
        // Later lines would follow a part of this one: the journal stops here, and is kept.
        Report("cannot write the journal");
        CloseFile(g_writer.fd);
        g_writer.fd = -1;
    }
}

// Flushes the file to disk when the recording stops; the journal stays open until the points are
// saved or discarded.
void JournalRecordingStops() {
    if (g_writer.fd >= 0) SyncFile(g_writer.fd);
}

// Empty when no journal is open, including after a failed write, even though the path is still
// kept for removal.
std::string JournalPath() { return g_writer.fd >= 0 ? g_writer.path : std::string(); }

// ---- points not yet saved ---------------------------------------------------------------------

bool PointsUnsaved() { return g_unsaved; }

void MarkPointsUnsaved() { g_unsaved = true; }

// Once the points are in a file there is nothing to recover, so the journal is removed.
void MarkPointsSaved() {
    g_unsaved = false;
    RetireJournal();
}

// Points given up need no recovery either, so the body matches MarkPointsSaved.
void MarkPointsDiscarded() {
    g_unsaved = false;
    RetireJournal();
}

// Asks only when there are unsaved points; by the button arguments, Enter answers Yes and Escape
// answers No.
bool MayDiscardPoints() {
    if (!g_unsaved || Acq.nbPoints <= 0) return true;
    return ui::GenericMessagePopup(tr::T(tr::attention), tr::T(tr::effacerDonnees), tr::CmdOui(), tr::CmdNon(), "", 1,
                                   2) == 1;
}

// ---- recovery ---------------------------------------------------------------------------------

std::vector<std::string> UnretiredJournals() {
    const std::string dir = GetProjectDir();
    std::vector<std::string> names = ListDirectory(dir);
    // Sorted by name, so kelta-10.journal comes before kelta-2.journal.
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const std::string& name : names) {
        if (!IsJournalName(name)) continue;
        const std::string path = JoinPath(dir, name);
        // The journal this program is writing is skipped.
        if (path == JournalPath()) continue;
        const int fd = OpenLockedForReading(path);
        if (fd < 0) continue;  // a running program writes it
        // The lock is released at once; RecoverJournals takes it again before reading.
        CloseFile(fd);
        out.push_back(path);
    }
    return out;
}

int RecoverJournals(bool ask) {
    int recovered = 0;
    for (const std::string& path : UnretiredJournals()) {
        // Held while it is read and recovered, so that a program started meanwhile leaves it.
        const int lock = OpenLockedForReading(path);
        // Another program took it meanwhile, so it is left alone.
        if (lock < 0) continue;
        std::string text;
        RecordingData d;
        int dropped = 0;
        // A journal over kJournalMax bytes, or text that does not parse, counts as unreadable.
        const bool read = ReadFileLimited(path, kJournalMax, text) == FileRead::Ok && ParseJournal(text, d, dropped);
        // Frees the text, up to kJournalMax bytes, before the recovered file is written.
        text = std::string();
        if (!read) {
            // Kept as .bad rather than deleted; when the rename fails, the message shows the old
            // path twice.
            const std::string bad = SetAside(path);
            char buf[1200];
            std::snprintf(buf, sizeof buf, tr::T(tr::journalIllisible), DisplayPath(path).c_str(),
                          DisplayPath(bad.empty() ? path : bad).c_str());
            ui::MessagePopup(tr::T(tr::attention), buf);
            CloseFile(lock);
            continue;
        }
        if (dropped > 0)
            std::fprintf(stderr, "kelta: %s: %d line%s of the journal could not be read and %s left out\n", path.c_str(),
                         dropped, dropped == 1 ? "" : "s", dropped == 1 ? "is" : "are");
        if (d.nbPoints == 0) {  // nothing was recorded: kept aside, nothing to ask
            const std::string bad = SetAside(path);
            if (!ask) std::fprintf(stderr, "kelta: %s holds no point; kept as %s\n", path.c_str(), bad.c_str());
            CloseFile(lock);
            continue;
        }
        if (ask) {
            char buf[400];
            std::snprintf(buf, sizeof buf, tr::T(tr::recupererEnreg), StartText(d).c_str(), d.nbPoints);
            if (ui::GenericMessagePopup(tr::T(tr::attention), buf, tr::CmdOui(), tr::CmdNon(), "", 1, 2) != 1) {
                // Refused journals go aside as .bad, so they are not offered again at the next
                // start.
                SetAside(path);
                CloseFile(lock);
                continue;
            }
        }
        // A free name beside the journal, built from the recording's start, so no existing file is
        // overwritten.
        const std::string target = FreeFileName(DirectoryPart(path), RecoveredBase(d), ".dat");
        if (!WriteRecordingFile(target, RecordingKind::Recording, d)) {
            DeleteFile(target);  // a fresh name: nothing of it is kept half
            // The journal stays where it is, for a later start; a new recording takes another
            // journal name meanwhile.
            Popup_erreur(24);
            std::fprintf(stderr, "kelta: cannot write %s; %s stays for the next start\n", target.c_str(), path.c_str());
            CloseFile(lock);
            continue;
        }
        if (ask) {
            ShowRecording(target, d);
            // The recovered file becomes the recording in memory and counts as saved; this also
            // retires any journal this program has open.
            MarkPointsSaved();
        } else {
            std::fprintf(stderr, "kelta: the recording of %s (%d points) was recovered into %s\n", StartText(d).c_str(),
                         d.nbPoints, target.c_str());
        }
        // Removed before its lock is released, for the same reason as in RetireJournal.
        DeleteFile(path);
        CloseFile(lock);
        ++recovered;
    }
    return recovered;
}

}  // namespace kelta
