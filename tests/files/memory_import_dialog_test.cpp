// The Import MEM command and its dialog, driven through the File menu and the dialog's widgets
// against simulated quiro and varel instruments: the catalogue list, the channels a recording
// fills, the rebuilt windows, the way into the communication set-up, and the ways out.
#include "files/memory_import.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_dialogs.h"
#include "acquisition/setup_menu.h"
#include "display/windows.h"
#include "files/file_menu.h"
#include "files/journal.h"
#include "lang/translations.h"
#include "instrument/instrument.h"
#include "instrument/quiro/quiro_protocol.h"
#include "lang/language.h"
#include "platform/graph.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "sim/varel_sim.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"
#include "tests/support/quiro_channel.h"

namespace kelta {
namespace {

using namespace uir;

// The serial port number that every simulated instrument is mapped to and that channel 0 is
// connected on. The time-out test also stores it 1000 higher, the way a quiro instrument on the
// USB bridge is stored.
constexpr int kPort = 1;
// The sample count of every recording. Tests expect it back as Acq.memPoints, Acq.nbPoints, each
// curve's plot point count and the number of data rows.
constexpr int kSamples = 5;
// 2009-01-01 14:07:09, the start of every recording below.
constexpr std::uint32_t kStart = 1230818829;
// The time of day of kStart in seconds since midnight: 14*3600 + 7*60 + 9 = 50829. The import must
// put this in Acq.startSecond.
constexpr int kStartSecond = 14 * 3600 + 7 * 60 + 9;

// The value of channel ch at sample s of a recording: a different one for every entry, channel
// and sample, exact in three decimals.
double Value(int entry, int ch, int s) { return 10.0 * (entry + 1) + ch + 0.001 * (s + 1); }

// Drives the main window against one simulated instrument at a time. The quiro_ or varel_ member
// keeps that instrument alive while its device path is mapped to kPort.
class MemoryImportDialogTest : public test::MainWindowTest {
protected:
    // Callbacks are registered before MainWindowTest::SetUp loads the window. The file hooks are
    // installed after it, once the window exists.
    void SetUp() override {
        // Menus bind their callbacks by name when the main window loads.
        RegisterSetupCallbacks();
        ui::RegisterCallback("Gestion_fichier", Gestion_fichier);
        MainWindowTest::SetUp();
        InstallFileHooks();
        // Scales every serial wait to a twentieth, so a 1 s time-out lasts 50 ms. TearDown sets
        // the scale back to 1.0.
        SetSerialTimeScale(0.05);
    }
    // A test that stops early can leave the import dialog or the communication set-up open. Both
    // are closed through their own Quit callbacks before the simulators are stopped.
    void TearDown() override {
        if (ImportPanel() > 0) Importer(ImportPanel(), IMPORT_QUIT, ui::EVENT_COMMIT, nullptr, 0, 0);
        if (CommunicationPanel() > 0) Config_communication(CommunicationPanel(), COMM_QUIT, ui::EVENT_COMMIT, nullptr, 0, 0);
        // Drops any file command still set, so it cannot run in the next test.
        SetFileCommand(nullptr);
        if (quiro_) quiro_->Stop();
        if (varel_) varel_->Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        MainWindowTest::TearDown();
    }

    // A simulated instrument on kPort, connected as channel 0 and set up.
    sim::QuiroSim& Quiro() {
        // Replaces any earlier simulator. Start must succeed before its device path can be mapped
        // to kPort, and the port must be mapped before Connect opens it.
        quiro_ = std::make_unique<sim::QuiroSim>();
        EXPECT_TRUE(quiro_->Start());
        MapSerialPort(kPort, quiro_->DevicePath());
        Connect(kFamilyQuiro);
        return *quiro_;
    }
    sim::VarelSim& Varel() {
        varel_ = std::make_unique<sim::VarelSim>();
        EXPECT_TRUE(varel_->Start());
        MapSerialPort(kPort, varel_->DevicePath());
        Connect(kFamilyVarel);
        return *varel_;
    }
    // Init_DMM must answer 0. configState 2 lets File > Import MEM go straight to the list,
    // whereas the way-in test sets 0 to get the communication set-up first.
    void Connect(int family) {
        Mesure[0].port = kPort;
        Mesure[0].family = family;
        EXPECT_EQ(Init_DMM(kPort, family, 0), 0);
        Acq.configState = 2;
    }

