/*
 * Builds and handles the three channel set-up dialogs: each Open function fills a dialog's
 * controls from the channel records in Mesure, the callbacks dim and refill controls as the user
 * picks, and each OK reads the controls back into the records. Channel ch's control ids sit at
 * index ch of kComm, kMeasure and kFactor. Acq.configState tracks progress: 0 after a failed or
 * missing communication set-up, 1 after the communication OK, 2 after the measurement OK. Two
 * globals chain the dialogs: confDMM makes the communication OK reopen the measurement dialog, and
 * lancement 1 or 10 makes it issue Run or Import; CancelChain clears both.
 */
#include "acquisition/setup_dialogs.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/dialog.h"
#include "acquisition/records.h"
#include "acquisition/setup_menu.h"
#include "display/screen.h"
#include "display/windows.h"
#include "instrument/instrument.h"
#include "instrument/quiro/quiro.h"
#include "lang/language.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

// The family list's value for the ostra family; the instrument type it reports replaces it
// in the channel record at set-up.
constexpr int kFamilyOstraItem = 300;
// A quiro channel on USB keeps its port as the number plus this offset, e.g. number 3 with the USB
// box ticked is stored as 1003. CommunicationOk adds it, OpenCommunication strips it, and the
// duplicate-port check and ExplainPort skip numbers at or above it.
constexpr int kUsbPortOffset = 1000;

int g_comm = 0;     // communication dialog panel, 0 when closed
int g_measure = 0;  // measurement dialog panel
int g_factor = 0;   // entry-factor dialog panel

// Working copy of the ports, without the USB offset.
std::array<int, kChannels> com{};

// The control ids of one channel's row in the communication dialog.
struct CommRow {
    int on, family, port, usb, device;
};
constexpr std::array<CommRow, kChannels> kComm = {{
    {COMM_CHANNEL1, COMM_FAMILY1, COMM_PORT1, COMM_USB1, COMM_DEVICE1},
    {COMM_CHANNEL2, COMM_FAMILY2, COMM_PORT2, COMM_USB2, COMM_DEVICE2},
    {COMM_CHANNEL3, COMM_FAMILY3, COMM_PORT3, COMM_USB3, COMM_DEVICE3},
    {COMM_CHANNEL4, COMM_FAMILY4, COMM_PORT4, COMM_USB4, COMM_DEVICE4},
}};

// The control ids of one channel's row in the measurement dialog.
struct MeasureRow {
    int type, range, mode, ref;
};
constexpr std::array<MeasureRow, kChannels> kMeasure = {{
    {MES_TYPE1, MES_RANGE1, MES_MODE1, MES_REF1},
    {MES_TYPE2, MES_RANGE2, MES_MODE2, MES_REF2},
    {MES_TYPE3, MES_RANGE3, MES_MODE3, MES_REF3},
    {MES_TYPE4, MES_RANGE4, MES_MODE4, MES_REF4},
}};

// The control ids of one channel's row in the entry-factor dialog.
struct FactorRow {
    int caption, function, unit, a, b, c;
};
constexpr std::array<FactorRow, kChannels> kFactor = {{
    {FAC_CHANNEL1, FAC_FUNC1, FAC_UNIT1, FAC_A1, FAC_B1, FAC_C1},
    {FAC_CHANNEL2, FAC_FUNC2, FAC_UNIT2, FAC_A2, FAC_B2, FAC_C2},
    {FAC_CHANNEL3, FAC_FUNC3, FAC_UNIT3, FAC_A3, FAC_B3, FAC_C3},
    {FAC_CHANNEL4, FAC_FUNC4, FAC_UNIT4, FAC_A4, FAC_B4, FAC_C4},
}};

// Returns channel ch's record by reference, so writes through it change Mesure itself.
ChannelRecord& M(int ch) { return Mesure[static_cast<std::size_t>(ch)]; }

// The one-based label of a channel, e.g. ch 0 gives the translated channel word followed by " 1
// :"; it labels the rows and prefixes port messages.
std::string ChannelCaption(int ch) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %i :", tr::T(tr::canal), ch + 1);
    return buf;
}


// Fills a list with (label, value) items, emptied first.
struct Entry {
    const char* label;
    int value;
};
// Each item is inserted at index -1, and the list is cleared first, so an empty vector leaves the
// control empty.
void FillList(int panel, int control, const std::vector<Entry>& items) {
    ui::ClearListCtrl(panel, control);
    for (const Entry& e : items) ui::InsertListItem(panel, control, -1, e.label, e.value);
}


}  // namespace

// ---- communication ------------------------------------------------------------------------

