#pragma once
// The desktop's room for windows: where a top-level window can be placed and still be seen.

namespace kelta::ui {

struct ScreenArea {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// The bounding box of every screen's available area (without panels and docks). Returns
// false, leaving area as it was, when there is no application or no screen.
bool GetScreenArea(ScreenArea& area);

}  // namespace kelta::ui
