#include <gtest/gtest.h>

#include <cstdlib>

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