std::string DeviceText(int port) {
    // DescribeSerialPort classifies the number, and each state picks its own translated format,
    // filled with the device's display path.
    const SerialPortStatus s = DescribeSerialPort(port);
    const std::string device = DisplayPath(s.device);
    char buf[600];
    switch (s.state) {
        case SerialPortStatus::Available: std::snprintf(buf, sizeof buf, tr::T(tr::portPret), device.c_str()); break;
        case SerialPortStatus::Missing: std::snprintf(buf, sizeof buf, tr::T(tr::portAbsent), device.c_str()); break;
        case SerialPortStatus::NotSerial: std::snprintf(buf, sizeof buf, tr::T(tr::portNonSerie), device.c_str()); break;
        case SerialPortStatus::NoPermission:
            // Only the portRefus format takes a second argument, the group name that the status
            // reports.
            if (s.group.empty())
                std::snprintf(buf, sizeof buf, tr::T(tr::portInterdit), device.c_str());
            else
                std::snprintf(buf, sizeof buf, tr::T(tr::portRefus), device.c_str(), s.group.c_str());
            break;
        // The empty result tells callers such as ExplainPort that there is nothing to show.
        case SerialPortStatus::InvalidNumber: return "";
    }
    return buf;
}

namespace {

// Reads the live control values, not the record, so the text follows choices not yet confirmed
// with OK; a switched-off channel shows an empty text, and a quiro channel on USB shows the USB
// text instead of a serial device.
void ShowDevice(int ch) {
    const CommRow& r = kComm[static_cast<std::size_t>(ch)];
    std::string text;
    if (CtrlInt(g_comm, r.on) == 1) {
        if (CtrlInt(g_comm, r.family) == kFamilyQuiro && CtrlInt(g_comm, r.usb) == 1)
            text = tr::T(tr::portUsb);
        else
            text = DeviceText(CtrlInt(g_comm, r.port));
    }
    ui::SetCtrlVal(g_comm, r.device, text);
}

// The port number control is dimmed while the USB box is ticked.
void UsbStep(int ch) {
    const CommRow& r = kComm[static_cast<std::size_t>(ch)];
    DimCtrl(g_comm, r.port, CtrlInt(g_comm, r.usb) == 1);
}

// The port is enabled first so that leaving quiro undoes a dimming left by the USB box; the USB
// box is enabled only for quiro, and then UsbStep applies its current state again.
void FamilyStep(int ch) {
    const CommRow& r = kComm[static_cast<std::size_t>(ch)];
    DimCtrl(g_comm, r.port, false);
    const bool quiro = CtrlInt(g_comm, r.family) == kFamilyQuiro;
    DimCtrl(g_comm, r.usb, !quiro);
    if (quiro) UsbStep(ch);
}

// Switching a channel off dims its family, port and USB controls; switching it on enables family
// and port and lets FamilyStep decide the USB box and the port's final state.
void SwitchStep(int ch) {
    const CommRow& r = kComm[static_cast<std::size_t>(ch)];
    if (CtrlInt(g_comm, r.on) == 0) {
        DimCtrl(g_comm, r.family, true);
        DimCtrl(g_comm, r.port, true);
        DimCtrl(g_comm, r.usb, true);
    } else {
        DimCtrl(g_comm, r.family, false);
        DimCtrl(g_comm, r.port, false);
        FamilyStep(ch);
    }
}

// After a port could not be opened: what the device is missing, in words, besides the
// numbered message.
void ExplainPort(int ch, int port) {
    // Port 0 means no port, and numbers at or above the USB offset name no serial device, so
    // neither gets an explanation.
    if (port <= 0 || port >= kUsbPortOffset) return;
    const SerialPortStatus s = DescribeSerialPort(port);
    std::string text;
    // A port that exists and may be opened yet still failed is reported as occupied.
    if (s.state == SerialPortStatus::Available) {
        char buf[600];
        std::snprintf(buf, sizeof buf, tr::T(tr::portOccupe), DisplayPath(s.device).c_str());
        text = buf;
    } else {
        text = DeviceText(port);
    }
    // An empty text means the number names no device: only the numbered message was shown.
    if (text.empty()) return;
    ui::MessagePopup(tr::T(tr::communication), ChannelCaption(ch) + " " + text);
}

// Channels are processed in order and their records are written as they go, so a failure on one
// channel leaves the records of the channels before it already changed; configState is set to 0
// first, so that state stays 0 unless every channel succeeds.
bool CommunicationOk() {
    Acq.configState = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        const CommRow& r = kComm[static_cast<std::size_t>(ch)];
        ChannelRecord& m = M(ch);
        // A switched-off channel keeps port 0 and the varel family as its neutral state.
        if (CtrlInt(g_comm, r.on) == 0) {
            m.port = 0;
            m.family = kFamilyVarel;
            continue;
        }
        const int family = CtrlInt(g_comm, r.family, kFamilyQuiro);
        int port = CtrlInt(g_comm, r.port);
        if (family == kFamilyQuiro && CtrlInt(g_comm, r.usb) == 1) port += kUsbPortOffset;
        m.port = port;
        // An ostra instrument keeps the type it reported while the family stays ostra.
        if (family != kFamilyOstraItem || m.family == kFamilyVarel || m.family == kFamilyQuiro) m.family = family;
        // Only serial numbers are compared, and only with lower channels, whose ports this pass
        // has already stored; e.g. channel 2 (ch 1) repeating channel 1's port shows error 219.
        if (port < kUsbPortOffset)
            for (int lower = 0; lower < ch; ++lower)
                if (M(lower).port == port) {
                    Popup_erreur((ch + 1) * 100 + 19);
                    return false;
                }
        // A nonzero result from Init_DMM is shown as code plus 100 per channel number, e.g. code
        // 21 on ch 0 shows 121; codes 19 and 21 also get the wording of ExplainPort, and the
        // dialog stays open.
        const int result = Init_DMM(port, m.family, ch);
        if (result != 0) {
            Popup_erreur(result + (ch + 1) * 100);
            if (result == 19 || result == 21) ExplainPort(ch, port);
            ShowDevice(ch);
            return false;
        }
    }
    Acq.configState = 1;
    return true;
}

