#pragma once
// The time axis of channel and derived-curve windows: the visible span set by the scroll bar
// and six text labels (time of day, elapsed time, or reading numbers in manual mode).
#include <string>

namespace kelta {

inline constexpr int kScrollMax = 30000;   // the buffer size, whatever the capacity
inline constexpr int kInitialSpan = 150;   // ticks visible in a new window

// Scroll-bar callback of every graph window; other code calls it with event 1 (or 6).
int ScrollBarCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Label of tick position i: elapsed time when relative, else date and time of day.
std::string Etiquette(int i, int relative);

}  // namespace kelta
