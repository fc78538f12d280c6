// Recording files: the bytes each kind is written as, what opening one rebuilds, the damaged,
// foreign and unreadable files that leave the recording as it was, and the File menu's Open,
// Save and recent-file entries as the user reaches them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/setup_menu.h"
#include "display/progress.h"
#include "display/screen.h"
#include "display/windows.h"
#include "files/file_menu.h"
#include "files/recording_file.h"
#include "files/recording_format.h"
#include "lang/messages.h"
#include "platform/graph.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using test::FixtureText;
using test::ItemLabels;
using test::ReadFile;
using test::WriteFile;

// The rows of the known recording as the data list shows them: a five-wide point number, the date,
// the time, then a ten-character column per shown channel ending in its prefix letter. The columns
// match the values MakeKnownRecording stores: "+12.345k" is 12345, "123.45\xB5" is 0.00012345 and
// "-1.0000M" is -1e6.
const std::string kRows[3] = {
    "    1 29-02-2012 10:00:00 +1.2345    +12.345k   ",
    "    2 29-02-2012 10:00:02 -0.5000m    123.45\xB5   ",
    "    3 29-02-2012 10:00:06 +0.0012    -1.0000M   ",
};

// Gives the title of message code, so the tests can check which message was shown by comparing
// titles.
std::string Title(int code) { return FormatMessage(code).title; }

// What the user sees of the recording, to tell that a failed opening changed nothing.
struct Screen {
    // The data list's labels, in list order.
    std::vector<std::string> rows;
    int nbPoints = 0;
    int nbPanel = 0;
    // Each channel's port and window index, so a connection or window that changes is caught.
    std::array<int, kChannels> ports{}, windows{};
    // A copy of nom, so a failed opening that moves or adds a recent entry is caught.
    std::array<std::string, kRecentFiles> recent;
    std::string title, comment;
    // Each existing point array's first nbPoints values, one channel after another.
    std::vector<double> values;
    // The defaulted comparison takes every member into account, so any one difference makes two
    // snapshots unequal.
    bool operator==(const Screen&) const = default;
};

// Fixture for saving and opening recordings: the main window loaded, an empty recent list, and a
// temporary folder that each test writes its files into.
class RecordingFileTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        // The File and Setup menus' callbacks are bound when the main window is loaded.
        ui::RegisterCallback("Gestion_fichier", Gestion_fichier);
        ui::RegisterCallback("Gestion_parametre", Gestion_parametre);
        MainWindowTest::SetUp();
        // A known main title, so that after an opening the tests can expect "KELTA - " followed by
        // the file name.
        titrePanel = "KELTA";
        ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_TITLE, titrePanel);
        // Every recent entry is emptied and the menu rebuilt, so no test starts with recent items
        // left from another.
        for (auto& e : nom) e.clear();
        BuildRecentMenu();
        // RepTravail points at the temporary folder, so the menu tests can tell when a chosen file
        // moves the working folder.
        dir_ = std::make_unique<test::TempDir>();
        RepTravail = dir_->path();
    }
    // The progress display is closed before the main window is torn down, and the folder is
    // released last.
    void TearDown() override {
        ProgressClose();
        MainWindowTest::TearDown();
        dir_.reset();
    }

    // The full path of name inside the temporary folder.
    std::string Path(const std::string& name) const { return dir_->File(name); }

    // Channel 1 (dc volts) and channel 3 (an entry factor with its own unit) on ports 1 and 2,
    // three points, a comment and two annotations.
    void MakeKnownRecording() {
        // startSecond 36000 is 10:00:00, the time of kRows' first row. The trigger test expects
        // the timer's interval to become this interval 2, and trigDelay 12.5 to become mem_hrel
        // 12.
        Acq.interval = 2, Acq.fastInterval = -1, Acq.fastChannel = 1, Acq.fastThreshold = 0.5;
        Acq.startDay = 29, Acq.startMonth = 2, Acq.startYear = 2012;
        Acq.trigDelay = 12.5, Acq.trigState = 1, Acq.relativeTime = 0, Acq.startSecond = 36000;
        ChannelRecord& a = Mesure[0];
        // Channel 1's trigger line is written as "1 0 3 0 1 1.250000", which the trigger test
        // edits in the saved file.
        a.port = 1, a.measType = 0, a.range = 3, a.mode = 0, a.trigKind = 1, a.trigV1 = 1.25;
        ChannelRecord& c = Mesure[2];
        c.port = 2, c.range = 1, c.mode = 2, c.filterKind = 5, c.filterV1 = 10.0, c.filterV2 = -2.5;
        // A unit of five characters, so a reopened file has the stored four-character form.
        c.factorKind = 1, c.factorA = 2.5, c.factorB = -1.0, c.unit = "Vacdc";
        // Must run before the annotations below, which index Info with the window this call gives
        // each connected channel.
        Maj_connexion();
        Acq.comment = "Bath test, run 3";
        // The double and trailing blanks must survive a save and an opening; the damaged-file test
        // also finds this text to replace it.
        Info[static_cast<std::size_t>(a.window)].texts[2] = {1, 1.0, 1.5, "peak  here "};
        Info[static_cast<std::size_t>(c.window)].texts[1] = {7, 3.0, -0.25, "Max"};
        // The x positions are not evenly spaced, so a reopening that rebuilt them from the
        // interval alone would show.
        const int x[3] = {0, 1, 3};
        const double v0[3] = {1.2345, -0.0005, 0.0012}, v2[3] = {12345.0, 0.00012345, -1e6};
        for (int i = 0; i < 3; ++i) {
            // Rows go into the data list in order. Each row's text and the values put in point
            // beside it agree, as a reopening reads the values back from the text.
            AppendDataRow(i, kRows[i], true);
            ptx[i] = x[i];
            point[0][i] = v0[i];
            point[2][i] = v2[i];
        }
        // Set last, once the data list and both arrays hold three entries; a save whose count
        // exceeds the list's rows fails.
        Acq.nbPoints = 3;
    }

    // A quiro memory record over USB holding channels 1 and 3, two points.
    void MakeKnownMemoryRecording() {
        // Channel 1 is a quiro channel marked as loaded from a file. Channel 3 is marked the same
        // way, without a port of its own.
        Mesure[0].port = 1001, Mesure[0].family = kFamilyQuiro, Mesure[0].fromFile = 1;
        Mesure[2].fromFile = 1;
        Acq.memType = 0x03000100;
        Acq.interval = 5;
        // The record's own date and time. AMemoryRecordingComesBackWhole expects them as the
        // start: 14 * 3600 + 5 * 60 + 9 = 50709 seconds.
        Acq.fileDay = 3, Acq.fileMonth = 7, Acq.fileYear = 2024;
        Acq.fileHour = 14, Acq.fileMinute = 5, Acq.fileSecond = 9;
        Maj_connexion();
        AppendDataRow(0, "    1 03-07-2024 14:05:09 -0.1234    +50.000    ", false);
        AppendDataRow(1, "    2 03-07-2024 14:05:14 +0.2500m   +1.2000k   ", true);
        // The second point sits at x 5, the value of Acq.interval.
        ptx[0] = 0, ptx[1] = 5;
        Acq.nbPoints = 2;
    }

    // The data list sits on the panel of Info[0], not on a channel window.
    static std::vector<std::string> Rows() { return ItemLabels(Info[0].panel, uir::DATA_LIST); }
    static std::string MainTitle() { return test::PanelTitle(FenPrinc.main); }

    // A snapshot of what a failed opening must leave unchanged. It is compared whole with
    // operator==.
    Screen Now() const {
        Screen s;
        s.rows = Rows();
        s.nbPoints = Acq.nbPoints;
        s.nbPanel = nbPanel;
        for (std::size_t ch = 0; ch < kChannels; ++ch) s.ports[ch] = Mesure[ch].port, s.windows[ch] = Mesure[ch].window;
        s.recent = nom;
        s.title = MainTitle();
        s.comment = Acq.comment;
        // Only channels with a point array contribute, and each gives exactly nbPoints values, so
        // a changed count or value changes the snapshot.
        for (std::size_t ch = 0; ch < kChannels; ++ch)
            if (point[ch])
                for (int i = 0; i < Acq.nbPoints; ++i) s.values.push_back(point[ch][i]);
        return s;
    }

    // Titles of the messages shown so far.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : responder_->log())
            if (r.kind == ui::PopupKind::Message) out.push_back(r.title);
        return out;
    }
    // Every logged popup of the given kind, in order, with the title, text and buttons it was
    // shown with.
    std::vector<ui::PopupRequest> Requests(ui::PopupKind kind) const {
        std::vector<ui::PopupRequest> out;
        for (const auto& r : responder_->log())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

    // Checked marks of the two time-mode items.
    static int Checked(int item) {
        // Starts at -1, a value neither expected mark equals.
        int v = -1;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, v);
        return v;
    }

    // A recording unlike the known one, on screen before the file is opened.
    void MakeOtherRecording() {
        Mesure[1].port = 4;
        Maj_connexion();
        Acq.comment = "other";
        for (int i = 0; i < 2; ++i) {
            AppendDataRow(i, "    1 01-01-2020 00:00:00 +9.0000    +8.0000    ", true);
            ptx[i] = i;
            point[0][i] = 9.0, point[1][i] = 8.0;
        }
        Acq.nbPoints = 2;
    }

    std::unique_ptr<test::TempDir> dir_;
};

