/*
 * Turns a graph window's scroll-bar position into its visible X range and six evenly spaced
 * labels. ScrollBarCallback routes scroll events into RefreshTimeAxis. RefreshTimeAxis sets the
 * range, reads it back and asks Etiquette for each label, except in manual mode, where it writes
 * reading numbers.
 */
#include "display/time_axis.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "acquisition/records.h"
#include "display/format.h"
#include "lang/translations.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {

std::string Etiquette(int i, int relative) {
    long long s = 0;
    // Ticks become seconds: 0.5 s each when either interval is 0, Acq.interval each when
    // fastInterval is -1, and fastInterval each otherwise. Example: tick 7 with interval 60 and
    // fastInterval -1 gives 420 s.
    if (Acq.fastInterval == 0 || Acq.interval == 0) s = static_cast<long long>(0.5 * i);
    else if (Acq.fastInterval == -1) s = static_cast<long long>(i) * Acq.interval;
    else s = static_cast<long long>(i) * Acq.fastInterval;
    if (relative) {
        char buf[64];
        // Hours wrap at 24 because whole days are printed separately: 90061 s gives one day and
        // 01:01:01.
        const long long hh = (s / 3600) % 24, mm = (s % 3600) / 60, ss = s % 60;
        if (s / 86400 == 0) std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hh, mm, ss);
        else std::snprintf(buf, sizeof buf, "%lld%s %02lld:%02lld:%02lld", s / 86400, tr::T(tr::jour), hh, mm, ss);
        return buf;
    }
    return Format_Date("", s);
}

int ScrollBarCallback(int panel, int control, int event, void*, int, int) {
    if (event < 1 || event > 6 || grafic == -1) return 0;
    RefreshTimeAxis(panel);
    return 0;
}

void RefreshTimeAxis(int panel) {
    int p = 0, s = kInitialSpan, m = kScrollMax;
    ui::GetCtrlVal(panel, uir::GRAPH_SCROLL, p);
    ui::GetCtrlAttribute(panel, uir::GRAPH_SCROLL, ui::ATTR_PAGE_SIZE, s);
    ui::GetCtrlAttribute(panel, uir::GRAPH_SCROLL, ui::ATTR_MAX_VALUE, m);
    // A span that would end past the scroll maximum is held at the last page. Example: position
    // 29950 with page 150 and maximum 30000 shows 29850..30000.
    if (p + s > m) ui::SetAxisScaling(panel, uir::GRAPH_GRAPH, ui::XAXIS, ui::VAL_MANUAL, m - s, m);
    else ui::SetAxisScaling(panel, uir::GRAPH_GRAPH, ui::XAXIS, ui::VAL_MANUAL, p, p + s);
    int mode = 0;
    double a = 0, b = 0;
    // The scaling is read back, so the labels use the range the graph actually has.
    ui::GetAxisScaling(panel, uir::GRAPH_GRAPH, ui::XAXIS, mode, a, b);
    std::vector<std::pair<double, std::string>> labels;
    for (int k = 0; k <= 5; ++k) {
        // The labels sit at 0, 1/5 … 5/5 of the range: for 0..150 they fall at 0, 30, 60, 90, 120
        // and 150.
        const double v = ((5 - k) * a + k * b) / 5;
        const int t = static_cast<int>(v);
        std::string text;
        // Acq.interval -1 labels with reading numbers instead of times.
        if (Acq.interval == -1) text = std::to_string(t);
        else text = Etiquette(t, Acq.relativeTime);
        labels.emplace_back(t, text);
    }
    ui::SetXAxisLabels(panel, uir::GRAPH_GRAPH, labels);
}

}  // namespace kelta
