// The spreadsheet export: the cell texts, the workbook read back (by the template reader, which
// shares no code with libxlsxwriter), a template's texts kept, damaged templates, the folders
// and names that cannot take a sheet, and the spreadsheet panel worked through its widgets.
#include "files/export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "display/screen.h"
#include "display/windows.h"
#include "files/journal.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/xlsx.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using namespace uir;
using test::CtrlDimmed;
using test::CtrlText;

// ---- the cells' texts -------------------------------------------------------------------------

TEST(SheetValueText, ScientificInTenCharacters) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0012345, " 1.2345e-3"}, {12345.0, " 1.2345e+4"}, {0.0, " 0.0000e+0"},   {-0.0005, "-5.0000e-4"},
        {1.0, " 1.0000e+0"},       {9.99996, " 1.0000e+1"}, {-1.5e-12, "-1.5000e-12"}, {1e100, "1.0000e+100"},
        {0.00012345, " 1.2345e-4"}, {2.5e-5, " 2.5000e-5"}, {-1e6, "-1.0000e+6"},
        {std::numeric_limits<double>::infinity(), "       inf"}, {std::nan(""), "       nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(SheetValueText(c.value), c.text) << c.value;
}

TEST(SheetNames, ProposedFileAndValidNames) {
    EXPECT_EQ(DefaultSheetName(0), "kelta01.xlsx");
    EXPECT_EQ(DefaultSheetName(2), "kelta03.xlsx");
    EXPECT_EQ(DefaultSheetName(99), "kelta100.xlsx");
    const std::map<std::string, std::string> files = {
        {"run", "run.xlsx"}, {"run.xlsx", "run.xlsx"}, {"RUN.XLSX", "RUN.XLSX"}, {"old.xls", "old.xlsx"},
        {"OLD.XLS", "OLD.XLSX"}, {"a.b", "a.b.xlsx"}};
    for (const auto& [name, file] : files) EXPECT_EQ(SheetFileName(name), file) << name;
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "a/b", "/abs", "line\nbreak", std::string(100, 'n')})
        EXPECT_FALSE(ValidSheetName(bad)) << bad;
    for (const std::string& good : std::vector<std::string>{"kelta01.xlsx", "mesures łódź", std::string(99, 'n'), "..."})
        EXPECT_TRUE(ValidSheetName(good)) << good;
}

// ---- the workbook -------------------------------------------------------------------------------

const std::string kRows[3] = {
    "    1 29-02-2012 10:00:00 +1.2345    +12.345    ",
    "    2 29-02-2012 10:00:02 -0.5000m   +123.45\xB5   ",
    "    3 29-02-2012 10:00:06 +0.0012    -1.0000M   ",
};
const double kValues0[3] = {1.2345, -0.0005, 0.0012};
const double kValues2[3] = {12.345, 0.00012345, -1e6};

// A cell read back: a text (UTF-8) or a number.
struct Cell {
    std::string text;
    double number = 0;
    bool isText = true;
    bool operator==(const Cell&) const = default;
};
Cell T(const std::string& utf8) { return {utf8, 0, true}; }
Cell N(double v) { return {"", v, false}; }
void PrintTo(const Cell& c, std::ostream* os) { *os << (c.isText ? "'" + c.text + "'" : std::to_string(c.number)); }

using Sheet = std::map<std::pair<int, int>, Cell>;

Sheet ReadBack(const std::string& path, std::string* name = nullptr) {
    xlsx::TemplateSheet sheet;
    std::string why;
    EXPECT_EQ(xlsx::ReadFirstSheet(path, sheet, why), xlsx::kOk) << why;
    if (name) *name = sheet.name;
    Sheet out;
    for (const auto& c : sheet.cells) out[{c.row, c.col}] = c.isText ? T(c.utf8) : N(c.number);
    return out;
}

// Files in a folder besides the names given.
std::vector<std::string> Others(const std::string& dir, std::vector<std::string> known) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
    }
    return out;
}

