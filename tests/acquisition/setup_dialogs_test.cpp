// The communication, measurement and entry-factor dialogs, driven through their widgets and
// against simulated instruments on pseudo-terminals.
#include "acquisition/setup_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_menu.h"
#include "instrument/instrument.h"
#include "instrument/quiro/quiro.h"
#include "lang/language.h"
#include "lang/messages.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/usb.h"
#include "resources/uir.h"
#include "sim/ostra_sim.h"
#include "sim/quiro_sim.h"
#include "sim/varel_sim.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using namespace uir;

// Control IDs for each channel row, indexed by channel 0 to 3, so tests can loop over the four
// rows of the communication dialog.
constexpr int kOn[4] = {COMM_CHANNEL1, COMM_CHANNEL2, COMM_CHANNEL3, COMM_CHANNEL4};
constexpr int kFamily[4] = {COMM_FAMILY1, COMM_FAMILY2, COMM_FAMILY3, COMM_FAMILY4};
constexpr int kPort[4] = {COMM_PORT1, COMM_PORT2, COMM_PORT3, COMM_PORT4};
constexpr int kUsb[4] = {COMM_USB1, COMM_USB2, COMM_USB3, COMM_USB4};
constexpr int kDevice[4] = {COMM_DEVICE1, COMM_DEVICE2, COMM_DEVICE3, COMM_DEVICE4};
// Control IDs for each channel row of the measurement dialog.
constexpr int kType[4] = {MES_TYPE1, MES_TYPE2, MES_TYPE3, MES_TYPE4};
constexpr int kRange[4] = {MES_RANGE1, MES_RANGE2, MES_RANGE3, MES_RANGE4};
constexpr int kMode[4] = {MES_MODE1, MES_MODE2, MES_MODE3, MES_MODE4};
constexpr int kRef[4] = {MES_REF1, MES_REF2, MES_REF3, MES_REF4};
// Control IDs for each channel row of the entry-factor dialog.
constexpr int kFunc[4] = {FAC_FUNC1, FAC_FUNC2, FAC_FUNC3, FAC_FUNC4};
constexpr int kUnit[4] = {FAC_UNIT1, FAC_UNIT2, FAC_UNIT3, FAC_UNIT4};
constexpr int kA[4] = {FAC_A1, FAC_A2, FAC_A3, FAC_A4};
constexpr int kB[4] = {FAC_B1, FAC_B2, FAC_B3, FAC_B4};
constexpr int kC[4] = {FAC_C1, FAC_C2, FAC_C3, FAC_C4};

// USB bridges that are attached but cannot be opened: discovery falls back to the plain port
// number the user chose.
class UnopenableBridges : public UsbBridges {
public:
    // Reports one attached device; Open gives 0 and every query gives an empty answer, so no
    // bridge is ever matched to a port.
    int GetNumDevices() override { return 1; }
    int Open(int) override { return 0; }
    int GetVid(int) override { return 0; }
    int GetPid(int) override { return 0; }
    std::string GetSerialNumber(int) override { return {}; }
    std::string GetDevicePath(int) override { return {}; }
    void Close(int) override {}
};

class SetupDialogsTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        RegisterSetupCallbacks();  // before the menus are bound at load
        MainWindowTest::SetUp();
        SetSerialTimeScale(0.02);
        ui::RegisterCallback("Cadence", Cadence);
        InstallRecordingHooks();
        // Every file-menu command the dialogs issue is logged in commands_. A Run command is also
        // carried out, so a chain that ends in Run really starts it.
        SetFileCommand([this](int item) {
            commands_.push_back(item);
            if (item == MENU_FILE_RUN) kelta::Run();
        });
        // Every channel starts unconnected at configState 0, so each test builds only the set-up
        // it needs.
        for (ChannelRecord& m : Mesure) m.port = 0;
        Acq.configState = 0;
    }
    void TearDown() override {
        Stop();
        // The panel handles are zeroed so no later test acts on a handle from this one. The file
        // command hook and bridges are reset to none for the same reason.
        for (int* panel : {&comm_, &measure_, &factor_}) *panel = 0;
        SetFileCommand(nullptr);
        SetBridges(nullptr);
        for (auto& s : sims_) s->Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        MainWindowTest::TearDown();
    }

    // A quiro simulator answering on port.
    sim::QuiroSim& Quiro(int port, int model = quiro::kDefaultFirstModelCode) {
        // Starts the simulator and maps the port number to its pseudo-terminal, so the code under
        // test opens it by number. The fixture keeps ownership and returns a reference that stays
        // valid until TearDown.
        auto s = std::make_unique<sim::QuiroSim>(model);
        EXPECT_TRUE(s->Start());
        MapSerialPort(port, s->DevicePath());
        auto& ref = *s;
        sims_.push_back(std::move(s));
        return ref;
    }
    sim::VarelSim& Varel(int port) {
        auto s = std::make_unique<sim::VarelSim>();
        EXPECT_TRUE(s->Start());
        MapSerialPort(port, s->DevicePath());
        auto& ref = *s;
        sims_.push_back(std::move(s));
        return ref;
    }

    // ASSERT inside a void helper only leaves the helper, so a caller runs on after a menu that
    // failed.
    void Menu(int item) { ASSERT_EQ(ui::SimulateMenuItem(menu, item), 0); }
    void OpenComm() {
        Menu(MENU_SETUP_COMM);
        // Read after the menu, so later helpers act on the dialog the menu opened; 0 would mean no
        // dialog is open.
        comm_ = CommunicationPanel();
        ASSERT_GT(comm_, 0);
    }
    void OpenMeasure() {
        Menu(MENU_SETUP_MEASURE);
        measure_ = MeasurementPanel();
        ASSERT_GT(measure_, 0);
    }
    void OpenFactor() {
        Menu(MENU_SETUP_FACTOR);
        factor_ = FactorPanel();
        ASSERT_GT(factor_, 0);
    }

    static void Pick(int panel, int control, int v) { test::PickItem(panel, control, v); }
    // Commits the checkbox only when its value differs, so the call sets the state rather than
    // toggling it.
    static void Tick(int panel, int control, int on) {
        if (Int(panel, control) != on) ui::SimulateCommit(panel, control);
    }
    static int Int(int panel, int control) { return test::CtrlValue(panel, control); }
    static std::string Text(int panel, int control) { return test::CtrlText(panel, control); }
    static int Dimmed(int panel, int control) { return test::CtrlDimmed(panel, control); }
    static std::vector<std::string> Labels(int panel, int control) { return test::ItemLabels(panel, control); }
    static std::vector<int> Values(int panel, int control) { return test::ItemValues(panel, control); }
    // Sets channel ch's row: switched on, family, port, USB box.
    void Row(int ch, int family, int port, int usb = 0) {
        Tick(comm_, kOn[ch], 1);
        Pick(comm_, kFamily[ch], family);
        Tick(comm_, kUsb[ch], 0);  // the number can be typed
        ui::SimulateTyping(comm_, kPort[ch], std::to_string(port));
        // USB is ticked last so the typed number stays. Ticking USB dims the number field, as the
        // control-state test shows.
        Tick(comm_, kUsb[ch], usb);
    }
    // A numbered message as the responder logs it.
    static std::string Numbered(int code) {
        // Gives the same title|text form that Messages builds, so an expected message and a logged
        // one compare as one string.
        const MessageText m = FormatMessage(code);
        return m.title + "|" + m.text;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : responder_->log()) out.push_back(r.title + "|" + r.text);
        return out;
    }
    // A 0 handle means the dialog was closed and counts as not shown.
    bool Shown(int panel) { return panel > 0 && ui::IsPanelVisible(panel); }

    // Handles of the open dialogs, set by the Open helpers; 0 when a dialog is not open.
    int comm_ = 0, measure_ = 0, factor_ = 0;
    std::vector<int> commands_;
    // Owns every simulator a test starts, whatever its family, so TearDown can stop them all.
    std::vector<std::unique_ptr<sim::PtyInstrument>> sims_;
};