// ---- the bytes of each kind ------------------------------------------------------------------

TEST_F(RecordingFileTest, WritesEachKindByteForByte) {
    // Each kind is compared byte for byte with its fixture, and no message may appear along the
    // way.
    MakeKnownRecording();
    ASSERT_TRUE(Sauvegarde_fichier(Path("known.dat")));
    EXPECT_EQ(ReadFile(Path("known.dat")), FixtureText("recording/known.dat"));
    ASSERT_TRUE(Sauvegarde_fichier(Path("known.txt")));
    EXPECT_EQ(ReadFile(Path("known.txt")), FixtureText("recording/known.txt"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RecordingFileTest, WritesAMemoryRecordingByteForByte) {
    MakeKnownMemoryRecording();
    ASSERT_TRUE(Sauvegarde_fichier(Path("known.mem")));
    EXPECT_EQ(ReadFile(Path("known.mem")), FixtureText("recording/known.mem"));
}

// The text export's first line is the data list header with four of its blanks turned into TABs.
TEST_F(RecordingFileTest, TextExportHasTabsBetweenItsColumns) {
    MakeKnownRecording();
    ASSERT_TRUE(Sauvegarde_fichier(Path("rec.txt")));
    const std::string text = ReadFile(Path("rec.txt"));
    const std::string header = text.substr(0, text.find("\r\n"));
    // The data list's title line with TABs at 5, 16, 25 and 36 (one per shown channel).
    std::string expected = DataListHeader();
    // 5 follows the five-wide point number; 16 follows the date in 6 to 15; 25 follows the time in
    // 17 to 24; 36 follows the first channel's column in 26 to 35.
    for (std::size_t at : {5u, 16u, 25u, 36u}) expected[at] = '\t';
    EXPECT_EQ(header, expected);
    // The second row: "-0.5000m" is written with six decimals as -0.000500. "123.45\xB5" is
    // 0.00012345, which six decimals would cut to 0.000123, so it is written as 1.2345e-04.
    EXPECT_NE(text.find("\r\n    2\t29-02-2012\t10:00:02\t-0.000500\t1.2345e-04\r\n"), std::string::npos);
}

// Microamperes and nanofarads keep the digits the instrument gave; values that six decimals
// give back are written as ever.
TEST_F(RecordingFileTest, TextExportKeepsMicroamperesAndNanofarads) {
    // Channel 1 measures amperes and channel 2 farads, the two families whose small values the
    // export keeps in exponent form.
    Mesure[0].port = 1, Mesure[0].measType = 1, Mesure[0].mode = 0;  // Adc
    Mesure[1].port = 2, Mesure[1].measType = 2;                      // F
    Maj_connexion();
    const std::string rows[3] = {
        "    1 29-02-2012 10:00:00  012.30\xB5   047.00n   ",
        "    2 29-02-2012 10:00:01 -499.99\xB5   1.0000\xB5   ",
        "    3 29-02-2012 10:00:02  1.2345     0.0012    ",
    };
    const double a[3] = {12.3e-6, -499.99e-6, 1.2345}, f[3] = {47e-9, 1e-6, 0.0012};
    for (int i = 0; i < 3; ++i) {
        AppendDataRow(i, rows[i], true);
        ptx[i] = i;
        point[0][i] = a[i], point[1][i] = f[i];
    }
    Acq.nbPoints = 3;
    ASSERT_TRUE(Sauvegarde_fichier(Path("small.txt")));
    const std::string text = ReadFile(Path("small.txt"));
    // 12.30\xB5 is 0.0000123 and 47.00n is 0.000000047; with six decimals both would lose digits,
    // so they are written as 1.23e-05 and 4.7e-08.
    EXPECT_NE(text.find("\t10:00:00\t1.23e-05\t4.7e-08\r\n"), std::string::npos) << text;
    // -499.99\xB5 needs the exponent form. 1.0000\xB5 is exactly 0.000001 with six decimals, so it
    // keeps the plain form.
    EXPECT_NE(text.find("\t10:00:01\t-4.9999e-04\t0.000001\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t10:00:02\t1.234500\t0.001200\r\n"), std::string::npos) << text;
}

TEST_F(RecordingFileTest, ProgressIsRedrawnOnlyWhenItGrowsAndTheWaitCursorGoes) {
    MakeKnownRecording();
    ASSERT_TRUE(Sauvegarde_fichier(Path("p.dat")));
    // A depth of zero afterwards means every wait cursor the save pushed was popped again.
    EXPECT_EQ(ProgressLast(), 100);
    EXPECT_EQ(ProgressRedraws(), 4);  // 0, 33, 66, 100
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
    // The opening of three points redraws the progress the same four times.
    ASSERT_TRUE(Ouverture_fichier(Path("p.dat"), 0));
    EXPECT_EQ(ProgressLast(), 100);
    EXPECT_EQ(ProgressRedraws(), 4);
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
}

// The table shows the kind taken from the path as a whole: ".dat" in a folder name makes a path
// ending in .txt a recording, upper or mixed case still matches, and a name with no known ending
// is Text.
TEST_F(RecordingFileTest, TheKindComesFromTheWholePath) {
    struct Case {
        const char* path;
        RecordingKind kind;
    } cases[] = {
        {"/data/REC.DAT", RecordingKind::Recording}, {"/data/rec.Mem", RecordingKind::Memory},
        {"/data/rec.txt", RecordingKind::Text},      {"/tmp/x.dat/rec.txt", RecordingKind::Recording},
        {"/a.mem/b.dat", RecordingKind::Recording},  {"rec", RecordingKind::Text},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;

    // Written: REC.DAT as a recording file; rec.txt under a folder named x.dat too.
    MakeKnownRecording();
    // Written as a recording file although its name is upper case.
    ASSERT_TRUE(Sauvegarde_fichier(Path("REC.DAT")));
    EXPECT_EQ(ReadFile(Path("REC.DAT")), FixtureText("recording/known.dat"));
    std::filesystem::create_directory(Path("x.dat"));
    // Written as a recording file too, following the kind KindOfPath gave it.
    ASSERT_TRUE(Sauvegarde_fichier(Path("x.dat/rec.txt")));
    EXPECT_EQ(ReadFile(Path("x.dat/rec.txt")), FixtureText("recording/known.dat"));
    ASSERT_TRUE(Sauvegarde_fichier(Path("rec.txt")));
    EXPECT_EQ(ReadFile(Path("rec.txt")), FixtureText("recording/known.txt"));
}

// Only the nine letters in the table scale a value. Any other character, including 'u', 'K' and
// '0', gives a factor of 1.
TEST_F(RecordingFileTest, PrefixLetters) {
    struct Case {
        char letter;
        double factor;
    } cases[] = {{'T', 1e12}, {'G', 1e9}, {'M', 1e6}, {'k', 1e3}, {'m', 1e-3}, {'\xB5', 1e-6},
                 {'n', 1e-9}, {'p', 1e-12}, {'f', 1e-15}, {' ', 1.0}, {'u', 1.0}, {'K', 1.0}, {'0', 1.0}};
    for (const Case& c : cases) EXPECT_EQ(PrefixFactor(c.letter), c.factor) << c.letter;

    // In a row: " 12.345k" is 12345; a blank at character 7 leaves the number as it is.
    Mesure[1].port = 3;
    Maj_connexion();
    AppendDataRow(0, "    1 29-02-2012 10:00:00  12.345k    12.345    ", true);
    Acq.nbPoints = 1;
    ASSERT_TRUE(Sauvegarde_fichier(Path("k.dat")));
    ASSERT_TRUE(Ouverture_fichier(Path("k.dat"), 0));
    EXPECT_DOUBLE_EQ(point[0][0], 12345.0);
    EXPECT_DOUBLE_EQ(point[1][0], 12.345);
}

// ---- round trips ----------------------------------------------------------------------------

TEST_F(RecordingFileTest, ARecordingOfChannels2And4ComesBackWhole) {
    // Channels 1 and 3 unconnected, channels 2 and 4 shown. startSecond 3661 below is 1:01:01, the
    // time of the first row.
    Mesure[0].port = 0;
    Mesure[1].port = 3, Mesure[1].measType = 1, Mesure[1].mode = 1;  // Aac
    Mesure[3].port = 7, Mesure[3].measType = 6;                      // Hz
    Mesure[3].trigKind = 2, Mesure[3].trigV1 = -4.5, Mesure[3].trigV2 = 1e-3;
    Maj_connexion();
    Acq.interval = 0, Acq.fastInterval = 3, Acq.fastChannel = 3, Acq.fastThreshold = 2.25;
    Acq.startDay = 1, Acq.startMonth = 12, Acq.startYear = 2025, Acq.startSecond = 3661;
    Acq.relativeTime = 1;
    Acq.comment = "two channels";
    const int w2 = Mesure[1].window, w4 = Mesure[3].window;
    // An unconnected channel's window is -1, as checked further down. These asserts stop the test
    // before Info is indexed with a bad window.
    ASSERT_GE(w2, 2);
    ASSERT_GE(w4, 2);
    Info[static_cast<std::size_t>(w2)].texts[3] = {1, 2.0, 0.125, "  start of the  run"};
    Info[static_cast<std::size_t>(w4)].texts[0] = {1, 1.0, 60.0, "Min at 1"};
    const std::vector<std::string> rows = {
        "    1 01-12-2025 01:01:01 +0.1250     59.999    ",
        "    2 01-12-2025 01:01:02 -1.5000m   +60.001k   ",
        "    3 01-12-2025 01:01:03 +2.0000    +0.0050M   ",
    };
    for (int i = 0; i < 3; ++i) {
        AppendDataRow(i, rows[static_cast<std::size_t>(i)], true);
        ptx[i] = 2 * i;
    }
    Acq.nbPoints = 3;
    ASSERT_TRUE(Sauvegarde_fichier(Path("two.dat")));

    // The text export holds the two columns.
    point[1][0] = 0.125, point[3][0] = 59.999;
    ASSERT_TRUE(Sauvegarde_fichier(Path("two.txt")));
    const std::string txt = ReadFile(Path("two.txt"));
    EXPECT_NE(txt.find("CH2(Aac)  \tCH4(Hz)    \r\n"), std::string::npos) << txt;
    EXPECT_NE(txt.find("\t01:01:01\t0.125000\t59.999000\r\n"), std::string::npos);

    // Something else is on screen when the file is opened.
    Mesure[1] = ChannelRecord{}, Mesure[3] = ChannelRecord{};
    Mesure[0].port = 1, Mesure[2].port = 9;
    // The menu callback switches to absolute time, so the check marks below must come from the
    // file's relative time.
    Gestion_parametre(menu, uir::MENU_SETUP_ABSTIME, nullptr, FenPrinc.main);
    Maj_connexion();
    Acq.interval = 7, Acq.comment = "x";

    ASSERT_TRUE(Ouverture_fichier(Path("two.dat"), 0));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Acq.nbPoints, 3);
    EXPECT_EQ(Acq.comment, "two channels");
    EXPECT_EQ(Acq.interval, 0);
    EXPECT_EQ(Acq.fastInterval, 3);
    EXPECT_EQ(Acq.fastChannel, 3);
    EXPECT_EQ(Acq.fastThreshold, 2.25);
    EXPECT_EQ(Acq.startDay, 1);
    EXPECT_EQ(Acq.startMonth, 12);
    EXPECT_EQ(Acq.startYear, 2025);
    EXPECT_EQ(Acq.startSecond, 3661);
    EXPECT_EQ(Acq.relativeTime, 1);
    EXPECT_EQ(Checked(uir::MENU_SETUP_RELTIME), 1);
    EXPECT_EQ(Checked(uir::MENU_SETUP_ABSTIME), 0);
    EXPECT_EQ(Mesure[0].port, 0);
    EXPECT_EQ(Mesure[2].port, 0);
    EXPECT_EQ(Mesure[1].port, 3);
    EXPECT_EQ(Mesure[3].port, 7);
    EXPECT_EQ(Mesure[1].unit, "Aac");
    EXPECT_EQ(Mesure[3].unit, "Hz");
    EXPECT_EQ(Mesure[3].trigKind, 2);
    EXPECT_EQ(Mesure[3].trigV1, -4.5);
    EXPECT_EQ(Mesure[3].trigV2, 0.001);
    // Comes from channel 4's trigger kind 2 in the file, not from the state before the opening.
    EXPECT_EQ(Acq.trigState, 1);  // a channel condition waits
    // Two windows, one per shown channel, titled by channel.
    EXPECT_EQ(nbPanel, 4);
    EXPECT_EQ(Mesure[0].window, -1);
    EXPECT_EQ(Mesure[2].window, -1);
    ASSERT_GE(Mesure[1].window, 2);
    ASSERT_GE(Mesure[3].window, 2);
    EXPECT_EQ(test::PanelTitle(Info[static_cast<std::size_t>(Mesure[1].window)].panel), "Channel 2 : Aac");
    EXPECT_EQ(test::PanelTitle(Info[static_cast<std::size_t>(Mesure[3].window)].panel), "Channel 4 : Hz");
    // Values from the row texts with their prefix letters; positions from the data lines.
    const double v2[3] = {0.125, -0.0015, 2.0}, v4[3] = {59.999, 60001.0, 5000.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ptx[i], 2 * i);
        EXPECT_DOUBLE_EQ(point[1][i], v2[i]);
        EXPECT_DOUBLE_EQ(point[3][i], v4[i]);
    }
    // Each curve drawn from all points; annotations back in their own windows, with spaces.
    const WindowRecord& r2 = Info[static_cast<std::size_t>(Mesure[1].window)];
    const WindowRecord& r4 = Info[static_cast<std::size_t>(Mesure[3].window)];
    EXPECT_EQ(ui::GetPlotPointCount(r2.panel, uir::GRAPH_GRAPH, Mesure[1].plot), 3);
    EXPECT_EQ(ui::GetPlotPointCount(r4.panel, uir::GRAPH_GRAPH, Mesure[3].plot), 3);
    EXPECT_EQ(r2.texts[3].text, "  start of the  run");
    EXPECT_EQ(r2.texts[3].x, 2.0);
    EXPECT_EQ(r2.texts[3].y, 0.125);
    EXPECT_GT(r2.texts[3].plot, 0);
    // Only the saved annotation is drawn: texts[0] of channel 2's window has plot 0, so the graph
    // holds just the curve and texts[3].
    EXPECT_EQ(r2.texts[0].text, "Min");
    EXPECT_EQ(r2.texts[0].plot, 0);
    EXPECT_EQ(r4.texts[0].text, "Min at 1");
    EXPECT_GT(r4.texts[0].plot, 0);
    EXPECT_EQ(ui::GetPlotCount(r2.panel, uir::GRAPH_GRAPH), 2);  // the curve and one text
    // The last row selected; recent list, title.
    int selected = -1;
    ui::GetCtrlIndex(Info[0].panel, uir::DATA_LIST, selected);
    EXPECT_EQ(selected, 2);
    // Recent entries are stored as "__", their one-based number and a blank, then the path, most
    // recent first.
    EXPECT_EQ(nom[0], "__1 " + Path("two.dat"));
    EXPECT_EQ(MainTitle(), "KELTA - two.dat");
}

// Over-range readings of every family: the rows keep what the instruments showed, the values
// file beside the recording the values stored for them, and File > Open brings both back.
TEST_F(RecordingFileTest, OverRangeReadingsComeBackWithTheValuesTheyWereStoredWith) {
    // CH1 quiro, CH2 ostra, CH3 varel, CH4 a quiro channel through an entry factor (2.5 x - 1).
    for (int ch = 0; ch < kChannels; ++ch) Mesure[static_cast<std::size_t>(ch)].port = ch + 1;
    // Channel 4 goes through 2.5 x - 1 with its own unit, so its over-range value is one the
    // factor produced.
    Mesure[3].factorKind = 1, Mesure[3].factorA = 2.5, Mesure[3].factorB = -1.0, Mesure[3].unit = "bar";
    Maj_connexion();
    Acq.startDay = 3, Acq.startMonth = 7, Acq.startYear = 2024, Acq.startSecond = 50000;
    const std::vector<std::string> rows = {
        "    1 03-07-2024 13:53:20 -0.9980    +4.9990    -0.9945    +1.4950    ",
        "    2 03-07-2024 13:53:21  XXXX.X  > +4.999X  > -XXXX.X  > +2.4990k > ",
        "    3 03-07-2024 13:53:22 -0.6384    -4.999X  >  0.2070    +2.0000    ",
        "    4 03-07-2024 13:53:23 -0XXXXX  >  +999.X  >  XXXXX.  > -3.5000    ",
    };
    // The values stored for each row and channel. The over-range rows hold values such as 1000, 5
    // and -550 that their "X" texts cannot give. 2499.0000000000005 differs from 2499 in the last
    // bit, so only the values file can give it back exactly.
    const double stored[4][4] = {
        {-0.998, 4.999, -0.9945, 1.495},
        {1000, 5, -550, 2499.0000000000005},
        {-0.6384, -5, 0.207, 2.0},
        {-1000, 1000, 550, -3.5},
    };
    for (int i = 0; i < 4; ++i) {
        AppendDataRow(i, rows[static_cast<std::size_t>(i)], true);
        ptx[i] = i;
        for (int ch = 0; ch < kChannels; ++ch) point[static_cast<std::size_t>(ch)][i] = stored[i][ch];
    }
    Acq.nbPoints = 4;
    ASSERT_TRUE(Sauvegarde_fichier(Path("over.dat")));
    // The over-range points make the save write a values file beside the recording, named after
    // it.
    ASSERT_TRUE(FileExists(Path("over.dat.values")));
    // The recording file itself is the same bytes as ever: rows as shown.
    const std::string file = ReadFile(Path("over.dat"));
    // The marked row is written as shown, with its X's and ">" marks, after its index and a TAB.
    EXPECT_NE(file.find("1\t" + rows[1] + "\r\n"), std::string::npos);

    // Each opening starts from the other recording, clears the log, queues the chosen path for the
    // file dialog, and goes through File > Open as the user would.
    const auto opened = [&](const char* what) {
        SCOPED_TRACE(what);
        MakeOtherRecording();
        responder_->Clear();
        responder_->PushText(Path("over.dat"), true);
        ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_OPEN), 0);
        ui::ProcessSystemEvents();
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Acq.nbPoints, 4);
    };
    opened("with its values file");
    for (int i = 0; i < 4; ++i)
        for (int ch = 0; ch < kChannels; ++ch)
            EXPECT_EQ(point[static_cast<std::size_t>(ch)][i], stored[i][ch]) << i << " " << ch;  // bit for bit
    // Converted to a text export, the values stored.
    ASSERT_TRUE(Sauvegarde_fichier(Path("over.txt")));
    EXPECT_NE(ReadFile(Path("over.txt")).find("\t13:53:21\t1000.000000\t5.000000\t-550.000000\t2499.000000\r\n"),
              std::string::npos);

    // Without it, or with one of another recording: opened all the same, each X a 9; a reading
    // through the entry factor as its text shows it.
    const double shown[4][4] = {
        {-0.998, 4.999, -0.9945, 1.495},
        {9999.9, 4.9999, -9999.9, 2499},
        {-0.6384, -4.9999, 0.207, 2.0},
        {-99999, 999.9, 99999, -3.5},
    };
    const std::string values = ReadFile(Path("over.dat.values"));
    for (const char* what : {"a values file of another recording", "no values file"}) {
        if (std::string(what) == "no values file") DeleteFile(Path("over.dat.values"));
        else WriteFile(Path("over.dat.values"), values.substr(0, values.find(' ', 15)) + " 0000000000000000\r\n2 1 7\r\n");
        opened(what);
        for (int i = 0; i < 4; ++i)
            for (int ch = 0; ch < kChannels; ++ch)
                EXPECT_DOUBLE_EQ(point[static_cast<std::size_t>(ch)][i], shown[i][ch]) << what << " " << i << " " << ch;
    }

    // A values file that cannot be written fails the save, said with message 24.
    ASSERT_TRUE(Ouverture_fichier(Path("over.dat"), 0));
    // A folder in the place of blocked.dat's values file makes that file impossible to write.
    std::filesystem::create_directory(Path("blocked.dat.values"));
    responder_->Clear();
    EXPECT_FALSE(Sauvegarde_fichier(Path("blocked.dat")));
    EXPECT_EQ(Messages(), std::vector<std::string>{Title(24)});

    // Saved again without an over-range point, the values file of the earlier one goes.
    WriteFile(Path("over.dat.values"), values);
    MakeKnownRecording();
    ASSERT_TRUE(Sauvegarde_fichier(Path("over.dat")));
    EXPECT_FALSE(FileExists(Path("over.dat.values")));
}

