#pragma once
// The Display menu: acts on the current window (grafic).
#include <array>

namespace kelta {

// Horizontal zoom factors by zoom level; a new window is at level 7 (factor 1).
inline constexpr std::array<double, 11> zoomTable = {0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10};

void Gestion_affichage(int menuBar, int menuItem, void* callbackData, int panel);
// Shows the zoom factor of window grafic in its zoom label ("X 2", "/ 200").
void Affiche_zoom();
// The legend strip of window grafic: the graph and its scroll bar make room for it.
void Affiche_legende();
// The delta cursors' boxes and readouts in window grafic's legend strip: made, or removed.
void Affiche_delta();
void Retire_delta();

// The check marks of Graticule, Variation cursors and Legend show the current window's state
// (none for the data and LCD windows).
void ShowDisplayMarks();

// Width of the legend strip at the left of a graph window.
inline constexpr int kLegendWidth = 125;

}  // namespace kelta
