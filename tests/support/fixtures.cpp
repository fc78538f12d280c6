/*
 * Gives each test a temporary home that is removed afterwards, plus whole-file reading and
 * writing. The base fixture's SetUp points the program directory, resources, clock, language,
 * popup responder and desktop opener at test values. It keeps the previous responder and opener so
 * that TearDown can put them back.
 */
#include "tests/support/fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace kelta::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelta-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the directory; on failure path_
    // stays empty and the destructor removes nothing.
    char* p = mkdtemp(tmpl.data());
    path_ = p ? std::string(p) : std::string();
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// A path that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

void PlatformTest::SetUp() {
    home_ = std::make_unique<TempDir>();
    SetProgramDirectory(home_->path());
    SetResourceDirs({KELTA_BUILD_DIR});
    ResetClock();
    ResetBeepCount();
    ui::OverrideSystemLanguage("en");  // whatever the machine's locale
    responder_ = std::make_shared<ui::ScriptedResponder>();
    previous_ = ui::SetResponder(responder_);
    desktop_ = std::make_shared<RecordingOpener>();
    previousOpener_ = SetDesktopOpener(desktop_);
}

void PlatformTest::TearDown() {
    // Pending events are handled first, while the scripted responder and recording opener are
    // still installed.
    ui::ProcessSystemEvents();
    ui::OverrideSystemLanguage("");
    ResetClock();
    ui::SetResponder(previous_);
    SetDesktopOpener(previousOpener_);
    SetResourceDirs({});
    home_.reset();
}

}  // namespace kelta::test