// A memory record's over-range values (rows without the live reading's mark) in a .mem file.
TEST_F(RecordingFileTest, OverRangeValuesOfAMemoryRecordingComeBack) {
    MakeKnownMemoryRecording();
    // The known record's rows are emptied and replaced by rows with slashed dates and no ">" mark.
    ClearRecording();
    AppendDataRow(0, "    0 03/07/2024 14:05:09  XXX.XX     0.2500m", false);
    AppendDataRow(1, "    1 03/07/2024 14:05:14 -001.23     -XXXXXk", true);
    ptx[0] = 0, ptx[1] = 1;
    point[0][0] = 100, point[2][0] = 0.00025, point[0][1] = -1.23, point[2][1] = -5e6;
    Acq.nbPoints = 2;
    ASSERT_TRUE(Sauvegarde_fichier(Path("m.mem")));
    MakeOtherRecording();
    ASSERT_TRUE(Ouverture_fichier(Path("m.mem"), 1));
    EXPECT_TRUE(Messages().empty());
    // Exact equality again: 100 and -5e6 come from the stored values, not from "XXX.XX" and
    // "-XXXXXk".
    EXPECT_EQ(point[0][0], 100.0);
    EXPECT_EQ(point[2][1], -5e6);
    EXPECT_DOUBLE_EQ(point[0][1], -1.23);
}