// A folder where no file can be made: read-only for a user, /sys for root (whom permissions
// do not stop).
std::string ReadOnlyFolder(const test::TempDir& dir) {
    if (::geteuid() == 0) return "/sys";
    ::chmod(dir.path().c_str(), 0555);
    return dir.path();
}

class ExportTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        InstallExportScreen();  // the panel's callbacks are bound by name when it loads
        MainWindowTest::SetUp();
        dir_ = std::make_unique<test::TempDir>();
        const char* tmp = std::getenv("TMPDIR");
        tmpdir_ = tmp ? std::make_unique<std::string>(tmp) : nullptr;
    }
    void TearDown() override {
        ::chmod(dir_->path().c_str(), 0755);
        if (tmpdir_) setenv("TMPDIR", tmpdir_->c_str(), 1);
        else unsetenv("TMPDIR");
        MainWindowTest::TearDown();
        dir_.reset();
    }
    std::string Path(const std::string& name) const { return dir_->File(name); }

    // Channel 1 in volts dc and channel 3 in degrees Celsius, three points.
    void MakeRecording(int points = 3) {
        Mesure[0].port = 1, Mesure[0].measType = 0, Mesure[0].mode = 0;
        Mesure[2].port = 3, Mesure[2].measType = 8, Mesure[2].mode = 0;
        Maj_connexion();
        Acq.startDay = 29, Acq.startMonth = 2, Acq.startYear = 2012;
        for (int i = 0; i < points; ++i) {
            AppendDataRow(i, kRows[i], true);
            ptx[i] = i;
            point[0][i] = kValues0[i];
            point[2][i] = kValues2[i];
        }
        Acq.nbPoints = points;
    }
    // The messages shown, by title and text.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : responder_->log())
            if (r.kind == ui::PopupKind::Message) out.push_back(r.title + ": " + r.text);
        return out;
    }

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<std::string> tmpdir_;  // TMPDIR as the test found it
};

// A number as the workbook holds it: 16 significant digits (libxlsxwriter's "%.16G").
Cell N16(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16G", v);
    return N(std::strtod(buf, nullptr));
}

// The day 2012-02-29 counted from 1899-12-30, and a time of day as its fraction.
constexpr double kLeapDay = 40968;
Cell Time(int h, int m, int s) { return N16((h * 3600 + m * 60 + s) / 86400.0); }

// Readings, dates and times are numbers (their formats are checked by the command-line test,
// which reads the workbook with openpyxl).
Sheet Expected() {
    return {
        {{0, 0}, T("N°")},      {{0, 1}, T("Date ")},    {{0, 2}, T("Time  ")},     {{0, 3}, T("CH1(Vdc)")},
        {{0, 4}, T("CH3(°C)")}, {{1, 0}, N(1)},          {{1, 1}, N(kLeapDay)},     {{1, 2}, Time(10, 0, 0)},
        {{1, 3}, N(1.2345)},    {{1, 4}, N(12.345)},     {{2, 0}, N(2)},            {{2, 1}, N(kLeapDay)},
        {{2, 2}, Time(10, 0, 2)}, {{2, 3}, N(-0.0005)},  {{2, 4}, N(0.00012345)},   {{3, 0}, N(3)},
        {{3, 1}, N(kLeapDay)},  {{3, 2}, Time(10, 0, 6)}, {{3, 3}, N(0.0012)},      {{3, 4}, N(-1e6)},
    };
}

