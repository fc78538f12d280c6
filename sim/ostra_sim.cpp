/*
 * Simulates a multimeter that speaks short CR-ended ASCII messages over a pseudo-terminal. OnBytes
 * splits incoming bytes at each CR and passes each message to Handle. "35" is answered with a
 * status string, "30" with a reading, and any other message is a set-up that Apply parses into a
 * function, range, temperature or reference-resistance change, answered ACK or NAK. Status and
 * reading replies pass through Faulted, which can replace, truncate or pad them according to the
 * fault set by SetFault. All state sits behind StateMutex, taken by every public setter and getter
 * and by OnBytes. The switch position decides which functions are accepted and which display
 * ranges a reading uses.
 */
#include "sim/ostra_sim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <span>

namespace kelta::sim {
namespace {

// Whatever remains after every complete message is taken out is cleared once it passes 256
// characters, so a stream without CR cannot grow the buffer without end. A shorter partial message
// waits for the next bytes.
constexpr std::size_t kMaxInput = 256;  // a line longer than this without CR is noise
// Length, before the CR, that the Oversize fault pads a status or reading reply to.
constexpr std::size_t kOversize = 200;
// Switch position at which Handle answers nothing at all.
constexpr int kOffPosition = 7;

// What the display shows, from the function and the switch position.
enum class Kind { Volt, MilliVolt, Amp, Ohm, Farad, Diode, Temperature, Db, Power, Hertz, Duty, Pulse };

// One range of the display: values below fullScale are shown divided by multiplier with
// `decimals` decimals in six characters; decimals -1 chooses them from the magnitude.
struct DisplayRange {
    int number;  // range number of "24:n"
    // A value whose magnitude is at or above fullScale does not fit this range.
    double fullScale;
    char prefix;
    // The value is divided by multiplier before display. In ohm range 1, with prefix 'k' and
    // multiplier 1e3, 1234 ohms show as "1.2340".
    double multiplier;
    int decimals;
};

// Five-digit display.
constexpr DisplayRange kVolt[] = {
    {1, 5, ' ', 1, 4}, {2, 50, ' ', 1, 3}, {3, 500, ' ', 1, 2}, {4, 1000, ' ', 1, 1}};
constexpr DisplayRange kMilliVolt[] = {{0, 0.5, 'm', 1e-3, 2}};
// Ranges are listed smallest first, the order automatic ranging climbs. Range 5, the ampere range,
// sits alone in kAmpere, so that positions 9 to 13 can each take one range.
constexpr DisplayRange kAmp[] = {
    {0, 500e-6, 'u', 1e-6, 2}, {1, 5e-3, 'm', 1e-3, 4}, {2, 50e-3, 'm', 1e-3, 3}, {3, 0.5, 'm', 1e-3, 2}};
constexpr DisplayRange kAmpere[] = {{5, 10, ' ', 1, 3}};
constexpr DisplayRange kOhm[] = {{0, 500, ' ', 1, 2},   {1, 5e3, 'k', 1e3, 4}, {2, 5e4, 'k', 1e3, 3},
                                 {3, 5e5, 'k', 1e3, 2}, {4, 5e6, 'M', 1e6, 4}, {5, 5e7, 'M', 1e6, 3}};
// Four-digit displays: the same ranges with one decimal less.
constexpr DisplayRange kVoltShort[] = {
    {1, 5, ' ', 1, 3}, {2, 50, ' ', 1, 2}, {3, 500, ' ', 1, 1}, {4, 1000, ' ', 1, 0}};
constexpr DisplayRange kMilliVoltShort[] = {{0, 0.5, 'm', 1e-3, 1}};
constexpr DisplayRange kAmpShort[] = {
    {0, 500e-6, 'u', 1e-6, 1}, {1, 5e-3, 'm', 1e-3, 3}, {2, 50e-3, 'm', 1e-3, 2}, {3, 0.5, 'm', 1e-3, 1}};
constexpr DisplayRange kAmpereShort[] = {{5, 10, ' ', 1, 2}};
constexpr DisplayRange kFarad[] = {{0, 50e-9, 'n', 1e-9, 2},
                                   {1, 500e-9, 'n', 1e-9, 1},
                                   {2, 5e-6, 'u', 1e-6, 3},
                                   {3, 50e-6, 'u', 1e-6, 2},
                                   {4, 500e-6, 'u', 1e-6, 1}};
// Single-range tables: a value past their full scale is always shown as over range.
constexpr DisplayRange kDiode[] = {{0, 2.0, ' ', 1, 4}};
constexpr DisplayRange kCelsius[] = {{0, 1000, ' ', 1, 1}};
constexpr DisplayRange kFahrenheit[] = {{0, 1832.1, ' ', 1, 1}};
constexpr DisplayRange kDb[] = {{0, 100, ' ', 1, 2}};
// decimals -1 lets Digits fit as many decimals as six characters hold.
constexpr DisplayRange kPower[] = {{0, 1e5, ' ', 1, -1}};
constexpr DisplayRange kHertz[] = {{0, 1e3, ' ', 1, -1}, {1, 1e6, 'k', 1e3, -1}, {2, 1e7, 'M', 1e6, -1}};
constexpr DisplayRange kDuty[] = {{0, 100, ' ', 1, 2}};
constexpr DisplayRange kPulse[] = {{0, 1.0, 'm', 1e-3, -1}};

// Unit character and qualifiers (R8..R11) of a kind; volts and amperes add their coupling.
struct UnitText {
    Kind kind;
    const char* text;
};
// Reading appends the coupling to volts and amperes and C or F to temperature, then cuts or pads
// the text to four characters. For example, "V" plus "dc " gives "Vdc ", and "ohm" becomes "ohm ".
constexpr UnitText kUnitTexts[] = {
    {Kind::Volt, "V"},   {Kind::MilliVolt, "V"},   {Kind::Amp, "A"},   {Kind::Ohm, "ohm"},
    {Kind::Farad, "F  "}, {Kind::Diode, "V   "},   {Kind::Temperature, "\""}, {Kind::Db, "dBm"},
    {Kind::Power, "VA  "}, {Kind::Hertz, "Hz  "}, {Kind::Duty, "%   "}, {Kind::Pulse, "s   "}};

// Coupling qualifiers R9..R11 of the code character: dc, ac, ac+dc.
const char* CouplingText(char code) {
    // Any code other than '4' or '6', including '0', counts as dc.
    switch (code) {
        case '4': return "ac ";
        case '6': return "ac+";
        default: return "dc ";
    }
}

// Positions 8 to 13 are the current positions.
bool CurrentPosition(int p) { return p > 7 && p < 14; }
bool AnyOf(int p, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), p) != list.end(); }

