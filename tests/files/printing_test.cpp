// File > Print: the text printout of the data window (its header for channels with an entry
// factor and in degrees Fahrenheit, its rows, the print question), a graph or LCD window
// printed as a picture on a landscape page with its size given back, and a system without a
// printer.
#include "files/printing.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/setup_menu.h"
#include "display/screen.h"
#include "display/windows.h"
#include "files/file_menu.h"
#include "lang/messages.h"
#include "platform/popups.h"
#include "platform/printing.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using namespace uir;

// Two data rows in the window's own layout. The header's CH1 column starts at 26, in 11-character
// columns.
const std::string kRows[2] = {
    "    1 29-02-2012 10:00:00 +1.2345    +98.600    ",
    "    2 29-02-2012 10:00:02 -0.5000     99.100    ",
};

// Width and height of the first page of a PDF file, in points; {0, 0} when it has none.
std::pair<double, double> PageSize(const std::string& pdf) {
    std::smatch m;
    static const std::regex box(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    if (!std::regex_search(pdf, m, box)) return {0, 0};
    return {std::stod(m[3]) - std::stod(m[1]), std::stod(m[4]) - std::stod(m[2])};
}

// Counts "/Type /Page" entries followed by any character other than 's', so the /Pages tree node
// is not counted as a page.
int PageCount(const std::string& pdf) {
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Printing goes to printer_, a PDF file in a temporary directory, in place of a real printer.
// Popups are answered by the responder.
class PrintingTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        // The File menu's callback is bound when the main window loads, the print question's
        // when it does.
        ui::RegisterCallback("Gestion_fichier", Gestion_fichier);
        ui::RegisterCallback("Gestion_parametre", Gestion_parametre);
        // The print-screen hook is installed before the main window loads.
        InstallPrintScreen();
        MainWindowTest::SetUp();
        dir_ = std::make_unique<test::TempDir>();
        printer_ = dir_->File("printer.pdf");
        SetPrinters(PrinterSetting::StandIn, printer_);
    }
    // Any open print question is quit first. The system printers are restored, and the temporary
    // directory is removed only after the window is torn down.
    void TearDown() override {
        if (PrintPanel() > 0) ui::SimulateCommit(PrintPanel(), PRINT_QUIT);
        SetPrinters(PrinterSetting::System);
        MainWindowTest::TearDown();
        dir_.reset();
    }

    // Channel 1 with an entry factor in bar, channel 2 a thermometer in °F; two points.
    void MakeRecording() {
        // factorKind 1 with unit "bar" heads CH1's column as CH1(bar). Channel 2's measType 8 with
        // mode 1 heads it in °F.
        Mesure[0].port = 1, Mesure[0].measType = 0, Mesure[0].factorKind = 1, Mesure[0].unit = "bar";
        Mesure[1].port = 2, Mesure[1].measType = 8, Mesure[1].mode = 1;
        // Maj_connexion runs after the ports are set, so that the windows for the connected
        // channels exist before rows and points are added.
        Maj_connexion();
        for (int i = 0; i < 2; ++i) {
            AppendDataRow(i, kRows[i], true);
            ptx[i] = i;
            point[0][i] = i;
            point[1][i] = 98.6 + i;
        }
        Acq.nbPoints = 2;
    }
    // Selecting a window's Window menu item makes it the current window that File > Print uses.
    void MakeCurrent(int w) {
        ui::SimulateMenuItem(menu, Info[static_cast<std::size_t>(w)].menuItem);
        ASSERT_EQ(grafic, w);
    }
    // The kinds of all popups shown, in order.
    std::vector<ui::PopupKind> Kinds() const {
        std::vector<ui::PopupKind> out;
        for (const auto& r : responder_->log()) out.push_back(r.kind);
        return out;
    }

    std::unique_ptr<test::TempDir> dir_;
    std::string printer_;
};

TEST_F(PrintingTest, TextHeaderNamesEntryFactorUnitsAndTheTemperatureScale) {
    MakeRecording();
    EXPECT_EQ(PrintHeader(), "   N\xB0    Date     Time    CH1(bar)   CH2(\xB0" "F)    ");
    EXPECT_EQ(PrintHeader().find("CH1"), 26u);
    // The text printout is the header, a blank line, then each row with its own newline.
    EXPECT_EQ(PrintTextOfRecording(), PrintHeader() + "\n\n" + kRows[0] + "\n" + kRows[1] + "\n");
    // A title longer than its column keeps the rows' 11-character columns.
    Mesure[0].unit = "kPa/bar";
    // The 11 characters from column 26 hold "CH1(" and the 7 unit letters, so the closing
    // parenthesis falls outside them.
    EXPECT_EQ(PrintHeader().substr(26, 11), "CH1(kPa/bar");
}