TEST_F(ExportTest, ChannelTitlesFollowTypeModeAndEntryFactor) {
    const struct {
        int measType, mode, factorKind;
        const char* unit;
        const char* title;
    } cases[] = {
        {0, 0, 0, " ", "CH1(Vdc)"}, {1, 1, 0, " ", "CH1(Aac)"}, {0, 2, 0, " ", "CH1(Vacdc)"},
        {8, 0, 0, " ", "CH1(°C)"},  {8, 1, 0, " ", "CH1(°F)"},  {8, 2, 0, " ", "CH1(°K)"},
        {3, 0, 0, " ", "CH1(Ohm)"}, {6, 0, 0, " ", "CH1(Hz)"},  {0, 0, 1, "bar", "CH1(bar)"},
        {8, 1, 2, "psi", "CH1(psi)"},
    };
    for (const auto& c : cases) {
        Mesure[0].measType = c.measType, Mesure[0].mode = c.mode, Mesure[0].factorKind = c.factorKind, Mesure[0].unit = c.unit;
        EXPECT_EQ(Utf8FromCp1252(ChannelColumnTitle(0)), c.title);
    }
    // A memory import's quantity is named as the data list names it.
    Mesure[0].port = 1001, Mesure[0].family = kFamilyQuiro, Mesure[0].fromFile = 1, Mesure[0].factorKind = 0;
    Mesure[1].fromFile = 1, Mesure[1].measType = 100;
    Acq.memType = 0x00010000;
    EXPECT_EQ(ChannelColumnTitle(1), "CH2(" + ChannelUnitText(1) + ")");
}

TEST_F(ExportTest, WorkbookHoldsTheHeaderAndOneRowPerPointOfChannels1And3) {
    MakeRecording();
    MarkPointsUnsaved();
    ASSERT_TRUE(ExportWorkbook(Path("out.xlsx")));
    EXPECT_EQ(ReadBack(Path("out.xlsx")), Expected());
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(PointsUnsaved());  // the points are in the sheet
    EXPECT_EQ(Others(dir_->path(), {"out.xlsx"}), std::vector<std::string>{});
}

// Readings are numbers, an over-range one its stored value; an infinity or NaN the text it
// always was. Dates follow the order the rows were written in, whatever the language now.
TEST_F(ExportTest, ReadingsDatesAndTimesAreNumbersInTheRowsOwnOrder) {
    Mesure[0].port = 1, Mesure[0].measType = 0, Mesure[0].mode = 0;
    Maj_connexion();
    const struct {
        std::string row;
        double value;
        Cell date, time, cell;
    } cases[] = {
        {"    1 03-04-2024 23:59:59  XXXX.X  > ", 1000.0, N(45355), Time(23, 59, 59), N(1000)},  // March 4
        {"    2 03-05-2024 00:00:01 -0.0005m    ", -5e-7, N(45356), Time(0, 0, 1), N(-5e-7)},
        {"    3 03-05-2024 00:00:02 +   infT  > ", std::numeric_limits<double>::infinity(), N(45356), Time(0, 0, 2),
         T("       inf")},
        {"    4 03-05-2024 00:00:03     nanT    ", std::nan(""), N(45356), Time(0, 0, 3), T("       nan")},
        {"    5 13-45-2024 25:00:00 +1.0000     ", 1.0, T("13-45-2024"), T("25:00:00"), N(1)},  // no date, no time
    };
    // Recorded in English (month first): the first row is the start, March 4.
    Acq.startDay = 4, Acq.startMonth = 3, Acq.startYear = 2024;
    for (int i = 0; i < 5; ++i) {
        AppendDataRow(i, cases[i].row, true);
        ptx[i] = i;
        point[0][i] = cases[i].value;
    }
    Acq.nbPoints = 5;
    langue = 0;  // exported in French, which writes the day first
    ASSERT_TRUE(ExportWorkbook(Path("out.xlsx")));
    const Sheet sheet = ReadBack(Path("out.xlsx"));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].row);
        EXPECT_EQ(sheet.at({i + 1, 1}), cases[i].date);
        EXPECT_EQ(sheet.at({i + 1, 2}), cases[i].time);
        EXPECT_EQ(sheet.at({i + 1, 3}), cases[i].cell);
    }
}

