/*
 * Keeps cursor 1 of every graph window, the data list's selected row and the LCD window on the
 * same reading index. ValCurseur and IndexTableau take the index from whichever view changed, and
 * MoveAllCursorsTo passes it to every channel and derived window. Each move rewrites that window's
 * readouts through Maj_valeurs_curseurs. The main readout's Y is read from the point arrays at the
 * cursor's index. The delta readouts use the cursors' drawn positions. Memo_curseur and
 * Restor_curseur keep the two delta cursors across a layout change.
 */
#include "display/cursors.h"

#include <cmath>
#include <string>

#include "acquisition/records.h"
#include "display/format.h"
#include "display/screen.h"
#include "display/windows.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using uir::GRAPH_GRAPH;

WindowRecord& W(int w) { return Info[static_cast<std::size_t>(w)]; }
// Returns null for an index outside the channels, and callers test for it.
const double* Points(int ch) { return ch >= 0 && ch < kChannels ? point[static_cast<std::size_t>(ch)].get() : nullptr; }
// ch & 3 keeps the index in 0..3; for example, 5 reads channel 1's unit.
const std::string& UnitOf(int ch) { return Mesure[static_cast<std::size_t>(ch & 3)].unit; }

// Readout slots: X, Y, X1, X2, dX, Y1, Y2, dY.
void SetReadout(const WindowRecord& r, int slot, const std::string& text) {
    // A slot id of 0 means that readout control does not exist (legend or delta readouts off), so
    // the write is skipped.
    const int id = r.readout[static_cast<std::size_t>(slot)];
    if (id > 0) ui::SetCtrlVal(r.panel, id, text);
}

// The derived value of kind k (1 sum .. 4 quotient) at point n.
double DerivedValue(int k, const double* a, const double* b, int n) {
    switch (k) {
        case 1: return a[n] + b[n];
        case 2: return a[n] - b[n];
        case 3: return a[n] * b[n];
        // Any kind other than 1-3 gives the quotient.
        default: return a[n] / b[n];
    }
}

// Puts cursor 1 of window w on point n of its curve and rewrites its readouts.
void MoveCursorTo(int w, int plot, int n) {
    if (!IsGraphWindow(w) || plot <= 0) return;
    ui::SetCursorToPoint(W(w).panel, GRAPH_GRAPH, 1, plot, n);
    Maj_valeurs_curseurs(w);
}

void MoveAllCursorsTo(int n) {
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        // Only channels in use move. Derived records with window 0 have no window and are skipped.
        if (ChannelInUse(ch)) MoveCursorTo(m.window, m.plot, n);
    }
    for (const DerivedRecord& d : XY)
        if (d.window != 0) MoveCursorTo(d.window, d.plot, n);
}

}  // namespace

std::string CursorTimeText(const std::string& prefix, double x, bool duration) {
    // Manual readings: the axis counts readings, and so do the cursors.
    if (Acq.interval == -1) return prefix + std::to_string(static_cast<long long>(std::floor(x + 0.5)));
    return Format_Seconde(prefix, TickSeconds(x), duration);
}

int ValCurseur(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    int plot = -1, n = -1;
    ui::GetCursorIndex(panel, control, 1, plot, n);
    // A negative index means the cursor sits on no point.
    if (n < 0) return 0;
    // Outside a recording the data list and the LCD follow; during one they keep showing the
    // newest reading.
    if (Acq.running == 0 && Info[0].panel > 0) {
        int rows = 0;
        ui::GetNumListItems(Info[0].panel, uir::DATA_LIST, rows);
        // A point beyond the list's rows leaves the list and LCD unchanged, but the cursors still
        // move.
        if (n < rows) {
            ui::SetCtrlIndex(Info[0].panel, uir::DATA_LIST, n);
            Maj_LCD(n);
        }
    }
    MoveAllCursorsTo(n);
    return 0;
}

int IndexTableau(int panel, int control, int event, void*, int, int) {
    // During a recording, selection changes move nothing.
    if (event != ui::EVENT_VAL_CHANGED || Acq.running != 0) return 0;
    int n = -1;
    ui::GetCtrlIndex(panel, control, n);
    if (n < 0) return 0;
    Maj_LCD(n);
    MoveAllCursorsTo(n);
    return 0;
}

