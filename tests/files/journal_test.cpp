// The recording's journal: its text read back point for point with the exact values, lines cut
// short or damaged that lose themselves alone, the writer fed by the stored points, and the
// recovery at start-up (asked, declined, unattended, damaged, held by a running program); the
// questions of New and Open before points never saved are discarded.
#include "files/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_menu.h"
#include "display/progress.h"
#include "display/screen.h"
#include "display/windows.h"
#include "files/file_menu.h"
#include "files/recording_file.h"
#include "files/recording_format.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using test::ReadFile;
using test::WriteFile;

// Channels 1 and 3 connected; three points whose values are no short decimals.
const std::array<std::string, 3> kRows = {
    "    1 29-02-2012 10:00:00 +1.2345    +12.345k   ",
    "    2 29-02-2012 10:00:02 -0.5000m    123.45\xB5   ",
    "    3 29-02-2012 10:00:06 +0.0012    -1.0000M   ",
};
// Reading ticks of the three points. The gap from 1 to 3 matches the row times at interval 2: tick
// 3 × 2 s is 10:00:06. The parser must return the tick as stored, not rebuild it from the point's
// index.
const std::array<int, 3> kTicks = {0, 1, 3};
// These values are not what the rows print: the first row shows +1.2345 for channel 1, yet the
// value is 1/3. A passing read-back therefore proves the values come from the journal's own
// numbers and not from parsing the row text.
const std::array<double, 3> kValues0 = {1.0 / 3.0, -0.0005000000000000001, 0.0012};
const std::array<double, 3> kValues2 = {12345.000000000002, 1.2345e-4, -1e6};
// Matches the ports set in KnownSetUp and in Connect, indexes 0 and 2. It decides which channels
// get a value on each journal line and is what the parser must give back as the shown channels.
constexpr std::array<bool, kChannels> kConnected = {true, false, true, false};

// startSecond 36000 is 10 × 3600, so the recording starts at 10:00:00 on 29-02-2012. That start
// also names the recovered files, recovered-20120229-100000.dat. The comment holds a comma and a
// newline, so the header must keep both through a round trip.
RecordingData KnownSetUp() {
    RecordingData d;
    d.interval = 2;
    d.startDay = 29, d.startMonth = 2, d.startYear = 2012, d.startSecond = 36000;
    d.channels[0].port = 1;
    d.channels[2].port = 2;
    // Channel 3's entry factor and unit are read back after parsing and after recovery, as
    // Mesure[2].unit.
    d.channels[2].factorKind = 1, d.channels[2].factorA = 2.5, d.channels[2].unit = "Vac";
    d.comment = "Bath test,\nrun 3";
    return d;
}

// Builds point i's line on its own by appending to an empty string. This lets tests put a header
// and any choice of lines together, or slip a damaged line between them. Channels that are not
// connected stay 0 in v and are left out by kConnected.
std::string PointLine(std::size_t i) {
    std::string line;
    std::array<double, kChannels> v{};
    v[0] = kValues0[i];
    v[2] = kValues2[i];
    AppendJournalLine(line, kTicks[i], v, kConnected, kRows[i]);
    return line;
}

// With points below 3, the size of the text is the offset where point index points would begin.
// The cut test uses KnownJournal(2).size() as the start of the third line.
std::string KnownJournal(std::size_t points = 3) {
    std::string text = JournalHeader(KnownSetUp());
    for (std::size_t i = 0; i < points; ++i) text += PointLine(i);
    return text;
}

// Values are compared with EXPECT_EQ, not a tolerance. Any text form that loses a bit of a double
// makes these checks fail.
void ExpectKnownPoints(const RecordingData& d, std::size_t points) {
    ASSERT_EQ(d.nbPoints, static_cast<int>(points));
    ASSERT_EQ(d.rows.size(), points);
    for (std::size_t i = 0; i < points; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.rows[i], kRows[i]);
        EXPECT_EQ(d.ptx[i], kTicks[i]);
        EXPECT_EQ(d.values[0][i], kValues0[i]);  // exact: the journal keeps every bit
        EXPECT_EQ(d.values[2][i], kValues2[i]);
    }
    // Channels that are not connected must get no values at all, not a column of zeros.
    EXPECT_TRUE(d.values[1].empty());
    EXPECT_TRUE(d.values[3].empty());
}

// ---- the text -------------------------------------------------------------------------------------