// ---- communication ------------------------------------------------------------------------------

TEST_F(SetupDialogsTest, CommunicationShowsEachChannelAsRecorded) {
    struct Case {
        int port, family;
        int on, familyShown, portShown, usb;
        int dimFamily, dimPort, dimUsb;
    } cases[] = {
        {0, 200, 0, -1, -1, 0, 1, 1, 1},        // off: everything dimmed
        {1003, 200, 1, 200, 3, 1, 0, 1, 0},     // quiro over USB: port 3, the number dimmed
        {5, 100, 1, 100, 5, 0, 0, 0, 1},        // varel: no USB
        {7, 3, 1, 300, 7, 0, 0, 0, 1},          // an ostra instrument type shows as ostra
    };
    // Channel i takes case i. A port of 1000 or more shows as USB with the number less 1000, so
    // 1003 shows port 3. Port 0 shows the row switched off.
    for (int ch = 0; ch < 4; ++ch) {
        Mesure[static_cast<std::size_t>(ch)].port = cases[ch].port;
        Mesure[static_cast<std::size_t>(ch)].family = cases[ch].family;
    }
    OpenComm();
    EXPECT_TRUE(Shown(comm_));
    for (int ch = 0; ch < 4; ++ch) {
        const Case& c = cases[ch];
        SCOPED_TRACE(ch);
        EXPECT_EQ(Int(comm_, kOn[ch]), c.on);
        // -1 marks a value that is not checked, because the row is off.
        if (c.familyShown >= 0) { EXPECT_EQ(Int(comm_, kFamily[ch]), c.familyShown); }
        if (c.portShown >= 0) { EXPECT_EQ(Int(comm_, kPort[ch]), c.portShown); }
        EXPECT_EQ(Int(comm_, kUsb[ch]), c.usb);
        EXPECT_EQ(Dimmed(comm_, kFamily[ch]), c.dimFamily);
        EXPECT_EQ(Dimmed(comm_, kPort[ch]), c.dimPort);
        EXPECT_EQ(Dimmed(comm_, kUsb[ch]), c.dimUsb);
    }
}

TEST_F(SetupDialogsTest, CommunicationControlsDependOnSwitchFamilyAndUsb) {
    OpenComm();
    struct Step {
        const char* what;
        void (*act)(int panel);
        int dimFamily, dimPort, dimUsb;
    } steps[] = {
        {"switched on", [](int p) { ui::SimulateCommit(p, COMM_CHANNEL1); }, 0, 0, 0},  // quiro by default
        {"USB ticked", [](int p) { ui::SimulateCommit(p, COMM_USB1); }, 0, 1, 0},
        {"varel", [](int p) { Pick(p, COMM_FAMILY1, 100); }, 0, 0, 1},
        {"quiro again, USB still ticked", [](int p) { Pick(p, COMM_FAMILY1, 200); }, 0, 1, 0},
        {"switched off", [](int p) { ui::SimulateCommit(p, COMM_CHANNEL1); }, 1, 1, 1},
    };
    Pick(comm_, COMM_FAMILY1, 200);  // a dimmed ring takes no pick: set it as the dialog shows it
    ui::SetCtrlIndex(comm_, COMM_FAMILY1, 1);
    // The steps act in turn on one dialog, each from the state the previous one left. USB stays
    // ticked through the varel pick and dims the port field again once quiro is back.
    for (const Step& s : steps) {
        s.act(comm_);
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Dimmed(comm_, COMM_FAMILY1), s.dimFamily);
        EXPECT_EQ(Dimmed(comm_, COMM_PORT1), s.dimPort);
        EXPECT_EQ(Dimmed(comm_, COMM_USB1), s.dimUsb);
    }
}

