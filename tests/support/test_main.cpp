// Test main: an offscreen Qt application, resources (kelta.uir, toolbar images) from the build
// directory, and no real waits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    kelta::ui::InitUserInterface(argc, argv);
    kelta::SetDelayScale(0.0);
    return RUN_ALL_TESTS();
}
