#pragma once
// A memory-transfer sink for driver tests: values go into point[] (and ptx with each row) as
// the instrument layer's own sink puts them, the rows are kept in order with the sample they
// came with, and the progress is counted as the popup redraws it: 0 when it opens, then each
// higher percentage once.
#include <string>
#include <utility>
#include <vector>

#include "instrument/import_sink.h"

namespace kelta::test {

class ImportCapture {
public:
    ImportSink Sink();
    int Rows() const { return static_cast<int>(rows_.size()); }
    std::string Row(int i) const;
    int RowValue(int i) const;   // the sample number handed with row i, -1 when there is none
    int ProgressLast() const { return shown_; }
    int ProgressRedraws() const { return redraws_; }

private:
    std::vector<std::pair<int, std::string>> rows_;
    int shown_ = 0;
    int redraws_ = 1;
};

}  // namespace kelta::test
