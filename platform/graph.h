#pragma once
// Graph controls (QCustomPlot) on panels: curves from int or double arrays, straight lines,
// text items, axis scaling and labels, grid and colours, and the cursors (cursor 1 snaps to a
// point of a curve; cursors 2 and 3 move freely). A plot handle (> 0) names one curve, line or
// text of one graph. Same error codes as platform/ui.h.
#include <string>
#include <utility>
#include <vector>

namespace kelta::ui {

enum GraphAxis : int { XAXIS = 0, YAXIS = 1 };
enum ScaleMode : int { VAL_MANUAL = 0, VAL_AUTOSCALE = 1 };

// Curves: a thin solid line through every point, no markers. Points with a non-finite y are
// left out of the drawing (the curve is broken there) but keep their index. The curve keeps
// every point; its drawing shows at most a few of them per column of pixels (the first, the
// lowest, the highest and the last), which light the same pixels.
int PlotXY(int panel, int graph, const int* x, const double* y, int count, int color);
// x need not grow (the X-Y curve): points are joined in index order.
int PlotXY(int panel, int graph, const double* x, const double* y, int count, int color);
// Adds count points (x[0..count-1], y[0..count-1]) at the end of curve plot: the curve, its
// point indexes, the automatic scales and cursor 1 are then as if all its points had been
// plotted at once, and only the new points cost anything to draw.
int AppendPlotPoints(int panel, int graph, int plot, const int* x, const double* y, int count);
int AppendPlotPoints(int panel, int graph, int plot, const double* x, const double* y, int count);
int PlotLine(int panel, int graph, double x1, double y1, double x2, double y2, int color);
int PlotText(int panel, int graph, double x, double y, const std::string& text, int color);
int DeleteGraphPlot(int panel, int graph, int plot);    // plot -1: every plot of the graph
int SetPlotColor(int panel, int graph, int plot, int color);
int GetPlotCount(int panel, int graph);                 // plots on the graph
int GetPlotPointCount(int panel, int graph, int plot);  // points of a curve

// Axes. Manual scaling fixes [min, max]; automatic scaling fits the plots (an empty or
// non-finite data range keeps the last usable range). GetAxisScaling gives the current range.
int SetAxisScaling(int panel, int graph, int axis, int mode, double min, double max);
int GetAxisScaling(int panel, int graph, int axis, int& mode, double& min, double& max);
// Text labels of the horizontal axis at tick positions (replacing the numbers); an empty list
// removes them.
int SetXAxisLabels(int panel, int graph, const std::vector<std::pair<double, std::string>>& labels);
int GetXAxisLabels(int panel, int graph, std::vector<std::pair<double, std::string>>& labels);
// Vertical labels: engineering notation with precision digits, or plain decimals.
int SetYAxisFormat(int panel, int graph, int engineering, int precision);
int GetYAxisFormat(int panel, int graph, int& engineering, int& precision);
int SetGrid(int panel, int graph, int on);
int GetGrid(int panel, int graph, int& on);
int SetGraphColors(int panel, int graph, int plotArea, int grid);

// Cursors: 1 or 3. Cursor 1 sits on point index of a curve; -1 when not on a point.
int SetNumCursors(int panel, int graph, int count);
int GetNumCursors(int panel, int graph, int& count);
int SetCursorToPoint(int panel, int graph, int cursor, int plot, int index);
int GetCursorIndex(int panel, int graph, int cursor, int& plot, int& index);
int SetCursorPosition(int panel, int graph, int cursor, double x, double y);
int GetCursorPosition(int panel, int graph, int cursor, double& x, double& y);
int SetCursorColor(int panel, int graph, int cursor, int color);

// Draws the graph now instead of at the next paint (screenshots, printing).
int RefreshGraph(int panel, int graph);
// How many times graphs have been painted since the start (benchmarks check that a reading
// tick draws its windows).
long GraphDrawCount();

// ---- numeric horizontal axis and read-back of plots ---------------------------------------
// The horizontal axis shows plain decimal numbers with precision digits (the text labels go).
int SetXAxisDecimals(int panel, int graph, int precision);
// precision of the numbers shown, -1 while the axis shows text labels or another format.
int GetXAxisDecimals(int panel, int graph, int& precision);
// Point index of a curve as it was plotted (a non-finite y reads back as NaN).
int GetPlotPoint(int panel, int graph, int plot, int index, double& x, double& y);
// Position and text of a text plot.
int GetPlotText(int panel, int graph, int plot, double& x, double& y, std::string& text);
// The colours as drawn, 0xRRGGBB: of a curve, line or text; of a cursor (1 to 3); of the plot
// area and the grid.
int GetPlotColor(int panel, int graph, int plot, int& color);
int GetCursorColor(int panel, int graph, int cursor, int& color);
int GetGraphColors(int panel, int graph, int& plotArea, int& grid);

}  // namespace kelta::ui