void Maj_valeurs_curseurs(int w) {
    if (!IsGraphWindow(w)) return;
    const WindowRecord& r = W(w);
    // Without a legend the readout controls do not exist.
    if (r.legendWidth == 0) return;
    int plot = -1, n = -1;
    ui::GetCursorIndex(r.panel, GRAPH_GRAPH, 1, plot, n);
    if (plot == -1 || n == -1) return;
    double x = 0, y = 0;
    ui::GetCursorPosition(r.panel, GRAPH_GRAPH, 1, x, y);

    int derived = -1;  // 0 X-Y, 1..4 sum .. quotient, -1 a channel window
    for (int k = 0; k < kDerived; ++k)
        if (XY[static_cast<std::size_t>(k)].window == w) derived = k;
    int c = -1;
    for (int ch = kChannels - 1; ch >= 0; --ch)
        if (Mesure[static_cast<std::size_t>(ch)].window == w) c = ch;
    if (derived < 0 && c < 0) return;
    const DerivedRecord* d = derived >= 0 ? &XY[static_cast<std::size_t>(derived)] : nullptr;
    const double* a = d ? Points(d->src1) : Points(c);
    const double* b = d ? Points(d->src2) : nullptr;
    // The index is checked against the point capacity before any array is read.
    if (!a || (d && !b) || n >= kPointCapacity) return;

    // The main cursor's Y is the stored value, not where the cursor is drawn.
    if (derived == 0) {
        // An X-Y window shows both sources' values at point n, each in its channel's unit.
        SetReadout(r, 0, Format_Mesure(UnitOf(d->src1), "X = ", a[n]));
        SetReadout(r, 1, Format_Mesure(UnitOf(d->src2), "Y = ", b[n]));
    } else {
        SetReadout(r, 0, CursorTimeText("X = ", x, false));
        // Derived curves are shown with no unit.
        if (d) SetReadout(r, 1, Format_Mesure("", "Y = ", DerivedValue(derived, a, b, n)));
        else SetReadout(r, 1, Format_Mesure(UnitOf(c), "Y = ", a[n]));
    }

    int cursors = 1;
    ui::GetNumCursors(r.panel, GRAPH_GRAPH, cursors);
    if (cursors <= 1) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ui::GetCursorPosition(r.panel, GRAPH_GRAPH, 2, x1, y1);
    ui::GetCursorPosition(r.panel, GRAPH_GRAPH, 3, x2, y2);
    if (derived == 0) {
        const std::string& ux = UnitOf(d->src1);
        const std::string& uy = UnitOf(d->src2);
        SetReadout(r, 2, Format_Mesure(ux, "X1 = ", x1));
        SetReadout(r, 3, Format_Mesure(ux, "X2 = ", x2));
        // For example, x1 = 2 and x2 = 5 give dX = 3 in the X source's unit.
        SetReadout(r, 4, Format_Mesure(ux, "dX = ", std::fabs(x2 - x1)));
        SetReadout(r, 5, Format_Mesure(uy, "Y1 = ", y1));
        SetReadout(r, 6, Format_Mesure(uy, "Y2 = ", y2));
        SetReadout(r, 7, Format_Mesure(uy, "dY = ", std::fabs(y2 - y1)));
        return;
    }
    const std::string unit = d ? std::string() : UnitOf(c);
    SetReadout(r, 2, CursorTimeText("X1 = ", x1, false));
    SetReadout(r, 3, CursorTimeText("X2 = ", x2, false));
    // duration true asks Format_Seconde for the elapsed form. For manual readings, a gap of 3.4
    // gives "dX = 3".
    SetReadout(r, 4, CursorTimeText("dX = ", std::fabs(x2 - x1), true));
    SetReadout(r, 5, Format_Mesure(unit, "Y1 = ", y1));
    SetReadout(r, 6, Format_Mesure(unit, "Y2 = ", y2));
    SetReadout(r, 7, Format_Mesure(unit, "dY = ", std::fabs(y2 - y1)));
}

void Maj_LCD(int n) {
    const int data = Info[0].panel;
    if (data <= 0 || n < 0) return;
    std::string row;
    if (ui::GetLabelFromIndex(data, uir::DATA_LIST, n, row) != 0) return;
    // 26 characters of number, date and time, then one 11-character column per channel in use.
    int k = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ChannelInUse(ch)) continue;
        // Only channels in use take a column. For example, the second channel in use starts at 26
        // + 11 = 37.
        const std::size_t at = 26 + 11 * static_cast<std::size_t>(k++);
        if (at >= row.size()) break;  // a short row (imported): the channels it has
        std::string column = row.substr(at, 11);
        // The column is cut or padded to 8 characters before it is shown.
        column.resize(8, ' ');
        ShowReading(ch, column);
    }
}

void Memo_curseur(int panel, double& x2, double& y2, double& x3, double& y3) {
    int cursors = 1;
    ui::GetNumCursors(panel, GRAPH_GRAPH, cursors);
    // With one cursor the caller's values are left as they were, and Restor_curseur then does
    // nothing.
    if (cursors <= 1) return;
    ui::GetCursorPosition(panel, GRAPH_GRAPH, 2, x2, y2);
    ui::GetCursorPosition(panel, GRAPH_GRAPH, 3, x3, y3);
}

void Restor_curseur(int panel, double x2, double y2, double x3, double y3) {
    int cursors = 1;
    ui::GetNumCursors(panel, GRAPH_GRAPH, cursors);
    if (cursors <= 1) return;
    ui::SetCursorPosition(panel, GRAPH_GRAPH, 2, x2, y2);
    ui::SetCursorPosition(panel, GRAPH_GRAPH, 3, x3, y3);
}

}  // namespace kelta