TEST(JournalText, ReadsBackTheSetUpAndEveryPointExactly) {
    RecordingData d;
    // Starts at -1 so that a parser which never sets the count fails the check for 0.
    int dropped = -1;
    ASSERT_TRUE(ParseJournal(KnownJournal(), d, dropped));
    EXPECT_EQ(dropped, 0);
    ExpectKnownPoints(d, 3);
    EXPECT_EQ(d.interval, 2);
    EXPECT_EQ(d.startYear, 2012);
    EXPECT_EQ(d.startSecond, 36000);
    EXPECT_EQ(d.comment, "Bath test,\nrun 3");
    EXPECT_EQ(d.channels[2].factorA, 2.5);
    EXPECT_EQ(d.channels[2].unit, "Vac");
    // The connected mask written into the journal comes back as the channels shown.
    EXPECT_EQ(d.shown, kConnected);
    // What recovery writes is a recording file that opens as any other.
    RecordingData again;
    // The journal's data is written as an ordinary recording file and parsed back. Rows and ticks
    // must survive that trip unchanged.
    ASSERT_TRUE(ParseRecording(FormatRecording(RecordingKind::Recording, d), false, again));
    EXPECT_EQ(again.rows, d.rows);
    EXPECT_EQ(again.ptx, d.ptx);
}

TEST(JournalText, ALineCutShortLosesThatLineAlone) {
    const std::string whole = KnownJournal();
    const std::size_t lastStart = KnownJournal(2).size();
    // Every place a write may have stopped inside the last line, its LF included.
    for (std::size_t cut = lastStart + 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        RecordingData d;
        int dropped = -1;
        ASSERT_TRUE(ParseJournal(std::string_view(whole).substr(0, cut), d, dropped));
        EXPECT_EQ(dropped, 1);
        ExpectKnownPoints(d, 2);
    }
    RecordingData d;
    int dropped = -1;
    // Cut exactly at the start of the third line: that line is simply absent. An absent line is
    // not counted as dropped; only a partial one is.
    ASSERT_TRUE(ParseJournal(std::string_view(whole).substr(0, lastStart), d, dropped));
    EXPECT_EQ(dropped, 0);
    ExpectKnownPoints(d, 2);
}

TEST(JournalText, ADamagedLineAmongGoodOnesIsLeftOut) {
    // The bad line goes between good points, so the parser has to resume after it and still read
    // the third point.
    const std::string head = JournalHeader(KnownSetUp()) + PointLine(0) + PointLine(1);
    struct Case {
        const char* name;
        std::string line;
    };
    // The cases outline a point line: a tick, a tab, one value per connected channel separated by
    // single blanks, a tab, then the row. With two channels connected, one value or three both
    // fail. The row must also have a number in each channel's column.
    const Case cases[] = {
        {"zeros of a power cut", std::string(40, '\0') + "\n"},
        {"no tab", "garbage\n"},
        {"tick not a number", "x\t1 2\t" + kRows[2] + "\n"},
        {"one value short", "3\t0.5\t" + kRows[2] + "\n"},
        {"a value too many", "3\t0.5 1 2\t" + kRows[2] + "\n"},
        {"two blanks between values", "3\t0.5  1\t" + kRows[2] + "\n"},
        {"row too short for its columns", "3\t0.5 1\t    3 29-02-2012 10:00:06 +0.0012   \n"},
        {"column without a number", "3\t0.5 1\t    3 29-02-2012 10:00:06 +0.0012    abcdefgh   \n"},
        {"empty line", "\n"},
    };
    // Each case must cost exactly one dropped line, with all three good points read exactly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingData d;
        int dropped = -1;
        ASSERT_TRUE(ParseJournal(head + c.line + PointLine(2), d, dropped));
        EXPECT_EQ(dropped, 1);
        ExpectKnownPoints(d, 3);
    }
}

// Over-range readings of each family, as the rows show them, and the values stored for them.
const std::array<std::string, 4> kOverRows = {
    "    1 29-02-2012 10:00:00  XXXX.X  >  1.2345k   ",
    "    2 29-02-2012 10:00:02 +4.999X  > +2.4990k > ",
    "    3 29-02-2012 10:00:04 -XXX.XXm > +   infT > ",
    "    4 29-02-2012 10:00:06 -0.9980     0XXXXX  > ",
};
// A row shows an over-range reading as X's, '>' or inf, but the stored value is still a number.
// Here the first row's XXXX.X goes with 1000.
const std::array<double, 4> kOverValues0 = {1000.0, 5.0, -0.1, -0.998};
// Infinity and 2499.0000000000005 have no short decimal form. The journal must still carry them
// bit for bit.
const std::array<double, 4> kOverValues2 = {1234.5, 2499.0000000000005, std::numeric_limits<double>::infinity(), 1e5};

