#pragma once
// The cursors of the graph windows and what follows them: every view (cursor 1 of each graph,
// the data list's selected row and the LCD window) shows the same point, and the legend's
// readouts show the cursors' positions.
#include <string>

namespace kelta {

// Graph callback: cursor 1 was let go (commit) on a point; every view moves to that point.
int ValCurseur(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Data-list callback: another row was selected (value changed); outside a recording the LCD
// and every cursor move to that row's point.
int IndexTableau(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Rewrites the readouts of window w from its cursors (nothing without a legend).
void Maj_valeurs_curseurs(int w);
// Shows row n of the data list in the LCD window.
void Maj_LCD(int n);
// The positions of cursors 2 and 3 of a graph, kept around a change of its layout; nothing when
// the graph has one cursor.
void Memo_curseur(int panel, double& x2, double& y2, double& x3, double& y3);
void Restor_curseur(int panel, double x2, double y2, double x3, double y3);
// A time readout of tick x: the cursor's time as the time axis shows it (reading numbers for
// manual readings); duration gives the elapsed form.
std::string CursorTimeText(const std::string& prefix, double x, bool duration);

}  // namespace kelta
