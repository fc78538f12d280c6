#pragma once
// The desktop's clipboard: pictures of windows put on it for other programs to paste.
// Same error codes as platform/ui.h.
#include <string>

namespace kelta::ui {

// Puts a picture of the panel's whole window (frame and title bar included, with everything
// it shows) on the clipboard as an image. 0, kUiBadPanel, or kUiNoApplication.
int CopyPanelToClipboard(int panel);
// Saves the image the clipboard holds as PNG: 0, or kUiBadValue when it holds none or the
// file cannot be written.
int SaveClipboardImage(const std::string& path);
// Empties the clipboard.
int ClearClipboard();

}  // namespace kelta::ui
