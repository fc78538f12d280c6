// A recording kept across a restart of the whole program: saved and opened through the File
// menu, the program closed and started again, the file opened from the recent-file entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/records.h"
#include "app/startup.h"
#include "display/screen.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

class RecordingRestartTest : public test::ProgramTest {};

TEST_F(RecordingRestartTest, ASavedRecordingOpensFromTheRecentListAfterARestart) {
    responder_->PushButton(1);
    responder_->PushButton(uir::LANGUE_GB);
    ASSERT_EQ(StartUp(), 0);
    responder_->Clear();
    ASSERT_EQ(Mesure[0].port, 1);  // the default set-up: channel 1
    const std::vector<std::string> rows = {
        "    1 15-12-2026 10:20:30 +1.0000    ",
        "    2 15-12-2026 10:20:31 +2.5000m   ",
        "    3 15-12-2026 10:20:32 -3.0000k   ",
    };
    for (int i = 0; i < 3; ++i) {
        AppendDataRow(i, rows[static_cast<std::size_t>(i)], true);
        ptx[i] = i;
    }
    Acq.nbPoints = 3;

    // Saved under a new name, then opened once: the file enters the recent list.
    const std::string path = Home() + "/run.dat";
    responder_->PushText(path, false);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_SAVE), 0);
    ui::ProcessSystemEvents();
    ASSERT_TRUE(FileExists(path));
    responder_->PushText(path, true);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_OPEN), 0);
    ui::ProcessSystemEvents();
    ASSERT_EQ(nom[0], "__1 " + path);

    // The program closes (Yes) and starts again from its settings file.
    responder_->PushButton(1);
    ASSERT_EQ(ui::SimulatePanelClose(FenPrinc.main), 0);
    ui::ProcessSystemEvents();
    ASSERT_EQ(FenPrinc.main, 0);
    EXPECT_EQ(responder_->unexpected(), 0);
    ResetRecords();
    responder_->Clear();
    ASSERT_EQ(StartUp(), 0);
    EXPECT_TRUE(responder_->log().empty());
    ASSERT_EQ(nom[0], "__1 " + path);
    EXPECT_TRUE(test::ItemLabels(Info[0].panel, uir::DATA_LIST).empty());

    ASSERT_GT(fichierMenu[0], 0);
    ASSERT_EQ(ui::SimulateMenuItem(menu, fichierMenu[0]), 0);
    ui::ProcessSystemEvents();
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_EQ(test::ItemLabels(Info[0].panel, uir::DATA_LIST), rows);
    EXPECT_EQ(Acq.nbPoints, 3);
    EXPECT_DOUBLE_EQ(point[0][1], 2.5e-3);
    EXPECT_DOUBLE_EQ(point[0][2], -3000.0);
    EXPECT_EQ(test::PanelTitle(FenPrinc.main), titrePanel + " - run.dat");
}

}  // namespace
}  // namespace kelta
