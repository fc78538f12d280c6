#pragma once
// The main window as start-up leaves it with the default settings, built from the display
// layer alone: English, channel 1 on port 1 with its graph window, the windows tiled, the
// display callbacks registered.
#include "tests/support/program.h"

namespace kelta::test {

class MainWindowTest : public ProgramTest {
protected:
    void SetUp() override;
};

}  // namespace kelta::test
