/*
 * Each program test starts and ends with reset records. Before they are reset, the panels, toolbar
 * and tray icon they name are discarded, skipping handles that are not above zero.
 */
#include "tests/support/program.h"

#include "acquisition/records.h"
#include "platform/ui.h"

namespace kelta::test {

void DiscardProgramPanels() {
    if (gToolbar > 0) ui::DiscardToolbar(gToolbar);
    if (tIcon > 0) ui::RemoveSysTrayIcon(tIcon);
    for (auto& w : Info)
        if (w.panel > 0) ui::DiscardPanel(w.panel);
    for (int p : {FenPrinc.splash, FenPrinc.langue, FenPrinc.excel, FenPrinc.graphTemplate, FenPrinc.main})
        if (p > 0) ui::DiscardPanel(p);
    ui::ProcessSystemEvents();
}

void ProgramTest::SetUp() {
    PlatformTest::SetUp();
    ResetRecords();
}

void ProgramTest::TearDown() {
    // Discarding comes before ResetRecords, since the handles are read from the records.
    DiscardProgramPanels();
    ResetRecords();
    PlatformTest::TearDown();
}

}  // namespace kelta::test
