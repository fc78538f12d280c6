#pragma once
// The child windows of the main window: the window table Info (0 data list, 1 LCD, 2..9 graph
// windows), opening and closing graph windows, the Window menu (cascade, tile, choice of the
// current window), their panel events, and the rebuilding of the channel windows.
#include <array>
#include <string>

namespace kelta {

// Window positions are given in the main window's coordinates, in which the area holding the
// child windows starts at (kAreaTop, kAreaLeft); the main window's height H used by the
// layouts is the area's height + kAreaExtraHeight.
inline constexpr int kAreaTop = 70;
inline constexpr int kAreaLeft = 5;
inline constexpr int kAreaExtraHeight = 50;

// Tile layout of the last Calcul_coordonnees_fenetre, windows 0 to 9.
extern std::array<int, 10> top, left, haut, larg;

// Loads the main window and its children from the panel file: the main panel and its menu
// bar, the graph-window template, the data list and the LCD window with their Window-menu
// entries; Stop dimmed until a recording runs. Returns 0, or the main panel's load error.
int LoadMainWindow();

void Ouvrir_graphe();
void Fermer_graphe();
void Gestion_fenetre(int menuBar, int menuItem, void* callbackData, int panel);
void Calcul_coordonnees_fenetre(int width, int height);
int Repere_fenetre(int panel, int event, void* callbackData, int eventData1, int eventData2);
void Maj_connexion();
// Closes every graph window, from the last one down (the data list and the LCD window stay):
// no channel or derived curve has a window or a curve any more.
void CloseGraphWindows();
// One window per channel in use built anew (Maj_connexion), then the windows tiled.
void RebuildChannelWindows();

// The main window's H and W as the layouts use them.
void MainWindowSize(int& H, int& W);
// A child window's geometry in main-window coordinates.
void SetWindowGeometry(int panel, int top, int left, int height, int width);
void GetWindowGeometry(int panel, int& top, int& left, int& height, int& width);
// A graph window (2..nbPanel-1), as opposed to the data and LCD windows or none.
bool IsGraphWindow(int w);
// The window of the X-Y curve.
bool IsXYWindow(int w);
// Index in Info of the window showing panel, -1 when none.
int WindowOfPanel(int panel);

// The unit text of a channel in use (from its set-up, its entry factor or the imported type).
std::string ChannelUnitText(int ch);
// The title line of the data list: number, date, time and one 11-character column per
// channel in use.
std::string DataListHeader();

}  // namespace kelta
