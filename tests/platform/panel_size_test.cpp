// Panel sizes set by the program take effect at once and read back as set, whether the window
// is shown or hidden; the window keeps them once shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

class PanelSizeTest : public test::PlatformTest {
protected:
    void TearDown() override {
        if (main_ > 0) DiscardPanel(main_);
        ProcessSystemEvents();
        PlatformTest::TearDown();
    }
    int main_ = 0;
};

TEST_F(PanelSizeTest, SizesReadBackAsSetShownOrHidden) {
    main_ = LoadPanel(0, "kelta.uir", uir::MAIN);
    SetPanelAttribute(main_, ATTR_WIDTH, 1400);
    SetPanelAttribute(main_, ATTR_HEIGHT, 900);
    DisplayPanel(main_);
    const int graph = LoadPanel(main_, "kelta.uir", uir::GRAPH);
    ASSERT_GT(graph, 0);
    DisplayPanel(graph);  // a sub-window of the main window's area from now on
    struct Case {
        bool hidden;
        int height, width;
    } cases[] = {{true, 536, 1391}, {true, 446, 700}, {false, 300, 500}, {true, 880, 1390}, {false, 162, 1391}};
    for (const auto& c : cases) {
        if (c.hidden) HidePanel(graph);
        SetPanelAttribute(graph, ATTR_HEIGHT, c.height);
        SetPanelAttribute(graph, ATTR_WIDTH, c.width);
        int h = 0, w = 0;
        GetPanelAttribute(graph, ATTR_HEIGHT, h);
        GetPanelAttribute(graph, ATTR_WIDTH, w);
        EXPECT_EQ(h, c.height) << (c.hidden ? "hidden " : "shown ") << c.width << "x" << c.height;
        EXPECT_EQ(w, c.width) << (c.hidden ? "hidden " : "shown ") << c.width << "x" << c.height;
        DisplayPanel(graph);
        ProcessSystemEvents();
        // Once shown, the frame holds the panel at that size.
        QMdiSubWindow* sub = nullptr;
        for (QWidget* x : QApplication::allWidgets())
            if (auto* s = qobject_cast<QMdiSubWindow*>(x); s && s->widget() && s->widget()->property("kelta_panel").toInt() == graph)
                sub = s;
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->widget()->size(), QSize(c.width, c.height)) << c.width << "x" << c.height;
        EXPECT_EQ(sub->contentsRect().size(), QSize(c.width, c.height)) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace kelta::ui