// A quiro memory's rows write the day first, with '/'.
TEST_F(ExportTest, DatesOfAMemoryImportAreDayFirst) {
    Mesure[0].port = 1;
    Maj_connexion();
    AppendDataRow(0, "    0 05/03/2024 09:00:00  0.2000    ", false);
    AppendDataRow(1, "    1 05/03/2024 09:00:01  0.2100    ", true);
    ptx[0] = 0, ptx[1] = 1;
    point[0][0] = 0.2, point[0][1] = 0.21;
    Acq.nbPoints = 2;
    Acq.startDay = 5, Acq.startMonth = 3, Acq.startYear = 2024;
    langue = 1;  // English, which writes the month first in its own rows
    ASSERT_TRUE(ExportWorkbook(Path("mem.xlsx")));
    const Sheet sheet = ReadBack(Path("mem.xlsx"));
    EXPECT_EQ(sheet.at({1, 1}), N(45356));  // March 5, 2024
    EXPECT_EQ(sheet.at({2, 2}), Time(9, 0, 1));
}

TEST_F(ExportTest, PointsStayUnsavedWhileARecordingRuns) {
    MakeRecording();
    MarkPointsUnsaved();
    Acq.running = 1;
    ASSERT_TRUE(ExportWorkbook(Path("out.xlsx")));
    Acq.running = 0;
    EXPECT_TRUE(PointsUnsaved());
}

TEST_F(ExportTest, ZeroPointsGiveTheHeaderAlone) {
    MakeRecording(0);
    ASSERT_TRUE(ExportWorkbook(Path("empty.xlsx")));
    Sheet header;
    for (const auto& [at, cell] : Expected())
        if (at.first == 0) header[at] = cell;
    EXPECT_EQ(ReadBack(Path("empty.xlsx")), header);
}

TEST_F(ExportTest, TemplateTextsAndNumbersStayWhereTheExportWritesNothing) {
    // Written by Python's xlsxwriter: shared texts, a sheet named "Mesures" with A1 "replaced by
    // the header", B3 "replaced by a date", F1 "Comment" in two runs of rich text, G2 3.5, H3
    // "測定 ünïcode", I1 the formula =G2*2 showing 7, B40 "Signed:"; and a second sheet.
    test::WriteFile(JoinPath(Home(), "kelta.xlsx"), test::FixtureText("export/template.xlsx"));
    MakeRecording();
    ASSERT_TRUE(ExportWorkbook(Path("out.xlsx")));
    std::string name;
    Sheet expected = Expected();
    expected[{0, 5}] = T("Comment");
    expected[{0, 8}] = N(7);
    expected[{1, 6}] = N(3.5);
    expected[{2, 7}] = T("測定 ünïcode");
    expected[{39, 1}] = T("Signed:");
    EXPECT_EQ(ReadBack(Path("out.xlsx"), &name), expected);
    EXPECT_EQ(name, "Mesures");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ExportTest, DamagedTemplateIsReportedAndTheSheetWrittenWithoutIt) {
    const std::string good = test::FixtureText("export/template.xlsx");
    ASSERT_GT(good.size(), 1000u);
    // Each fault differs from the one before it: a fault is said once, until another one.
    const std::pair<const char*, std::string> cases[] = {
        {"no zip", "this is no workbook"},
        {"a zip without a workbook", test::FixtureText("export/not_a_workbook.zip")},
        {"cut short", good.substr(0, good.size() / 2)},
        // Well-formed, but its sheet unpacks to more than 64 MiB: refused, not read into memory.
        {"a sheet beyond the limit", test::FixtureText("export/oversized_sheet.xlsx")},
        {"empty", ""},
    };
    MakeRecording();
    const std::string path = JoinPath(Home(), "kelta.xl");
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        test::WriteFile(path, bytes);
        xlsx::TemplateSheet sheet;
        std::string why;
        EXPECT_EQ(xlsx::ReadFirstSheet(path, sheet, why), xlsx::kDamaged);
        EXPECT_FALSE(why.empty());
        // Said once (until the panel's next Run), whatever the number of exports.
        responder_->Clear();
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(ExportWorkbook(Path("out.xlsx")));
            EXPECT_EQ(ReadBack(Path("out.xlsx")), Expected());
        }
        const auto m = Messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].find("The template workbook cannot be read"), std::string::npos) << m[0];
        EXPECT_NE(m[0].find("kelta.xl"), std::string::npos) << m[0];
    }
}