// Positions of the frequency and duty-cycle functions for a type.
bool FrequencyPosition(int type, int position) {
    if (type == 0 || type == 3) return position == 4;
    if (type == 1 || type == 2) return AnyOf(position, {4, 5, 6, 8, 9});
    if (type == 14) return position == 14;
    // Types not named above accept frequency at any position.
    return true;
}
bool DutyPosition(int type, int position) {
    // The same rules as FrequencyPosition, except that type 14 never has a duty cycle.
    if (type == 14) return false;
    if (type == 0 || type == 3) return position == 4;
    if (type == 1 || type == 2) return AnyOf(position, {4, 5, 6, 8, 9});
    return true;
}
bool PulsePosition(int type, int position) { return type == 2 && AnyOf(position, {4, 5, 6, 8, 9}); }

// Six display characters of v (already divided by the multiplier); empty when they do not fit.
std::string Digits(double v, int decimals) {
    // The sign is dropped here; Reading writes it in front of the digits.
    const double a = std::fabs(v);
    if (decimals < 0) {
        // Decimals follow from the count of whole digits. 437.2 has 3, giving 2 decimals and
        // "437.20". Anything below 1 counts as one digit, so 0.5 gives "0.5000". 12345 gives 0
        // decimals and " 12345".
        const int whole = a < 1 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
        decimals = std::clamp(5 - whole, 0, 4);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%6.*f", decimals, a);
    const std::string s(text);
    // More than six characters means the value has outgrown its range; the empty string tells
    // Reading to show over range.
    return s.size() == 6 ? s : std::string();
}

}  // namespace

// Out-of-range type, position and battery values are clamped, and any nonzero status version
// becomes 1. ResetFunction runs once position_ is set, because it indexes its default table by
// position.
OstraSim::OstraSim(const OstraSimOptions& options)
    : type_(std::clamp(options.type, 0, 15)),
      position_(std::clamp(options.position, 0, 14)),
      version_(options.statusVersion == 0 ? 0 : 1),
      battery_(std::clamp(options.battery, 0, 9999)),
      wave_(options.waveform),
      t0_(std::chrono::steady_clock::now()) {
    ResetFunction();
}

