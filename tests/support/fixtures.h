#pragma once
// Shared test fixtures: a temporary program directory and a scripted popup responder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/popups.h"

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

// Base fixture for code that runs the program's user interface: a temporary program
// directory (settings are never written anywhere else), read-only resources from the build
// directory, fresh records and a scripted responder for every popup. TearDown discards the
// panels the test created.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Home() const { return home_->path(); }

    std::shared_ptr<ui::ScriptedResponder> responder_;

private:
    std::unique_ptr<TempDir> home_;
    std::shared_ptr<ui::Responder> previous_;
};

// Discards every panel, toolbar and tray icon recorded in the program's records.
void DiscardProgramPanels();

}  // namespace kelta::test
