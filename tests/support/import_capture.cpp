/*
 * Builds the three callbacks of an ImportSink: progress counts only percentages above the last one
 * shown, values go into point[ch][sample] when that channel's array exists, and each row is kept
 * with its sample.
 */
#include "tests/support/import_capture.h"

#include "acquisition/records.h"

namespace kelta::test {

ImportSink ImportCapture::Sink() {
    ImportSink sink;
    sink.progress = [this](int percent) {
        // Starting from shown_ 0 and redraws_ 1, reports of 0, 40, 40, 100 leave shown_ at 100 and
        // 3 redraws.
        if (percent <= shown_) return;
        shown_ = percent;
        ++redraws_;
    };
    sink.value = [](int sample, int ch, double v) {
        if (point[static_cast<std::size_t>(ch)]) point[static_cast<std::size_t>(ch)][sample] = v;
    };
    sink.row = [this](int sample, const std::string& row) {
        if (ptx) ptx[sample] = sample;
        rows_.emplace_back(sample, row);
    };
    return sink;
}

std::string ImportCapture::Row(int i) const {
    return i >= 0 && i < Rows() ? rows_[static_cast<std::size_t>(i)].second : std::string();
}

int ImportCapture::RowValue(int i) const { return i >= 0 && i < Rows() ? rows_[static_cast<std::size_t>(i)].first : -1; }

}  // namespace kelta::test