// The serving thread calls OnBytes: it must be stopped before this object's members go.
OstraSim::~OstraSim() { Stop(); }

// ---- settings -------------------------------------------------------------------------------

void OstraSim::SetType(int type) {
    std::lock_guard lock(StateMutex());
    type_ = std::clamp(type, 0, 15);
}
int OstraSim::Type() const {
    std::lock_guard lock(StateMutex());
    return type_;
}
void OstraSim::SetPosition(int position) {
    std::lock_guard lock(StateMutex());
    position_ = std::clamp(position, 0, 14);
    // Turning the switch replaces the function and range with the new position's defaults, so a
    // function chosen at the old position never survives the move.
    ResetFunction();
}
int OstraSim::Position() const {
    std::lock_guard lock(StateMutex());
    return position_;
}
void OstraSim::SetFunction(int function) {
    std::lock_guard lock(StateMutex());
    // The high nibble becomes the group and the low nibble the code, each as '0' + n, so 0x1A
    // gives group '1' and code ':'. Unlike a set-up message, this is not checked against type or
    // position.
    group_ = static_cast<char>('0' + ((function >> 4) & 0xF));
    code_ = static_cast<char>('0' + (function & 0xF));
    auto_ = true;
}
int OstraSim::Function() const {
    std::lock_guard lock(StateMutex());
    // Inverse of SetFunction: group '2' and code '9' give 0x29.
    return 16 * (group_ - '0') + (code_ - '0');
}
int OstraSim::Range() const {
    std::lock_guard lock(StateMutex());
    return range_;
}
bool OstraSim::AutoRange() const {
    std::lock_guard lock(StateMutex());
    return auto_;
}
void OstraSim::SetTemperature(bool fahrenheit, int sensor) {
    std::lock_guard lock(StateMutex());
    fahrenheit_ = fahrenheit;
    // Any nonzero sensor is stored as 1, the single bit that Status shows.
    sensor_ = sensor != 0 ? 1 : 0;
}
bool OstraSim::Fahrenheit() const {
    std::lock_guard lock(StateMutex());
    return fahrenheit_;
}
int OstraSim::Sensor() const {
    std::lock_guard lock(StateMutex());
    return sensor_;
}
long OstraSim::RefOhm() const {
    std::lock_guard lock(StateMutex());
    return refOhm_;
}
void OstraSim::SetStatusVersion(int version) {
    std::lock_guard lock(StateMutex());
    version_ = version == 0 ? 0 : 1;
}
void OstraSim::SetBattery(int value) {
    std::lock_guard lock(StateMutex());
    battery_ = std::clamp(value, 0, 9999);
}
void OstraSim::SetWaveform(const Waveform& w) {
    std::lock_guard lock(StateMutex());
    wave_ = w;
}
void OstraSim::SetOverRange(int direction) {
    std::lock_guard lock(StateMutex());
    overRange_ = direction > 0 ? 1 : direction < 0 ? -1 : 0;
}
void OstraSim::SetFault(OstraFault fault, int replies) {
    std::lock_guard lock(StateMutex());
    fault_ = fault;
    // replies counts how many more replies the fault may touch. Faulted decrements it only while
    // it is positive, so a negative count keeps the fault active until it is cleared, and 0 turns
    // it off.
    faultReplies_ = replies;
}
void OstraSim::ClearFaults() { SetFault(OstraFault::None, 0); }
std::vector<std::string> OstraSim::Messages() const {
    std::lock_guard lock(StateMutex());
    return messages_;
}
void OstraSim::ClearMessages() {
    std::lock_guard lock(StateMutex());
    messages_.clear();
}
std::string OstraSim::StatusText() const {
    std::lock_guard lock(StateMutex());
    return Status();
}
std::string OstraSim::ReadingText() {
    std::lock_guard lock(StateMutex());
    return Reading();
}

// ---- protocol -------------------------------------------------------------------------------

