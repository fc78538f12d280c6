// Paths are the system's own bytes from the command line, the environment and the file
// dialogs to the file calls: a program directory named "łódź-測定" (outside Windows-1252)
// is the directory used, and everything in it is found again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/popups.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta {
namespace {

namespace fs = std::filesystem;

// The directory is named from these raw UTF-8 bytes and compared byte for byte, so any re-encoding
// on the way would show as a different name.
const std::string kName = "łódź-測定";  // UTF-8 bytes: Polish and Japanese

// The names in a directory, as the file system holds them.
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    // With the error_code overload, a missing directory gives an empty listing instead of
    // throwing.
    std::error_code ec;
    // On POSIX, native() is the file name's bytes as stored, with no conversion.
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().native());
    // Sorting makes the comparison independent of the order the directory returns its entries in.
    std::sort(names.begin(), names.end());
    return names;
}

class PathsTest : public test::PlatformTest {
protected:
    // Each test works in base_/kName; nothing here creates it, and the tests create it when they
    // need it.
    void SetUp() override {
        PlatformTest::SetUp();
        base_ = Home();
        dir_ = base_ + "/" + kName;
    }
    void TearDown() override {
        // Unsetting KELTA_HOME keeps the environment cases from reaching later tests.
        unsetenv("KELTA_HOME");
        PlatformTest::TearDown();
    }
    std::string base_, dir_;
};

TEST_F(PathsTest, TheProgramDirectoryKeepsItsName) {
    char prog[] = "kelta", opt[] = "--home";
    struct Case {
        const char* name;
        bool option, environment;
    } cases[] = {{"--home", true, false}, {"KELTA_HOME", false, true}, {"--home over KELTA_HOME", true, true}};
    for (const auto& c : cases) {
        std::error_code ec;
        // The directory is removed before each case, so the check that it was created is a real
        // one.
        fs::remove_all(dir_, ec);
        if (c.environment) setenv("KELTA_HOME", c.option ? (base_ + "/other").c_str() : dir_.c_str(), 1);
        else unsetenv("KELTA_HOME");
        std::vector<char*> argv = {prog};
        if (c.option) {
            argv.push_back(opt);
            // argv entries are char*, so the const is cast away; dir_ outlives the call.
            argv.push_back(const_cast<char*>(dir_.c_str()));
        }
        argv.push_back(nullptr);
        // argv ends with a null, and argc leaves that null out.
        InitProgramDirectory(static_cast<int>(argv.size()) - 1, argv.data());
        EXPECT_EQ(GetProjectDir(), dir_) << c.name;
        EXPECT_TRUE(fs::is_directory(dir_)) << c.name << ": created under its own name";
        EXPECT_TRUE(DirectoryExists(GetProjectDir())) << c.name;
        // Only kName in base_ means no base_/other and no differently encoded twin was created.
        EXPECT_EQ(Listing(base_), (std::vector<std::string>{kName})) << c.name << ": and under no other";
    }
    // A trailing slash given to SetProgramDirectory does not appear when the directory is read
    // back.
    SetProgramDirectory(dir_ + "/");
    EXPECT_EQ(GetProjectDir(), dir_);
}

TEST_F(PathsTest, FilesThereAreWrittenReadCopiedRenamedAndDeleted) {
    SetProgramDirectory(dir_);
    ASSERT_TRUE(fs::create_directory(dir_));
    const std::string names[] = {"kelta.ini", "Données.dat", "測定-1.dat", "ŁÓDŹ.txt"};
    for (const auto& n : names) {
        const std::string path = JoinPath(GetProjectDir(), n);
        ASSERT_TRUE(WriteFileAtomically(path, "v=1\n")) << n;
        std::string back;
        EXPECT_TRUE(ReadWholeFile(path, back)) << n;
        EXPECT_EQ(back, "v=1\n") << n;
        EXPECT_TRUE(FileExists(path)) << n;
        int m = 0, d = 0, y = 0;
        EXPECT_EQ(GetFileDate(path, m, d, y), 0) << n;
        // "ab" appends, and the next line reads the file through a plain byte path, so the same
        // file was opened.
        std::FILE* f = OpenFile(path, "ab");
        ASSERT_NE(f, nullptr) << n;
        std::fputs("w=2\n", f);
        std::fclose(f);
        EXPECT_EQ(test::ReadFile(dir_ + "/" + n), "v=1\nw=2\n") << n;  // the very file, by its own name
        // The copy is renamed and deleted, which leaves only the four originals for the listing
        // check.
        EXPECT_TRUE(CopyFile(path, path + ".bak")) << n;
        EXPECT_TRUE(RenameFile(path + ".bak", path + ".old")) << n;
        EXPECT_EQ(test::ReadFile(dir_ + "/" + n + ".old"), "v=1\nw=2\n") << n;
        EXPECT_TRUE(DeleteFile(path + ".old")) << n;
    }
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(dir_), expected);
    // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
    // "e" is a hex digit.
    EXPECT_EQ(DisplayPath(dir_ + "/Données.dat"), DisplayPath(dir_) + "/Donn\xE9" "es.dat");  // shown in Windows-1252
}