    // A recording of kSamples samples whose quantity code is type, in entry `entry` of the
    // simulated instrument's memory (the values of Value(entry, ...)).
    void AddQuiro(int entry, std::uint32_t type) {
        // An interval of 2 is what the tests expect back as Acq.memInterval and Acq.interval.
        sim::QuiroRecording r;
        r.start = kStart;
        r.interval = 2;
        // The instrument reports its main quantity as a function code and a coupling digit,
        // which the catalogue turns into the top byte: 0 volts dc, 3 amperes dc.
        const std::uint32_t main = type >> 24;
        // Only the two main quantities the simulator is given a function for are accepted. A code
        // with any other top byte fails the test here.
        ASSERT_TRUE(main == 0 || main == 3) << main;
        r.function = main == 3 ? quiro::kFnCurrent : quiro::kFnVoltage;
        r.coupling = 1;
        // Byte 2 of the code goes to CH2, byte 1 to CH3 and byte 0 to CH4. For example, 0x00000102
        // gives {0, 1, 2}, so only CH3 and CH4 get values.
        r.secondary = {static_cast<int>((type >> 16) & 0xFF), static_cast<int>((type >> 8) & 0xFF),
                       static_cast<int>(type & 0xFF)};
        // Values are interleaved per sample: the main value, then one per channel whose byte is
        // non-zero. With 0x03010000 that is main, CH2, main, CH2 and so on, 10 values for 5
        // samples.
        for (int s = 0; s < kSamples; ++s) {
            r.values.push_back(sim::QuiroSim::EncodeReading(Value(entry, 0, s), 0, 3));
            for (int ch = 1; ch < kChannels; ++ch)
                if (r.secondary[static_cast<std::size_t>(ch - 1)] != 0)
                    r.values.push_back(sim::QuiroSim::EncodeReading(Value(entry, ch, s), 0, 3));
        }
        // AddRecording answers the slot it used. Asserting that it equals entry keeps Value(entry,
        // ...) matching the slot that the list and the import read.
        ASSERT_EQ(quiro_->AddRecording(r), entry);
    }
    // The date and time fields equal kStart, so both families expect the same Acq file and start
    // fields. A type whose last digit is not 0 (31, 113) gets three value lists, while 30 and 0
    // get only the first.
    void AddVarel(int entry, int type) {
        sim::VarelRecording r;
        r.day = 1, r.month = 1, r.year = 2009, r.hour = 14, r.minute = 7, r.second = 9;
        r.interval = 2.0;
        r.type = type;
        for (int s = 0; s < kSamples; ++s) {
            r.values1.push_back(Value(entry, 0, s));
            if (type % 10 != 0) {
                r.values2.push_back(Value(entry, 1, s));
                r.values3.push_back(Value(entry, 2, s));
            }
        }
        ASSERT_EQ(varel_->AddRecording(r), entry);
    }

    // File > Import MEM as the user chooses it.
    void MenuImport() { ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_FILE_IMPORT), 0); }
    // Returns the dialog's panel, or 0 when none opened. EXPECT is used rather than ASSERT, so
    // each caller checks the panel with ASSERT_GT before using it.
    int OpenImport() {
        MenuImport();
        const int panel = ImportPanel();
        EXPECT_GT(panel, 0);
        EXPECT_TRUE(panel > 0 && ui::IsPanelVisible(panel));
        return panel;
    }
    // The user picks row of the list and clicks the import button.
    static void ImportRow(int panel, int row) {
        ASSERT_EQ(ui::SimulateListClick(panel, IMPORT_LIST, row), 0);
        ASSERT_EQ(ui::SimulateCommit(panel, IMPORT_OK), 0);
    }