void OstraSim::OnBytes(const char* data, std::size_t size) {
    std::string replies;
    {
        std::lock_guard lock(StateMutex());
        // Bytes from several writes are joined first. Then each complete CR-ended message is cut
        // off in order, logged with its CR in messages_, and answered.
        input_.append(data, size);
        for (auto cr = input_.find('\r'); cr != std::string::npos; cr = input_.find('\r')) {
            const std::string message = input_.substr(0, cr + 1);
            input_.erase(0, cr + 1);
            messages_.push_back(message);
            replies += Handle(message);
        }
        if (input_.size() > kMaxInput) input_.clear();
    }
    // All replies to this chunk go out in one Send, made after the state lock is released.
    if (!replies.empty()) Send(replies);
}

std::string OstraSim::Handle(const std::string& message) {
    // A switched-off instrument ignores every message and uses up no fault reply.
    if (position_ == kOffPosition) return {};  // switched off
    // The trailing CR is removed; it is always present, since OnBytes cuts at it.
    const std::string body = message.substr(0, message.size() - 1);
    if (body == "35") return Faulted(Reply::Status, Status());
    if (body == "30") return Faulted(Reply::Reading, Reading());
    // A set-up: faults that hide or refuse it leave the instrument as it was.
    const OstraFault f = faultReplies_ != 0 ? fault_ : OstraFault::None;
    if (f == OstraFault::Silence || f == OstraFault::Nak || f == OstraFault::NakThenReply ||
        f == OstraFault::Garbage)
        return Faulted(Reply::SetUp, {});
    const bool applied = Apply(body);
    if (f == OstraFault::NoAck) return Faulted(Reply::SetUp, {});
    // Faults that only alter status or reading replies let set-ups through with a bare ACK or NAK,
    // without CR, and do not use up their count.
    return std::string(1, applied ? kAck : kNak);
}

// Returns the reply as it is to be sent, CR included. used marks whether the active fault acts on
// this kind of reply. When it does not, the reply goes out normally and the fault count is kept.
std::string OstraSim::Faulted(Reply kind, std::string reply) {
    const OstraFault f = faultReplies_ != 0 ? fault_ : OstraFault::None;
    bool used = true;
    switch (f) {
        case OstraFault::None: return reply + '\r';
        case OstraFault::Silence: reply.clear(); break;
        case OstraFault::Nak: reply = std::string(1, kNak); break;
        case OstraFault::NakThenReply:
            // NakThenReply sends NAK alone for a set-up, and NAK followed by the full reply for a
            // status or a reading.
            reply = kind == Reply::SetUp ? std::string(1, kNak) : std::string(1, kNak) + reply + '\r';
            break;
        case OstraFault::NoAck:
            if (kind == Reply::SetUp)
                reply.clear();
            else
                used = false;
            break;
        case OstraFault::Garbage: reply = "\x7f~#\x80noise#\x01"; break;
        case OstraFault::ShortStatus:
            if (kind == Reply::Status)
                reply = reply.substr(0, 3) + '\r';
            else
                used = false;
            break;
        case OstraFault::Oversize:
            if (kind != Reply::SetUp)
                reply = reply + std::string(kOversize - std::min(reply.size(), kOversize), '#') + '\r';
            else
                used = false;
            break;
        case OstraFault::NonDigits:
            if (kind == Reply::Status && reply.size() > 10)
                reply[10] = 'x';  // second battery digit
            else if (kind == Reply::Reading)
                reply[5] = 'A';  // a display digit
            else
                used = false;
            if (used) reply += '\r';
            break;
    }
    if (!used) return kind == Reply::SetUp ? reply : reply + '\r';
    if (faultReplies_ > 0) --faultReplies_;
    return reply;
}

bool OstraSim::Apply(const std::string& body) {
    // A set-up of "20", "21" or "22" followed by a code selects a function; the second digit is
    // the group.
    if (body.size() == 3 && body[0] == '2' && (body[1] == '0' || body[1] == '1' || body[1] == '2'))
        return SelectFunction(body[1], body[2]);
    if (body == "239" || body == "23=") {
        // The temperature toggles are accepted only while the function is 0: at position 3 on type
        // 1, the one place where SelectFunction allows that function.
        if (position_ != 3 || type_ != 1 || group_ != '0' || code_ != ':') return false;
        if (body == "239")
            fahrenheit_ = !fahrenheit_;
        else
            sensor_ ^= 1;
        return true;
    }
    if (body.size() == 7 && body.compare(0, 3, "23;") == 0) {
        long ohms = 0;
        // The four digits arrive least significant first, so the loop reads them backwards:
        // "23;5210" gives 125 ohms. A non-digit rejects the message and leaves refOhm_ as it was.
        for (int i = 6; i >= 3; --i) {  // least significant digit first
            if (body[static_cast<std::size_t>(i)] < '0' || body[static_cast<std::size_t>(i)] > '9') return false;
            ohms = ohms * 10 + (body[static_cast<std::size_t>(i)] - '0');
        }
        // Zero is stored as sent; Reading treats any value below 1 as 1 ohm.
        refOhm_ = ohms;
        return true;
    }
    // "24:" is followed by a range number, or by ':' for automatic ranging.
    if (body.size() > 3 && body.compare(0, 3, "24:") == 0) return SelectRange(body.substr(3));
    return false;
}