// ---- measurement ----------------------------------------------------------------------------

enum class Kind { Varel, Quiro, Other };
// Every family that is neither varel nor quiro, including ostra and any type an ostra instrument
// reported, counts as Other.
Kind KindOf(int family) {
    return family == kFamilyVarel ? Kind::Varel : family == kFamilyQuiro ? Kind::Quiro : Kind::Other;
}

// Values count up from first in list order, e.g. Numbered({"DC", "AC", "AC+DC"}) gives 0, 1 and 2;
// these values are what the record stores as range or mode.
std::vector<Entry> Numbered(std::initializer_list<const char*> labels, int first = 0) {
    std::vector<Entry> out;
    int v = first;
    for (const char* l : labels) out.push_back({l, v++});
    return out;
}

// Quiro has its own scale; varel and the other families share one list that differs only in its
// top entry.
std::vector<Entry> VoltageRanges(Kind k) {
    if (k == Kind::Quiro) return Numbered({"Auto Range", "100mV", "1000 mV", "10 V", "100 V", "1000 V"});
    return Numbered({"Auto Range", "500mV", "5 V", "50 V", "500 V", k == Kind::Varel ? "600 V" : "750/1000 V"});
}
std::vector<Entry> CurrentRanges(Kind k) {
    if (k == Kind::Quiro)
        return Numbered({"Auto Range", "1000 \xB5" "A", "10 mA", "100 mA", "1000 mA", "10 A", "20 A"});
    return Numbered({"Auto Range", "500 \xB5" "A", "5 mA", "50 mA", "500 mA", "10 A"});
}
std::vector<Entry> CapacitanceRanges(Kind k) {
    if (k == Kind::Quiro)
        return Numbered({"Auto Range", "10 nF", "100 nF", "1000 nF", "10 \xB5" "F", "100 \xB5" "F", "1000 \xB5" "F", "10 mF"});
    return Numbered({"Auto Range", "50 nF", "500 nF", "5 \xB5" "F", "50 \xB5" "F", "500 \xB5" "F", "5000 \xB5" "F", "50 mF"});
}
std::vector<Entry> ResistanceRanges(Kind k) {
    if (k == Kind::Quiro)
        return Numbered({"Auto Range", "1000 Ohm", "10 kOhm", "100 kOhm", "1000 kOhm", "10 MOhm", "50 MOhm"});
    return Numbered({"Auto Range", "500 Ohm", "5 kOhm", "50 kOhm", "500 kOhm", "5 MOhm", "50 MOhm"});
}
// DC 0, AC 1, AC+DC 2: the mode values shared by several types.
const std::vector<Entry> kAcDc = Numbered({"DC", "AC", "AC+DC"});

// A disabled control is emptied as well as dimmed, so it never shows entries left from a previous
// type.
void SetList(int control, bool enabled, const std::vector<Entry>& items) {
    FillList(g_measure, control, enabled ? items : std::vector<Entry>{});
    DimCtrl(g_measure, control, !enabled);
}