TEST_F(SetupDialogsTest, OkConnectsEachChannelAndClosesTheDialog) {
    Quiro(1);
    Varel(2);
    OpenComm();
    Row(0, 200, 1);
    Row(1, 100, 2, 1);  // the USB box of a varel channel is ignored
    ui::SimulateCommit(comm_, COMM_OK);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Mesure[0].port, 1);
    EXPECT_EQ(Mesure[0].family, 200);
    EXPECT_EQ(Mesure[1].port, 2);
    EXPECT_EQ(Mesure[1].family, 100);
    // Channel 3's row was never touched: it keeps port 0, and its family is stored as 100.
    EXPECT_EQ(Mesure[2].port, 0);
    EXPECT_EQ(Mesure[2].family, 100);
    // 1 means the communication is done and the measurement is still to be set, as the Run tests
    // rely on.
    EXPECT_EQ(Acq.configState, 1);
    EXPECT_EQ(CommunicationPanel(), 0);
}

TEST_F(SetupDialogsTest, PortConflictsAreRefusedForTheLaterChannel) {
    // These bridges cannot be opened, so USB channels fall back to the typed number. Two USB rows
    // with one number, or a USB and a serial row sharing it, are therefore accepted; only two
    // serial rows on one port are refused.
    SetBridges(std::make_shared<UnopenableBridges>());
    Quiro(3);
    Quiro(4);
    struct Case {
        const char* what;
        int port1, usb1, port2, usb2;
        std::string message;  // "" no message
        int configState;
    } cases[] = {
        {"same serial port", 4, 0, 4, 0, Numbered(219), 0},
        {"different ports", 3, 0, 4, 0, "", 1},
        {"two USB channels with one number", 3, 1, 3, 1, "", 1},
        {"USB and serial with one number", 3, 1, 3, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder_->Clear();
        OpenComm();
        Row(0, 200, c.port1, c.usb1);
        Row(1, 200, c.port2, c.usb2);
        ui::SimulateCommit(comm_, COMM_OK);
        EXPECT_EQ(Acq.configState, c.configState);
        // Both ports are stored even when OK is refused, with USB adding 1000, so 3 with USB
        // becomes 1003.
        EXPECT_EQ(Mesure[0].port, c.port1 + 1000 * c.usb1);  // stored before the instrument is opened
        EXPECT_EQ(Mesure[1].port, c.port2 + 1000 * c.usb2);
        if (c.message.empty()) {
            EXPECT_EQ(Messages(), std::vector<std::string>{});
            EXPECT_EQ(CommunicationPanel(), 0);
        } else {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0], c.message);
            // The dialog stays open after a refusal, so Quit closes it before the next case opens
            // it again.
            EXPECT_TRUE(Shown(comm_));  // the user corrects the row
            ui::SimulateCommit(comm_, COMM_QUIT);
        }
    }
}

TEST_F(SetupDialogsTest, AnInstrumentThatCannotBeReachedKeepsTheDialogOpen) {
    auto& silent = Quiro(2);
    silent.SetFault(sim::QuiroFault::Silence);
    Varel(3);
    // A regular file mapped as a port gives the not-a-serial-port case, and a path that does not
    // exist gives the no-such-device case.
    const std::string regular = Home() + "/not-a-tty";
    test::WriteFile(regular, "x");
    MapSerialPort(4, Home() + "/gone");
    MapSerialPort(5, regular);
    struct Case {
        const char* what;
        int family, port;
        std::vector<std::string> messages;
    } cases[] = {
        {"no device", 200, 4,
         {Numbered(121), "Communication|Channel 1 : " + DisplayPath(Home() + "/gone") + ": no such device"}},
        {"not a serial device", 200, 5,
         {Numbered(121), "Communication|Channel 1 : " + DisplayPath(regular) + ": not a serial port"}},
        {"no answer", 200, 2, {Numbered(120)}},
        {"another family on the port", 200, 3, {Numbered(120)}},
    };
    // The dialog is opened once. Each case rewrites row 1 and presses OK on the dialog that is
    // still open.
    OpenComm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder_->Clear();
        Row(0, c.family, c.port);
        ui::SimulateCommit(comm_, COMM_OK);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(Acq.configState, 0);
        EXPECT_TRUE(Shown(comm_));
        // CommunicationPanel still returns the same handle, so the dialog was kept rather than
        // built again.
        EXPECT_EQ(CommunicationPanel(), comm_);
    }
}