TEST_F(RecordingFileTest, AMemoryRecordingComesBackWhole) {
    MakeKnownMemoryRecording();
    Info[static_cast<std::size_t>(Mesure[2].window)].texts[4] = {1, 5.0, 1200.0, "a b  c"};
    Acq.comment = "memory";
    ASSERT_TRUE(Sauvegarde_fichier(Path("m.mem")));
    const std::vector<std::string> rows = Rows();

    // A live set-up on screen: channels 1 to 4 connected.
    for (int ch = 0; ch < kChannels; ++ch)
        Mesure[static_cast<std::size_t>(ch)].fromFile = 0, Mesure[static_cast<std::size_t>(ch)].port = ch + 1;
    Mesure[0].family = kFamilyVarel;
    Acq.memType = 0;
    Acq.relativeTime = 1;
    Maj_connexion();

    ASSERT_TRUE(Ouverture_fichier(Path("m.mem"), 1));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Mesure[0].port, 1001);
    EXPECT_EQ(Mesure[0].family, kFamilyQuiro);
    EXPECT_EQ(Acq.memType, 0x03000100);
    EXPECT_EQ(Acq.interval, 5);
    // The record's file time, 14:05:09, becomes the start: 50709 seconds.
    EXPECT_EQ(Acq.startSecond, 14 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(Acq.startDay, 3);
    EXPECT_EQ(Acq.startMonth, 7);
    EXPECT_EQ(Acq.startYear, 2024);
    EXPECT_EQ(Acq.relativeTime, 0);
    EXPECT_EQ(Checked(uir::MENU_SETUP_ABSTIME), 1);
    EXPECT_EQ(Checked(uir::MENU_SETUP_RELTIME), 0);
    EXPECT_EQ(Acq.comment, "memory");
    // Channels 1 and 3 hold the record; the others are neither loaded nor connected any more.
    const int fromFile[4] = {1, 0, 1, 0}, port[4] = {1001, 0, 3, 0};
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(Mesure[ch].fromFile, fromFile[ch]) << ch;
        EXPECT_EQ(Mesure[ch].port, port[ch]) << ch;
    }
    EXPECT_EQ(Mesure[0].unit, "Adc");
    EXPECT_EQ(Mesure[2].unit, "Hz");
    EXPECT_EQ(nbPanel, 4);
    // "-0.1234" gives -0.1234, "+0.2500m" gives 0.00025, "+50.000" gives 50 and "+1.2000k" gives
    // 1200; the second point lands at x 5, one interval on.
    EXPECT_DOUBLE_EQ(point[0][0], -0.1234);
    EXPECT_DOUBLE_EQ(point[0][1], 0.00025);
    EXPECT_DOUBLE_EQ(point[2][0], 50.0);
    EXPECT_DOUBLE_EQ(point[2][1], 1200.0);
    EXPECT_EQ(ptx[1], 5);
    const WindowRecord& r = Info[static_cast<std::size_t>(Mesure[2].window)];
    EXPECT_EQ(r.texts[4].text, "a b  c");
    EXPECT_GT(r.texts[4].plot, 0);
    EXPECT_EQ(MainTitle(), "KELTA - m.mem");
}