std::string OverRangeJournal() {
    std::string text = JournalHeader(KnownSetUp());
    for (std::size_t i = 0; i < kOverRows.size(); ++i) {
        std::array<double, kChannels> v{};
        v[0] = kOverValues0[i];
        v[2] = kOverValues2[i];
        // Ticks here are just 0 to 3, unrelated to the times in the rows, since only rows and
        // values are checked.
        AppendJournalLine(text, static_cast<int>(i), v, kConnected, kOverRows[i]);
    }
    return text;
}

TEST(JournalText, OverRangeReadingsAreReadBackWithTheirValues) {
    RecordingData d;
    int dropped = -1;
    ASSERT_TRUE(ParseJournal(OverRangeJournal(), d, dropped));
    EXPECT_EQ(dropped, 0);
    ASSERT_EQ(d.nbPoints, 4);
    for (std::size_t i = 0; i < kOverRows.size(); ++i) {
        EXPECT_EQ(d.rows[i], kOverRows[i]);
        EXPECT_EQ(d.values[0][i], kOverValues0[i]) << i;
        EXPECT_EQ(d.values[2][i], kOverValues2[i]) << i;
    }
}

TEST(JournalText, TextWithoutAWholeHeaderIsNoJournal) {
    const std::string journal = KnownJournal();
    const std::string header = JournalHeader(KnownSetUp());
    // Index just after the first LF. Everything from it onward is the header body, whose byte
    // count the first line declares.
    const std::size_t firstLine = header.find('\n') + 1;
    struct Case {
        const char* name;
        std::string text;
    };
    // The header begins with "KELTA journal 1 ", 16 characters, then the body's length. "another
    // magic" keeps the body but changes the version. "header damaged" declares the right length,
    // but the body is all x's.
    const Case cases[] = {
        {"empty", ""},
        {"magic alone", "KELTA journal 1\n"},
        {"another magic", "KELTA journal 2 " + header.substr(16)},
        {"length not a number", "KELTA journal 1 x\n" + header.substr(firstLine)},
        {"length beyond the text", "KELTA journal 1 999999\n" + header.substr(firstLine)},
        {"header cut short", header.substr(0, header.size() - 5)},
        {"a recording file", FormatRecording(RecordingKind::Recording, KnownSetUp())},
        {"header damaged", "KELTA journal 1 " + std::to_string(header.size() - firstLine) + "\n" +
                               std::string(header.size() - firstLine, 'x') + PointLine(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingData d;
        // A rejected text must leave d as it was; the comment marks that.
        d.comment = "untouched";
        int dropped = -1;
        EXPECT_FALSE(ParseJournal(c.text, d, dropped));
        EXPECT_EQ(d.comment, "untouched");
    }
}

TEST(JournalText, JournalNames) {
    // Accepted names are kelta.journal, or kelta- then digits then .journal. A suffix after
    // .journal, an empty or non-digit number, or another stem are all rejected.
    const std::pair<const char*, bool> cases[] = {
        {"kelta.journal", true},       {"kelta-2.journal", true},     {"kelta-17.journal", true},
        {"kelta.journal.bad", false},  {"kelta-.journal", false},     {"kelta-x.journal", false},
        {"other.journal", false},      {"kelta.journal~", false},     {"recovered-1.dat", false},
    };
    for (const auto& [name, journal] : cases) EXPECT_EQ(IsJournalName(name), journal) << name;
}

// ---- the program ----------------------------------------------------------------------------------

class JournalTest : public test::MainWindowTest {
protected:
    // Clears what a former test could leave behind: unsaved points, recent-file names and the
    // window title. RepTravail is set to Home(), the directory the tests read and list.
    void SetUp() override {
        // The File and Setup menus' callbacks are bound when the main window is loaded.
        ui::RegisterCallback("Gestion_fichier", Gestion_fichier);
        ui::RegisterCallback("Gestion_parametre", Gestion_parametre);
        MainWindowTest::SetUp();
        InstallFileHooks();
        MarkPointsDiscarded();
        titrePanel = "KELTA";
        for (auto& e : nom) e.clear();
        BuildRecentMenu();
        RepTravail = Home();
    }
    // Leaves no unsaved points, no file command and no progress window before the main window is
    // torn down.
    void TearDown() override {
        MarkPointsDiscarded();
        SetFileCommand(nullptr);
        ProgressClose();
        MainWindowTest::TearDown();
    }

    // The first journal name. A second program that finds this one locked takes kelta-2.journal.
    std::string Journal() const { return Home() + "/kelta.journal"; }

    // Channels 1 and 3 connected, their windows built.
    void Connect() {
        // Same ports as KnownSetUp, so the journal written here has the same channels as
        // KnownJournal.
        Mesure[0].port = 1;
        Mesure[2].port = 2;
        Acq.interval = 2;
        Maj_connexion();
    }
    // Point i recorded as a reading tick stores it.
    void Record(std::size_t i) {
        // Same start as KnownSetUp, so the header matches and the file written equals KnownJournal
        // byte for byte. The point's values and tick are placed in the globals before StorePoint
        // reads them. nbPoints is raised only after storing.
        Acq.startDay = 29, Acq.startMonth = 2, Acq.startYear = 2012, Acq.startSecond = 36000;
        point[0][i] = kValues0[i];
        point[2][i] = kValues2[i];
        pas_x = kTicks[i];
        StorePoint(static_cast<int>(i), kRows[i]);
        Acq.nbPoints = static_cast<int>(i) + 1;
    }
    // Texts of every popup so far, in the order they were shown.
    std::vector<std::string> Questions() const {
        std::vector<std::string> out;
        for (const auto& r : responder_->log()) out.push_back(r.text);
        return out;
    }
    static std::vector<std::string> Rows() { return test::ItemLabels(Info[0].panel, uir::DATA_LIST); }
    // Sorted so comparisons do not depend on the directory's order.
    std::vector<std::string> Files() const {
        std::vector<std::string> names = ListDirectory(Home());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(JournalTest, EveryStoredPointIsInTheJournalAtOnceAndASaveRetiresIt) {
    Connect();
    for (std::size_t i = 0; i < 3; ++i) {
        Record(i);
        // Every stored point leaves the recording unsaved.
        EXPECT_TRUE(PointsUnsaved());
        // Read while the recording runs: nothing waits in the program for a flush.
        RecordingData d;
        int dropped = -1;
        ASSERT_TRUE(ParseJournal(ReadFile(Journal()), d, dropped)) << i;
        EXPECT_EQ(dropped, 0);
        ExpectKnownPoints(d, i + 1);
        EXPECT_EQ(d.startSecond, 36000);
        EXPECT_EQ(d.interval, 2);
    }
    EXPECT_EQ(JournalPath(), Journal());
    // A running program holds its journal: no other start takes it for a crashed one.
    EXPECT_TRUE(UnretiredJournals().empty());

    // Saving deletes the journal and clears its path, so a later start finds nothing to recover.
    ASSERT_TRUE(Sauvegarde_fichier(Home() + "/run.dat"));
    EXPECT_FALSE(PointsUnsaved());
    EXPECT_FALSE(FileExists(Journal()));
    EXPECT_EQ(JournalPath(), "");
}

TEST_F(JournalTest, AJournalHeldByAnotherProgramIsLeftAloneAndANewOneTakesTheNextName) {
    WriteFile(Journal(), KnownJournal());
    // Another program's lock on the journal. Start-up must neither list it nor ask about it.
    const int other = OpenLockedForReading(Journal());
    ASSERT_GE(other, 0);
    EXPECT_TRUE(UnretiredJournals().empty());
    EXPECT_EQ(RecoverJournals(true), 0);
    EXPECT_TRUE(responder_->log().empty());

    Connect();
    Record(0);
    // The locked name is taken, so this program's journal gets the next name. The held file stays
    // byte for byte as it was.
    EXPECT_EQ(JournalPath(), Home() + "/kelta-2.journal");
    EXPECT_EQ(ReadFile(Journal()), KnownJournal());
    CloseFile(other);
}

TEST_F(JournalTest, ARunStartingAfreshRetiresTheJournalOfThePointsItReplaces) {
    Connect();
    Record(0);
    Record(1);
    ASSERT_TRUE(FileExists(Journal()));
    // Run with the points in memory asks first; Yes empties the recording.
    Acq.configState = 2;
    responder_->PushButton(1);
    kelta::Run();
    EXPECT_TRUE(Acq.running == 1);
    EXPECT_FALSE(FileExists(Journal()));
    EXPECT_FALSE(PointsUnsaved());
    // Ends the run started here before TearDown.
    Stop();
}

TEST_F(JournalTest, UnattendedRecoveryWritesARecordingFileAndRemovesTheJournal) {
    // The last point's line was cut short by the crash.
    const std::string whole = KnownJournal();
    // Removing the last 7 bytes cuts inside the third line. Recovery therefore writes two rows.
    WriteFile(Journal(), whole.substr(0, whole.size() - 7));
    EXPECT_EQ(UnretiredJournals(), std::vector<std::string>{Journal()});

    EXPECT_EQ(RecoverJournals(false), 1);
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_EQ(Files(), std::vector<std::string>{"recovered-20120229-100000.dat"});
    RecordingData d;
    ASSERT_TRUE(ParseRecording(ReadFile(Home() + "/recovered-20120229-100000.dat"), false, d));
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0], kRows[0]);
    EXPECT_EQ(d.rows[1], kRows[1]);
    EXPECT_EQ(d.comment, "Bath test,\nrun 3");
    // Unattended recovery only writes the file; nothing is loaded into the program.
    EXPECT_EQ(Acq.nbPoints, 0);  // nothing shown

    // A second journal of the same start gets a name of its own.
    WriteFile(Journal(), whole);
    EXPECT_EQ(RecoverJournals(false), 1);
    EXPECT_TRUE(FileExists(Home() + "/recovered-20120229-100000-2.dat"));
}

TEST_F(JournalTest, RecoveryKeepsTheValuesOfOverRangeReadingsBesideTheRecording) {
    WriteFile(Journal(), OverRangeJournal());
    EXPECT_EQ(RecoverJournals(false), 1);
    const std::string dat = Home() + "/recovered-20120229-100000.dat";
    // Over-range values cannot be read back from the rows, so recovery writes them to a .values
    // file beside the recording.
    EXPECT_EQ(Files(), (std::vector<std::string>{"recovered-20120229-100000.dat", "recovered-20120229-100000.dat.values"}));
    // Opened as the user opens it: every value as the journal held it.
    ASSERT_TRUE(Ouverture_fichier(dat, 0));
    ASSERT_EQ(Acq.nbPoints, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(point[0][i], kOverValues0[static_cast<std::size_t>(i)]) << i;
        // In range through the entry factor: what the row shows.
        if (i == 0) EXPECT_DOUBLE_EQ(point[2][i], 1234.5);
        else EXPECT_EQ(point[2][i], kOverValues2[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(JournalTest, RecoveryAskedAndAcceptedShowsTheRecordingWithItsExactValues) {
    WriteFile(Journal(), KnownJournal());
    // Button 1 is Yes. The popup must offer Yes as Enter and No as Escape, as checked below.
    responder_->PushButton(1);
    EXPECT_EQ(RecoverJournals(true), 1);
    ASSERT_EQ(responder_->log().size(), 1u);
    const ui::PopupRequest& q = responder_->log()[0];
    // The question writes the date month first, though rows and file names put the day first.
    EXPECT_EQ(q.text, "Recover the recording of 02-29-2012 10:00:00 (3 points)?");
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(q.enterButton, 1);
    EXPECT_EQ(q.escapeButton, 2);

    EXPECT_EQ(Rows(), std::vector<std::string>(kRows.begin(), kRows.end()));
    EXPECT_EQ(Acq.nbPoints, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(point[0][i], kValues0[i]);
        EXPECT_EQ(point[2][i], kValues2[i]);
        EXPECT_EQ(ptx[i], kTicks[i]);
    }
    EXPECT_EQ(Mesure[2].unit, "Vac");
    EXPECT_EQ(Acq.comment, "Bath test,\nrun 3");
    // The recovered file becomes the current recording: it is in the title and is the first
    // recent-file entry.
    EXPECT_EQ(test::PanelTitle(FenPrinc.main), "KELTA - recovered-20120229-100000.dat");
    EXPECT_EQ(nom[0], "__1 " + Home() + "/recovered-20120229-100000.dat");
    EXPECT_FALSE(FileExists(Journal()));
    EXPECT_FALSE(PointsUnsaved());  // they are in the recovered file
}

TEST_F(JournalTest, RecoveryDeclinedKeepsTheJournalAsideEveryTime) {
    for (const char* bad : {"kelta.journal.bad", "kelta.journal-2.bad"}) {
        SCOPED_TRACE(bad);
        WriteFile(Journal(), KnownJournal());
        // Button 2 declines. The journal is renamed, not deleted; when kelta.journal.bad already
        // exists, the second one becomes kelta.journal-2.bad.
        responder_->PushButton(2);
        EXPECT_EQ(RecoverJournals(true), 0);
        EXPECT_EQ(ReadFile(Home() + "/" + bad), KnownJournal());
        EXPECT_FALSE(FileExists(Journal()));
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"kelta.journal-2.bad", "kelta.journal.bad"}));
    EXPECT_EQ(Acq.nbPoints, 0);
    // No popup appeared without a prepared answer.
    EXPECT_EQ(responder_->unexpected(), 0);
}

TEST_F(JournalTest, AJournalWithoutARecordingIsKeptAsideWithAMessage) {
    // The declared length 12 matches "not a header" exactly, so only the header's content fails to
    // parse.
    WriteFile(Journal(), "KELTA journal 1 12\nnot a header at all\n");
    EXPECT_EQ(RecoverJournals(true), 0);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].kind, ui::PopupKind::Message);
    EXPECT_EQ(responder_->log()[0].text, "The recording journal " + Journal() + " cannot be read; it is kept as " +
                                             Journal() + ".bad.");
    EXPECT_EQ(Files(), std::vector<std::string>{"kelta.journal.bad"});

    // A journal of a recording that stored no point: nothing to ask about, kept aside all the same.
    responder_->Clear();
    const std::string header = JournalHeader(KnownSetUp());
    // A kelta-3 journal is found too. It has a whole header but only 10 bytes of one point and no
    // LF, so it holds no complete point.
    WriteFile(Home() + "/kelta-3.journal", header + PointLine(0).substr(0, 10));
    EXPECT_EQ(RecoverJournals(true), 0);
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_EQ(ReadFile(Home() + "/kelta-3.journal.bad"), header + PointLine(0).substr(0, 10));
}

// ---- unsaved points: New and Open through the File menu --------------------------------------------

TEST_F(JournalTest, NewAsksBeforeDiscardingPointsNeverSaved) {
    Connect();
    Record(0);
    Record(1);
    const std::string question = tr::T(tr::effacerDonnees);

    // Button 2 answers No.
    responder_->PushButton(2);  // No: nothing changes
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_NEW), 0);
    EXPECT_EQ(Questions(), std::vector<std::string>{question});
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_TRUE(FileExists(Journal()));

    responder_->Clear();
    responder_->PushButton(1);  // Yes: emptied, the journal retired
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_NEW), 0);
    EXPECT_EQ(Questions(), std::vector<std::string>{question});
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(FileExists(Journal()));

    // Saved points go without a question.
    Record(0);
    // After the save no point is unsaved, so New empties the recording without asking.
    ASSERT_TRUE(Sauvegarde_fichier(Home() + "/kept.dat"));
    responder_->Clear();
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_NEW), 0);
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_TRUE(Rows().empty());
}

