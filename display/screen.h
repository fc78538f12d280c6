#pragma once
// How a recording reaches the screen: the LCD readout, the data-list rows, the channel and
// derived curves and the windows' time labels. The recording (Cadence), the memory import and
// the file reader show readings only through these functions.
#include <array>
#include <string>
#include <vector>

#include "acquisition/records.h"

namespace kelta {

// Shows channel ch's reading text in the LCD window: the prefix letter (character 7) and the
// channel's unit in its unit field, the first seven characters in its value field.
void ShowReading(int ch, const std::string& text);
// Appends a data-list row whose value is n; with select the row is selected and scrolled to.
void AppendDataRow(int n, const std::string& row, bool select);
// Appends rows as data-list rows in one step, the k-th with the value first + k; none selected.
void AppendDataRows(int first, std::vector<std::string> rows);
// Redraws channel ch's curve in its window from the first count points of point[ch] against
// ptx. Nothing when the channel has no window or no buffer. When the curve holds the first
// points of the same buffers and only new points come (a recording running), only those are
// added to it; otherwise (fewer or as many points, another window or curve) it is plotted
// again from scratch.
void RedrawChannelCurve(int ch, int count);
// Zooms window out once when the newest tick (pas_x) lies beyond its visible span.
void KeepNewestVisible(int window);
// Redraws every derived curve (X-Y, sum, difference, product, quotient) from n + 1 points.
// Gives for each derived record its newest value (ope[n]; NaN for X-Y and for a record
// without a window), which the alarms look at. A curve that holds the first points of the
// same sources and only gets new points (a recording running) has just those added, with
// only their values computed into ope; any other call (other sources, window or curve, the
// same number of points or fewer) empties the window and plots the curve from scratch, with
// ope computed over all n + 1 points.
std::array<double, kDerived> RedrawDerivedCurves(int n);
// Recomputes a graph window's visible span from its scroll bar and labels its time axis.
void RefreshTimeLabels(int window);
// Empties the recording: the data list, the LCD, the curves (automatic vertical scales start
// again from 0..10), the time axes and the readouts; Acq.nbPoints 0 and no comment. The
// channel set-up, the windows and their annotations stay.
void ClearRecording();
// After a memory import of Acq.nbPoints samples: draws the channels whose bits are set,
// widens channel 0's window until it spans the recording and selects the first row.
void ShowImport(unsigned channels);

}  // namespace kelta