// The range, mode and reference-resistance controls of channel ch for its type t.
void TypeStep(int ch) {
    // Works from the type currently selected in the dialog, not the record's. The
    // reference-resistance field starts dimmed and is enabled again only by resistive power and dB
    // on a varel or quiro channel.
    const MeasureRow& r = kMeasure[static_cast<std::size_t>(ch)];
    const Kind k = KindOf(M(ch).family);
    const bool registerFamily = k == Kind::Quiro, textFamily = k == Kind::Varel;
    DimCtrl(g_measure, r.ref, true);
    // Type values 0 to 8 follow the order FillTypeList gives them, and 9 is "V x A".
    switch (CtrlInt(g_measure, r.type)) {
        case 0:
            SetList(r.range, true, VoltageRanges(k));
            SetList(r.mode, true, kAcDc);
            break;
        case 1:
            SetList(r.range, true, CurrentRanges(k));
            SetList(r.mode, true, kAcDc);
            break;
        case 2:
            SetList(r.range, true, CapacitanceRanges(k));
            SetList(r.mode, false, {});
            break;
        case 3:
            SetList(r.range, true, ResistanceRanges(k));
            SetList(r.mode, false, {});
            break;
        case 4:  // resistive power
            SetList(r.range, k != Kind::Other, Numbered({"W = U\xB2 / R", "W = R x I\xB2"}));
            SetList(r.mode, k != Kind::Other, kAcDc);
            if (k != Kind::Other) DimCtrl(g_measure, r.ref, false);
            break;
        case 5:  // dB
            SetList(r.range, false, {});
            // Quiro's dB list keeps AC at 1 and AC+DC at 2, so its values match those of kAcDc.
            SetList(r.mode, k != Kind::Other, registerFamily ? std::vector<Entry>{{"AC", 1}, {"AC+DC", 2}} : kAcDc);
            if (k != Kind::Other) DimCtrl(g_measure, r.ref, false);
            break;
        case 6:  // frequency
            // Quiro's list starts at value 1 because it has no Auto Range, so 100mV is 1 here as
            // in VoltageRanges; for the other families only varel gets an enabled range list, and
            // only quiro gets the two frequency modes.
            if (registerFamily)
                SetList(r.range, true, Numbered({"100mV", "1000 mV", "10 V", "100 V", "1000 V"}, 1));
            else
                SetList(r.range, textFamily,
                        Numbered({"Auto Range", "5 Hz", "50 Hz", "500 Hz", "5 kHz", "50 kHz", "500 kHz", "5 MHz"}));
            SetList(r.mode, registerFamily, {{"<900 kHz", 0}, {">900 kHz", 1}});
            break;
        case 7:  // diode
            SetList(r.range, false, {});
            SetList(r.mode, false, {});
            break;
        case 8: {  // temperature: the sensor list takes the range's place
            std::vector<Entry> sensors;
            // For quiro the sensors depend on the model: the first model offers thermocouples J
            // (2) and K (3), the others Pt100 (0) and Pt1000 (1); the other families number Pt100
            // 1 and Pt1000 0.
            if (registerFamily)
                sensors = modelQuiro == QuiroFirstModelCode() ? std::vector<Entry>{{"TC J", 2}, {"TC K", 3}}
                                                              : std::vector<Entry>{{"Pt100", 0}, {"Pt1000", 1}};
            else
                sensors = {{"Pt100", 1}, {"Pt1000", 0}};
            SetList(r.range, true, sensors);
            std::vector<Entry> units = {{"\xB0" "C", 0}, {"\xB0" "F", 1}};
            // The kelvin unit, value 2, is offered only to varel and quiro.
            if (k != Kind::Other) units.push_back({"K", 2});
            SetList(r.mode, true, units);
            break;
        }
        // Quiro gets the voltage ranges and modes for these types; the other families get no range
        // and a sign choice, + as 0 and - as 1.
        default:  // 9, 10
            if (registerFamily) {
                SetList(r.range, true, VoltageRanges(k));
                SetList(r.mode, true, kAcDc);
            } else {
                SetList(r.range, false, {});
                SetList(r.mode, true, {{"+", 0}, {"-", 1}});
            }
            break;
    }
}

