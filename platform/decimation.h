#pragma once
// What a curve with growing keys shows of its points: in each column of device pixels, its
// first, lowest, highest and last point (in index order) light the same pixels as all of its
// points, joined by one-pixel lines. The curve keeps every point; only its drawing goes
// through this reduction, which grows point by point as the curve does.
#include <vector>

namespace kelta::ui::detail {

class ColumnDecimator {
public:
    // Forgets every point.
    void Clear();
    // Adds the next point of the curve (indexes grow from call to call) in pixel column
    // `column` (columns do not decrease); a non-finite value breaks the line there.
    void Add(int index, long column, double value);
    // Number of points added since the last Clear.
    int Added() const { return added_; }
    // Indexes of the points to join, line after line; -1 ends a line. A line of one point
    // draws nothing, as with every point drawn.
    void Points(std::vector<int>& out) const;

private:
    struct Group {  // the points of one line in one column
        long column;
        int first, low, high, last;
        double lowValue, highValue;
        bool newLine;  // nothing joins it to the group before
    };
    std::vector<Group> groups_;
    bool broken_ = true;
    int added_ = 0;
};

}  // namespace kelta::ui::detail
