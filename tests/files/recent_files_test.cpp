// The recent-file list of the File menu: the order of its entries, and their menu items
// between Print and Exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/records.h"
#include "files/file_menu.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

class RecentFilesTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (auto& e : nom) e.clear();
        BuildRecentMenu();
    }
    // The list as paths, most recent first ("" for an empty entry).
    static std::vector<std::string> Paths() {
        std::vector<std::string> out;
        for (const auto& e : nom) out.push_back(e.size() > 5 ? e.substr(4) : "");
        return out;
    }
    // The names of the File menu's items from Print to Exit, as shown.
    static std::vector<std::string> MenuTail() {
        std::vector<int> items;
        ui::GetMenuItems(menu, uir::MENU_FILE, items);
        std::vector<std::string> out;
        bool after = false;
        for (int item : items) {
            if (item == uir::MENU_FILE_PRINT) after = true;
            if (!after || item == uir::MENU_FILE_PRINT || item == uir::MENU_FILE_RECENT_END) continue;
            std::string name;
            ui::GetMenuBarAttribute(menu, item, ui::ATTR_ITEM_NAME, name);
            out.push_back(name);
        }
        return out;
    }
};

TEST_F(RecentFilesTest, APathMovesToTheTopAndANewOnePushesTheSixthOut) {
    const std::string x = "/a/x.dat", y = "/b/y.dat", z = "/c/z.mem";
    struct Step {
        std::vector<std::string> before;
        std::string opened;
        std::vector<std::string> after;
    } steps[] = {
        // The second entry matches without regard to case and leaves its place.
        {{y, "/A/X.DAT", z, "", "", ""}, x, {x, y, z, "", "", ""}},
        {{y, x, z, "", "", ""}, "/d/new.dat", {"/d/new.dat", y, x, z, "", ""}},
        {{"/f1", "/f2", "/f3", "/f4", "/f5", "/f6"}, "/f7", {"/f7", "/f1", "/f2", "/f3", "/f4", "/f5"}},
        {{"/f1", "/f2", "/f3", "/f4", "/f5", "/f6"}, "/f6", {"/f6", "/f1", "/f2", "/f3", "/f4", "/f5"}},
        {{"/f1", "/f2", "/f3", "/f4", "/f5", "/f6"}, "/f1", {"/f1", "/f2", "/f3", "/f4", "/f5", "/f6"}},
        {{"", "", "", "", "", ""}, x, {x, "", "", "", "", ""}},
    };
    for (const Step& s : steps) {
        for (int j = 0; j < kRecentFiles; ++j) {
            const std::string& p = s.before[static_cast<std::size_t>(j)];
            nom[static_cast<std::size_t>(j)] = p.empty() ? "" : "__" + std::to_string(j + 1) + " " + p;
        }
        Memo_fichier(s.opened);
        EXPECT_EQ(Paths(), s.after) << s.opened;
        for (int j = 0; j < kRecentFiles; ++j)
            if (!s.after[static_cast<std::size_t>(j)].empty()) {
                EXPECT_EQ(nom[static_cast<std::size_t>(j)].substr(0, 4), "__" + std::to_string(j + 1) + " ");
            }
    }
}

TEST_F(RecentFilesTest, EntriesAreMenuItemsBetweenPrintAndExitInOrder) {
    Memo_fichier("/data/first.dat");
    Memo_fichier("/data/second.mem");
    const auto tail = MenuTail();
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_NE(tail[0].find("/data/second.mem"), std::string::npos);
    EXPECT_NE(tail[1].find("/data/first.dat"), std::string::npos);
    EXPECT_EQ(RecentEntryOfItem(fichierMenu[1]), 1);
    EXPECT_EQ(RecentEntryOfItem(uir::MENU_FILE_EXIT), -1);
    // Built again, the items are not doubled.
    BuildRecentMenu();
    EXPECT_EQ(MenuTail().size(), 3u);
}

}  // namespace
}  // namespace kelta
