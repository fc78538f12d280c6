#pragma once
// The main window's toolbar: one button per frequent menu command, with images from the
// program's toolbar/ directory and tooltips in the current language.
#include <array>

#include "lang/translations.h"

namespace kelta {

struct ToolbarEntry {
    int menuItem;              // 0 for a separator
    const tr::Item* tooltip;   // nullptr for a separator
    const char* image;         // relative to the program directory
};

inline constexpr int kToolbarItems = 30;
extern const std::array<ToolbarEntry, kToolbarItems> kToolbar;

// Discards the toolbar (if any) and builds it anew in the current language. Each missing image
// shows message 2; the toolbar is built and displayed all the same.
void BuildToolbar();

// Dims (1) or enables (0) the buttons that must not be used during a recording: Open, Save,
// Import MEM, Print, Trigger, Sorting-out, Entry factor, Export to EXCEL and Functions setup.
void Ctrl_toolbar(int dim);

}  // namespace kelta