TEST_F(PathsTest, ResourcesPanelsAndPicturesThere) {
    ASSERT_TRUE(fs::create_directories(dir_ + "/toolbar"));
    fs::copy_file(std::string(KELTA_BUILD_DIR) + "/kelta.uir", dir_ + "/kelta.uir");
    fs::copy_file(std::string(KELTA_BUILD_DIR) + "/toolbar/open.bmp", dir_ + "/toolbar/otwórz.bmp");
    // dir_ comes first in the search order, and both lookups below are expected to resolve there,
    // not in the build directory.
    SetResourceDirs({dir_, KELTA_BUILD_DIR});
    EXPECT_EQ(FindResource("kelta.uir"), dir_ + "/kelta.uir");
    EXPECT_EQ(FindResource("toolbar/otwórz.bmp"), dir_ + "/toolbar/otwórz.bmp");
    // The panel file is read from there, and a duplicated panel finds it again.
    const int main = ui::LoadPanel(0, FindResource("kelta.uir"), uir::MAIN);
    ASSERT_GT(main, 0);
    const int graph = ui::LoadPanel(main, FindResource("kelta.uir"), uir::GRAPH);
    ASSERT_GT(graph, 0);
    // Duplicating the panel has to find the panel file again by the same non-ASCII path.
    EXPECT_GT(ui::DuplicatePanel(main, graph, "copy", 10, 10), 0);
    // A toolbar image from there; a picture of the window saved there.
    const int bar = ui::GetPanelMenuBar(main);
    const int tb = ui::NewToolbar(main, bar);
    // The image is added from a file name with non-ASCII characters, and hasImage below shows it
    // was loaded.
    EXPECT_EQ(ui::ToolbarAppendItem(tb, ui::TOOL_BUTTON, "Open", uir::MENU_FILE_OPEN, FindResource("toolbar/otwórz.bmp")), 0);
    std::vector<ui::ToolItemInfo> items;
    ui::GetToolbarItems(tb, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].hasImage);
    ui::DisplayPanel(main);
    // The picture is saved under a name mixing Polish and Japanese characters and must then exist
    // as a regular file.
    EXPECT_EQ(ui::SavePanelImage(main, dir_ + "/ekran-画面.png"), 0);
    EXPECT_TRUE(fs::is_regular_file(dir_ + "/ekran-画面.png"));
    ui::DiscardToolbar(tb);
    ui::DiscardPanel(main);
    ui::ProcessSystemEvents();
}

TEST_F(PathsTest, SelectionPopupsPassPathsThroughUnchanged) {
    ASSERT_TRUE(fs::create_directory(dir_));
    test::WriteFile(dir_ + "/pomiar.dat", "x");
    struct Case {
        const char* name;
        std::string answer;
        int expected;
    } cases[] = {
        {"existing file", dir_ + "/pomiar.dat", ui::VAL_EXISTING_FILE_SELECTED},
        {"new file", dir_ + "/nowy-新しい.dat", ui::VAL_NEW_FILE_SELECTED},
    };
    for (const auto& c : cases) {
        // The answer is queued before the popup opens, and the popup returns it as the chosen
        // path.
        responder_->PushText(c.answer);
        std::string path;
        EXPECT_EQ(ui::FileSelectPopup(dir_, "*.dat", "*.dat", "Open", true, false, path), c.expected) << c.name;
        EXPECT_EQ(path, c.answer) << c.name;
        // The last logged request records the default directory the popup was given, unchanged.
        EXPECT_EQ(responder_->log().back().text, dir_) << c.name;  // the default directory as given
    }
    responder_->PushText(dir_);
    std::string chosen;
    // The directory chosen is the queued answer, not the base_ the popup started from.
    EXPECT_EQ(ui::DirSelectPopup(base_, "Directory", true, true, chosen), ui::VAL_DIRECTORY_SELECTED);
    EXPECT_EQ(chosen, dir_);
    // The Qt dialogs hand paths over through QFile's own conversions, which give the bytes back.
    for (const std::string& p : {dir_, dir_ + "/pomiar.dat", std::string("/tmp/plain")})
        EXPECT_EQ(PathFromQ(QFromPath(p)), p);
    // The literal is turned into a QString with fromUtf8, so the check compares characters, not
    // bytes.
    EXPECT_TRUE(QFromPath(dir_).endsWith(QString::fromUtf8("/łódź-測定")));
}

}  // namespace
}  // namespace kelta