TEST_F(ExportTest, SheetThatCannotBeWrittenIsSaidAndNothingIsLeft) {
    MakeRecording();
    test::WriteFile(Path("kept.xlsx"), "an earlier file");
    const std::string readOnly = ReadOnlyFolder(*dir_);
    const std::pair<const char*, std::string> cases[] = {
        {"vanished folder", Path("gone/out.xlsx")},
        {"read-only folder", JoinPath(readOnly, "out.xlsx")},
        {"name of 300 characters", Path(std::string(300, 'n') + ".xlsx")},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        responder_->Clear();
        EXPECT_FALSE(ExportWorkbook(path));
        const auto m = Messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].find("The sheet could not be written"), std::string::npos) << m[0];
        EXPECT_FALSE(FileExists(path));
    }
    ::chmod(dir_->path().c_str(), 0755);
    EXPECT_EQ(Others(dir_->path(), {"kept.xlsx"}), std::vector<std::string>{});
    EXPECT_EQ(test::ReadFile(Path("kept.xlsx")), "an earlier file");
}

TEST_F(ExportTest, ShutdownDuringAnExportGivesItUpAfterMessage17) {
    MakeRecording();
    Fermeture_Excel();  // nothing being written: nothing to say
    EXPECT_TRUE(responder_->log().empty());
    // The progress popup lets events through: the program is closed from one of them.
    ui::CallAfter(0, [] { Fermeture_Excel(); });
    EXPECT_FALSE(ExportWorkbook(Path("out.xlsx")));
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, FormatMessage(17).title);
    EXPECT_EQ(Others(dir_->path(), {}), std::vector<std::string>{});
}

// ---- the panel ----------------------------------------------------------------------------------

class ExportPanelTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        MakeRecording();
        Excel.workDir = dir_->path();
        LoadExcelPanel();
        ASSERT_GT(FenPrinc.excel, 0);
        p_ = FenPrinc.excel;
    }
    void Open() { Ouvrir_excel(); }
    int p_ = 0;
};

TEST_F(ExportPanelTest, RunThenExportsNameTheSheetsKelta01ToKelta03) {
    Open();
    EXPECT_TRUE(ui::IsPanelVisible(p_));
    EXPECT_EQ(test::PanelTitle(p_), "Export to EXCEL");
    EXPECT_EQ(test::CtrlLabel(p_, EXCEL_RUN), "__Run");
    EXPECT_EQ(CtrlText(p_, EXCEL_WORKDIR), dir_->path());
    EXPECT_EQ(CtrlText(p_, EXCEL_SHEET), "kelta01.xlsx");
    EXPECT_EQ(CtrlDimmed(p_, EXCEL_EXPORT), 1);
    ui::SimulateCommit(p_, EXCEL_EXPORT);  // dimmed: nothing
    EXPECT_EQ(Others(dir_->path(), {}), std::vector<std::string>{});

    ui::SimulateCommit(p_, EXCEL_RUN);
    EXPECT_EQ(Excel.running, 1);
    EXPECT_EQ(CtrlText(p_, EXCEL_MESSAGE), "EXCEL Ready !");
    for (int c : {EXCEL_RUN, EXCEL_WORKDIR, EXCEL_BROWSE}) EXPECT_EQ(CtrlDimmed(p_, c), 1) << c;
    EXPECT_EQ(CtrlDimmed(p_, EXCEL_EXPORT), 0);

    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_EQ(ReadBack(Path("kelta01.xlsx")), Expected());
    EXPECT_EQ(CtrlText(p_, EXCEL_MESSAGE), "Sheet ready.");
    EXPECT_EQ(CtrlText(p_, EXCEL_SHEET), "kelta02.xlsx");
    EXPECT_EQ(CtrlDimmed(p_, EXCEL_EXPORT), 0);
    EXPECT_EQ(CtrlDimmed(p_, EXCEL_QUIT), 0);
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_TRUE(FileExists(Path("kelta02.xlsx")));
    EXPECT_EQ(CtrlText(p_, EXCEL_SHEET), "kelta03.xlsx");
    EXPECT_EQ(Excel.sheetCounter, 2);
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_TRUE(desktop_->log().empty());  // not asked to open them

    // Quit hides the panel; reopened, it proposes the next name.
    ui::SimulateCommit(p_, EXCEL_QUIT);
    EXPECT_FALSE(ui::IsPanelVisible(p_));
    Open();
    EXPECT_EQ(CtrlText(p_, EXCEL_SHEET), "kelta03.xlsx");
    EXPECT_EQ(CtrlDimmed(p_, EXCEL_EXPORT), 0);  // still run
}