// The measurement types a channel offers: the first nine, less "Resistive power" and "dB"
// for a register-family instrument other than the third model, with "V x A" unless it is the
// first model.
void FillTypeList(int ch) {
    const MeasureRow& r = kMeasure[static_cast<std::size_t>(ch)];
    const int family = M(ch).family;
    const bool dbm = family == kFamilyVarel || family == kFamilyQuiro;
    std::vector<Entry> items;
    // Type 5 is labelled dBm for varel and quiro and takes its translated name for the other
    // families.
    for (int t = 0; t < 9; ++t) items.push_back({t == 5 && dbm ? "dBm" : tr::MesureText(t), t});
    if (ChannelConnected(ch) && family == kFamilyQuiro) {
        const int first = QuiroFirstModelCode();
        // The erase removes positions 4 and 5, which are types 4 and 5 only because the list holds
        // 0 to 8 in order at this point; "V x A" is appended after it, so the erase must come
        // first.
        if (modelQuiro != first + 2) items.erase(items.begin() + 4, items.begin() + 6);
        if (modelQuiro != first) items.push_back({"V x A", 9});
    }
    FillList(g_measure, r.type, items);
}

// Shows channel ch's set-up in its row.
void ShowMeasurement(int ch) {
    // A disconnected channel's row is dimmed and left unfilled. The type is selected before
    // TypeStep so the range and mode lists are built for that type; only then can the record's
    // range and mode be selected in them.
    const MeasureRow& r = kMeasure[static_cast<std::size_t>(ch)];
    const ChannelRecord& m = M(ch);
    const bool on = ChannelConnected(ch);
    for (int control : {r.type, r.range, r.mode}) DimCtrl(g_measure, control, !on);
    DimCtrl(g_measure, r.ref, true);
    if (!on) return;
    SelectItemValue(g_measure, r.type, m.measType);
    TypeStep(ch);
    SelectItemValue(g_measure, r.range, m.range);
    SelectItemValue(g_measure, r.mode, m.mode);
    ui::SetCtrlVal(g_measure, r.ref, m.refOhm);
}

// The graph windows are built anew for the channels' new set-up, and tiled.
void RebuildWindows() {
    CloseGraphWindows();
    // The fromFile mark is cleared on every channel before the windows are rebuilt.
    for (ChannelRecord& m : Mesure) m.fromFile = 0;
    RebuildChannelWindows();
}

// Readings in memory go when the channels change: the user says so first.
bool MayDiscardReadings() {
    // With no readings in memory nothing is asked; otherwise true only when the first button is
    // chosen.
    if (Acq.nbPoints == 0) return true;
    return ui::GenericMessagePopup(tr::T(tr::attention), tr::T(tr::effacerDonnees), tr::CmdOui(), tr::CmdNon(), "", 1,
                                   2) == 1;
}

// The point count and tick position go back to zero with the stored data, so the next reading is
// point 0.
void DiscardReadings() {
    ClearRecording();
    Acq.nbPoints = 0;
    pas_x = 0;
}

void MeasurementOk() {
    // Declining the discard leaves the records and the dialog as they were.
    if (!MayDiscardReadings()) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = M(ch);
        const MeasureRow& r = kMeasure[static_cast<std::size_t>(ch)];
        // A channel without a port gets its factor, trigger and filter set back to none with a = 1
        // and the other values 0.
        if (m.port == 0) {
            m.factorKind = 0, m.factorA = 1.0, m.factorB = 0.0, m.factorC = 0.0;
            m.trigKind = 0, m.trigV1 = 0.0, m.trigV2 = 0.0;
            m.filterKind = 0, m.filterV1 = 0.0, m.filterV2 = 0.0;
            continue;
        }
        // The choices are stored before configState is checked, so when the communication dialog
        // is chained in, the reopened measurement dialog shows them again.
        m.measType = CtrlInt(g_measure, r.type);
        m.range = CtrlInt(g_measure, r.range);
        m.mode = CtrlInt(g_measure, r.mode);
        m.refOhm = CtrlInt(g_measure, r.ref, m.refOhm);
    }
    if (Acq.configState == 0) {
        // No communication yet: it opens first, and its OK brings this dialog back.
        confDMM = 1;
        OpenCommunication();
        return;
    }
    // Instruments are configured in channel order and the first failure stops the loop, so
    // channels before it already hold the new set-up.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (M(ch).port == 0) continue;
        ui::SetWaitCursor(1);
        if (const int result = Config_DMM(ch); result != 0) {
            // The record holds the new set-up, the instrument not: the measurement must be set
            // up again before a Run (the communication stays).
            Acq.configState = 1;
            Popup_erreur(result + (ch + 1) * 100);
            return;
        }
    }
    // The readings go and the windows are rebuilt only once every connected instrument accepted
    // its set-up; configState 2 then marks the set-up complete.
    DiscardReadings();
    RebuildWindows();
    CloseDialog(g_measure);
    Acq.configState = 2;
    // A Run that was waiting for the set-up is cleared here and issued one second later through
    // CallAfter, after this callback has closed the dialog.
    if (lancement == 1) {
        lancement = 0;
        ui::CallAfter(1.0, [] { FileCommand(MENU_FILE_RUN); });
    }
}

