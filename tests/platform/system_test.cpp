#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/system.h"
#include "platform/text.h"
#include "tests/support/fixtures.h"

namespace kelta {
namespace {

using test::TempDir;

class SystemTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("KELTA_HOME");
        SetResourceDirs({});
    }
};

TEST_F(SystemTest, ProgramDirectoryComesFromHomeOptionThenEnvironment) {
    TempDir a, b;
    setenv("KELTA_HOME", b.path().c_str(), 1);
    const std::string arg = a.path() + "/sub";
    char prog[] = "kelta", opt[] = "--home";
    char* argv[] = {prog, opt, const_cast<char*>(arg.c_str()), nullptr};
    InitProgramDirectory(3, argv);
    EXPECT_EQ(GetProjectDir(), arg);
    EXPECT_TRUE(DirectoryExists(arg));  // created
    char* argv2[] = {prog, nullptr};
    InitProgramDirectory(1, argv2);
    EXPECT_EQ(GetProjectDir(), b.path());
}

// An installed tree (bin/ beside share/kelta/) holds programs only: the settings go to the
// user's data directory, however writable bin/ is (a --prefix ~/.local install). A build or a
// copy with its resources beside the program keeps using its own directory.
TEST_F(SystemTest, AnInstalledTreeKeepsTheSettingsOutOfItsBinDirectory) {
    TempDir prefix, home, plain;
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    const std::string bin = prefix.File("bin");
    std::filesystem::create_directories(bin);
    EXPECT_EQ(InstalledShareDir(bin), "");  // no share/kelta yet: not an installed tree
    EXPECT_EQ(DefaultProgramDirectory(bin), bin);
    std::filesystem::create_directories(prefix.File("share/kelta"));
    EXPECT_EQ(InstalledShareDir(bin), prefix.File("share/kelta"));
    EXPECT_EQ(InstalledShareDir(bin + "/"), prefix.File("share/kelta"));
    EXPECT_EQ(DefaultProgramDirectory(bin), home.path() + "/.local/share/kelta");
    test::WriteFile(bin + "/kelta.uir", "x");  // resources beside the program: a portable copy
    EXPECT_EQ(DefaultProgramDirectory(bin), bin);
    EXPECT_EQ(InstalledShareDir(plain.path()), "");
    EXPECT_EQ(DefaultProgramDirectory(plain.path()), plain.path());
    EXPECT_EQ(InstalledShareDir(""), "");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

TEST_F(SystemTest, ResourcesAreFoundInTheFirstDirectoryThatHoldsThem) {
    TempDir first, second;
    test::WriteFile(second.File("kelta.uir"), "x");
    test::WriteFile(first.File("only-first"), "x");
    SetResourceDirs({first.path(), second.path()});
    EXPECT_EQ(FindResource("kelta.uir"), second.File("kelta.uir"));
    EXPECT_EQ(FindResource("only-first"), first.File("only-first"));
    EXPECT_EQ(FindResource("missing.bmp"), first.File("missing.bmp"));
}

TEST_F(SystemTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir d;
    const std::string f = d.File("kelta.ini");
    test::WriteFile(f, "old contents that are longer");
    ASSERT_TRUE(WriteFileAtomically(f, "new"));
    EXPECT_EQ(test::ReadFile(f), "new");
    EXPECT_FALSE(FileExists(f + ".tmp"));
    EXPECT_FALSE(WriteFileAtomically(d.File("no/such/dir/file"), "x"));
}

TEST_F(SystemTest, LimitedReadTellsMissingUnreadableAndTooLarge) {
    TempDir d;
    std::string got = "untouched";
    test::WriteFile(d.File("f"), "12345");
    EXPECT_EQ(ReadFileLimited(d.File("f"), 5, got), FileRead::Ok);
    EXPECT_EQ(got, "12345");
    got = "untouched";
    EXPECT_EQ(ReadFileLimited(d.File("f"), 4, got), FileRead::TooLarge);
    EXPECT_EQ(ReadFileLimited(d.File("absent"), 100, got), FileRead::Missing);
    EXPECT_EQ(ReadFileLimited(d.File("absent/below"), 100, got), FileRead::Missing);
    EXPECT_EQ(ReadFileLimited(d.File("f/below"), 100, got), FileRead::Missing);
    // A folder and a FIFO without a writer exist but are not read (the FIFO is not waited on).
    EXPECT_EQ(ReadFileLimited(d.path(), 100, got), FileRead::Unreadable);
    ASSERT_EQ(::mkfifo(d.File("fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadFileLimited(d.File("fifo"), 100, got), FileRead::Unreadable);
    EXPECT_EQ(got, "untouched");
    // A file whose size the system does not tell is read up to the limit and no further.
    EXPECT_EQ(ReadFileLimited("/proc/self/status", 10, got), FileRead::TooLarge);
    EXPECT_EQ(ReadFileLimited("/proc/self/status", 1 << 20, got), FileRead::Ok);
    EXPECT_NE(got.find("VmRSS"), std::string::npos);
}

TEST_F(SystemTest, ReplacingAFileKeepsTheEarlierOneUntilTheNewIsWhole) {
    TempDir d;
    const std::string f = d.File("rec.dat");
    ASSERT_TRUE(ReplaceFileContents(f, "first"));
    EXPECT_EQ(test::ReadFile(f), "first");
    ::chmod(f.c_str(), 0604);
    // A file of the temporary's old fixed name is not touched.
    test::WriteFile(f + ".tmp", "someone's");
    ASSERT_TRUE(ReplaceFileContents(f, "second"));
    EXPECT_EQ(test::ReadFile(f), "second");
    EXPECT_EQ(test::ReadFile(f + ".tmp"), "someone's");
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    // Failures: no folder; a folder in the way. Nothing is left behind.
    EXPECT_FALSE(ReplaceFileContents(d.File("no/such/rec.dat"), "x"));
    std::filesystem::create_directory(d.File("dir"));
    test::WriteFile(d.File("dir/inside"), "kept");
    EXPECT_FALSE(ReplaceFileContents(d.File("dir"), "x"));
    EXPECT_EQ(test::ReadFile(d.File("dir/inside")), "kept");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(d.path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);  // rec.dat and rec.dat.tmp
    EXPECT_FALSE(ReplaceFileContents("", "x"));
}

TEST_F(SystemTest, PathsWithAccentsKeepTheSystemsBytes) {
    TempDir d;
    const std::string name = d.path() + "/Données.dat";  // UTF-8, as the system names files
    ASSERT_TRUE(WriteFileAtomically(name, "1"));
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(test::ReadFile(d.path() + "/Donn\xC3\xA9" "es.dat"), "1");  // the same bytes on disk
    int m = 0, day = 0, y = 0;
    EXPECT_EQ(GetFileDate(name, m, day, y), 0);
    EXPECT_GE(y, 2024);
    EXPECT_EQ(GetFileDate(d.File("absent"), m, day, y), -1);
}

TEST_F(SystemTest, PathHelpers) {
    EXPECT_EQ(JoinPath("/a/b", "c"), "/a/b/c");
    EXPECT_EQ(JoinPath("/a/b/", "c"), "/a/b/c");
    EXPECT_EQ(DirectoryPart("/a/b/c.dat"), "/a/b");
    EXPECT_EQ(DirectoryPart("/c.dat"), "/");
    EXPECT_EQ(DirectoryPart("c.dat"), "");
}

TEST_F(SystemTest, BeepsAreCounted) {
    ResetBeepCount();
    Beep();
    Beep();
    EXPECT_EQ(BeepCount(), 2);
}

}  // namespace
}  // namespace kelta