TEST_F(PrintingTest, NoCurrentWindowShowsMessage4) {
    // grafic -1 means no current window, which File > Print answers with message 4.
    grafic = -1;
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, FormatMessage(4).title);
    EXPECT_EQ(responder_->log()[0].text, "No graph selected\n");
}

TEST_F(PrintingTest, EmptyDataWindowPrintsNothing) {
    // The data window with no rows opens no question, shows no popup and writes no file.
    MakeCurrent(0);
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    EXPECT_EQ(PrintPanel(), 0);
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_FALSE(FileExists(printer_));
}

TEST_F(PrintingTest, DataWindowIsPrintedAsTextAfterTheQuestion) {
    MakeRecording();
    MakeCurrent(0);
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    const int q = PrintPanel();
    ASSERT_GT(q, 0);
    EXPECT_EQ(test::PanelTitle(q), "Print");
    EXPECT_EQ(test::CtrlText(q, PRINT_TEXT), "Datas sending to the default printer ?");
    EXPECT_EQ(test::CtrlLabel(q, PRINT_QUIT), "Quit");
    EXPECT_FALSE(FileExists(printer_));  // nothing before the answer

    // OK sends the text to the default printer without a print dialog, on one portrait page, and
    // leaves the recording as it was.
    ui::SimulateCommit(q, PRINT_OK);
    EXPECT_EQ(PrintPanel(), 0);
    EXPECT_TRUE(responder_->log().empty());  // the default printer: no dialog
    const std::string pdf = test::ReadFile(printer_);
    const auto [w, h] = PageSize(pdf);
    EXPECT_GT(h, w) << "portrait";
    EXPECT_EQ(LastPrintJob().pages, 1);
    EXPECT_FALSE(LastPrintJob().landscape);
    EXPECT_EQ(Acq.nbPoints, 2);  // printing changes nothing
}

TEST_F(PrintingTest, QuitPrintsNothing) {
    MakeRecording();
    MakeCurrent(0);
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    ASSERT_GT(PrintPanel(), 0);
    ui::SimulateCommit(PrintPanel(), PRINT_QUIT);
    EXPECT_EQ(PrintPanel(), 0);
    EXPECT_FALSE(FileExists(printer_));
}

TEST_F(PrintingTest, ManyRowsTakeManyPages) {
    Mesure[0].port = 1;
    Maj_connexion();
    std::vector<std::string> rows(300, kRows[0]);
    // 300 rows need more than 3 pages. The job's page count must match the pages in the written
    // file.
    AppendDataRows(0, rows);
    Acq.nbPoints = 300;
    MakeCurrent(0);
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    ui::SimulateCommit(PrintPanel(), PRINT_OK);
    const int pages = LastPrintJob().pages;
    EXPECT_GT(pages, 3);
    EXPECT_EQ(PageCount(test::ReadFile(printer_)), pages);
}

TEST_F(PrintingTest, GraphWindowIsPrintedAt800x600OnALandscapePageAndGetsItsSizeBack) {
    MakeRecording();
    const int w = Mesure[0].window;
    MakeCurrent(w);
    const int panel = Info[static_cast<std::size_t>(w)].panel;
    // The window is resized first, so the test can see that its 300 by 400 size comes back after
    // the 800 by 600 picture is printed.
    ui::SimulatePanelResize(panel, 300, 400);
    responder_->PushButton(1);  // the print dialog's Print
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    EXPECT_EQ(Kinds(), std::vector<ui::PopupKind>{ui::PopupKind::Print});
    EXPECT_EQ(responder_->log()[0].title, "Print");
    const PrintJobInfo job = LastPrintJob();
    EXPECT_EQ(job.target, printer_);
    EXPECT_TRUE(job.landscape);
    EXPECT_EQ(job.pictureWidth, 800);
    EXPECT_EQ(job.pictureHeight, 600);
    const auto [pw, ph] = PageSize(test::ReadFile(printer_));
    EXPECT_GT(pw, ph) << "landscape";
    int height = 0, width = 0;
    ui::GetPanelAttribute(panel, ui::ATTR_HEIGHT, height);
    ui::GetPanelAttribute(panel, ui::ATTR_WIDTH, width);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(width, 400);
}

