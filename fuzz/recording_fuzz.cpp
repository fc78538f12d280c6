// libFuzzer target over the recording files as text: the reader of both readable kinds and the
// writer. Whatever the bytes, a refused file leaves the structure alone; a read one stays within
// the buffers (at most 30000 points, one row and one value per shown channel for each, comment
// and annotations within their lengths); and what the writer makes of it reads back and is
// written again as the same bytes (checked below; a broken contract aborts).
//
// Input: one byte whose low bit chooses the kind (1 a memory recording file), then the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/recording_format.h"

namespace {

using kelta::RecordingData;
using kelta::RecordingKind;

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckBounds(const RecordingData& d) {
    Check(d.nbPoints >= 0 && d.nbPoints <= kelta::kPointCapacity);
    const auto n = static_cast<std::size_t>(d.nbPoints);
    Check(d.rows.size() == n && d.ptx.size() == n);
    Check(d.comment.size() <= kelta::kCommentMax && d.comment.find('\r') == std::string::npos);
    for (const auto& texts : d.texts)
        for (const auto& a : texts) Check(a.text.size() <= kelta::kAnnotationMax);
    for (std::size_t ch = 0; ch < kelta::kChannels; ++ch) {
        Check(d.values[ch].size() == (d.shown[ch] ? n : 0));
        Check(!d.channels[ch].unit.empty() && d.channels[ch].unit.size() <= 4);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool memory = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const RecordingKind kind = memory ? RecordingKind::Memory : RecordingKind::Recording;

    RecordingData d;
    d.comment = "untouched";
    if (!kelta::ParseRecording(text, memory, d)) {
        Check(d.comment == "untouched" && d.nbPoints == 0 && d.rows.empty());
        return 0;
    }
    CheckBounds(d);
    // The text export of it is whole too (one line per point after the header).
    const std::string exported = kelta::FormatRecording(RecordingKind::Text, d, "header");
    std::size_t lines = 0;
    for (std::size_t p = 0; (p = exported.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
    Check(lines >= static_cast<std::size_t>(d.nbPoints) + 1);

    // Written, read back, written again: the same bytes.
    const std::string once = kelta::FormatRecording(kind, d);
    RecordingData again;
    Check(kelta::ParseRecording(once, memory, again));
    CheckBounds(again);
    Check(again.nbPoints == d.nbPoints && again.rows == d.rows && again.ptx == d.ptx);
    Check(kelta::FormatRecording(kind, again) == once);
    return 0;
}