TEST_F(ExportPanelTest, KeepNameBoxAndTheOverwriteQuestion) {
    Open();
    ui::SimulateCommit(p_, EXCEL_RUN);
    ui::SimulateCommit(p_, EXCEL_KEEP);
    ASSERT_EQ(test::CtrlValue(p_, EXCEL_KEEP), 1);
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_EQ(CtrlText(p_, EXCEL_SHEET), "kelta01.xlsx");
    EXPECT_TRUE(responder_->log().empty());

    // The same name again: the question, Yes first; No leaves the sheet as it was.
    test::WriteFile(Path("kelta01.xlsx"), "earlier");
    responder_->PushButton(2);
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    ASSERT_EQ(responder_->log().size(), 1u);
    const ui::PopupRequest& q = responder_->log()[0];
    EXPECT_EQ(q.title, "EXCEL Sheet");
    EXPECT_EQ(q.text, "Sheet already exist !    Overwrite Data ?\n");
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(q.enterButton, 1);
    EXPECT_EQ(q.escapeButton, 2);
    EXPECT_EQ(test::ReadFile(Path("kelta01.xlsx")), "earlier");
    responder_->PushButton(1);
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_EQ(ReadBack(Path("kelta01.xlsx")), Expected());

    // Reopened from the menu with the box ticked, the name stays as it is.
    ui::SimulateCommit(p_, EXCEL_QUIT);
    Open();
    EXPECT_EQ(CtrlText(p_, EXCEL_SHEET), "kelta01.xlsx");
}

TEST_F(ExportPanelTest, TypedNamesPlainFileNamesOnly) {
    Open();
    ui::SimulateCommit(p_, EXCEL_RUN);
    // A name without an extension is given one; 300 characters typed stop at 99.
    ui::SimulateTyping(p_, EXCEL_SHEET, "bath run");
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_TRUE(FileExists(Path("bath run.xlsx")));
    ui::SimulateTyping(p_, EXCEL_SHEET, std::string(300, 'n'));
    EXPECT_EQ(CtrlText(p_, EXCEL_SHEET), std::string(99, 'n'));
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_TRUE(FileExists(Path(std::string(99, 'n') + ".xlsx")));
    EXPECT_TRUE(responder_->log().empty());

    // A folder in the name: said, nothing written, anywhere.
    for (const std::string bad : {"../escape", "sub/sheet", ""}) {
        responder_->Clear();
        test::TypeInto(p_, EXCEL_SHEET, bad);
        ui::SimulateCommit(p_, EXCEL_EXPORT);
        const auto m = Messages();
        ASSERT_EQ(m.size(), 1u) << bad;
        EXPECT_NE(m[0].find("must be a file name"), std::string::npos) << m[0];
    }
    EXPECT_FALSE(FileExists(JoinPath(DirectoryPart(dir_->path()), "escape.xlsx")));
    EXPECT_EQ(Others(dir_->path(), {"bath run.xlsx", std::string(99, 'n') + ".xlsx"}), std::vector<std::string>{});
}