TEST_F(PrintingTest, CancelledPrintDialogPrintsNothingAndTheWindowGetsItsSizeBack) {
    MakeRecording();
    const int w = Mesure[1].window;
    MakeCurrent(w);
    const int panel = Info[static_cast<std::size_t>(w)].panel;
    ui::SimulatePanelResize(panel, 250, 350);
    // Button 0 cancels the print dialog: no file is written, yet the window still gets its size
    // back.
    responder_->PushButton(0);
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    EXPECT_FALSE(FileExists(printer_));
    int height = 0, width = 0;
    ui::GetPanelAttribute(panel, ui::ATTR_HEIGHT, height);
    ui::GetPanelAttribute(panel, ui::ATTR_WIDTH, width);
    EXPECT_EQ(height, 250);
    EXPECT_EQ(width, 350);
    EXPECT_EQ(Kinds(), std::vector<ui::PopupKind>{ui::PopupKind::Print});
}

TEST_F(PrintingTest, WithoutAPrinterThePrintoutGoesToAPdfFileWhenTheUserWants) {
    SetPrinters(PrinterSetting::None);
    MakeRecording();
    // The LCD window, as a picture: the user is told, chooses a file, and gets a landscape page.
    MakeCurrent(1);
    responder_->PushButton(1);
    // The name has no extension, so ".pdf" is added, as the read of lcd.pdf shows.
    responder_->PushText(dir_->File("lcd"));
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    ASSERT_EQ(Kinds(), (std::vector<ui::PopupKind>{ui::PopupKind::Generic, ui::PopupKind::FileSelect}));
    const ui::PopupRequest& told = responder_->log()[0];
    EXPECT_EQ(told.text, "No printer is installed.\nPrint to a PDF file instead?");
    EXPECT_EQ(told.buttons, (std::vector<std::string>{"Print to PDF ...", "__Cancel"}));
    const auto [pw, ph] = PageSize(test::ReadFile(dir_->File("lcd.pdf")));
    EXPECT_GT(pw, ph);

    // The data window as text; an existing file is replaced only when the user says so.
    MakeCurrent(0);
    responder_->Clear();
    // The answers are queued after the menu item because the print question comes first and the
    // popups only follow its OK.
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    responder_->PushButton(1);
    // Choosing the existing lcd.pdf brings a second question, and button 2 refuses to replace it.
    // The next file chosen keeps its own upper-case ".PDF" extension.
    responder_->PushText(dir_->File("lcd.pdf"));
    responder_->PushButton(2);  // not that one
    responder_->PushText(dir_->File("data.PDF"));
    ui::SimulateCommit(PrintPanel(), PRINT_OK);
    EXPECT_EQ(Kinds(), (std::vector<ui::PopupKind>{ui::PopupKind::Generic, ui::PopupKind::FileSelect,
                                                   ui::PopupKind::Generic, ui::PopupKind::FileSelect}));
    const auto [dw, dh] = PageSize(test::ReadFile(dir_->File("data.PDF")));
    EXPECT_GT(dh, dw);
    EXPECT_GT(pw, ph);

    // Declined: nothing anywhere.
    responder_->Clear();
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    // Button 2 on the first question declines the PDF, so only that one popup appears.
    responder_->PushButton(2);
    ui::SimulateCommit(PrintPanel(), PRINT_OK);
    EXPECT_EQ(Kinds(), std::vector<ui::PopupKind>{ui::PopupKind::Generic});
    EXPECT_FALSE(FileExists(printer_));
}

TEST_F(PrintingTest, APdfThatCannotBeWrittenIsSaid) {
    SetPrinters(PrinterSetting::None);
    MakeRecording();
    MakeCurrent(0);
    ui::SimulateMenuItem(menu, MENU_FILE_PRINT);
    responder_->PushButton(1);
    // The directory "gone" does not exist. After the question and the file choice, a third popup,
    // a message, says the printout could not be made, and no file appears.
    responder_->PushText(dir_->File("gone/data.pdf"));
    ui::SimulateCommit(PrintPanel(), PRINT_OK);
    ASSERT_EQ(responder_->log().size(), 3u);
    EXPECT_EQ(responder_->log()[2].kind, ui::PopupKind::Message);
    EXPECT_NE(responder_->log()[2].text.find("The printout could not be made"), std::string::npos);
    EXPECT_FALSE(FileExists(dir_->File("gone/data.pdf")));
}

}  // namespace
}  // namespace kelta