TEST_F(SetupDialogsTest, TheDeviceOfEachPortNumberIsShownBesideIt) {
    Quiro(1);
    const std::string regular = Home() + "/plain";
    test::WriteFile(regular, "x");
    MapSerialPort(2, Home() + "/absent");
    MapSerialPort(3, regular);
    OpenComm();
    // The pseudo-terminal behind port 1, in the form the dialog displays paths.
    const std::string pty = DisplayPath(SerialDevicePath(1));
    // The device line is refreshed as the row changes, before any OK. An unmapped port falls back
    // to the default device with the number less one, so 40 gives ttyS39. A USB row only says it
    // was found on the bridges.
    struct Case {
        const char* what;
        int port, usb;
        std::string text;
    } cases[] = {
        {"a pseudo-terminal", 1, 0, pty + ": available"},
        {"a missing device", 2, 0, DisplayPath(Home() + "/absent") + ": no such device"},
        {"a plain file", 3, 0, DisplayPath(regular) + ": not a serial port"},
        {"the default rule", 40, 0, "/dev/ttyS39: no such device"},
        {"USB", 1, 1, "found on the USB bridges"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row(0, 200, c.port, c.usb);
        // Skipped where that device really exists, since the text would then not say it is
        // missing.
        if (c.port == 40 && access("/dev/ttyS39", F_OK) == 0) continue;  // a machine that has it
        EXPECT_EQ(Text(comm_, COMM_DEVICE1), c.text);
    }
    // Switching the row off clears the device text.
    ui::SimulateCommit(comm_, COMM_CHANNEL1);  // off
    EXPECT_EQ(Text(comm_, COMM_DEVICE1), "");
    // The text follows the language in force when the row changes, with no need to reopen the
    // dialog.
    langue = 2;
    Row(0, 200, 2);
    EXPECT_EQ(Text(comm_, COMM_DEVICE1), DisplayPath(Home() + "/absent") + ": nicht vorhanden");
}

TEST_F(SetupDialogsTest, QuitAndTheCloseBoxChangeNothing) {
    Quiro(1);
    Mesure[1].port = 7;
    Mesure[1].family = 100;
    // Case 0 leaves by the Quit button and case 1 by the close box; both must drop every edit made
    // to the rows.
    for (int how = 0; how < 2; ++how) {
        OpenComm();
        Row(0, 200, 1);
        ui::SimulateCommit(comm_, kOn[1]);  // CH2 off
        if (how == 0)
            ui::SimulateCommit(comm_, COMM_QUIT);
        else
            ui::SimulatePanelClose(comm_);
        EXPECT_EQ(CommunicationPanel(), 0) << how;
        // The port typed for channel 1 was not stored, and channel 2 keeps port 7 though it was
        // switched off in the dialog.
        EXPECT_EQ(Mesure[0].port, 0) << how;
        EXPECT_EQ(Mesure[1].port, 7) << how;
        EXPECT_EQ(Acq.configState, 0) << how;
    }
}

// ---- measurement --------------------------------------------------------------------------------

TEST_F(SetupDialogsTest, TheTypeListFollowsTheFamilyAndModel) {
    // Quiro models are counted from the first model code; the cases show that later models offer
    // more types.
    const int first = QuiroFirstModelCode();
    struct Case {
        int family, model;
        std::vector<int> values;
        const char* fifth;  // label of type 5 when offered
    } cases[] = {
        {200, first, {0, 1, 2, 3, 6, 7, 8}, nullptr},
        {200, first + 1, {0, 1, 2, 3, 6, 7, 8, 9}, nullptr},
        {200, first + 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "dBm"},
        {100, first, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "dBm"},
        {3, first, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "dB"},
    };
    for (const Case& c : cases) {
        // Family and model are joined into one number only to tell the cases apart in a failure
        // message.
        SCOPED_TRACE(c.family * 100000 + c.model);
        Mesure[0].port = 1;
        Mesure[0].family = c.family;
        Mesure[0].measType = 0;
        // The dialog builds the type list from modelQuiro, so each case sets it before opening.
        modelQuiro = c.model;
        OpenMeasure();
        EXPECT_EQ(Values(measure_, MES_TYPE1), c.values);
        if (c.fifth) { EXPECT_EQ(Labels(measure_, MES_TYPE1)[5], c.fifth); }
        if (c.values.back() == 9) { EXPECT_EQ(Labels(measure_, MES_TYPE1).back(), "V x A"); }
        EXPECT_EQ(Dimmed(measure_, MES_TYPE1), 0);
        // Channel 2 has port 0, so its type ring is dimmed.
        EXPECT_EQ(Dimmed(measure_, MES_TYPE2), 1);  // not connected
        ui::SimulateCommit(measure_, MES_QUIT);
    }
}

TEST_F(SetupDialogsTest, RangeAndModeListsFollowTheType) {
    const int first = QuiroFirstModelCode();
    using L = std::vector<std::string>;
    struct Case {
        int family, model, type;
        L range;  // empty: dimmed
        L mode;   // empty: dimmed
        std::vector<int> modeValues;
        // 1 when the reference field must be enabled. In these cases that happens only for types 4
        // and 5 on the families and models that offer them.
        int refEnabled;
    } cases[] = {
        {200, first + 2, 0, {"Auto Range", "100mV", "1000 mV", "10 V", "100 V", "1000 V"}, {"DC", "AC", "AC+DC"}, {0, 1, 2}, 0},
        {100, first, 0, {"Auto Range", "500mV", "5 V", "50 V", "500 V", "600 V"}, {"DC", "AC", "AC+DC"}, {0, 1, 2}, 0},
        {3, first, 0, {"Auto Range", "500mV", "5 V", "50 V", "500 V", "750/1000 V"}, {"DC", "AC", "AC+DC"}, {0, 1, 2}, 0},
        {200, first, 1, {"Auto Range", "1000 \xB5" "A", "10 mA", "100 mA", "1000 mA", "10 A", "20 A"}, {"DC", "AC", "AC+DC"}, {0, 1, 2}, 0},
        {100, first, 1, {"Auto Range", "500 \xB5" "A", "5 mA", "50 mA", "500 mA", "10 A"}, {"DC", "AC", "AC+DC"}, {0, 1, 2}, 0},
        {200, first, 2, {"Auto Range", "10 nF", "100 nF", "1000 nF", "10 \xB5" "F", "100 \xB5" "F", "1000 \xB5" "F", "10 mF"}, {}, {}, 0},
        {3, first, 2, {"Auto Range", "50 nF", "500 nF", "5 \xB5" "F", "50 \xB5" "F", "500 \xB5" "F", "5000 \xB5" "F", "50 mF"}, {}, {}, 0},
        {200, first, 3, {"Auto Range", "1000 Ohm", "10 kOhm", "100 kOhm", "1000 kOhm", "10 MOhm", "50 MOhm"}, {}, {}, 0},
        {100, first, 3, {"Auto Range", "500 Ohm", "5 kOhm", "50 kOhm", "500 kOhm", "5 MOhm", "50 MOhm"}, {}, {}, 0},
        {200, first + 2, 4, {"W = U\xB2 / R", "W = R x I\xB2"}, {"DC", "AC", "AC+DC"}, {0, 1, 2}, 1},
        {3, first, 4, {}, {}, {}, 0},
        {200, first + 2, 5, {}, {"AC", "AC+DC"}, {1, 2}, 1},
        {100, first, 5, {}, {"DC", "AC", "AC+DC"}, {0, 1, 2}, 1},
        {3, first, 5, {}, {}, {}, 0},
        {200, first, 6, {"100mV", "1000 mV", "10 V", "100 V", "1000 V"}, {"<900 kHz", ">900 kHz"}, {0, 1}, 0},
        {100, first, 6, {"Auto Range", "5 Hz", "50 Hz", "500 Hz", "5 kHz", "50 kHz", "500 kHz", "5 MHz"}, {}, {}, 0},
        {3, first, 6, {}, {}, {}, 0},
        {200, first, 7, {}, {}, {}, 0},
        {200, first, 8, {"TC J", "TC K"}, {"\xB0" "C", "\xB0" "F", "K"}, {0, 1, 2}, 0},
        {200, first + 1, 8, {"Pt100", "Pt1000"}, {"\xB0" "C", "\xB0" "F", "K"}, {0, 1, 2}, 0},
        {100, first, 8, {"Pt100", "Pt1000"}, {"\xB0" "C", "\xB0" "F", "K"}, {0, 1, 2}, 0},
        {3, first, 8, {"Pt100", "Pt1000"}, {"\xB0" "C", "\xB0" "F"}, {0, 1}, 0},
        {200, first + 1, 9, {"Auto Range", "100mV", "1000 mV", "10 V", "100 V", "1000 V"}, {"DC", "AC", "AC+DC"}, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.family) + " model " + std::to_string(c.model - first) + " type " +
                     std::to_string(c.type));
        Mesure[0].port = 1;
        Mesure[0].family = c.family;
        Mesure[0].measType = 0;
        modelQuiro = c.model;
        OpenMeasure();
        // Picking a type rebuilds the range and mode lists; an empty list leaves its control
        // dimmed.
        Pick(measure_, MES_TYPE1, c.type);
        EXPECT_EQ(Labels(measure_, MES_RANGE1), c.range);
        EXPECT_EQ(Dimmed(measure_, MES_RANGE1), c.range.empty() ? 1 : 0);
        EXPECT_EQ(Labels(measure_, MES_MODE1), c.mode);
        EXPECT_EQ(Values(measure_, MES_MODE1), c.modeValues);
        EXPECT_EQ(Dimmed(measure_, MES_MODE1), c.mode.empty() ? 1 : 0);
        EXPECT_EQ(Dimmed(measure_, MES_REF1), c.refEnabled ? 0 : 1);
        ui::SimulateCommit(measure_, MES_QUIT);
    }
    // The sensor values: Pt100 is 1 and Pt1000 0 outside the register family; thermocouples 2, 3.
    Mesure[0].family = 100;
    // A varel-family channel at type 8 lists Pt100 first, with value 1.
    OpenMeasure();
    Pick(measure_, MES_TYPE1, 8);
    EXPECT_EQ(Values(measure_, MES_RANGE1), (std::vector<int>{1, 0}));
    ui::SimulateCommit(measure_, MES_QUIT);
    Mesure[0].family = 200;
    modelQuiro = first;
    OpenMeasure();
    Pick(measure_, MES_TYPE1, 8);
    EXPECT_EQ(Values(measure_, MES_RANGE1), (std::vector<int>{2, 3}));
}

