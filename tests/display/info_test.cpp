// The Information dialog: the recording's comment edited, kept by OK, dropped by Quit and the
// close box; at most ten lines, and a text longer than a recording keeps cut only when the user
// agrees to it.
#include "display/information.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using uir::INFORMATION_COUNT;
using uir::INFORMATION_OK;
using uir::INFORMATION_QUIT;
using uir::INFORMATION_TEXT;

// "prefix1\nprefix2\n...\nprefixN"
std::string Lines(const std::string& prefix, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + prefix + std::to_string(i);
    return text;
}

class InfoTest : public test::MainWindowTest {
protected:
    // Display > Information, as the user chooses it.
    int Open() {
        // Opens the dialog through the menu, as the user would, and fails the test without
        // aborting if no panel appears.
        EXPECT_EQ(ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_INFO), 0);
        const int panel = InformationPanel();
        EXPECT_GT(panel, 0);
        return panel;
    }
    static int LineCount(int panel) {
        int n = -1;
        ui::GetNumTextBoxLines(panel, INFORMATION_TEXT, n);
        return n;
    }
};

TEST_F(InfoTest, ShowsTheCommentAndOkKeepsWhatWasTyped) {
    Acq.comment = "Oven test\nrun 2";
    const int panel = Open();
    EXPECT_EQ(test::PanelTitle(panel), "Information");
    EXPECT_EQ(test::CtrlLabel(panel, INFORMATION_QUIT), "Quit");
    EXPECT_EQ(test::CtrlText(panel, INFORMATION_TEXT), "Oven test\nrun 2");
    // The counter shows characters against 499; the newline in "Oven test\nrun 2" counts, giving
    // 15.
    EXPECT_EQ(test::CtrlText(panel, INFORMATION_COUNT), "15 / 499");
    ASSERT_EQ(ui::SimulateTyping(panel, INFORMATION_TEXT, "Probe \xE0 200 \xB0" "C\nsecond line"), 0);
    // The count of 26 shows that typing replaced the old text. Each of the two non-ASCII bytes
    // counts as one.
    EXPECT_EQ(test::CtrlText(panel, INFORMATION_COUNT), "26 / 499");
    ASSERT_EQ(ui::SimulateCommit(panel, INFORMATION_OK), 0);
    EXPECT_EQ(InformationPanel(), 0);
    EXPECT_EQ(Acq.comment, "Probe \xE0 200 \xB0" "C\nsecond line");
    EXPECT_EQ(responder_->log().size(), 0u);
}

TEST_F(InfoTest, QuitAndTheCloseBoxDropTheText) {
    Acq.comment = "kept";
    int panel = Open();
    ui::SimulateTyping(panel, INFORMATION_TEXT, "dropped");
    ui::SimulateCommit(panel, INFORMATION_QUIT);
    EXPECT_EQ(InformationPanel(), 0);
    EXPECT_EQ(Acq.comment, "kept");
    panel = Open();
    ui::SimulateTyping(panel, INFORMATION_TEXT, "dropped too");
    // Quit and the close box both leave Acq.comment untouched.
    ASSERT_EQ(ui::SimulatePanelClose(panel), 0);
    EXPECT_EQ(InformationPanel(), 0);
    EXPECT_EQ(Acq.comment, "kept");
}

TEST_F(InfoTest, AnEleventhLineIsRemovedAtOnce) {
    const int panel = Open();
    // Typing up to the Enter that starts the eleventh line, then on.
    ui::SimulateTyping(panel, INFORMATION_TEXT, Lines("line ", 10) + "\n");
    EXPECT_EQ(LineCount(panel), 10);
    EXPECT_EQ(test::CtrlText(panel, INFORMATION_TEXT), Lines("line ", 10));
    ui::SimulateTyping(panel, INFORMATION_TEXT, Lines("row ", 12));
    EXPECT_EQ(LineCount(panel), 10);
    std::string line;
    ui::GetTextBoxLine(panel, INFORMATION_TEXT, 8, line);
    // Typing twelve rows replaced the text and kept rows 1 to 10, so line index 8 is row 9.
    EXPECT_EQ(line, "row 9");
    ui::SimulateCommit(panel, INFORMATION_OK);
    // Nine newlines means exactly ten lines.
    EXPECT_EQ(std::count(Acq.comment.begin(), Acq.comment.end(), '\n'), 9);
}