TEST_F(RecordingFileTest, AVarelMemoryRecordOfThreeValuesUsesChannels1To3) {
    // A channel line with no channel, written 20 times to fill the file's channel lines.
    const std::string empty = "0 0.000000 0.000000 \r\n";
    std::string text = "5 100\r\n1 1 31\r\n1 2 2023\r\n0 0 0\r\n\r";  // an empty comment: its CR alone
    for (int i = 0; i < 20; ++i) text += empty;
    // One data line after its index and TAB, with three value columns, so the record fills
    // channels 1 to 3.
    text += "0\t    1 01-02-2023 00:00:00 +1.0000    +2.0000    +3.0000    \r\n";
    WriteFile(Path("v.mem"), text);
    // Channel 4 is connected beforehand; the opening must disconnect it, as the three columns
    // leave it without a record.
    Mesure[3].port = 4;
    ASSERT_TRUE(Ouverture_fichier(Path("v.mem"), 1));
    EXPECT_EQ(Mesure[1].fromFile, 1);
    EXPECT_EQ(Mesure[2].fromFile, 1);
    EXPECT_EQ(Mesure[3].fromFile, 0);
    EXPECT_EQ(Mesure[3].port, 0);
    EXPECT_DOUBLE_EQ(point[2][0], 3.0);
    // 2 + 3: the two other panels and one window for each of the three channels.
    EXPECT_EQ(nbPanel, 5);
}

TEST_F(RecordingFileTest, TriggerStateFilterAndTimerFollowTheFile) {
    MakeKnownRecording();
    ASSERT_TRUE(Sauvegarde_fichier(Path("t.dat")));
    std::string text = ReadFile(Path("t.dat"));
    // Channel 1: a relative delay (kind 7); channel 3: a filter (kind 5 is in the file).
    const std::string line1 = "1 0 3 0 1 1.250000";
    // Channel 1's trigger kind 1 becomes kind 7, which makes the opened trigState 2.
    text.replace(text.find(line1), line1.size(), "1 0 3 0 7 1.250000");
    WriteFile(Path("t.dat"), text);
    // All three start at zero, so each value checked below must come from the file.
    Acq.trigState = 0, Acq.filterActive = 0, mem_hrel = 0;
    ASSERT_TRUE(Ouverture_fichier(Path("t.dat"), 0));
    EXPECT_EQ(Acq.trigState, 2);
    EXPECT_EQ(Acq.filterActive, 1);
    EXPECT_EQ(mem_hrel, 12);
    double period = 0;
    ui::GetCtrlAttribute(FenPrinc.main, uir::MAIN_TIMER, ui::ATTR_INTERVAL, period);
    EXPECT_EQ(period, 2.0);
    // The curve colour is reset from the color table.
    EXPECT_EQ(Mesure[0].curveColor, color[0]);
    EXPECT_EQ(Mesure[2].unit, "Vacd");  // a unit of five characters is stored as its first four
}

