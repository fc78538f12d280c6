#pragma once
// Shared test fixtures of the platform layer: temporary directories, files, the fixture files
// under tests/fixtures/ (fixture_file.h), and a base fixture with a scripted popup responder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/popups.h"
#include "tests/support/fixture_file.h"

namespace kelta::test {

// A fresh temporary directory, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

// Base fixture for code that uses the user interface: a temporary program directory
// (settings are never written anywhere else), read-only resources from the build directory,
// the real clock, no beeps counted, a scripted responder for every popup, and a recording
// opener for documents and web pages (nothing is launched). Panels a test loads are its own
// to discard.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Home() const { return home_->path(); }

    std::shared_ptr<ui::ScriptedResponder> responder_;
    std::shared_ptr<RecordingOpener> desktop_;

private:
    std::unique_ptr<TempDir> home_;
    std::shared_ptr<ui::Responder> previous_;
    std::shared_ptr<DesktopOpener> previousOpener_;
};

}  // namespace kelta::test