TEST_F(SetupDialogsTest, MeasurementShowsTheRecordedSetUp) {
    // A default record, so settings from earlier tests do not carry into channel 1.
    Mesure[0] = ChannelRecord{};
    Mesure[0].port = 1;
    Mesure[0].family = 100;
    Mesure[0].measType = 5;
    Mesure[0].mode = 2;
    Mesure[0].refOhm = 50;
    Mesure[2].port = 3;
    Mesure[2].family = 200;
    Mesure[2].measType = 1;
    Mesure[2].range = 4;
    Mesure[2].mode = 1;
    // With this model, range 4 of type 1 is the fifth label, 1000 mA, counting Auto Range as the
    // first.
    modelQuiro = QuiroFirstModelCode() + 1;
    OpenMeasure();
    EXPECT_EQ(Int(measure_, MES_TYPE1), 5);
    EXPECT_EQ(Int(measure_, MES_MODE1), 2);
    EXPECT_EQ(Int(measure_, MES_REF1), 50);
    // Type 5 opens the reference field, so refOhm 50 is shown and editable.
    EXPECT_EQ(Dimmed(measure_, MES_REF1), 0);
    EXPECT_EQ(Int(measure_, MES_TYPE3), 1);
    EXPECT_EQ(Int(measure_, MES_RANGE3), 4);
    EXPECT_EQ(Text(measure_, MES_RANGE3), "1000 mA");
    EXPECT_EQ(Int(measure_, MES_MODE3), 1);
    // Channels 2 and 4 have no port, so all their controls stay dimmed.
    for (int control : {MES_TYPE2, MES_RANGE2, MES_MODE2, MES_REF2, MES_TYPE4}) EXPECT_EQ(Dimmed(measure_, control), 1);
}

class MeasurementOkTest : public SetupDialogsTest {
protected:
    // Connects and initialises a quiro on port 1, so each test starts at configState 1, ready for
    // the measurement dialog.
    void SetUp() override {
        SetupDialogsTest::SetUp();
        Quiro(1);
        Mesure[0].port = 1;
        Mesure[0].family = 200;
        ASSERT_EQ(Init_DMM(1, 200, 0), 0);
        Acq.configState = 1;
    }
};

TEST_F(MeasurementOkTest, OkSetsTheInstrumentUpAndRebuildsTheWindows) {
    Mesure[1].port = 0;
    Mesure[1].factorKind = 2;
    Mesure[1].trigKind = 1;
    Mesure[1].trigV1 = 3.0;
    Mesure[1].filterKind = 5;
    Mesure[1].filterV2 = 1.0;
    // XY[1] refers to window 2, to show that rebuilding the windows clears every XY reference.
    XY[1].window = 2;
    XY[1].src1 = 1;
    OpenMeasure();
    Pick(measure_, MES_TYPE1, 1);
    Pick(measure_, MES_RANGE1, 2);
    Pick(measure_, MES_MODE1, 1);
    ui::SimulateCommit(measure_, MES_OK);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Acq.configState, 2);
    EXPECT_EQ(MeasurementPanel(), 0);
    EXPECT_EQ(Mesure[0].measType, 1);
    EXPECT_EQ(Mesure[0].range, 2);
    EXPECT_EQ(Mesure[0].mode, 1);
    // The unconnected channel's factor, trigger and filter are reset.
    EXPECT_EQ(Mesure[1].factorKind, 0);
    EXPECT_EQ(Mesure[1].trigKind, 0);
    EXPECT_EQ(Mesure[1].trigV1, 0.0);
    EXPECT_EQ(Mesure[1].filterKind, 0);
    EXPECT_EQ(Mesure[1].filterV2, 0.0);
    // One graph window for the connected channel, built anew.
    EXPECT_EQ(nbPanel, 3);
    EXPECT_EQ(Mesure[0].window, 2);
    EXPECT_EQ(XY[1].window, 0);
    EXPECT_EQ(XY[1].src1, 0);
    EXPECT_EQ(commands_, std::vector<int>{});  // nothing was waiting
}