TEST_F(RecordingFileTest, AnEmptyRecordingReopensEmpty) {
    ASSERT_TRUE(Sauvegarde_fichier(Path("empty.dat")));
    const std::string text = ReadFile(Path("empty.dat"));
    // The file is whole although no point was recorded.
    EXPECT_EQ(text.substr(text.size() - 5), "\r\n0\r\n");  // the start time, then no data line
    MakeOtherRecording();
    // The opening replaces the other recording's two points with none.
    ASSERT_TRUE(Ouverture_fichier(Path("empty.dat"), 0));
    EXPECT_EQ(Acq.nbPoints, 0);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(RecordingFileTest, AbsoluteTimeCountsFromTheFilesDate) {
    MakeKnownRecording();
    ASSERT_TRUE(Sauvegarde_fichier(Path("d.dat")));
    // A different date and relative time, which the file's date and absolute time must replace.
    Acq.startDay = 1, Acq.startMonth = 1, Acq.startYear = 2000, Acq.relativeTime = 1;
    ASSERT_TRUE(Ouverture_fichier(Path("d.dat"), 0));
    EXPECT_EQ(Acq.startDay, 29);
    EXPECT_EQ(Acq.startMonth, 2);
    EXPECT_EQ(Acq.startYear, 2012);
    EXPECT_EQ(Acq.relativeTime, 0);
    EXPECT_EQ(Checked(uir::MENU_SETUP_ABSTIME), 1);
    EXPECT_EQ(Checked(uir::MENU_SETUP_RELTIME), 0);
    // The first time label of channel 1's window shows that date.
    std::vector<std::pair<double, std::string>> labels;
    ui::GetXAxisLabels(Info[static_cast<std::size_t>(Mesure[0].window)].panel, uir::GRAPH_GRAPH, labels);
    ASSERT_FALSE(labels.empty());
    // Only the first label is checked, and only for the day 29.
    EXPECT_NE(labels[0].second.find("29"), std::string::npos) << labels[0].second;
}

TEST_F(RecordingFileTest, ZoomsOutUntilEveryPointShows) {
    Maj_connexion();
    const int n = 1000;
    // 1000 points at x 0 to 999, every row identical, on channel 1 alone.
    for (int i = 0; i < n; ++i) {
        AppendDataRow(i, "    1 29-02-2012 10:00:00 +1.0000    ", false);
        ptx[i] = i;
    }
    Acq.nbPoints = n;
    ASSERT_TRUE(Sauvegarde_fichier(Path("z.dat")));
    ASSERT_TRUE(Ouverture_fichier(Path("z.dat"), 0));
    int mode = 0;
    double a = 0, b = 0;
    ui::GetAxisScaling(Info[static_cast<std::size_t>(Mesure[0].window)].panel, uir::GRAPH_GRAPH, ui::XAXIS, mode, a, b);
    // The span must reach at least n, so every x from 0 to 999 fits on the axis.
    EXPECT_GE(b - a, n);
    EXPECT_LT(b - a, 2.5 * 1500);  // not further out than needed (150 / 0.1 is 1500 ticks)
}

// ---- the comment -----------------------------------------------------------------------------

TEST_F(RecordingFileTest, ACommentOfSeveralLinesReadsBackWhole) {
    MakeKnownRecording();
    // The comment mixes CRLF, LF alone and CR alone as line ends.
    Acq.comment = "line one\r\nline two\n\nline four\rline five";
    ASSERT_TRUE(Sauvegarde_fichier(Path("c.dat")));
    const std::string text = ReadFile(Path("c.dat"));
    // Stored with bare LFs; the one CR ends the record.
    EXPECT_NE(text.find("\r\nline one\nline two\n\nline four\nline five\r1 0 3"), std::string::npos);
    Acq.comment.clear();
    ASSERT_TRUE(Ouverture_fichier(Path("c.dat"), 0));
    // Every line end comes back as a bare LF, the form the file stores it in.
    EXPECT_EQ(Acq.comment, "line one\nline two\n\nline four\nline five");
}

TEST_F(RecordingFileTest, ASingleLineCommentOfAnOlderFileStillReads) {
    // The known file is written the older way: a comment of one line, then its CR.
    WriteFile(Path("old.dat"), FixtureText("recording/known.dat"));
    ASSERT_TRUE(Ouverture_fichier(Path("old.dat"), 0));
    EXPECT_EQ(Acq.comment, "Bath test, run 3");
    EXPECT_EQ(Acq.nbPoints, 3);
    EXPECT_EQ(Rows(), std::vector<std::string>(std::begin(kRows), std::end(kRows)));
    EXPECT_DOUBLE_EQ(point[2][1], 123.45e-6);
    // Reals with blanks of any width between them read alike.
    std::string text = FixtureText("recording/known.dat");
    // The first line "2 -1 1 0.5" is rewritten with blanks and a TAB of other widths around the
    // same four numbers.
    text.replace(0, text.find("\r\n"), "  2   -1\t1    0.5 ");
    WriteFile(Path("old.dat"), text);
    Acq.interval = 9;
    ASSERT_TRUE(Ouverture_fichier(Path("old.dat"), 0));
    // Interval 2 and threshold 0.5 come from the rewritten line, in place of interval 9.
    EXPECT_EQ(Acq.interval, 2);
    EXPECT_EQ(Acq.fastThreshold, 0.5);
}

// ---- damaged, foreign and unreadable files -----------------------------------------------------

TEST_F(RecordingFileTest, DamagedOrForeignFilesLeaveTheRecordingAsItWas) {
    const std::string good = FixtureText("recording/known.dat");
    ASSERT_FALSE(good.empty());
    // Replaces the first copy of from in the known file. A from that is not found fails the test
    // and leaves the text whole.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // A file of n data lines built from the known one.
    const auto withLines = [&](int count, int lines) {
        std::string t = good.substr(0, good.find("\r\n3\r\n36000\r\n"));
        t += "\r\n" + std::to_string(count) + "\r\n36000\r\n";
        for (int i = 0; i < lines; ++i) t += std::to_string(i) + "\t" + kRows[0] + "\r\n";
        return t;
    };
    std::string noise;
    // A linear congruential generator with a fixed seed, so the random bytes are the same on every
    // run.
    unsigned seed = 12345;
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a word for an integer", replaced("2 -1 1 0.5", "2 -1 x 0.5")},
        {"a real for an integer", replaced("2 -1 1 0.5", "2.5 -1 1 0.5")},
        {"a field left over", replaced("29 2 2012", "29 2 2012 7")},
        {"a field missing", replaced("29 2 2012", "29 2")},
        {"a word for a real", replaced("12.500000", "twelve")},
        {"channel line cut short", replaced("0 1.000000 0.000000 0.000000 Vdc ", "0 1.000000 Vdc ")},
        {"a unit of more than four characters", replaced("0.000000 Vdc \r", "0.000000 Vdcxyz\r")},
        {"point count above the data lines", replaced("\r\n3\r\n36000", "\r\n4\r\n36000")},
        {"point count below the data lines", replaced("\r\n3\r\n36000", "\r\n2\r\n36000")},
        {"negative point count", replaced("\r\n3\r\n36000", "\r\n-1\r\n36000")},
        {"more than 30000 data lines", withLines(30001, 30001)},
        {"30000 announced, one more line", withLines(30000, 30001)},
        {"a row too short for its columns", replaced("+12.345k   \r\n", "+12.34\r\n")},
        {"a column without a number", replaced("+12.345k", "  --   k")},
        {"a question mark among the digits", replaced("+12.345k", " 01?2.46")},
        {"a letter among the digits", replaced("+12.345k", " 012.4x6")},
        {"a NUL for a digit", replaced("+12.345k", std::string("+12\0" "345k", 8))},
        {"a control byte", replaced("+12.345k", "+12.3\x01" "5k")},
        {"a data line without its TAB", replaced("0\t    1", "0     1")},
        {"an annotation over 199 characters", replaced("peak  here ", std::string(200, 'a'))},
        {"a comment over 499 characters", replaced("Bath test, run 3", std::string(500, 'c'))},
        {"a comment without its CR", good.substr(0, good.find("run 3") + 5)},
        {"LF line ends only", [&] {
             std::string t;
             for (char c : good)
                 if (c != '\r') t += c;
             return t;
         }()},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"something after the data lines", good + "0\textra\r\n"},
        {"an empty file", ""},
        {"random bytes", noise},
        {"a memory recording file", FixtureText("recording/known.mem")},
        {"a text export", FixtureText("recording/known.txt")},
    };
    // Every case is opened over the same other recording, and compared with the snapshot taken
    // here.
    MakeOtherRecording();
    const Screen before = Now();
    for (const Case& c : cases) {
        responder_->Clear();
        WriteFile(Path("bad.dat"), c.text);
        // Each case must fail, show exactly message 7, leave the snapshot unchanged and leave no
        // wait cursor.
        EXPECT_FALSE(Ouverture_fichier(Path("bad.dat"), 0)) << c.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{Title(7)}) << c.name;
        EXPECT_TRUE(Now() == before) << c.name;
        EXPECT_EQ(ui::GetWaitCursorDepth(), 0) << c.name;
    }
    // Read as a memory recording file, the recording file is foreign too.
    responder_->Clear();
    // The good recording file, opened as the memory kind.
    WriteFile(Path("bad.mem"), good);
    EXPECT_FALSE(Ouverture_fichier(Path("bad.mem"), 1));
    EXPECT_EQ(Messages(), std::vector<std::string>{Title(7)});
    EXPECT_TRUE(Now() == before);
}