TEST_F(ExportPanelTest, RunRefusesAMissingOrReadOnlyDirectoryAndAnUnusableWriter) {
    Open();
    ui::SimulateTyping(p_, EXCEL_WORKDIR, Path("gone"));
    ui::SimulateCommit(p_, EXCEL_RUN);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, "Error n\xB0 -105");
    EXPECT_EQ(Excel.running, 0);
    EXPECT_EQ(CtrlDimmed(p_, EXCEL_EXPORT), 1);

    responder_->Clear();
    ui::SimulateTyping(p_, EXCEL_WORKDIR, ReadOnlyFolder(*dir_));
    ui::SimulateCommit(p_, EXCEL_RUN);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("No file can be written in the working directory"), std::string::npos);
    EXPECT_EQ(Excel.running, 0);
    ::chmod(dir_->path().c_str(), 0755);

    // libxlsxwriter has no folder for its temporary files.
    responder_->Clear();
    setenv("TMPDIR", Path("no-temporary-folder").c_str(), 1);
    ui::SimulateTyping(p_, EXCEL_WORKDIR, dir_->path());
    ui::SimulateCommit(p_, EXCEL_RUN);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, "Error n\xB0 -109");
    EXPECT_EQ(responder_->log()[0].text, "Cannot launch EXCEL\n");
    EXPECT_EQ(Excel.running, 0);
    if (tmpdir_) setenv("TMPDIR", tmpdir_->c_str(), 1);
    else unsetenv("TMPDIR");

    responder_->Clear();
    ui::SimulateCommit(p_, EXCEL_RUN);
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_EQ(Excel.running, 1);
    EXPECT_EQ(Excel.workDir, dir_->path());
}

TEST_F(ExportPanelTest, RunReportsADamagedTemplateOnceAndExportsWithoutIt) {
    test::WriteFile(JoinPath(Home(), "kelta.xl"), "damaged");
    Open();
    ui::SimulateCommit(p_, EXCEL_RUN);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Excel.running, 1);
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(ReadBack(Path("kelta01.xlsx")), Expected());
}

TEST_F(ExportPanelTest, BrowseChoosesTheWorkingDirectory) {
    Open();
    test::TempDir other;
    responder_->PushText(other.path());
    ui::SimulateCommit(p_, EXCEL_BROWSE);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].kind, ui::PopupKind::DirSelect);
    EXPECT_EQ(CtrlText(p_, EXCEL_WORKDIR), other.path());
    EXPECT_EQ(Excel.workDir, other.path());
    responder_->PushText("");  // cancelled: nothing changes
    ui::SimulateCommit(p_, EXCEL_BROWSE);
    EXPECT_EQ(Excel.workDir, other.path());
    ui::SimulateCommit(p_, EXCEL_RUN);
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_TRUE(FileExists(JoinPath(other.path(), "kelta01.xlsx")));
}

TEST_F(ExportPanelTest, WorkingDirectoryOutsideTheCodePageIsUsedAsItIs) {
    const std::string folder = Path("mesures łódź 測定");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    Excel.workDir = folder;
    Open();
    ui::SimulateCommit(p_, EXCEL_RUN);
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    EXPECT_TRUE(FileExists(JoinPath(folder, "kelta01.xlsx")));
    EXPECT_TRUE(responder_->log().empty());
}

TEST_F(ExportPanelTest, OpenBoxHandsEachSheetToTheDesktop) {
    Open();
    ui::SimulateCommit(p_, EXCEL_OPEN);
    ui::SimulateCommit(p_, EXCEL_RUN);
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    ASSERT_EQ(desktop_->log().size(), 1u);
    EXPECT_EQ(desktop_->log()[0].target, Path("kelta01.xlsx"));
    desktop_->SetResult(false);  // no spreadsheet program: said so
    ui::SimulateCommit(p_, EXCEL_EXPORT);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("No program on this system can open"), std::string::npos);
}

TEST_F(ExportPanelTest, CloseBoxHidesThePanel) {
    Open();
    ui::SimulatePanelClose(p_);
    EXPECT_FALSE(ui::IsPanelVisible(p_));
    EXPECT_GT(FenPrinc.excel, 0);  // loaded once, shown and hidden
}

}  // namespace
}  // namespace kelta