bool OstraSim::SelectFunction(char group, char code) {
    const int T = type_, P = position_;
    bool ok = false;
    // Codes '0', '4' and '6' are dc, ac and ac+dc. The current positions take all three. Position
    // 4 takes only ac, position 5 anything but ac, and position 6 anything but ac except on type
    // 14.
    if (group == '1' && (code == '0' || code == '4' || code == '6')) {
        if (CurrentPosition(P))
            ok = true;
        else if (P == 4)
            ok = code == '4';
        else if (P == 5)
            ok = code != '4';
        else if (P == 6)
            ok = code != '4' && T != 14;
    } else if (group == '1' && code == '8') {
        ok = P == 4 && T != 0 && T != 14;
    } else if (group == '1' && code == ':') {
        ok = P == 6 && T == 2;
    } else if (group == '0' && code == ':') {
        ok = P == 3 && T == 1;
    } else if (group == '0' && code == '>') {
        ok = P == 0 && T != 14;
    } else if (group == '0' && (code == '?' || code == '=')) {
        ok = P == 1 && T != 14;
    } else if (group == '2' && code == '9') {
        ok = FrequencyPosition(T, P);
    } else if (group == '2' && (code == ':' || code == ';' || code == '<' || code == '=' || code == '>')) {
        // "22<" is both duty cycle mode 0 and pulse width mode 2.
        const bool duty = code >= '<' && DutyPosition(T, P);
        const bool pulse = code <= '<' && PulsePosition(T, P);
        ok = duty || pulse;
    }
    // A refused function leaves everything unchanged. An accepted one returns to automatic ranging
    // and keeps range_ until the next reading updates it.
    if (!ok) return false;
    group_ = group;
    code_ = code;
    auto_ = true;
    return true;
}

namespace {

// The ranges of a function at a position; the first entry is where automatic ranging starts.
std::span<const DisplayRange> RangesOf(Kind kind, int position, bool shortDisplay, bool fahrenheit) {
    switch (kind) {
        case Kind::Volt: return shortDisplay ? std::span<const DisplayRange>(kVoltShort) : kVolt;
        case Kind::MilliVolt: return shortDisplay ? std::span<const DisplayRange>(kMilliVoltShort) : kMilliVolt;
        case Kind::Amp: {
            const std::span<const DisplayRange> all = shortDisplay ? std::span<const DisplayRange>(kAmpShort) : kAmp;
            switch (position) {
                // Positions 9 to 13 pin one current range each: 9 the ampere range, 10 range 1 (5
                // mA), 11 range 2, 12 range 3 and 13 range 0 (500 uA). Position 8 ranges over all
                // four.
                case 9: return shortDisplay ? std::span<const DisplayRange>(kAmpereShort) : kAmpere;
                case 10: return all.subspan(1, 1);
                case 11: return all.subspan(2, 1);
                case 12: return all.subspan(3, 1);
                case 13: return all.subspan(0, 1);
                default: return all;
            }
        }
        // Ohms, farads and the kinds below have one table, used for both display lengths.
        case Kind::Ohm: return kOhm;
        case Kind::Farad: return kFarad;
        case Kind::Diode: return kDiode;
        case Kind::Temperature: return fahrenheit ? std::span<const DisplayRange>(kFahrenheit) : kCelsius;
        case Kind::Db: return kDb;
        case Kind::Power: return kPower;
        case Kind::Hertz: return kHertz;
        case Kind::Duty: return kDuty;
        case Kind::Pulse: return kPulse;
    }
    return kVolt;
}

// Functions whose range can be chosen by message at a position.
bool RangeSelectable(Kind kind, int position) {
    // Only these four pairs of function and position accept "24:"; every other pair is answered
    // NAK.
    return (kind == Kind::Volt && (position == 4 || position == 6)) || (kind == Kind::Amp && position == 8) ||
           (kind == Kind::Ohm && position == 0) || (kind == Kind::Farad && position == 1);
}

Kind KindOf(char group, char code, int position) {
    // Same packing as Function(), so '1' with ':' gives 0x1A, power. The volt and ampere functions
    // ('1' with '0', '4' or '6', and '0' with '0') fall through to the position test.
    const int f = 16 * (group - '0') + (code - '0');
    switch (f) {
        case 0x18: return Kind::Db;
        case 0x1A: return Kind::Power;
        case 0x0A: return Kind::Temperature;
        case 0x0D: return Kind::Diode;
        case 0x0E: return Kind::Ohm;
        case 0x0F: return Kind::Farad;
        case 0x29: return Kind::Hertz;
        case 0x2A:
        case 0x2B: return Kind::Pulse;
        case 0x2C:
        case 0x2D:
        case 0x2E: return Kind::Duty;
        default: break;
    }
    if (CurrentPosition(position)) return Kind::Amp;
    // Outside the current positions, position 5 reads millivolts and every other position reads
    // volts.
    return position == 5 ? Kind::MilliVolt : Kind::Volt;
}

}  // namespace

