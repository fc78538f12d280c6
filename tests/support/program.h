#pragma once
// The fixture of code that runs on the program's records: a platform fixture with fresh
// records, whose TearDown discards every panel, toolbar and tray icon the records name.
#include "tests/support/fixtures.h"

namespace kelta::test {

class ProgramTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Discards every panel, toolbar and tray icon recorded in the program's records.
void DiscardProgramPanels();

}  // namespace kelta::test