TEST_F(RecordingFileTest, AHugeFileIsRefusedWithoutBeingRead) {
    MakeOtherRecording();
    const Screen before = Now();
    // A gigabyte and one byte over kRecordingFileMax; the file's size alone decides the refusal.
    for (const std::uintmax_t size : {std::uintmax_t{1} << 30, std::uintmax_t{kRecordingFileMax} + 1}) {
        responder_->Clear();
        {
            std::FILE* f = std::fopen(Path("huge.dat").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        std::filesystem::resize_file(Path("huge.dat"), size);  // sparse: nothing is written
        EXPECT_FALSE(Ouverture_fichier(Path("huge.dat"), 0));
        EXPECT_EQ(Messages(), std::vector<std::string>{Title(7)});
        EXPECT_TRUE(Now() == before);
    }
}

TEST_F(RecordingFileTest, AMissingFileIsSaidSo) {
    MakeOtherRecording();
    const Screen before = Now();
    EXPECT_FALSE(Ouverture_fichier(Path("none.dat"), 0));
    // The same message 18 whether only the file or its folders are missing too.
    EXPECT_FALSE(Ouverture_fichier(Path("no/such/dir/none.mem"), 1));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Title(18), Title(18)}));
    EXPECT_TRUE(Now() == before);
}

TEST_F(RecordingFileTest, AFileThatCannotBeOpenedChangesNothing) {
    MakeOtherRecording();
    // A recent entry exists before the snapshot, so a failed opening that moved or added entries
    // would show in it.
    Memo_fichier("/earlier/one.dat");
    const Screen before = Now();
    std::vector<std::string> paths;
    // A folder and a FIFO exist but are no recording to read (the FIFO is never waited on).
    std::filesystem::create_directory(Path("folder.dat"));
    paths.push_back(Path("folder.dat"));
    // A FIFO the test could block on if the opening read it.
    ASSERT_EQ(::mkfifo(Path("fifo.dat").c_str(), 0600), 0);
    paths.push_back(Path("fifo.dat"));
    // A file without read permission; root reads it anyway.
    if (::geteuid() != 0) {
        WriteFile(Path("locked.dat"), FixtureText("recording/known.dat"));
        ::chmod(Path("locked.dat").c_str(), 0);
        paths.push_back(Path("locked.dat"));
    }
    // Each path exists but cannot be read as a file, and each gets message 23.
    for (const std::string& p : paths) {
        responder_->Clear();
        EXPECT_FALSE(Ouverture_fichier(p, 0)) << p;
        EXPECT_EQ(Messages(), std::vector<std::string>{Title(23)}) << p;
        EXPECT_TRUE(Now() == before) << p;
    }
}

// ---- saving that fails -------------------------------------------------------------------------

TEST_F(RecordingFileTest, ASaveThatFailsSaysSoAndKeepsTheEarlierFile) {
    MakeKnownRecording();
    // No such folder.
    EXPECT_FALSE(Sauvegarde_fichier(Path("missing/rec.dat")));
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
    // A folder where the file should go.
    std::filesystem::create_directory(Path("taken.dat"));
    WriteFile(Path("taken.dat/inside"), "kept");
    EXPECT_FALSE(Sauvegarde_fichier(Path("taken.dat")));
    EXPECT_EQ(ReadFile(Path("taken.dat/inside")), "kept");
    // The data list lacks rows the recording counts: nothing is written over the earlier file.
    WriteFile(Path("earlier.dat"), "earlier contents");
    // One over the three rows in the data list.
    Acq.nbPoints = 5;
    EXPECT_FALSE(Sauvegarde_fichier(Path("earlier.dat")));
    EXPECT_EQ(ReadFile(Path("earlier.dat")), "earlier contents");
    Acq.nbPoints = 3;
    // Three failures, each with message 24.
    EXPECT_EQ(Messages(), (std::vector<std::string>{Title(24), Title(24), Title(24)}));
    // A folder that may not be written to (root writes anyway).
    if (::geteuid() != 0) {
        responder_->Clear();
        std::filesystem::create_directory(Path("ro"));
        WriteFile(Path("ro/rec.dat"), "earlier contents");
        ::chmod(Path("ro").c_str(), 0555);
        EXPECT_FALSE(Sauvegarde_fichier(Path("ro/rec.dat")));
        ::chmod(Path("ro").c_str(), 0755);
        EXPECT_EQ(ReadFile(Path("ro/rec.dat")), "earlier contents");
        EXPECT_EQ(Messages(), std::vector<std::string>{Title(24)});
    }
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir_->path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
}