TEST_F(MeasurementOkTest, ReadingsInMemoryAreKeptUnlessTheUserAgrees) {
    // With stored points, OK must ask before a new set-up discards them.
    Acq.nbPoints = 12;
    Mesure[0].measType = 0;
    for (int answer : {2, 1}) {  // No, then Yes
        responder_->Clear();
        // PushButton queues the answer the next message box returns: 2 for No, 1 for Yes.
        responder_->PushButton(answer);
        OpenMeasure();
        Pick(measure_, MES_TYPE1, 3);
        ui::SimulateCommit(measure_, MES_OK);
        ASSERT_EQ(responder_->log().size(), 1u);
        EXPECT_EQ(responder_->log()[0].title, "Warning !");
        EXPECT_EQ(responder_->log()[0].text, "The existing measurements will be lost. Do you want to continue ?");
        if (answer == 2) {
            EXPECT_EQ(Mesure[0].measType, 0);
            EXPECT_EQ(Acq.nbPoints, 12);
            // No leaves the type as it was and the dialog open for another choice.
            EXPECT_TRUE(Shown(measure_));
            ui::SimulateCommit(measure_, MES_QUIT);
        } else {
            EXPECT_EQ(Mesure[0].measType, 3);
            EXPECT_EQ(Acq.nbPoints, 0);  // the readings went with the old set-up
            EXPECT_EQ(Acq.configState, 2);
        }
    }
}

TEST_F(MeasurementOkTest, ASetUpTheInstrumentRefusesKeepsTheDialogOpen) {
    modelQuiro = QuiroFirstModelCode() + 1;
    OpenMeasure();
    Pick(measure_, MES_TYPE1, 9);  // V x A: a voltage range with it
    Mesure[0].family = 200;
    sims_[0]->Stop();  // the instrument stops answering
    ui::SimulateCommit(measure_, MES_OK);
    EXPECT_EQ(Messages(), std::vector<std::string>{Numbered(127)});  // "Impossible to do this command"
    // configState stays at 1, so Run still asks for the measurement.
    EXPECT_EQ(Acq.configState, 1);
    EXPECT_TRUE(Shown(measure_));
    // The wait cursor shown during the set-up is taken down again, even though the set-up failed.
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
}

// A set-up that fails after the type changed leaves the channel to be set up again: Run then
// asks for the measurement instead of recording with a type the instrument was not set to.
TEST_F(MeasurementOkTest, AFailedSetUpLeavesTheChannelToBeSetUpAgainBeforeRun) {
    OpenMeasure();
    Pick(measure_, MES_TYPE1, 0);
    ui::SimulateCommit(measure_, MES_OK);
    // First a set-up that succeeds, reaching configState 2.
    ASSERT_EQ(Acq.configState, 2);

    OpenMeasure();
    Pick(measure_, MES_TYPE1, 3);
    sims_[0]->Stop();  // the instrument stops answering
    ui::SimulateCommit(measure_, MES_OK);
    EXPECT_EQ(Messages(), std::vector<std::string>{Numbered(127)});
    // The failure takes configState back from 2 to 1, so the type chosen in the dialog is not
    // trusted for recording.
    EXPECT_EQ(Acq.configState, 1);
    ASSERT_TRUE(Shown(measure_));
    ui::SimulateCommit(measure_, MES_QUIT);

    // Run opens the measurement dialog instead of recording, and leaves lancement at 1 so the
    // recording follows once the set-up is done.
    kelta::Run();
    EXPECT_EQ(Acq.running, 0);
    EXPECT_TRUE(Shown(MeasurementPanel()));  // the set-up first, then the recording
    EXPECT_EQ(lancement, 1);
}

// ---- the chain into Run and Import MEM ------------------------------------------------------------