TEST_F(InfoTest, FiftyPastedLinesKeepTheFirstTen) {
    const int panel = Open();
    // Pasting fifty lines keeps the first ten and raises no question.
    ASSERT_EQ(ui::SimulatePaste(panel, INFORMATION_TEXT, Lines("pasted ", 50)), 0);
    EXPECT_EQ(LineCount(panel), 10);
    ui::SimulateCommit(panel, INFORMATION_OK);
    EXPECT_EQ(Acq.comment, Lines("pasted ", 10));
    EXPECT_EQ(responder_->log().size(), 0u);
}

TEST_F(InfoTest, TheLimitOfARecordingIsKeptWithoutAQuestion) {
    const std::string text(kCommentMax, 'x');
    const int panel = Open();
    ui::SimulatePaste(panel, INFORMATION_TEXT, text);
    // Text exactly at kCommentMax fills the counter to 499 / 499 and is kept without asking.
    EXPECT_EQ(test::CtrlText(panel, INFORMATION_COUNT), "499 / 499");
    ui::SimulateCommit(panel, INFORMATION_OK);
    EXPECT_EQ(InformationPanel(), 0);
    EXPECT_EQ(Acq.comment, text);
    EXPECT_EQ(responder_->log().size(), 0u);
}

TEST_F(InfoTest, ALongerTextIsCutOnlyWhenTheUserAgrees) {
    Acq.comment = "before";
    std::string text;
    for (int i = 0; i < 5000; ++i) text += static_cast<char>('a' + i % 26);
    const int panel = Open();
    ui::SimulatePaste(panel, INFORMATION_TEXT, text);
    // The paste lands after "before": 6 + 5000 = 5006. The counter turns red when the count goes
    // over 499.
    EXPECT_EQ(test::CtrlText(panel, INFORMATION_COUNT), "5006 / 499");
    int red = 0;
    ui::GetCtrlAttribute(panel, INFORMATION_COUNT, ui::ATTR_TEXT_COLOR, red);
    EXPECT_EQ(red, 0xB00000);
    // No: the dialog stays with the whole text.
    responder_->PushButton(2);
    ui::SimulateCommit(panel, INFORMATION_OK);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, "Information");
    EXPECT_EQ(responder_->log()[0].text,
              "The text is 5006 characters long; a recording keeps 499.\nKeep only the first 499 characters?");
    EXPECT_EQ(responder_->log()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(InformationPanel(), panel);
    EXPECT_EQ(test::CtrlText(panel, INFORMATION_TEXT), "before" + text);
    EXPECT_EQ(Acq.comment, "before");
    // Yes: the first 499 characters are kept.
    responder_->PushButton(1);
    ui::SimulateCommit(panel, INFORMATION_OK);
    EXPECT_EQ(InformationPanel(), 0);
    // Yes keeps the first kCommentMax characters of the whole text, "before" included.
    EXPECT_EQ(Acq.comment, ("before" + text).substr(0, kCommentMax));
    EXPECT_EQ(responder_->unexpected(), 0);
}

TEST_F(InfoTest, ACommentOfMoreLinesFromAFileIsShownWholeUntilEdited) {
    // A twelve-line comment is shown whole when opened. Quit leaves it unchanged, so the ten-line
    // limit only acts while editing.
    Acq.comment = Lines("old ", 12);
    const int panel = Open();
    EXPECT_EQ(LineCount(panel), 12);
    ui::SimulateCommit(panel, INFORMATION_QUIT);
    EXPECT_EQ(Acq.comment, Lines("old ", 12));
}

}  // namespace
}  // namespace kelta