TEST_F(RecordingFileTest, SavingOverAFileReplacesItWhole) {
    MakeKnownRecording();
    // An earlier file longer than the recording, so the replacement must leave none of its bytes
    // after the new text.
    WriteFile(Path("over.dat"), std::string(100000, 'x'));
    ::chmod(Path("over.dat").c_str(), 0640);
    ASSERT_TRUE(Sauvegarde_fichier(Path("over.dat")));
    EXPECT_EQ(ReadFile(Path("over.dat")), FixtureText("recording/known.dat"));
    struct stat st {};
    ASSERT_EQ(::stat(Path("over.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions stay
}

// ---- the File menu -----------------------------------------------------------------------------

TEST_F(RecordingFileTest, SaveThroughTheMenuAsksBeforeReplacing) {
    MakeKnownRecording();
    const std::string target = Path("menu.dat");
    WriteFile(target, "earlier");
    RepTravail = "/start/here";
    // The existing file chosen, No; chosen again, Yes.
    responder_->PushText(target, true);
    responder_->PushButton(2);
    responder_->PushText(target, true);
    responder_->PushButton(1);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_SAVE), 0);
    ui::ProcessSystemEvents();
    // A count of zero means no popup came that the queued answers did not expect.
    EXPECT_EQ(responder_->unexpected(), 0);
    EXPECT_EQ(ReadFile(target), FixtureText("recording/known.dat"));
    // The working folder becomes the chosen file's folder once the save is done.
    EXPECT_EQ(RepTravail, dir_->path());
    const auto selections = Requests(ui::PopupKind::FileSelect);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[0].title, "Save");
    EXPECT_EQ(selections[0].text, "/start/here");
    EXPECT_EQ(selections[0].fileSpec, "*.dat");
    EXPECT_EQ(selections[0].typeList, "*.dat;*.txt");
    EXPECT_TRUE(selections[0].allowCancel);
    const auto questions = Requests(ui::PopupKind::Generic);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].title, "Save");
    EXPECT_EQ(questions[0].text, "File already exists !   Replace existing file ?\n");
    EXPECT_EQ(questions[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    // Enter and Escape both answer No, so replacing the file needs an explicit Yes.
    EXPECT_EQ(questions[0].enterButton, 2);
    EXPECT_EQ(questions[0].escapeButton, 2);
}

TEST_F(RecordingFileTest, SaveThroughTheMenuOfANewFileOrCancelled) {
    MakeKnownRecording();
    // Cancelled: nothing written, the working folder stays.
    RepTravail = "/start/here";
    // An empty answer is a cancelled dialog.
    responder_->PushText("");
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_SAVE), 0);
    ui::ProcessSystemEvents();
    EXPECT_EQ(RepTravail, "/start/here");
    // A new name: written at once, as the kind its name asks for.
    responder_->PushText(Path("new.txt"), false);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_SAVE), 0);
    ui::ProcessSystemEvents();
    EXPECT_EQ(ReadFile(Path("new.txt")), FixtureText("recording/known.txt"));
    // A name that did not exist yet is written without a question.
    EXPECT_TRUE(Requests(ui::PopupKind::Generic).empty());
    EXPECT_EQ(responder_->unexpected(), 0);
}

TEST_F(RecordingFileTest, SaveOffersTheMemoryKindForAnImportedRecordingAndNothingForAnEmptyOne) {
    // With no point recorded, File > Save opens no dialog at all.
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_SAVE), 0);  // no points: no dialog
    ui::ProcessSystemEvents();
    EXPECT_TRUE(responder_->log().empty());
    MakeKnownMemoryRecording();
    responder_->PushText("");
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_SAVE), 0);
    ui::ProcessSystemEvents();
    const auto selections = Requests(ui::PopupKind::FileSelect);
    ASSERT_EQ(selections.size(), 1u);
    // A memory record is offered the .mem kind first, with text as the other choice.
    EXPECT_EQ(selections[0].fileSpec, "*.mem");
    EXPECT_EQ(selections[0].typeList, "*.mem;*.txt");
}

TEST_F(RecordingFileTest, OpenThroughTheMenu) {
    WriteFile(Path("menu.dat"), FixtureText("recording/known.dat"));
    WriteFile(Path("menu.txt"), FixtureText("recording/known.txt"));
    MakeOtherRecording();
    RepTravail = "/start/here";
    responder_->PushText(Path("menu.dat"), true);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_OPEN), 0);
    ui::ProcessSystemEvents();
    const auto selections = Requests(ui::PopupKind::FileSelect);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].title, "Open");
    EXPECT_EQ(selections[0].text, "/start/here");
    EXPECT_EQ(selections[0].fileSpec, "*.dat");
    // Only recording and memory files are offered for opening.
    EXPECT_EQ(selections[0].typeList, "*.dat;*.mem");
    EXPECT_FALSE(selections[0].allowMakeDir);
    // The fixture's rows replace the other recording's.
    EXPECT_EQ(Rows(), std::vector<std::string>(std::begin(kRows), std::end(kRows)));
    EXPECT_EQ(RepTravail, dir_->path());
    EXPECT_EQ(nom[0], "__1 " + Path("menu.dat"));
    EXPECT_EQ(MainTitle(), "KELTA - menu.dat");
    EXPECT_TRUE(Messages().empty());
    // The status line counts the points read.
    std::string status;
    ui::GetCtrlVal(FenPrinc.main, uir::MAIN_STATUS, status);
    // The status line ends with the points read and Acq.capacity.
    EXPECT_EQ(status, "Stopped \x97 3 / " + std::to_string(Acq.capacity) + " points");

    // Another kind: message 3, nothing read.
    const Screen before = Now();
    responder_->Clear();
    // A text export chosen through the dialog is refused with message 3 and read no further.
    responder_->PushText(Path("menu.txt"), true);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_OPEN), 0);
    ui::ProcessSystemEvents();
    EXPECT_EQ(Messages(), std::vector<std::string>{Title(3)});
    EXPECT_TRUE(Now() == before);
    // Cancelled: nothing.
    responder_->Clear();
    responder_->PushText("");
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_OPEN), 0);
    ui::ProcessSystemEvents();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Now() == before);
}

TEST_F(RecordingFileTest, ARecentEntryOpensItsFile) {
    // Saved, then the recording changes; the entry chosen in the menu brings it back.
    MakeKnownRecording();
    ASSERT_TRUE(Sauvegarde_fichier(Path("recent.dat")));
    // The three entries leave recent.dat in entry 0, notes.txt in 1 and gone.mem in 2.
    Memo_fichier(Path("gone.mem"));
    Memo_fichier(Path("notes.txt"));
    Memo_fichier(Path("recent.dat"));
    MakeOtherRecording();
    // fichierMenu[i] is the menu item of recent entry i.
    ASSERT_GT(fichierMenu[0], 0);
    ASSERT_EQ(ui::SimulateMenuItem(menu, fichierMenu[0]), 0);
    ui::ProcessSystemEvents();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows(), std::vector<std::string>(std::begin(kRows), std::end(kRows)));
    EXPECT_EQ(MainTitle(), "KELTA - recent.dat");

    // A path of neither kind: passed over without a word.
    const Screen before = Now();
    ASSERT_EQ(nom[1], "__2 " + Path("notes.txt"));
    ASSERT_EQ(ui::SimulateMenuItem(menu, fichierMenu[1]), 0);
    ui::ProcessSystemEvents();
    // No popup at all: the text path is neither opened nor reported.
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_TRUE(Now() == before);
    // A file that is gone: message 18.
    ASSERT_EQ(nom[2], "__3 " + Path("gone.mem"));
    ASSERT_EQ(ui::SimulateMenuItem(menu, fichierMenu[2]), 0);
    ui::ProcessSystemEvents();
    // A .mem file that no longer exists gets the same message 18 as File > Open.
    EXPECT_EQ(Messages(), std::vector<std::string>{Title(18)});
    EXPECT_TRUE(Now() == before);
}

TEST_F(RecordingFileTest, ARecentEntryWithAPathTheMenuCannotShowOpensByItsBytes) {
    // The menu shows a path converted for display; the entry keeps the system's bytes.
    const std::string name = Path("\xC5\x82\xC3\xB3" "d\xC5\xBA.dat");  // UTF-8 "łódź.dat"
    MakeKnownRecording();
    // The file is saved under the byte name itself.
    ASSERT_TRUE(Sauvegarde_fichier(name));
    Memo_fichier(name);
    MakeOtherRecording();
    ASSERT_EQ(ui::SimulateMenuItem(menu, fichierMenu[0]), 0);
    ui::ProcessSystemEvents();
    EXPECT_TRUE(Messages().empty());
    // The three points show the opening found the file by its bytes.
    EXPECT_EQ(Acq.nbPoints, 3);
}

}  // namespace
}  // namespace kelta
