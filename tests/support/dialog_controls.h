#pragma once
// Reading and working a dialog's controls in tests, as the user sees and uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"

namespace kelta::test {

inline std::string CtrlText(int panel, int control) {
    std::string s;
    ui::GetCtrlVal(panel, control, s);
    return s;
}
// The control's integer value, -99 when it has none.
inline int CtrlValue(int panel, int control) {
    int v = -99;
    ui::GetCtrlVal(panel, control, v);
    return v;
}
inline int CtrlDimmed(int panel, int control) {
    int v = -1;
    ui::GetCtrlAttribute(panel, control, ui::ATTR_DIMMED, v);
    return v;
}
inline std::string CtrlLabel(int panel, int control) {
    std::string s;
    ui::GetCtrlAttribute(panel, control, ui::ATTR_LABEL_TEXT, s);
    return s;
}
inline std::string PanelTitle(int panel) {
    std::string s;
    ui::GetPanelAttribute(panel, ui::ATTR_TITLE, s);
    return s;
}
inline std::string ItemLabel(int panel, int control, int row) {
    std::string s;
    ui::GetLabelFromIndex(panel, control, row, s);
    return s;
}
inline std::vector<std::string> ItemLabels(int panel, int control) {
    int n = 0;
    ui::GetNumListItems(panel, control, n);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(ItemLabel(panel, control, i));
    return out;
}
inline std::vector<int> ItemValues(int panel, int control) {
    int n = 0;
    ui::GetNumListItems(panel, control, n);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        int v = 0;
        ui::GetValueFromIndex(panel, control, i, v);
        out.push_back(v);
    }
    return out;
}
// The user picks the ring item whose value is value from its list.
inline void PickItem(int panel, int ring, int value) {
    int index = -1;
    ASSERT_EQ(ui::GetIndexFromValue(panel, ring, index, value), 0);
    ASSERT_GE(index, 0) << "no item of value " << value;
    ui::SetCtrlIndex(panel, ring, index);
    ui::SimulateCommit(panel, ring);
}
// Typing text into a field and pressing Enter; an empty text is the field emptied first.
inline void TypeInto(int panel, int control, const std::string& text) {
    if (text.empty()) {
        ui::SetCtrlVal(panel, control, std::string());
        ui::SimulateCommit(panel, control);
    } else {
        ui::SimulateTyping(panel, control, text);
    }
}

}  // namespace kelta::test