bool OstraSim::SelectRange(const std::string& digits) {
    const Kind kind = KindOf(group_, code_, position_);
    // The check uses the current function, so a range number is accepted only after the function
    // it belongs to has been selected.
    if (!RangeSelectable(kind, position_)) return false;
    if (digits == ":") {
        auto_ = true;
        return true;
    }
    // One or two decimal digits; anything else, including an empty string, is refused.
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int n = std::stoi(digits);
    // Range numbers are looked up in the five-digit table; the four-digit tables use the same
    // numbers.
    for (const DisplayRange& r : RangesOf(kind, position_, false, fahrenheit_)) {
        if (r.number == n) {
            range_ = n;
            auto_ = false;
            return true;
        }
    }
    return false;
}

void OstraSim::ResetFunction() {
    // Each position's own function.
    static constexpr const char* kDefaults[15] = {"0>", "0?", "0>", "0:", "14", "10", "10", "00",
                                                  "10", "10", "10", "10", "10", "10", "29"};
    const char* f = kDefaults[position_];
    group_ = f[0];
    code_ = f[1];
    auto_ = true;
    const Kind kind = KindOf(group_, code_, position_);
    // Ranging restarts at the table's first range, so position 4 gives volts and range 1.
    range_ = RangesOf(kind, position_, false, fahrenheit_).front().number;
}

std::string OstraSim::Status() const {
    // R0 type, R1 position, R2 R3 function, R4 range, R5-R8 flags, R9 (version 0) or R9-R12
    // battery and R13 (version 1).
    std::string s;
    s += static_cast<char>('0' + type_);
    s += static_cast<char>('0' + position_);
    s += group_;
    s += code_;
    // One character per field; range_ is at most 5, so '0' + range_ stays a digit.
    s += static_cast<char>('0' + range_);
    s += '0';                                           // lrhd mem surv rel
    // Flag characters are '0' with bits set, so automatic ranging gives '1'.
    s += static_cast<char>('0' | (auto_ ? 1 : 0));      // ranging type zoom
    // The sensor sets bit 2 and Fahrenheit sets bit 3, so both together give '0' | 4 | 8, the
    // character '<'.
    s += static_cast<char>('0' | (sensor_ << 2) | (fahrenheit_ ? 8 : 0));  // Ze reject sensorpt degre
    s += '0';                                           // resol fuse1 fuse2 batt
    // Version 0 ends after one more '0', for 10 characters. Version 1 first inserts four battery
    // digits, so 87 gives "0087", for 14 characters.
    if (version_ == 0) return s + '0';
    char battery[8];
    std::snprintf(battery, sizeof battery, "%04d", battery_);
    return s + battery + '0';
}

double OstraSim::WaveValue() {
    const double t = SignalSeconds(t0_);
    return WaveformValue(wave_, t, rng_);
}