// ---- entry factor ---------------------------------------------------------------------------

void FillFunctionList(int ch) {
    // The current selection is read before the refill and selected again afterwards, so a language
    // change keeps the chosen function; values 0 to 6 follow the list, and only 5 and 6 use c.
    const int control = kFactor[static_cast<std::size_t>(ch)].function;
    int current = 0;
    const bool had = ui::GetCtrlVal(g_factor, control, current) == 0;
    FillList(g_factor, control,
             {{tr::T(tr::aucune), 0},
              {"a\xB7x + b", 1},
              {"a\xB7|x| + b", 2},
              {"a\xB7x\xB2 + b", 3},
              {"a\xB7log10(x) + b", 4},
              {"a\xB7sqrt(x + c) + b", 5},
              {"a\xB7" "exp(c\xB7x) + b", 6}});
    if (had) SelectItemValue(g_factor, control, current);
}

void FunctionStep(int ch) {
    const FactorRow& r = kFactor[static_cast<std::size_t>(ch)];
    // Function 0 dims every field and shows the neutral values a = 1, b = 0, c = 0 with a blank
    // unit; any other function enables unit, a and b, and c only for 5 and 6.
    const int f = CtrlInt(g_factor, r.function);
    if (f == 0) {
        for (int control : {r.unit, r.a, r.b, r.c}) DimCtrl(g_factor, control, true);
        ui::SetCtrlVal(g_factor, r.unit, " ");
        ShowNumberField(g_factor, r.a, 1.0);
        ShowNumberField(g_factor, r.b, 0.0);
        ShowNumberField(g_factor, r.c, 0.0);
        return;
    }
    for (int control : {r.unit, r.a, r.b}) DimCtrl(g_factor, control, false);
    DimCtrl(g_factor, r.c, f < 5);
}

bool FactorOk() {
    // Every field is read before anything is stored: a wrong one changes nothing.
    struct Read {
        int kind;
        std::string unit;
        double a, b, c;
    };
    std::array<Read, kChannels> read{};
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ChannelConnected(ch)) continue;
        const FactorRow& r = kFactor[static_cast<std::size_t>(ch)];
        Read& x = read[static_cast<std::size_t>(ch)];
        x.kind = CtrlInt(g_factor, r.function);
        ui::GetCtrlVal(g_factor, r.unit, x.unit);
        // The unit is cut to the length the record keeps, and an empty unit becomes one space, the
        // blank FunctionStep also shows.
        if (x.unit.size() > kUnitMax) x.unit.resize(kUnitMax);
        if (x.unit.empty()) x.unit = " ";
        x.a = 1.0, x.b = 0.0, x.c = 0.0;
        // Function 0 stores the neutral a = 1, b = 0, c = 0 without reading the fields.
        if (x.kind == 0) continue;
        // A field that cannot be read returns false, and Config_facteur then keeps the dialog
        // open.
        if (!ReadNumberField(g_factor, r.a, ch, x.a) || !ReadNumberField(g_factor, r.b, ch, x.b)) return false;
        if (x.kind >= 5) {
            if (!ReadNumberField(g_factor, r.c, ch, x.c)) return false;
        } else {
            // Functions 1 to 4 do not use c, and its field is closed: the value it shows is kept
            // as it stands (one that is no number leaves the channel's own).
            std::string text;
            ui::GetCtrlVal(g_factor, r.c, text);
            if (!ParseNumberText(text, x.c)) x.c = M(ch).factorC;
        }
    }
    // The discard question comes after every field was read, so refusing it also changes nothing.
    if (!MayDiscardReadings()) return false;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ChannelConnected(ch)) continue;
        const Read& x = read[static_cast<std::size_t>(ch)];
        ChannelRecord& m = M(ch);
        m.factorKind = x.kind;
        m.unit = x.unit;
        m.factorA = x.a, m.factorB = x.b, m.factorC = x.c;
    }
    DiscardReadings();
    Maj_connexion();
    return true;
}

// Leaving the communication or measurement dialog without OK gives up the Run or Import MEM
// that was waiting for the set-up, so that a later OK does not start it by surprise.
void CancelChain() {
    lancement = 0;
    confDMM = 0;
}

bool IsCommit(int event) { return event == ui::EVENT_COMMIT; }

}  // namespace

// ---- labels -------------------------------------------------------------------------------------

