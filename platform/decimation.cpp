/*
 * Builds, point by point, groups per pixel column: each run of finite points in one column keeps
 * its first, lowest, highest and last index, and Points joins the groups into lines ended by -1.
 */
#include "platform/decimation.h"

#include <cmath>

namespace kelta::ui::detail {

void ColumnDecimator::Clear() {
    groups_.clear();
    broken_ = true;
    added_ = 0;
}

void ColumnDecimator::Add(int index, long column, double value) {
    ++added_;
    if (!std::isfinite(value)) {
        broken_ = true;
        return;
    }
    if (!broken_ && !groups_.empty() && groups_.back().column == column) {
        Group& g = groups_.back();
        if (value < g.lowValue) g.low = index, g.lowValue = value;
        if (value > g.highValue) g.high = index, g.highValue = value;
        g.last = index;
        return;
    }
    // A new group starts here. newLine records whether a break came before it.
    groups_.push_back({column, index, index, index, index, value, value, broken_});
    broken_ = false;
}

void ColumnDecimator::Points(std::vector<int>& out) const {
    out.clear();
    out.reserve(groups_.size() * 4 + 8);
    for (const Group& g : groups_) {
        if (g.newLine && !out.empty()) out.push_back(-1);
        const int a = g.low < g.high ? g.low : g.high;
        const int b = g.low < g.high ? g.high : g.low;
        // E.g. first 3, low 5, high 4, last 7 gives 3, 4, 5, 7; an index equal to the one just
        // written is dropped.
        for (int i : {g.first, a, b, g.last})
            if (out.empty() || out.back() != i) out.push_back(i);
    }
    if (!out.empty()) out.push_back(-1);
}

}  // namespace kelta::ui::detail
