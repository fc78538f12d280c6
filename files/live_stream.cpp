#include "files/live_stream.h"

#include <charconv>
#include <cstdio>

#include "display/windows.h"
#include "files/recording_format.h"
#include "platform/system.h"
#include "platform/text.h"

namespace kelta {
namespace {

int g_fd = -1;
std::string g_path;
std::array<bool, kChannels> g_connected{};

void EndStream(const char* why) {
    std::fprintf(stderr, "kelta: the stream to %s ended: %s; the recording goes on\n", g_path.c_str(), why);
    CloseLiveStream();
}

// The column titles as the text export writes them, in UTF-8.
std::string TitleLine() {
    RecordingData d;
    for (std::size_t ch = 0; ch < kChannels; ++ch) d.shown[ch] = g_connected[ch];
    std::string header = FormatRecording(RecordingKind::Text, d, DataListHeader());
    while (!header.empty() && (header.back() == '\n' || header.back() == '\r')) header.pop_back();
    return Utf8FromCp1252(header) + "\n";
}

}  // namespace

bool OpenLiveStream(const std::string& path) {
    CloseLiveStream();
    g_path = path == "-" ? "standard output" : path;
    g_fd = path == "-" ? 1 : OpenAppendFile(path, AppendMode::AppendReplace);
    return g_fd >= 0;
}

void CloseLiveStream() {
    if (g_fd > 2) CloseFile(g_fd);
    g_fd = -1;
}

std::string StreamLine(std::string_view row, const std::array<double, kChannels>& values,
                       const std::array<bool, kChannels>& connected) {
    // Number, TAB, date, TAB, time: the head of the row with its two separating blanks as TABs.
    std::string out(row.substr(0, kRowFirstColumn - 1));
    if (out.size() > 5) out[5] = '\t';
    if (out.size() > 16) out[16] = '\t';
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        if (!connected[ch]) continue;
        out += '\t';
        // The shortest decimal that reads back as the same double: nothing of a small value is
        // cut ("1.23e-05", "0.5", "12345").
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, values[ch]);
        out.append(buf, r.ptr);
    }
    return Utf8FromCp1252(out);
}

void StreamPoint(int n, const std::string& row) {
    if (g_fd < 0 || n < 0 || n >= kPointCapacity) return;
    std::string text;
    if (n == 0) {
        for (std::size_t ch = 0; ch < kChannels; ++ch) g_connected[ch] = Mesure[ch].port != 0;
        text = TitleLine();
    }
    std::array<double, kChannels> values{};
    for (std::size_t ch = 0; ch < kChannels; ++ch) values[ch] = g_connected[ch] && point[ch] ? point[ch][n] : 0.0;
    text += StreamLine(row, values, g_connected);
    text += '\n';
    if (!AppendToFile(g_fd, text)) EndStream("it no longer takes lines");
}

}  // namespace kelta