TEST_F(JournalTest, OpenAsksBeforeDiscardingPointsNeverSaved) {
    Connect();
    Record(0);
    ASSERT_TRUE(Sauvegarde_fichier(Home() + "/other.dat"));
    // One point after a save is enough to make the recording unsaved again.
    Record(1);  // a point recorded after the save
    const std::string question = tr::T(tr::effacerDonnees);

    // No: the file dialog never opens.
    responder_->PushButton(2);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_OPEN), 0);
    EXPECT_EQ(Questions(), std::vector<std::string>{question});
    EXPECT_EQ(Rows().size(), 2u);

    // Yes, then the file chosen: the recording is replaced and the journal retired.
    responder_->Clear();
    responder_->PushButton(1);
    // Answers the file dialog with the file saved above. It holds only the first point, so after
    // opening there is one row.
    responder_->PushText(Home() + "/other.dat", true);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_OPEN), 0);
    ASSERT_EQ(responder_->log().size(), 2u);
    EXPECT_EQ(responder_->log()[0].text, question);
    EXPECT_EQ(responder_->log()[1].kind, ui::PopupKind::FileSelect);
    EXPECT_EQ(Rows(), std::vector<std::string>{kRows[0]});
    EXPECT_FALSE(PointsUnsaved());
    EXPECT_FALSE(FileExists(Journal()));

    // A recent-file entry asks as well once new points are recorded.
    ASSERT_GT(fichierMenu[0], 0);
    Record(1);
    responder_->Clear();
    responder_->PushButton(2);
    ASSERT_EQ(ui::SimulateMenuItem(menu, fichierMenu[0]), 0);
    EXPECT_EQ(Questions(), std::vector<std::string>{question});
    EXPECT_EQ(Rows().size(), 2u);
}

}  // namespace
}  // namespace kelta
