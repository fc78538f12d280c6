// List boxes: rows added at the end (the data list of a recording) are laid out, selected,
// scrolled to and painted as the whole list would be; rows look as the style draws them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <string>

#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

using uir::DATA_LIST;

std::string Row(int i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%5d 12-15-2026 10:20:%02d  01.%03d     -2.500     03.000     04.000    ", i + 1,
                  i % 60, i % 1000);
    return buf;
}

class ListBoxTest : public test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        main_ = LoadPanel(0, "kelta.uir", uir::MAIN);
        data_ = LoadPanel(main_, "kelta.uir", uir::DATA);
        ASSERT_GT(data_, 0);
        SetCtrlAttribute(data_, DATA_LIST, ATTR_TEXT_COLOR, 0x000000);
        DisplayPanel(main_);
        DisplayPanel(data_);
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("DATA_LIST") && w->property("kelta_panel").toInt() == data_)
                list_ = qobject_cast<QAbstractItemView*>(w);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        DiscardPanel(main_);
        PlatformTest::TearDown();
    }
    // What the window shows of the list.
    QImage Shown() const {
        QWidget* window = list_->window();
        const QPoint at = list_->mapTo(window, QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(window->winId(), at.x(), at.y(), list_->width(), list_->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage Whole() const { return list_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int main_ = 0, data_ = 0;
    QAbstractItemView* list_ = nullptr;
};

int Differ(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Rows appended one by one, each selected as the newest reading: the list follows, and what
// the window shows after each painting is what painting the whole list shows.
TEST_F(ListBoxTest, RowsAppendedAndSelectedOneByOneShowAsTheWholeList) {
    // Rows added without being selected (a memory import) show as they come.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(InsertListItem(data_, DATA_LIST, -1, Row(i), i), 0);
        ProcessSystemEvents();  // the rows laid out
        ProcessSystemEvents();  // and painted
        EXPECT_EQ(Differ(Shown(), Whole()), 0) << "after row " << i;
    }
    for (int i = 5; i < 120; ++i) {
        ASSERT_EQ(InsertListItem(data_, DATA_LIST, -1, Row(i), i), 0);
        ASSERT_EQ(SetCtrlIndex(data_, DATA_LIST, i), 0);
        ProcessSystemEvents();
        if (i == 3 || i == 60 || i == 119) {
            EXPECT_EQ(Differ(Shown(), Whole()), 0) << "after row " << i;
            int index = -1;
            GetCtrlIndex(data_, DATA_LIST, index);
            EXPECT_EQ(index, i);
            const QRect row = list_->visualRect(list_->model()->index(i, 0));
            EXPECT_TRUE(row.top() >= 0 && row.bottom() < list_->viewport()->height()) << "row " << i << " shows";
        }
    }
    // The scroll bar reaches the newest row and the oldest.
    QScrollBar* bar = list_->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    ASSERT_EQ(SetCtrlIndex(data_, DATA_LIST, 0), 0);
    ProcessSystemEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Differ(Shown(), Whole()), 0);
    // Clicking a row selects it.
    ASSERT_EQ(SimulateListClick(data_, DATA_LIST, 5), 0);
    int index = -1;
    GetCtrlIndex(data_, DATA_LIST, index);
    EXPECT_EQ(index, 5);
}

// Rows look as the style's own item painting draws them, selected or not.
TEST_F(ListBoxTest, RowsLookAsTheStyleDrawsThem) {
    for (int i = 0; i < 30; ++i) InsertListItem(data_, DATA_LIST, -1, Row(i), i);
    SetCtrlIndex(data_, DATA_LIST, 4);
    ProcessSystemEvents();
    const QImage ours = Whole();
    QAbstractItemDelegate* mine = list_->itemDelegate();
    QStyledItemDelegate stock;
    list_->setItemDelegate(&stock);
    const QImage styles = Whole();
    list_->setItemDelegate(mine);
    EXPECT_EQ(Differ(ours, styles), 0);
}

}  // namespace
}  // namespace kelta::ui
