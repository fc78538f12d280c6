// What a recording left alone relies on, inside the whole program: Exit asks before points that
// were never saved are lost (through the File menu and the close box), the channels are set up
// from the settings as the dialogs would, and a set-up that cannot work names the channel and
// its device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "app/startup.h"
#include "app/timed_run.h"
#include "display/windows.h"
#include "files/journal.h"
#include "files/recording_file.h"
#include "instrument/instrument.h"
#include "lang/translations.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

class UnattendedTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SetSerialTimeScale(0.02);
        responder_->PushButton(1);
        responder_->PushButton(uir::LANGUE_GB);
        ASSERT_EQ(StartUp(), 0);
        responder_->Clear();
        MarkPointsDiscarded();
        ASSERT_TRUE(sim_.Start());
        MapSerialPort(1, sim_.DevicePath());
    }
    void TearDown() override {
        if (FenPrinc.main > 0) Stop();
        MarkPointsDiscarded();
        sim_.Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        ProgramTest::TearDown();
    }
    // Three points recorded from the simulator, the ticks given by hand.
    void Record() {
        Mesure[0].port = 1;
        Mesure[0].family = kFamilyQuiro;
        ASSERT_EQ(SetUpConfiguredChannels(), 0);
        kelta::Run();
        ASSERT_EQ(Acq.running, 1);
        for (int t : {uir::MAIN_TIMER, uir::MAIN_FAST_TIMER, uir::MAIN_TRIGGER_TIMER})
            ui::SetCtrlAttribute(FenPrinc.main, t, ui::ATTR_ENABLED, 0);
        for (int i = 0; i < 3; ++i) Cadence(FenPrinc.main, uir::MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
        ASSERT_EQ(Acq.nbPoints, 3);
        ui::SimulateMenuItem(menu, uir::MENU_FILE_STOP);
        ASSERT_EQ(Acq.running, 0);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& r : responder_->log()) out.push_back(r.text);
        return out;
    }
    sim::QuiroSim sim_;
};

TEST_F(UnattendedTest, ExitAsksBeforePointsNeverSavedAreLost) {
    Record();
    const std::string journal = JournalPath();
    ASSERT_FALSE(journal.empty());
    ASSERT_TRUE(FileExists(journal));

    // File > Exit: the question says the measurements will be lost; No keeps them and the journal.
    responder_->PushButton(2);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_FILE_EXIT), 0);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, tr::T(tr::quitter));
    EXPECT_EQ(responder_->log()[0].text, tr::T(tr::effacerDonnees));
    EXPECT_EQ(responder_->log()[0].escapeButton, 2);
    EXPECT_GT(FenPrinc.main, 0);
    EXPECT_EQ(Acq.nbPoints, 3);
    EXPECT_TRUE(FileExists(journal));

    // Once saved, the close box asks the usual question; Yes ends the program.
    ASSERT_TRUE(Sauvegarde_fichier(Home() + "/kept.dat"));
    EXPECT_FALSE(FileExists(journal));
    responder_->Clear();
    responder_->PushButton(1);
    ASSERT_EQ(ui::SimulatePanelClose(FenPrinc.main), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{tr::T(tr::confir1)});
    EXPECT_EQ(FenPrinc.main, 0);
}

TEST_F(UnattendedTest, ExitGivingUpUnsavedPointsRetiresTheJournal) {
    Record();
    const std::string journal = JournalPath();
    ASSERT_TRUE(FileExists(journal));
    responder_->PushButton(1);
    ASSERT_EQ(ui::SimulatePanelClose(FenPrinc.main), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{tr::T(tr::effacerDonnees)});
    EXPECT_EQ(FenPrinc.main, 0);
    EXPECT_FALSE(FileExists(journal));
}

TEST_F(UnattendedTest, TheChannelsOfTheSettingsAreSetUpAsTheDialogsWould) {
    Mesure[0].port = 1;
    Mesure[0].family = kFamilyQuiro;
    for (int ch = 1; ch < kChannels; ++ch) Mesure[static_cast<std::size_t>(ch)].port = 0;
    Acq.interval = 1;
    EXPECT_EQ(SetUpConfiguredChannels(), 0);
    EXPECT_EQ(Acq.configState, 2);
    EXPECT_EQ(Mesure[0].measCode, MeasCodeOf(Mesure[0].measType, Mesure[0].range, Mesure[0].mode));
    EXPECT_GE(Mesure[0].window, 2);
    EXPECT_TRUE(responder_->log().empty());
}

TEST_F(UnattendedTest, ASetUpThatCannotWorkNamesTheChannelAndItsDevice) {
    const std::string absent = Home() + "/no-such-device";
    MapSerialPort(2, absent);
    struct Case {
        const char* name;
        std::array<int, kChannels> ports;
        int interval;
        std::vector<std::string> texts;  // what standard error shows, message by message
    };
    const Case cases[] = {
        {"missing device", {1, 2, 0, 0}, 1,
         {"Channel 2 : Invalid serial port number\n", "Channel 2 : port 2, " + absent + ": no such device"}},
        {"one port for two channels", {1, 0, 1, 0}, 1,
         {"Channel 3 : Serial port occupied\n", "Channel 3 : port 1, " + sim_.DevicePath() + ": available"}},
        {"no channel", {0, 0, 0, 0}, 1, {"No chanel enabled\n"}},
        {"manual interval", {1, 0, 0, 0}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder_->Clear();
        for (int ch = 0; ch < kChannels; ++ch) {
            Mesure[static_cast<std::size_t>(ch)].port = c.ports[static_cast<std::size_t>(ch)];
            Mesure[static_cast<std::size_t>(ch)].family = kFamilyQuiro;
        }
        Acq.interval = c.interval;
        EXPECT_EQ(SetUpConfiguredChannels(), kExitSetUpFailed);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_NE(Acq.configState, 2);
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mesure[static_cast<std::size_t>(ch)].port != 0) Close_DMM(ch);
    }
}

TEST_F(UnattendedTest, ARecordingRunNeedsSettingsThatSetAChannelUp) {
    const std::string ini = Home() + "/kelta.ini";
    std::string text;
    ASSERT_TRUE(ReadWholeFile(ini, text));  // written by the start-up above
    EXPECT_TRUE(SettingsReadyForRecording());

    struct Case {
        const char* name;
        std::string contents;  // "" no file
        const char* message;
    };
    std::string noChannel = text;
    // CH1's port is the first field of the sixth line.
    std::size_t line = 0;
    for (int i = 0; i < 5; ++i) line = noChannel.find('\n', line) + 1;
    noChannel.replace(line, 1, "0");
    const Case cases[] = {
        {"no file", "", "File KELTA.INI not found"},
        {"damaged file", "1 1\n2\n", "File KELTA.INI not found"},
        {"no channel set up", noChannel, "No chanel enabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFile(ini);
        if (!c.contents.empty()) {
            ASSERT_TRUE(WriteFileAtomically(ini, c.contents));
        }
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SettingsReadyForRecording());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find(ini), std::string::npos) << err;
        // Nothing is written: a damaged file stays for the user to look at.
        std::string now;
        EXPECT_EQ(ReadWholeFile(ini, now), !c.contents.empty());
        EXPECT_EQ(now, c.contents);
    }
}

}  // namespace
}  // namespace kelta
