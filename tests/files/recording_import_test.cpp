// A recording imported from an instrument's memory, saved as a memory recording file and opened
// again: the rows, values and units the import gave come back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/setup_menu.h"
#include "display/windows.h"
#include "files/file_menu.h"
#include "files/memory_import.h"
#include "files/recording_file.h"
#include "instrument/instrument.h"
#include "instrument/quiro/quiro_protocol.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "sim/varel_sim.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

// Channel 0 is tied to serial port kPort. Each recording in these tests holds kSamples samples,
// and Import requires the acquisition to end with exactly that many points.
constexpr int kPort = 1;
constexpr int kSamples = 4;

// The setup and file-menu callbacks are registered before the base SetUp runs. Serial timing is
// scaled down to 0.05 so the simulated exchanges run quickly. TearDown undoes these steps in
// reverse: it stops whichever simulator was started, clears the port map, restores the 1.0 time
// scale, and destroys the temporary directory last.
class RecordingImportTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        RegisterSetupCallbacks();
        ui::RegisterCallback("Gestion_fichier", Gestion_fichier);
        MainWindowTest::SetUp();
        InstallFileHooks();
        SetSerialTimeScale(0.05);
        dir_ = std::make_unique<test::TempDir>();
    }
    void TearDown() override {
        if (quiro_) quiro_->Stop();
        if (varel_) varel_->Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        MainWindowTest::TearDown();
        dir_.reset();
    }
    // Init_DMM must return 0 for the channel to count as connected. The port map makes port kPort
    // open the simulator's device. configState is then set to 2, the state the import runs in.
    void Connect(int family, const std::string& device) {
        MapSerialPort(kPort, device);
        Mesure[0].port = kPort;
        Mesure[0].family = family;
        ASSERT_EQ(Init_DMM(kPort, family, 0), 0);
        Acq.configState = 2;
    }
    // File > Import MEM, the first row of the catalogue imported.
    void Import() {
        // A panel number of 0 or less means the import dialog never opened. After the commit, an
        // empty responder log means no message was raised during the transfer.
        ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_IMPORT), 0);
        const int panel = ImportPanel();
        ASSERT_GT(panel, 0);
        ASSERT_EQ(ui::SimulateListClick(panel, uir::IMPORT_LIST, 0), 0);
        ASSERT_EQ(ui::SimulateCommit(panel, uir::IMPORT_OK), 0);
        ASSERT_EQ(Acq.nbPoints, kSamples);
        ASSERT_TRUE(responder_->log().empty());
    }
    // Saved as a memory recording file, the screen changed, the file opened again: what the
    // import showed comes back.
    void SaveAndReopen() {
        // The snapshot is taken before saving because reopening overwrites the point buffers.
        // Values are copied only for channels in use, and only the first kSamples of each.
        const std::vector<std::string> rows = test::ItemLabels(Info[0].panel, uir::DATA_LIST);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kSamples));
        std::array<std::vector<double>, kChannels> values;
        std::array<std::string, kChannels> units;
        std::array<int, kChannels> fromFile{};
        for (std::size_t ch = 0; ch < kChannels; ++ch) {
            fromFile[ch] = Mesure[ch].fromFile;
            units[ch] = Mesure[ch].unit;
            if (ChannelInUse(static_cast<int>(ch))) values[ch].assign(point[ch].get(), point[ch].get() + kSamples);
        }
        // These are kept so the reopened file can be checked for restoring the memory type and
        // channel 0's family.
        const int type = Acq.memType, family = Mesure[0].family;
        const std::string path = dir_->File("import.mem");
        ASSERT_TRUE(Sauvegarde_fichier(path));

        // Something else on screen.
        for (ChannelRecord& m : Mesure) m.fromFile = 0;
        // Each value the file restores is first changed here. fromFile flags are cleared, the
        // family becomes the sum of both family constants, and memType becomes 0. A test that
        // passes therefore shows the file, not leftover state, supplied them.
        Mesure[0].family = kFamilyVarel + kFamilyQuiro;
        Acq.memType = 0;
        Maj_connexion();

        ASSERT_TRUE(Ouverture_fichier(path, 1));
        EXPECT_TRUE(responder_->log().empty());
        EXPECT_EQ(test::ItemLabels(Info[0].panel, uir::DATA_LIST), rows);
        EXPECT_EQ(Acq.memType, type);
        EXPECT_EQ(Mesure[0].family, family);
        for (std::size_t ch = 0; ch < kChannels; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_EQ(Mesure[ch].fromFile, fromFile[ch]);
            // Only channels the import filled (fromFile 1) have their unit and values compared;
            // every other channel is checked only for its flag.
            if (fromFile[ch] != 1) continue;
            EXPECT_EQ(Mesure[ch].unit, units[ch]);
            for (int i = 0; i < kSamples; ++i) EXPECT_DOUBLE_EQ(point[ch][i], values[ch][static_cast<std::size_t>(i)]) << i;
        }
    }

    // Only the simulator the test started is non-null, and TearDown stops just the one that
    // exists.
    std::unique_ptr<sim::QuiroSim> quiro_;
    std::unique_ptr<sim::VarelSim> varel_;
    std::unique_ptr<test::TempDir> dir_;
};

// Each sample carries three readings, encoded with EncodeReading(v, 0, 3). Sample 2, for example,
// gives 3.5, -0.5 and 122. The import must fill channels 1 and 3 from the secondary list before
// the round trip is checked.
TEST_F(RecordingImportTest, AQuiroRecordOfThreeChannelsComesBack) {
    quiro_ = std::make_unique<sim::QuiroSim>();
    ASSERT_TRUE(quiro_->Start());
    Connect(kFamilyQuiro, quiro_->DevicePath());
    sim::QuiroRecording r;
    r.start = 1230818829;  // 2009-01-01 14:07:09
    r.interval = 2;
    r.function = quiro::kFnVoltage;
    r.coupling = 1;
    r.secondary = {1, 0, 2};  // CH2 and CH4
    for (int s = 0; s < kSamples; ++s)
        for (double v : {1.5 + s, -0.25 * s, 120.0 + s})
            r.values.push_back(sim::QuiroSim::EncodeReading(v, 0, 3));
    ASSERT_EQ(quiro_->AddRecording(r), 0);
    Import();
    ASSERT_EQ(Mesure[1].fromFile, 1);
    ASSERT_EQ(Mesure[3].fromFile, 1);
    SaveAndReopen();
}

// Three value series of kSamples each; sample 3, for example, is 13.001, -7.5 and 0.375. Channel 2
// must be filled by the import before the round trip.
TEST_F(RecordingImportTest, AVarelRecordOfThreeValuesComesBack) {
    varel_ = std::make_unique<sim::VarelSim>();
    ASSERT_TRUE(varel_->Start());
    Connect(kFamilyVarel, varel_->DevicePath());
    sim::VarelRecording r;
    r.day = 1, r.month = 1, r.year = 2009, r.hour = 14, r.minute = 7, r.second = 9;
    r.interval = 2.0;
    r.type = 31;
    for (int s = 0; s < kSamples; ++s) {
        r.values1.push_back(10.001 + s);
        r.values2.push_back(-2.5 * s);
        r.values3.push_back(0.125 * s);
    }
    ASSERT_EQ(varel_->AddRecording(r), 0);
    Import();
    ASSERT_EQ(Mesure[2].fromFile, 1);
    SaveAndReopen();
}

}  // namespace
}  // namespace kelta
