#pragma once
// Where a memory transfer puts what it reads. The drivers hand every value and every
// data-list row to the sink and never touch the records' buffers or a widget themselves; the
// instrument layer's sink stores them and passes the rows and the progress on to the screen.
#include <functional>
#include <string>

namespace kelta {

struct ImportSink {
    std::function<void(int percent)> progress;                   // 0..100, growing
    std::function<void(int sample, int ch, double value)> value;  // one value of channel ch
    std::function<void(int sample, const std::string& row)> row;  // after the sample's values
};

}  // namespace kelta