    // The texts of every popup the responder was shown, in order; empty when the code showed none.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : responder_->log()) out.push_back(r.text);
        return out;
    }
    // Answers -1 when the attribute could not be read, so a missing item never passes for 0 or 1.
    static int Checked(int item) {
        int v = -1;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, v);
        return v;
    }
    // Counts the Window menu's items. Each open window adds one, which the windows test uses to
    // see windows come and go.
    static int WindowMenuItems() {
        std::vector<int> items;
        ui::GetMenuItems(menu, MENU_WINDOW, items);
        return static_cast<int>(items.size());
    }
    // A progress popup still on the screen (it would keep the whole program modal).
    static bool ProgressShown() {
        // Scans panel handles 1 to 999 for a visible panel made from the PROGRESS form.
        for (int panel = 1; panel < 1000; ++panel)
            if (ui::GetPanelFormId(panel) == PROGRESS && ui::IsPanelVisible(panel)) return true;
        return false;
    }

    std::unique_ptr<sim::QuiroSim> quiro_;
    std::unique_ptr<sim::VarelSim> varel_;
};

// ---- channel use ---------------------------------------------------------------------------------

TEST_F(MemoryImportDialogTest, ChannelUseFollowsTheQuantityCode) {
    // The expected results of SetImportedChannels for one quantity code, per channel.
    struct Case {
        const char* name;
        int family;
        std::uint32_t type;
        std::array<int, 4> fromFile;
        std::array<int, 4> measType;  // 7: left as it was
    };
    // For quiro in these cases, a top byte of 0 gives channel 0 measType 0, while 3, 0x0C and 0x80
    // give 1. Each non-zero lower byte marks its channel as filled with measType 100. For varel, a
    // type ending in 0 fills CH1 only and any other fills CH1 to CH3. measType stays untouched for
    // every varel channel.
    const Case cases[] = {
        {"quiro main and CH2", kFamilyQuiro, 0x03010000u, {1, 1, 0, 0}, {1, 100, 7, 7}},
        {"quiro main quantity 0 alone", kFamilyQuiro, 0x00000000u, {1, 0, 0, 0}, {0, 7, 7, 7}},
        {"quiro CH3 and CH4", kFamilyQuiro, 0x00000102u, {1, 0, 1, 1}, {0, 7, 100, 100}},
        {"quiro every byte", kFamilyQuiro, 0x0C0A0B0Cu, {1, 1, 1, 1}, {1, 100, 100, 100}},
        {"quiro top bit", kFamilyQuiro, 0x80000000u, {1, 0, 0, 0}, {1, 7, 7, 7}},
        {"varel 30", kFamilyVarel, 30, {1, 0, 0, 0}, {7, 7, 7, 7}},
        {"varel 31", kFamilyVarel, 31, {1, 1, 1, 0}, {7, 7, 7, 7}},
        {"varel 0", kFamilyVarel, 0, {1, 0, 0, 0}, {7, 7, 7, 7}},
        {"varel 113", kFamilyVarel, 113, {1, 1, 1, 0}, {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every channel starts at fromFile 1, measType 7 and range 3. This way each case shows
        // which fields the call writes: fromFile cleared on unused channels, and 7 or 3 wherever
        // nothing was written.
        for (ChannelRecord& m : Mesure) m.fromFile = 1, m.measType = 7, m.range = 3;
        SetImportedChannels(c.family, static_cast<int>(c.type));
        for (int ch = 0; ch < kChannels; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_EQ(Mesure[static_cast<std::size_t>(ch)].fromFile, c.fromFile[static_cast<std::size_t>(ch)]);
            EXPECT_EQ(Mesure[static_cast<std::size_t>(ch)].measType, c.measType[static_cast<std::size_t>(ch)]);
        }
        // A quiro code sets channel 0's range to 0; a varel code leaves the 3 put there above.
        EXPECT_EQ(Mesure[0].range, c.family == kFamilyQuiro ? 0 : 3);
    }
}

// ---- both families end to end --------------------------------------------------------------------

TEST_F(MemoryImportDialogTest, ARecordingOfEitherFamilyFillsTheChannelsOfItsCode) {
    struct Case {
        const char* name;
        int family;
        std::uint32_t type;
        std::array<int, 4> used;
        int measType0;
    };
    const Case cases[] = {
        {"quiro main and CH2", kFamilyQuiro, 0x03010000u, {1, 1, 0, 0}, 1},
        {"quiro main alone", kFamilyQuiro, 0x00000000u, {1, 0, 0, 0}, 0},
        {"quiro CH3 and CH4", kFamilyQuiro, 0x00000102u, {1, 0, 1, 1}, 0},
        {"varel one value", kFamilyVarel, 30, {1, 0, 0, 0}, 0},
        {"varel three values", kFamilyVarel, 31, {1, 1, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh simulators and an empty port map, because the previous
        // case's instrument is still mapped to kPort.
        quiro_.reset();
        varel_.reset();
        ClearSerialPortMap();
        // Preset to 0 so that measType0 shows what the import wrote; a varel import leaves this 0.
        Mesure[0].measType = 0;
        if (c.family == kFamilyQuiro) {
            Quiro();
            AddQuiro(0, c.type);
        } else {
            Varel();
            AddVarel(0, static_cast<int>(c.type));
        }
        const int panel = OpenImport();
        ASSERT_GT(panel, 0);
        // One recording in slot 0 gives exactly one list item, of value 0.
        EXPECT_EQ(test::ItemValues(panel, IMPORT_LIST), std::vector<int>{0});
        ImportRow(panel, 0);

        // A successful import closes the dialog and clears ImportPanel, with no popup shown.
        EXPECT_EQ(ImportPanel(), 0);
        EXPECT_FALSE(ui::IsPanelVisible(panel));
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(Acq.fileDay, 1);
        EXPECT_EQ(Acq.fileMonth, 1);
        EXPECT_EQ(Acq.fileYear, 2009);
        EXPECT_EQ(Acq.fileHour, 14);
        EXPECT_EQ(Acq.fileMinute, 7);
        EXPECT_EQ(Acq.fileSecond, 9);
        EXPECT_EQ(Acq.startDay, 1);
        EXPECT_EQ(Acq.startMonth, 1);
        EXPECT_EQ(Acq.startYear, 2009);
        // The start second must come to kStartSecond, 50829.
        EXPECT_EQ(Acq.startSecond, kStartSecond);
        EXPECT_EQ(Acq.memPoints, kSamples);
        EXPECT_EQ(Acq.memInterval, 2);
        // memType keeps the raw quantity code given to the instrument.
        EXPECT_EQ(Acq.memType, static_cast<int>(c.type));
        EXPECT_EQ(Acq.nbPoints, kSamples);
        EXPECT_EQ(Acq.interval, 2);
        EXPECT_EQ(Mesure[0].measType, c.measType0);

        // Graph windows are numbered from 2 in channel order over the filled channels only. For
        // example, 0x00000102 gives CH1 window 2, CH3 window 3 and CH4 window 4, with nbPanel 5.
        int shown = 0;
        for (int ch = 0; ch < kChannels; ++ch) {
            SCOPED_TRACE(ch);
            const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
            EXPECT_EQ(m.fromFile, c.used[static_cast<std::size_t>(ch)]);
            if (!c.used[static_cast<std::size_t>(ch)]) {
                EXPECT_EQ(m.window, -1);
                continue;
            }
            EXPECT_EQ(m.window, 2 + shown++);
            // Secondary quiro channels are set to measType 100, as in the channel-use cases.
            if (c.family == kFamilyQuiro && ch > 0) { EXPECT_EQ(m.measType, 100); }
            ASSERT_TRUE(point[static_cast<std::size_t>(ch)]);
            for (int s = 0; s < kSamples; ++s)
                EXPECT_NEAR(point[static_cast<std::size_t>(ch)][s], Value(0, ch, s), 1e-9) << "sample " << s;
            EXPECT_EQ(ui::GetPlotPointCount(Info[static_cast<std::size_t>(m.window)].panel, GRAPH_GRAPH, m.plot), kSamples);
        }
        EXPECT_EQ(nbPanel, 2 + shown);
        ASSERT_EQ(test::DataRows(), kSamples);
        for (int s = 0; s < kSamples; ++s) {
            SCOPED_TRACE(s);
            const std::string row = test::DataRow(s);
            // Each data row carries its sample's date, and its list item value is its own index.
            EXPECT_NE(row.find("2009"), std::string::npos) << row;  // the date of the sample
            int value = -1;
            ui::GetValueFromIndex(Info[0].panel, DATA_LIST, s, value);
            EXPECT_EQ(value, s);
        }
        EXPECT_FALSE(ProgressShown());
    }
}

// ---- the list ------------------------------------------------------------------------------------

TEST_F(MemoryImportDialogTest, EmptyQuiroSlotsAreSkippedAndTheRowValueChoosesTheEntry) {
    Quiro();
    for (int e = 0; e < 4; ++e) AddQuiro(e, 0x00000000u);
    // Clearing slot 1 leaves slots 0, 2 and 3. The list skips the empty slot, so the item values
    // are {0, 2, 3} while the labels number the rows MEM0 to MEM2 by position.
    quiro_->ClearRecording(1);
    // Relative time is turned on first, so the import's switch to absolute time can be seen in Acq
    // and in the menu checks.
    Gestion_parametre(menu, MENU_SETUP_RELTIME, nullptr, FenPrinc.main);
    ASSERT_EQ(Acq.relativeTime, 1);

    const int panel = OpenImport();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(test::ItemValues(panel, IMPORT_LIST), (std::vector<int>{0, 2, 3}));
    const std::vector<std::string> labels = test::ItemLabels(panel, IMPORT_LIST);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].substr(0, 5), "MEM0 ");
    EXPECT_EQ(labels[1].substr(0, 5), "MEM1 ");
    EXPECT_EQ(labels[2].substr(0, 5), "MEM2 ");
    // Row 1 carries value 2, so entry 2 is selected on the instrument and its values are imported.
    ImportRow(panel, 1);

    EXPECT_EQ(quiro_->Selected(), 2);
    EXPECT_EQ(Acq.nbPoints, kSamples);
    for (int s = 0; s < kSamples; ++s) EXPECT_NEAR(point[0][s], Value(2, 0, s), 1e-9);
    // The status line counts the points imported.
    std::string status;
    ui::GetCtrlVal(FenPrinc.main, MAIN_STATUS, status);
    // The status line gives the imported points out of Acq.capacity.
    EXPECT_EQ(status, "Stopped \x97 " + std::to_string(kSamples) + " / " + std::to_string(Acq.capacity) + " points");
    // The recording is shown against the date and time of its start.
    EXPECT_EQ(Acq.relativeTime, 0);
    EXPECT_EQ(Checked(MENU_SETUP_ABSTIME), 1);
    EXPECT_EQ(Checked(MENU_SETUP_RELTIME), 0);
}

// Changing the language while the dialog is open must relabel its title, header and Quit button at
// once.
TEST_F(MemoryImportDialogTest, TheDialogIsLabelledInTheLanguageOfTheMoment) {
    Quiro();
    const int panel = OpenImport();
    ASSERT_GT(panel, 0);
    struct Case {
        int language;
        const char* title;
        const char* header;
        const char* quit;
    };
    const Case cases[] = {
        {1, "Import MEM", "N\xB0   Date       Time     Pts   Setup", "Quit"},
        {2, "Auslesen MEM", "N\xB0   Datum      Stunde   Pts   Konfiguration", "Beenden"},
        {0, "Importer MEM", "N\xB0   Date       Heure    Pts   Configuration", "Quitter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Changement_langue runs only when the language actually changes. The cases end on 0.
        if (langue != c.language) {
            langue = c.language;
            Changement_langue();  // while the dialog is open
        }
        EXPECT_EQ(test::PanelTitle(panel), c.title);
        EXPECT_EQ(test::CtrlText(panel, IMPORT_HEADER), c.header);
        EXPECT_EQ(test::CtrlLabel(panel, IMPORT_QUIT), c.quit);
    }
}

// ---- windows -------------------------------------------------------------------------------------

TEST_F(MemoryImportDialogTest, OpenGraphWindowsGiveWayToOneWindowPerShownChannel) {
    Quiro();
    AddQuiro(0, 0x03010000u);
    // Connecting the instrument already opened CH1's graph window, making 3 windows.
    ASSERT_EQ(nbPanel, 3);  // CH1's window
    const int entriesBefore = WindowMenuItems();
    for (int i = 0; i < 4; ++i) Ouvrir_graphe();
    ASSERT_EQ(nbPanel, 7);  // windows 2 to 6
    // Two derived records are filled in, so the test can see the import clear every record in XY.
    XY[0] = {3, 0, 1, 2, "X-Y"};
    XY[2] = {4, 0, 0, 1, "CH1 - CH2"};
    ASSERT_EQ(WindowMenuItems(), entriesBefore + 4);

    ImportRow(OpenImport(), 0);

    // Code 0x03010000 fills CH1 and CH2. The four extra graph windows are closed, and windows 2
    // and 3 are rebuilt for the two channels, giving 4 windows. The Window menu is left with one
    // item more than before the extra windows were opened.
    EXPECT_EQ(nbPanel, 4);
    EXPECT_EQ(Mesure[0].window, 2);
    EXPECT_EQ(Mesure[1].window, 3);
    EXPECT_EQ(WindowMenuItems(), entriesBefore + 1);
    for (const DerivedRecord& d : XY) {
        EXPECT_EQ(d.window, 0);
        EXPECT_EQ(d.plot, 0);
        EXPECT_EQ(d.src1, 0);
        EXPECT_EQ(d.src2, 0);
        EXPECT_EQ(d.title, "");
    }
    for (int w = 2; w < 4; ++w) EXPECT_TRUE(ui::IsPanelVisible(Info[static_cast<std::size_t>(w)].panel));
    // Every window from 4 up has no panel left.
    for (int w = 4; w < kWindows; ++w) EXPECT_EQ(Info[static_cast<std::size_t>(w)].panel, 0);
}

// ---- the way in ----------------------------------------------------------------------------------

TEST_F(MemoryImportDialogTest, AnInstrumentWithoutMemoryGetsMessage13) {
    // A family with no memory gets the message, and neither the dialog nor a pending import
    // (lancement) is started.
    Mesure[0].family = 300;  // ostra
    Acq.configState = 2;
    MenuImport();
    EXPECT_EQ(ImportPanel(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Option not available on this instrument\n"});
    EXPECT_EQ(lancement, 0);
}

TEST_F(MemoryImportDialogTest, WithoutCommunicationTheSetUpComesFirstAndItsOkOpensTheList) {
    Quiro();
    // With no port and configState 0, the menu command opens the communication set-up instead of
    // the list. lancement 10 marks the import as waiting for that set-up's OK.
    Mesure[0].port = 0;  // connected only by the dialog below
    Acq.configState = 0;
    AddQuiro(0, 0x00000000u);

    MenuImport();
    EXPECT_EQ(ImportPanel(), 0);
    const int comm = CommunicationPanel();
    ASSERT_GT(comm, 0);
    EXPECT_TRUE(ui::IsPanelVisible(comm));
    EXPECT_EQ(lancement, 10);

    // A commit on these toggles changes their value, so each is committed only when it is not
    // already at the value wanted.
    if (test::CtrlValue(comm, COMM_CHANNEL1) != 1) ui::SimulateCommit(comm, COMM_CHANNEL1);
    test::PickItem(comm, COMM_FAMILY1, kFamilyQuiro);
    if (test::CtrlValue(comm, COMM_USB1) != 0) ui::SimulateCommit(comm, COMM_USB1);
    ui::SimulateTyping(comm, COMM_PORT1, std::to_string(kPort));
    ASSERT_EQ(ui::SimulateCommit(comm, COMM_OK), 0);

    // The set-up's OK sets configState to 1 and opens the import list, clearing lancement back to
    // 0.
    EXPECT_EQ(Acq.configState, 1);
    const int panel = ImportPanel();
    ASSERT_GT(panel, 0);
    EXPECT_TRUE(ui::IsPanelVisible(panel));
    EXPECT_EQ(test::ItemValues(panel, IMPORT_LIST), std::vector<int>{0});
    EXPECT_EQ(lancement, 0);

    // Once the dialog is left, a later communication OK imports nothing by surprise.
    ASSERT_EQ(ui::SimulateCommit(panel, IMPORT_QUIT), 0);
    EXPECT_EQ(lancement, 0);
    // Once lancement is 0, the set-up reached from the Setup menu runs alone: its OK opens no
    // import dialog and shows no popup.
    ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_SETUP_COMM), 0);
    ASSERT_GT(CommunicationPanel(), 0);
    ASSERT_EQ(ui::SimulateCommit(CommunicationPanel(), COMM_OK), 0);
    EXPECT_EQ(ImportPanel(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// ---- the ways out --------------------------------------------------------------------------------

TEST_F(MemoryImportDialogTest, AnUnreadableCatalogueListsNothingAndImportDoesNothing) {
    struct Case {
        const char* name;
        int family;
    };
    const Case cases[] = {{"quiro", kFamilyQuiro}, {"varel", kFamilyVarel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quiro_.reset();
        varel_.reset();
        ClearSerialPortMap();
        if (c.family == kFamilyQuiro) {
            Quiro();
            AddQuiro(0, 0x00000000u);
            // A silent instrument makes the catalogue read fail. The list stays empty, and OK with
            // no row keeps the dialog open without importing or reporting anything.
            quiro_->SetFault(sim::QuiroFault::Silence);
        } else {
            Varel();
            AddVarel(0, 30);
            varel_->SetFault(sim::VarelFault::Silence);
        }
        // The window count before, to show that a failed catalogue read rebuilds no windows.
        const int windows = nbPanel;
        const int panel = OpenImport();
        ASSERT_GT(panel, 0);
        EXPECT_EQ(test::ItemValues(panel, IMPORT_LIST), std::vector<int>{});
        ASSERT_EQ(ui::SimulateCommit(panel, IMPORT_OK), 0);
        EXPECT_EQ(ImportPanel(), panel);
        EXPECT_TRUE(ui::IsPanelVisible(panel));
        EXPECT_EQ(Mesure[0].fromFile, 0);
        EXPECT_EQ(nbPanel, windows);
        EXPECT_EQ(Acq.nbPoints, 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        ASSERT_EQ(ui::SimulateCommit(panel, IMPORT_QUIT), 0);
        EXPECT_EQ(ImportPanel(), 0);
    }
}

// The fault is set after the list was read, so the catalogue succeeds and only the transfer fails.
// The dialog must close with its message and leave no progress popup or wait cursor behind.
TEST_F(MemoryImportDialogTest, AFailedTransferSaysSoAndTheDialogCloses) {
    Quiro();
    AddQuiro(0, 0x00000000u);
    const int panel = OpenImport();
    ASSERT_GT(panel, 0);
    quiro_->SetFault(sim::QuiroFault::Silence);
    ImportRow(panel, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid message or Time Out\n"});
    EXPECT_EQ(ImportPanel(), 0);
    EXPECT_FALSE(ui::IsPanelVisible(panel));
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
    EXPECT_EQ(Acq.nbPoints, 0);
    EXPECT_EQ(test::DataRows(), 0);
}

TEST_F(MemoryImportDialogTest, LeavingTheDialogGivesTheLinkItsTimeOutBack) {
    struct Case {
        const char* name;
        bool closeBox;
        int storedPort;  // channel 0's port as stored: a quiro instrument on the USB bridge is 1000 above
    };
    const Case cases[] = {
        {"Quit", false, kPort},
        {"close box", true, kPort},
        {"Quit, USB port number", false, 1000 + kPort},
    };
    Quiro();
    AddQuiro(0, 0x00000000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int panel = OpenImport();
        ASSERT_GT(panel, 0);
        Mesure[0].port = c.storedPort;
        // Lengthens the link's time-out, so the test can see whether leaving the dialog puts the 1
        // s time-out back.
        ASSERT_EQ(SetComTime(kPort, 100.0), 0);  // a wait of 5 s at the tests' scale
        if (c.closeBox) {
            ASSERT_EQ(ui::SimulatePanelClose(panel), 0);
        } else {
            ASSERT_EQ(ui::SimulateCommit(panel, IMPORT_QUIT), 0);
        }
        EXPECT_EQ(ImportPanel(), 0);
        EXPECT_FALSE(ui::IsPanelVisible(panel));
        // A read that nothing answers gives up after the 1 s time-out (50 ms here).
        const auto t0 = std::chrono::steady_clock::now();
        // The read must fail within 2 s, which only the restored short time-out allows. The 5 s
        // wait would exceed it.
        EXPECT_LT(ComRdByte(kPort), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
        // Nothing was imported.
        EXPECT_EQ(Acq.nbPoints, 0);
        EXPECT_EQ(Mesure[0].fromFile, 0);
        EXPECT_EQ(lancement, 0);
        // Restores the plain port for the next case, since the previous case may have stored 1000
        // + kPort.
        Mesure[0].port = kPort;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// ---- points never saved ---------------------------------------------------------------------------

TEST_F(MemoryImportDialogTest, ImportAsksBeforeReplacingPointsNeverSavedAndNoKeepsThem) {
    Quiro();
    AddQuiro(0, 0x00000000u);
    // Two points recorded and never saved.
    const std::string rows[2] = {"    1 01-01-2009 14:07:09 +1.0000    ", "    2 01-01-2009 14:07:10 +2.0000    "};
    // Points stored after this call count as recorded and never saved, so PointsUnsaved is true
    // below.
    MarkPointsDiscarded();
    for (int i = 0; i < 2; ++i) {
        point[0][i] = i + 1.0;
        pas_x = i;
        StorePoint(i, rows[i]);
        Acq.nbPoints = i + 1;
    }
    ASSERT_TRUE(PointsUnsaved());
    const std::string question = tr::T(tr::effacerDonnees);

    // No: the dialog stays open and the recording stays as it was.
    int panel = OpenImport();
    ASSERT_GT(panel, 0);
    // Button 2 answers No to the erase question: the dialog stays open and both stored points and
    // rows stay as they were.
    responder_->PushButton(2);
    ImportRow(panel, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_EQ(ImportPanel(), panel);
    EXPECT_EQ(Acq.nbPoints, 2);
    EXPECT_EQ(test::DataRow(1), rows[1]);
    EXPECT_TRUE(PointsUnsaved());

    // Yes: the record replaces them.
    responder_->Clear();
    // Button 1 answers Yes: the import replaces the points, closes the dialog, and leaves nothing
    // unsaved and no journal path.
    responder_->PushButton(1);
    ImportRow(panel, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_EQ(ImportPanel(), 0);
    EXPECT_EQ(Acq.nbPoints, kSamples);
    EXPECT_FALSE(PointsUnsaved());
    EXPECT_EQ(JournalPath(), "");

    // The imported record itself is in the instrument: a second import asks nothing.
    responder_->Clear();
    panel = OpenImport();
    ASSERT_GT(panel, 0);
    ImportRow(panel, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // No popup went to the responder beyond the answers queued for it.
    EXPECT_EQ(responder_->unexpected(), 0);
}

}  // namespace
}  // namespace kelta