void Traduc_communication() {
    // Does nothing while the dialog is closed; the device texts are refreshed too, since
    // DeviceText and ShowDevice build translated text.
    if (g_comm <= 0) return;
    ui::SetPanelAttribute(g_comm, ui::ATTR_TITLE, tr::T(tr::communication));
    ui::SetCtrlAttribute(g_comm, COMM_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    for (int ch = 0; ch < kChannels; ++ch) {
        ui::SetCtrlAttribute(g_comm, kComm[static_cast<std::size_t>(ch)].on, ui::ATTR_LABEL_TEXT, ChannelCaption(ch));
        ShowDevice(ch);
    }
}

void Traduc_typedemesure() {
    if (g_measure <= 0) return;
    ui::SetPanelAttribute(g_measure, ui::ATTR_TITLE, tr::T(tr::typemes));
    ui::SetCtrlAttribute(g_measure, MES_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlVal(g_measure, MES_TYPE_CAPTION, tr::T(tr::typemes));
    ui::SetCtrlVal(g_measure, MES_RANGE_CAPTION, tr::T(tr::gamme));
    ui::SetCtrlVal(g_measure, MES_MODE_CAPTION, tr::T(tr::mode));
    for (int ch = 0; ch < kChannels; ++ch) {
        const int control = kMeasure[static_cast<std::size_t>(ch)].type;
        ui::SetCtrlAttribute(g_measure, control, ui::ATTR_LABEL_TEXT, ChannelCaption(ch));
        int current = 0;
        // The type list is rebuilt because its labels are translated, and the previous selection
        // is restored when it could be read.
        const bool had = ui::GetCtrlVal(g_measure, control, current) == 0;
        FillTypeList(ch);
        if (had) SelectItemValue(g_measure, control, current);
    }
}

void Traduc_sonde() {
    if (g_factor <= 0) return;
    ui::SetPanelAttribute(g_factor, ui::ATTR_TITLE, tr::T(tr::panel_sonde));
    ui::SetCtrlAttribute(g_factor, FAC_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlVal(g_factor, FAC_FUNC_CAPTION, tr::T(tr::typefonc));
    ui::SetCtrlVal(g_factor, FAC_UNIT_CAPTION, tr::T(tr::unite));
    for (int ch = 0; ch < kChannels; ++ch) {
        ui::SetCtrlVal(g_factor, kFactor[static_cast<std::size_t>(ch)].caption, ChannelCaption(ch));
        FillFunctionList(ch);
    }
}

// ---- opening ------------------------------------------------------------------------------------

void OpenCommunication() {
    // Nothing happens when LoadDialog returns 0 or less.
    if (LoadDialog(COMM, g_comm, Traduc_communication, CancelChain) <= 0) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        const CommRow& r = kComm[static_cast<std::size_t>(ch)];
        FillList(g_comm, r.family, {{"varel", kFamilyVarel}, {"quiro", kFamilyQuiro}, {"ostra", kFamilyOstraItem}});
        const ChannelRecord& m = M(ch);
        com[static_cast<std::size_t>(ch)] = m.port;
        if (m.port == 0) {
            ui::SetCtrlVal(g_comm, r.on, 0);
        } else {
            ui::SetCtrlVal(g_comm, r.on, 1);
            // A record with any family other than varel or quiro selects the ostra item of the
            // list.
            SelectItemValue(g_comm, r.family, KindOf(m.family) == Kind::Other ? kFamilyOstraItem : m.family);
            int& port = com[static_cast<std::size_t>(ch)];
            // A port above the offset is stripped back to its serial number; the USB box is ticked
            // only when the family is quiro.
            if (port > kUsbPortOffset) {
                if (m.family == kFamilyQuiro) ui::SetCtrlVal(g_comm, r.usb, 1);
                port -= kUsbPortOffset;
            }
            // A port outside 1 to kMaxPortNumber, such as 0, leaves the control's own value.
            if (port >= 1 && port <= kMaxPortNumber) ui::SetCtrlVal(g_comm, r.port, port);
        }
        // Calling the callback as a commit on the on switch runs SwitchStep and ShowDevice, so the
        // dimming and device text match the values just loaded.
        Config_communication(g_comm, r.on, ui::EVENT_COMMIT, nullptr, 0, 0);
    }
    ShowDialog(g_comm);
}

void OpenMeasurement() {
    // When chained from the communication dialog, the measurement panel is still loaded, because
    // MeasurementOk opened the communication dialog without closing it.
    if (confDMM == 0 || g_measure <= 0) {
        if (LoadDialog(MES, g_measure, Traduc_typedemesure, CancelChain) <= 0) return;
    } else {
        Traduc_typedemesure();  // the same panel, its lists rebuilt for the new communication
    }
    // The records already hold the choices stored by MeasurementOk, so the chained reopening shows
    // them again.
    for (int ch = 0; ch < kChannels; ++ch) ShowMeasurement(ch);
    ShowDialog(g_measure);
}

void OpenFactor() {
    // No cancel function is given, since the factor dialog takes no part in the Run or Import
    // chain.
    if (LoadDialog(FAC, g_factor, Traduc_sonde) <= 0) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        const FactorRow& r = kFactor[static_cast<std::size_t>(ch)];
        const ChannelRecord& m = M(ch);
        if (!ChannelConnected(ch)) {
            DimCtrl(g_factor, r.function, true);
            for (int control : {r.unit, r.a, r.b, r.c}) DimCtrl(g_factor, control, true);
            continue;
        }
        DimCtrl(g_factor, r.function, false);
        SelectItemValue(g_factor, r.function, m.factorKind);
        // The field takes no more than the channel keeps.
        ui::SetCtrlAttribute(g_factor, r.unit, ui::ATTR_MAX_ENTRY_LENGTH, static_cast<int>(kUnitMax));
        ui::SetCtrlVal(g_factor, r.unit, m.unit);
        ShowNumberField(g_factor, r.a, m.factorA);
        ShowNumberField(g_factor, r.b, m.factorB);
        ShowNumberField(g_factor, r.c, m.factorC);
        // The commit on the function list runs FunctionStep, so the fields' dimming matches the
        // loaded function.
        Config_facteur(g_factor, r.function, ui::EVENT_COMMIT, nullptr, 0, 0);
    }
    ShowDialog(g_factor);
}

// ---- callbacks ----------------------------------------------------------------------------------

int Config_communication(int panel, int control, int event, void*, int, int) {
    // Events other than a commit, and events from any panel but the communication dialog, are
    // ignored.
    if (!IsCommit(event) || panel != g_comm) return 0;
    if (control == COMM_QUIT) {
        CancelChain();
        CloseDialog(g_comm);
        return 0;
    }
    if (control == COMM_OK) {
        // On failure the error was already shown and the dialog stays open.
        if (!CommunicationOk()) return 0;
        CloseDialog(g_comm);
        // The chained measurement dialog is reopened before confDMM is cleared, because
        // OpenMeasurement reuses its panel only while confDMM is 1.
        if (confDMM == 1) {
            OpenMeasurement();
            confDMM = 0;
        }
        // lancement 1 is left set here, while 10 is cleared before Import is issued.
        if (lancement == 1) {
            FileCommand(MENU_FILE_RUN);
        } else if (lancement == 10) {
            lancement = 0;
            FileCommand(MENU_FILE_IMPORT);
        }
        return 0;
    }
    // A change to any of a row's four controls refreshes that row's device text; a port change
    // only refreshes it.
    for (int ch = 0; ch < kChannels; ++ch) {
        const CommRow& r = kComm[static_cast<std::size_t>(ch)];
        if (control == r.on) SwitchStep(ch);
        else if (control == r.family) FamilyStep(ch);
        else if (control == r.usb) UsbStep(ch);
        else if (control != r.port) continue;
        ShowDevice(ch);
    }
    return 0;
}

int Config_mesure(int panel, int control, int event, void*, int, int) {
    if (!IsCommit(event) || panel != g_measure) return 0;
    if (control == MES_QUIT) {
        CancelChain();
        CloseDialog(g_measure);
        return 0;
    }
    if (control == MES_OK) {
        MeasurementOk();
        return 0;
    }
    for (int ch = 0; ch < kChannels; ++ch)
        if (control == kMeasure[static_cast<std::size_t>(ch)].type) TypeStep(ch);
    return 0;
}

int Config_facteur(int panel, int control, int event, void*, int, int) {
    if (!IsCommit(event) || panel != g_factor) return 0;
    if (control == FAC_QUIT) {
        CloseDialog(g_factor);
        return 0;
    }
    if (control == FAC_OK) {
        // The dialog closes only when every field was read and the discard was accepted.
        if (FactorOk()) CloseDialog(g_factor);
        return 0;
    }
    for (int ch = 0; ch < kChannels; ++ch)
        if (control == kFactor[static_cast<std::size_t>(ch)].function) FunctionStep(ch);
    return 0;
}

int CommunicationPanel() { return g_comm; }
int MeasurementPanel() { return g_measure; }
int FactorPanel() { return g_factor; }

void RegisterSetupDialogCallbacks() {
    ui::RegisterCallback("Config_communication", Config_communication);
    ui::RegisterCallback("Config_mesure", Config_mesure);
    ui::RegisterCallback("Config_facteur", Config_facteur);
}

}  // namespace kelta
