// The selected row of a list box stays legible whether or not the list has the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QAbstractItemView>
#include <QPalette>
#include <cmath>
#include <vector>

#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

// WCAG contrast ratio of two colours (1 to 21).
double Luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ListColoursTest : public test::PlatformTest {};

TEST_F(ListColoursTest, SelectedRowIsLegibleWithAndWithoutFocus) {
    const int main = LoadPanel(0, "kelta.uir", uir::MAIN);
    const int data = LoadPanel(main, "kelta.uir", uir::DATA);
    ASSERT_GT(data, 0);
    // The list as the program leaves it: its text colour set, shown in the window area.
    SetCtrlAttribute(data, uir::DATA_LIST, ATTR_TEXT_COLOR, 0x000000);
    DisplayPanel(main);
    DisplayPanel(data);
    QAbstractItemView* list = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("DATA_LIST")) list = qobject_cast<QAbstractItemView*>(w);
    ASSERT_NE(list, nullptr);
    const QPalette pal = list->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor back = pal.color(group, QPalette::Highlight);
        const QColor text = pal.color(group, QPalette::HighlightedText);
        // Text on the selection: at least the 4.5:1 of ordinary text in WCAG AA.
        EXPECT_GE(Contrast(text, back), 4.5) << "group " << group << " " << text.name().toStdString() << " on "
                                             << back.name().toStdString();
        // The selection stands out from the unselected rows.
        EXPECT_GE(Contrast(back, pal.color(group, QPalette::Base)), 3.0) << "group " << group;
    }
    DiscardPanel(main);
    ProcessSystemEvents();
}

}  // namespace
}  // namespace kelta::ui