std::string OstraSim::Reading() {
    const Kind kind = KindOf(group_, code_, position_);
    // Type 0 off dc and type 14 show volts and amperes with four digits.
    const bool shortDisplay = (kind == Kind::Volt || kind == Kind::MilliVolt || kind == Kind::Amp) &&
                              (type_ == 14 || (type_ == 0 && code_ != '0'));
    // x is the waveform sample for this reading; each kind below scales it into its own unit.
    const double x = OverRangeTurn(wave_, readings_, WaveValue());
    // At least 1 ohm, so the dB and power formulas never divide by zero.
    const double ref = static_cast<double>(std::max(1L, refOhm_));
    double v = 0;
    switch (kind) {
        case Kind::Volt: v = x; break;
        case Kind::MilliVolt: v = 0.1 * x; break;
        case Kind::Amp: v = position_ == 9 ? x : 0.01 * x; break;
        case Kind::Ohm: v = 1000 * std::fabs(x); break;
        case Kind::Farad: v = 1e-6 * std::fabs(x); break;
        case Kind::Diode: v = 0.6 * std::fabs(x); break;
        case Kind::Temperature: v = fahrenheit_ ? 25 * x * 9 / 5 + 32 : 25 * x; break;
        case Kind::Db: {
            // x volts across ref ohms, in milliwatts: x = 1 across 600 ohms gives 1.667 mW, about
            // 2.22 dBm.
            const double mw = x * x / ref * 1e3;
            v = mw > 1e-9 ? 10 * std::log10(mw) : -1e9;  // no signal: negative over range
            break;
        }
        case Kind::Power: v = x * x / ref; break;
        case Kind::Hertz: v = 1000 * std::fabs(x); break;
        case Kind::Duty: v = std::min(100.0, 50 * std::fabs(x)); break;
        case Kind::Pulse: v = 1e-3 * std::fabs(x); break;
    }
    // ac volts at 750 or more jump to 1000, which no volt range holds, so they read as over range.
    if (kind == Kind::Volt && code_ == '4' && std::fabs(v) >= 750) v = std::copysign(1000, v);  // 750 V ac

    const auto ranges = RangesOf(kind, position_, shortDisplay, fahrenheit_);
    const DisplayRange* shown = &ranges.back();
    // Automatic ranging, or a table with one range, takes the first range whose full scale exceeds
    // |v|. If none does, the last range stays chosen and the value shows as over range. A fixed
    // range looks up range_ and falls back to the last range when the table lacks it.
    if (auto_ || ranges.size() == 1) {
        for (const DisplayRange& r : ranges)
            if (std::fabs(v) < r.fullScale) {
                shown = &r;
                break;
            }
    } else {
        for (const DisplayRange& r : ranges)
            if (r.number == range_) shown = &r;
    }
    // Automatic ranging writes the chosen range back, so the next status reports it.
    if (auto_) range_ = shown->number;

    int over = overRange_;
    std::string digits = std::fabs(v) < shown->fullScale ? Digits(v / shown->multiplier, shown->decimals) : "";
    // A value that does not fit is over range in the direction of its sign; a forced overRange_
    // takes precedence over the value.
    if (over == 0 && digits.empty()) over = v < 0 ? -1 : 1;
    std::string r;
    if (over != 0) {
        // The range's layout with its last place replaced by 'X'.
        digits = Digits(shown->fullScale / shown->multiplier * 0.9999, shown->decimals);
        if (digits.empty()) digits = "     ";
        digits[5] = 'X';
        r += over < 0 ? '-' : '+';
    } else {
        // Positive readings carry a space where negative ones carry '-'.
        r += v < 0 ? '-' : ' ';
    }
    r += digits;
    r += shown->prefix;
    std::string unit;
    for (const UnitText& u : kUnitTexts)
        if (u.kind == kind) unit = u.text;
    if (kind == Kind::Volt || kind == Kind::MilliVolt || kind == Kind::Amp) unit += CouplingText(code_);
    if (kind == Kind::Temperature) unit += fahrenheit_ ? "F  " : "C  ";
    // Four unit characters make every reading 12 characters long: sign, six digits, prefix and
    // unit. For example, 3.3 V dc on the five-digit range 1 gives " 3.3000 Vdc ".
    unit.resize(4, ' ');
    return r + unit;
}

// Returns the simulator through the common pseudo-terminal instrument type.
std::unique_ptr<PtyInstrument> MakeOstraSim(const OstraSimOptions& options) {
    return std::make_unique<OstraSim>(options);
}

}  // namespace kelta::sim
