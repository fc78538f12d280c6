#pragma once
// The time axis of channel and derived-curve windows: the visible span set by the scroll bar
// and six text labels (time of day, elapsed time, or reading numbers in manual mode).
#include <string>

namespace kelta {

inline constexpr int kScrollMax = 30000;   // the buffer size, whatever the capacity
inline constexpr int kInitialSpan = 150;   // ticks visible in a new window

// Scroll-bar callback of every graph window (events 1 to 6; nothing while no window is
// current): the visible span and the labels follow the scroll bar.
int ScrollBarCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The visible span of a graph window's panel from its scroll bar, and its six time labels.
void RefreshTimeAxis(int panel);
// Label of tick position i: elapsed time when relative, else date and time of day.
std::string Etiquette(int i, int relative);

}  // namespace kelta