TEST_F(SetupDialogsTest, RunWithNothingSetUpLeadsThroughBothDialogsIntoARecording) {
    // A constant 4.25, so every stored point can be checked against it.
    Quiro(1).SetWaveform({sim::Wave::Constant, 0.0, 4.25, 0.0, 1.0});
    // With configState 0, Run first opens the communication dialog and records nothing yet.
    kelta::Run();
    comm_ = CommunicationPanel();
    ASSERT_TRUE(Shown(comm_));
    EXPECT_EQ(Acq.running, 0);
    Row(0, 200, 1);
    ui::SimulateCommit(comm_, COMM_OK);
    EXPECT_EQ(Acq.configState, 1);
    // Run is given again and asks for the measurement.
    measure_ = MeasurementPanel();
    ASSERT_TRUE(Shown(measure_));
    Pick(measure_, MES_TYPE1, 0);
    ui::SimulateCommit(measure_, MES_OK);
    EXPECT_EQ(Acq.configState, 2);
    EXPECT_EQ(Acq.running, 0);  // a second later
    // Polls events up to 500 times every 10 ms, about five seconds, until the delayed Run starts
    // the recording.
    for (int i = 0; i < 500 && Acq.running == 0; ++i) {
        ui::ProcessSystemEvents();
        usleep(10000);
    }
    ASSERT_EQ(Acq.running, 1);
    // The real timers are disabled so that only the three direct Cadence calls take readings.
    for (int t : {MAIN_TIMER, MAIN_FAST_TIMER, MAIN_TRIGGER_TIMER}) ui::SetCtrlAttribute(FenPrinc.main, t, ui::ATTR_ENABLED, 0);
    for (int i = 0; i < 3; ++i) Cadence(FenPrinc.main, MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
    EXPECT_EQ(Acq.nbPoints, 3);
    EXPECT_DOUBLE_EQ(point[0][2], 4.25);
    int rows = 0;
    ui::GetNumListItems(Info[0].panel, DATA_LIST, rows);
    EXPECT_EQ(rows, 3);
    // The chain has ended, so nothing is left waiting in lancement.
    EXPECT_EQ(lancement, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(SetupDialogsTest, MeasurementAskedFirstOpensTheCommunicationAndComesBack) {
    Quiro(2);
    Mesure[0].port = 2;
    Mesure[0].family = 200;
    OpenMeasure();
    // OK with no communication set up opens the communication dialog and sets confDMM to 1, so the
    // measurement dialog is shown again afterwards.
    ui::SimulateCommit(measure_, MES_OK);
    EXPECT_EQ(confDMM, 1);
    comm_ = CommunicationPanel();
    ASSERT_TRUE(Shown(comm_));
    ui::SimulateCommit(comm_, COMM_OK);
    EXPECT_EQ(Acq.configState, 1);
    // The communication OK clears confDMM and brings the same measurement dialog back, reusing its
    // handle.
    EXPECT_EQ(confDMM, 0);
    EXPECT_EQ(MeasurementPanel(), measure_);  // the same dialog, shown again
    EXPECT_TRUE(Shown(measure_));
    ui::SimulateCommit(measure_, MES_OK);
    EXPECT_EQ(Acq.configState, 2);
}

TEST_F(SetupDialogsTest, ImportMemWaitingForTheCommunicationIsGivenAfterIt) {
    Quiro(1);
    // lancement set to 10 stands for an Import MEM waiting for the communication.
    lancement = 10;
    OpenComm();
    Row(0, 200, 1);
    ui::SimulateCommit(comm_, COMM_OK);
    // The waiting import is issued through the file command hook once the communication is set,
    // and lancement is cleared.
    EXPECT_EQ(commands_, std::vector<int>{MENU_FILE_IMPORT});
    EXPECT_EQ(lancement, 0);
}

TEST_F(SetupDialogsTest, LeavingTheChainGivesUpTheWaitingRun) {
    Quiro(1);
    kelta::Run();
    EXPECT_EQ(lancement, 1);
    // Closing the dialog drops the pending Run and resets lancement.
    ui::SimulatePanelClose(CommunicationPanel());
    EXPECT_EQ(lancement, 0);
    OpenComm();
    Row(0, 200, 1);
    ui::SimulateCommit(comm_, COMM_OK);
    // A later OK neither runs nor opens the measurement dialog.
    EXPECT_EQ(commands_, std::vector<int>{});
    EXPECT_EQ(MeasurementPanel(), 0);
}

// ---- entry factor ------------------------------------------------------------------------------

TEST_F(SetupDialogsTest, TheFunctionDecidesWhichFactorFieldsAreOpen) {
    // Only channel 1 has a port, so channel 2's row is dimmed. Function 5 brings the stored unit
    // and constants into the fields.
    Mesure[0].port = 1;
    Mesure[0].factorKind = 5;
    Mesure[0].unit = "lux";
    Mesure[0].factorA = 2.5;
    Mesure[0].factorB = -1.0;
    Mesure[0].factorC = 0.125;
    OpenFactor();
    EXPECT_EQ(Int(factor_, FAC_FUNC1), 5);
    EXPECT_EQ(Text(factor_, FAC_UNIT1), "lux");
    EXPECT_EQ(Text(factor_, FAC_A1), "2.5");
    EXPECT_EQ(Text(factor_, FAC_C1), "0.125");
    EXPECT_EQ(Dimmed(factor_, FAC_FUNC2), 1);
    struct Case {
        int function, dimUnit, dimAB, dimC;
    } cases[] = {{1, 0, 0, 1}, {4, 0, 0, 1}, {5, 0, 0, 0}, {6, 0, 0, 0}, {0, 1, 1, 1}};
    // Function 0 dims every field; functions 1 and 4 leave only c dimmed; functions 5 and 6 open c
    // as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        Pick(factor_, FAC_FUNC1, c.function);
        EXPECT_EQ(Dimmed(factor_, FAC_UNIT1), c.dimUnit);
        EXPECT_EQ(Dimmed(factor_, FAC_A1), c.dimAB);
        EXPECT_EQ(Dimmed(factor_, FAC_B1), c.dimAB);
        EXPECT_EQ(Dimmed(factor_, FAC_C1), c.dimC);
    }
    // Back to none: the defaults again.
    EXPECT_EQ(Text(factor_, FAC_UNIT1), " ");
    EXPECT_EQ(Text(factor_, FAC_A1), "1");
    EXPECT_EQ(Text(factor_, FAC_B1), "0");
    EXPECT_EQ(Text(factor_, FAC_C1), "0");
}

TEST_F(SetupDialogsTest, FactorOkStoresValidNumbersOnly) {
    Mesure[0].port = 1;
    Mesure[1].port = 2;
    // A comma is read as a decimal point, magnitudes below 1e-12 are stored as 0, and 1e999 is
    // refused because it is beyond a double. c is refused only under function 6, which uses it.
    struct Case {
        const char* what;
        std::string a, b, c;
        int function;
        bool stored;
        double storedA, storedC;
    } cases[] = {
        {"plain numbers", "2", "-0.5", "3", 5, true, 2.0, 3.0},
        {"decimal comma", "2,5", "0", "0", 1, true, 2.5, 0.0},
        {"tiny to zero", "1e-13", "0", "0", 1, true, 0.0, 0.0},
        {"letters", "abc", "0", "0", 1, false, 0, 0},
        {"empty", "", "0", "0", 1, false, 0, 0},
        {"beyond a double", "1e999", "0", "0", 1, false, 0, 0},
        {"bad c used by exp", "1", "0", "x", 6, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder_->Clear();
        // Channel 2 is reset for each case, so a refused OK can be seen to leave it as it was.
        Mesure[1].factorKind = 0;
        Mesure[1].factorA = 1.0;
        OpenFactor();
        Pick(factor_, FAC_FUNC2, c.function);
        ui::SimulateTyping(factor_, FAC_UNIT2, "mV/K");
        ui::SimulateTyping(factor_, FAC_A2, c.a);
        if (c.a.empty()) ui::SetCtrlVal(factor_, FAC_A2, std::string());  // the user deleted it
        ui::SimulateTyping(factor_, FAC_B2, c.b);
        ui::SimulateTyping(factor_, FAC_C2, c.c);
        ui::SimulateCommit(factor_, FAC_OK);
        if (c.stored) {
            EXPECT_EQ(Messages(), std::vector<std::string>{});
            EXPECT_EQ(FactorPanel(), 0);
            EXPECT_EQ(Mesure[1].factorKind, c.function);
            EXPECT_EQ(Mesure[1].unit, "mV/K");
            EXPECT_EQ(Mesure[1].factorA, c.storedA);
            EXPECT_EQ(Mesure[1].factorC, c.storedC);
        } else {
            ASSERT_EQ(Messages().size(), 1u) << ui::GetActivePanel();
            // The message names the channel, then says that the entered text is not a number.
            EXPECT_NE(Messages()[0].find("Channel 2 : "), std::string::npos) << Messages()[0];
            EXPECT_NE(Messages()[0].find("is not a number"), std::string::npos) << Messages()[0];
            EXPECT_TRUE(Shown(factor_));
            EXPECT_EQ(Mesure[1].factorKind, 0);
            EXPECT_EQ(Mesure[1].factorA, 1.0);
            ui::SimulateCommit(factor_, FAC_QUIT);
        }
    }
}

// The unit field takes no more characters than the channel keeps: what it shows is what OK
// stores, and what the window's title shows.
TEST_F(SetupDialogsTest, TheUnitFieldTakesWhatTheChannelKeeps) {
    Mesure[0].port = 1;
    for (const bool paste : {false, true}) {
        SCOPED_TRACE(paste);
        OpenFactor();
        Pick(factor_, FAC_FUNC1, 1);
        if (paste) {
            ui::SetCtrlVal(factor_, FAC_UNIT1, std::string());
            ui::SimulatePaste(factor_, FAC_UNIT1, "kg/cm2xyz");
        } else {
            ui::SimulateTyping(factor_, FAC_UNIT1, "mV/cm2ab");  // eight characters
        }
        const std::string shown = Text(factor_, FAC_UNIT1);
        // Seven characters are kept: the eighth typed character, and the rest of a paste, are
        // dropped.
        EXPECT_EQ(shown, paste ? "kg/cm2x" : "mV/cm2a");
        ui::SimulateCommit(factor_, FAC_OK);
        ASSERT_EQ(FactorPanel(), 0);
        EXPECT_EQ(Mesure[0].unit, shown);
        std::string title;
        ui::GetPanelAttribute(Info[static_cast<std::size_t>(Mesure[0].window)].panel, ui::ATTR_TITLE, title);
        // The window title is the channel label followed by the unit exactly as stored.
        EXPECT_EQ(title, "Channel 1 : " + shown);
    }
}

// The constant c shown for the functions that do not use it (1 to 4) is kept as it stands,
// whether it came from the settings or was typed under another function; None resets it.
TEST_F(SetupDialogsTest, TheConstantCIsKeptAsTypedForEveryFunction) {
    Mesure[0].port = 1;
    Mesure[0].factorKind = 2;
    Mesure[0].factorC = 0.25;
    OpenFactor();
    // Function 2 does not use c, so the field is dimmed but still shows 0.25.
    EXPECT_EQ(Text(factor_, FAC_C1), "0.25");
    EXPECT_EQ(Dimmed(factor_, FAC_C1), 1);
    ui::SimulateCommit(factor_, FAC_OK);
    EXPECT_EQ(Mesure[0].factorKind, 2);
    EXPECT_EQ(Mesure[0].factorC, 0.25);

    struct Case {
        int typedUnder, kept;
        double c;
    } cases[] = {{5, 1, 3.0}, {6, 4, -1.5}, {5, 3, 0.0}, {6, 0, 0.0}};  // below 1e-12: 0
    // Each case types c under a function that opens it, then switches to the function that is
    // kept. 3 stays under 1, -1.5 under 4, 1e-13 becomes 0 under 3, and None resets 7 to 0.
    const char* typed[] = {"3", "-1.5", "1e-13", "7"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.kept);
        OpenFactor();
        Pick(factor_, FAC_FUNC1, c.typedUnder);
        ui::SimulateTyping(factor_, FAC_C1, typed[i]);
        Pick(factor_, FAC_FUNC1, c.kept);
        ui::SimulateCommit(factor_, FAC_OK);
        ASSERT_EQ(FactorPanel(), 0);
        EXPECT_EQ(Mesure[0].factorKind, c.kept);
        EXPECT_EQ(Mesure[0].factorC, c.c);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// ---- language ------------------------------------------------------------------------------------

TEST_F(SetupDialogsTest, OpenDialogsAreRelabelledWhenTheLanguageChanges) {
    Mesure[0].port = 1;
    Mesure[0].family = 100;
    Mesure[0].measType = 6;
    OpenComm();
    OpenMeasure();
    OpenFactor();
    std::string title;
    ui::GetPanelAttribute(measure_, ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Type of measurement");
    langue = 2;
    // Every open dialog is relabelled in place; the panels keep their handles and their current
    // choices.
    Changement_langue();
    ui::GetPanelAttribute(comm_, ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Kommunikation");
    ui::GetPanelAttribute(factor_, ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Eingangsfaktor");
    std::string label;
    ui::GetCtrlAttribute(comm_, COMM_CHANNEL2, ui::ATTR_LABEL_TEXT, label);
    EXPECT_EQ(label, "Kanal 2 :");
    EXPECT_EQ(Labels(measure_, MES_TYPE1)[0], "Spannung");
    EXPECT_EQ(Int(measure_, MES_TYPE1), 6);  // the choice stays
    EXPECT_EQ(Labels(factor_, FAC_FUNC1)[0], "Keine");
}

}  // namespace
}  // namespace kelta
