#include "instrument/ostra/ostra_protocol.h"

#include <algorithm>
#include <cstddef>

namespace kelta::ostra {
namespace {

constexpr char kBlank = ' ';
constexpr char kMicroSign = static_cast<char>(0xB5);  // Windows-1252

// A character code as a number: R - '0', whatever the signedness of char.
int Code(char c) { return static_cast<unsigned char>(c) - '0'; }
int Bit(char c, int bit) { return (static_cast<unsigned char>(c) >> bit) & 1; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Message(std::string_view body) {
    std::string m(body);
    m += kCr;
    return m;
}

Plan Refuse(int result) {
    Plan p;
    p.result = result;
    return p;
}

void ChangeRange(Plan& p, int range) {
    p.changeRange = true;
    p.range = range;
}

bool ValidMode(int mode) { return mode >= 0 && mode < kModes; }

// Positions where the frequency can be selected: position 4 always; on types other than 0
// and 3 also 5, 6, 8 and 9, and any position on types other than 1 and 2; type 14 (with the
// type clause) only position 14.
bool FrequencyAllowed(int type, int position, bool typeClause) {
    const bool general = position == 4 || (type != 0 && type != 3 &&
                                           (position == 5 || position == 6 || position == 8 || position == 9 ||
                                            (type != 1 && type != 2)));
    return general && (!typeClause || type != kTypeWide || position == 14);
}

// ---- prefixes and units ----

struct PrefixRow {
    char prefix;
    double multiplier;
};
constexpr PrefixRow kPrefixes[] = {{'n', 1e-9}, {'u', 1e-6}, {'m', 1e-3}, {'k', 1e3}, {'M', 1e6}};

// R7..R11 of a reading, as offsets into the 5 characters passed to the unit rules.
struct UnitChars {
    char r7, r8, r9, r10, r11;
};

int AmpereCode(const UnitChars& u) {
    // Blank prefix: the ampere range (9 dc, 8 ac+dc, 7 ac); with a prefix: milli/micro (12, 11, 10).
    const int base = u.r7 == kBlank ? 7 : 10;
    if (u.r9 == 'd') return base + 2;
    if (u.r11 == '+') return base + 1;
    return base;
}

int VoltCode(const UnitChars& u) {
    if (u.r7 == 'm') return u.r9 == 'a' ? 4 : 3;
    if (u.r9 == 'a') return u.r11 == '+' ? 0 : 1;
    if (u.r9 == 'A') return 6;   // VA: resistive power
    if (u.r10 == 'c') return 2;  // dc
    return 5;                    // no qualifier: diode
}

int DegreeCode(const UnitChars& u) { return u.r9 == 'F' ? 19 : 18; }

struct UnitRow {
    char r8;
    int code;                      // when rule is null
    int (*rule)(const UnitChars&);
};
constexpr UnitRow kUnits[] = {
    {'F', 20, nullptr},  {'H', 14, nullptr}, {'"', 0, &DegreeCode}, {'%', 15, nullptr}, {'A', 0, &AmpereCode},
    {'d', 13, nullptr},  {'V', 0, &VoltCode}, {'s', 16, nullptr},   {'o', 17, nullptr},
};

// The displayed number in text: blanks, an optional sign, blanks, digits with at most one
// point; with strict, nothing but blanks after it. Locale-independent, and no exponents,
// infinities or hexadecimal forms that a general parser would take from line noise.
std::optional<double> ParseDisplayed(std::string_view text, bool strict) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == kBlank) ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
        skipBlanks();
    }
    double mantissa = 0.0;
    double scale = 1.0;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            mantissa = mantissa * 10.0 + (c - '0');
            if (point) scale *= 10.0;
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (strict) {
        skipBlanks();
        if (i != text.size()) return std::nullopt;
    }
    const double v = mantissa / scale;
    return negative ? -v : v;
}

}  // namespace

// ---- message texts ------------------------------------------------------------------------

std::string CouplingMessage(int c) { return Message("21" + std::to_string(c)); }

std::string DutyMessage(int mode) {
    std::string m = "22";
    m += static_cast<char>(0x3C + mode);
    return Message(m);
}

std::string PulseMessage(int mode) {
    std::string m = "22";
    m += static_cast<char>(0x3A + mode);
    return Message(m);
}

std::string RangeMessage(int range) {
    if (range == -1) return std::string(kMsgAutoRange);
    return Message("24:" + std::to_string(range));
}

std::string RefOhmMessage(long ohms) {
    // Below 0 there is no resistance to send: limited to 0 as the top is limited to 9999.
    long v = std::clamp(ohms, kRefOhmMin, kRefOhmMax);
    std::string m = "23;";
    for (int i = 0; i < 4; ++i) {
        m += static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return Message(m);
}

int FunctionOf(std::string_view message) {
    if (message.size() < 3 || message[0] != '2') return -1;
    return 16 * Code(message[1]) + Code(message[2]);
}

// ---- status -------------------------------------------------------------------------------

std::optional<Status> DecodeStatus(std::string_view reply, int version, int sbat) {
    const int n = static_cast<int>(reply.size());
    if (n < kStatusMinChars || n >= kStatusMax) return std::nullopt;
    // The read buffer is cleared before the read: characters not received are 0.
    std::array<char, kStatusMax> r{};
    std::copy(reply.begin(), reply.end(), r.begin());

    Status s;
    s.instrument = Code(r[0]);
    s.commut = Code(r[1]);
    s.ctrlConfig = 16 * Code(r[2]) + Code(r[3]);
    if (s.commut > 7 && s.commut < 14 && static_cast<unsigned char>(r[3]) < '7') s.ctrlConfig -= 16;
    s.range = Code(r[4]);
    s.lrhd = Bit(r[5], 0), s.mem = Bit(r[5], 1), s.surv = Bit(r[5], 2), s.rel = Bit(r[5], 3);
    s.ranging = Bit(r[6], 0), s.type = Bit(r[6], 1), s.zoom = Bit(r[6], 2);
    s.ze = Bit(r[7], 0), s.reject = Bit(r[7], 1), s.sensorpt = Bit(r[7], 2), s.degre = Bit(r[7], 3);
    s.resol = Bit(r[8], 0), s.fuse1 = Bit(r[8], 1), s.fuse2 = Bit(r[8], 2), s.batt = Bit(r[8], 3);

    s.version = n == kStatusCharsV0 ? 0 : n == kStatusCharsV1 ? 1 : version;
    s.sbat = sbat;
    if (s.version == 1 && IsDigit(r[9]) && IsDigit(r[10]) && IsDigit(r[11]) && IsDigit(r[12]))
        s.sbat = 1000 * Code(r[9]) + 100 * Code(r[10]) + 10 * Code(r[11]) + Code(r[12]);
    return s;
}

// ---- reading ------------------------------------------------------------------------------

double PrefixMultiplier(char prefix) {
    for (const PrefixRow& p : kPrefixes)
        if (p.prefix == prefix) return p.multiplier;
    return 1.0;
}

int UnitCode(std::string_view r7_11, int previous) {
    if (r7_11.size() < 5) return previous;
    const UnitChars u{r7_11[0], r7_11[1], r7_11[2], r7_11[3], r7_11[4]};
    for (const UnitRow& row : kUnits)
        if (row.r8 == u.r8) return row.rule ? row.rule(u) : row.code;
    return previous;
}

std::optional<Reading> DecodeReading(std::string_view reply, int unit) {
    const int n = static_cast<int>(reply.size());
    if (n < kReadingMinChars || n >= kReadingMax) return std::nullopt;
    std::array<char, kReadingMax> r{};  // cleared before the read, as the read buffer is
    std::copy(reply.begin(), reply.end(), r.begin());

    if (r[0] == kBlank) r[0] = '+';
    // A value displayed one character short (R6 blank) is aligned to the right; R1 stays.
    if (r[6] == kBlank) {
        r[6] = r[5], r[5] = r[4], r[4] = r[3], r[3] = r[2];
        r[2] = kBlank;
    }
    Reading out;
    if (r[6] == 'X') out.result = r[0] == '-' ? kResultUnderRange : kResultOverRange;

    // 8 characters: the sign moved next to the digits when the leading places are blank.
    const auto at = [&](std::size_t from, std::size_t to) { return std::string(r.data() + from, to - from + 1); };
    if (r[2] == kBlank)
        out.smeasure = std::string(2, kBlank) + r[0] + at(3, 7);
    else if (r[1] == kBlank)
        out.smeasure = std::string(1, kBlank) + r[0] + at(2, 7);
    else
        out.smeasure = at(0, 7);

    // Over range the digits may be cut short by the 'X': the leading number, if any, is kept.
    const bool over = out.result != kResultOk;
    const auto number = ParseDisplayed(std::string_view(out.smeasure).substr(0, 7), !over);
    if (!number && !over) return std::nullopt;
    out.coef = PrefixMultiplier(r[7]);
    if (r[7] == 'u') out.smeasure[7] = kMicroSign;
    out.value = number.value_or(0.0) * out.coef;
    out.unit = UnitCode(std::string_view(r.data() + 7, 5), unit);
    return out;
}

// ---- set-up rules -------------------------------------------------------------------------

Plan PlanVoltage(const Status& s, int mode, int range) {
    if (!ValidMode(mode)) return Refuse(kResultNotAvailable);
    const int c = kCoupling[static_cast<std::size_t>(mode)];
    const int r = range - 1;
    const int T = s.instrument, P = s.commut, C = s.ctrlConfig;
    if (r == 0 && c == 4 && T == kTypeWide) return Refuse(kResultNotAvailable);
    // Position 5 is the millivolt range (r 0), 4 volts ac, 6 volts dc and ac+dc; type 14
    // cannot switch between dc and ac+dc by message outside the millivolt range.
    const bool allowed = (r == 0) == (P == 5) && (P == 4 || P == 5 || P == 6) && (P != 4 || c == 4) &&
                         !(c == 4 && (P == 5 || P == 6)) &&
                         !(T == kTypeWide && r != 0 && ((c == 6 && C != 0x16) || (c == 0 && C != 0x10)));
    if (!allowed) return Refuse(kResultSwitchMoved);
    Plan p;
    if (C != kFnCoupled + c) p.messages.push_back(CouplingMessage(c));
    if (P == 4 || P == 6) ChangeRange(p, r);
    return p;
}

Plan PlanCurrent(const Status& s, int mode, int range) {
    if (!ValidMode(mode)) return Refuse(kResultNotAvailable);
    const int c = kCoupling[static_cast<std::size_t>(mode)];
    const int r = range == 5 ? 5 : range - 1;
    const int T = s.instrument, P = s.commut, C = s.ctrlConfig;
    if (r < 3 && T == kTypeWide) return Refuse(kResultNotAvailable);
    // Positions 8 to 13; 9 is the ampere range (r 5); type 0 has fixed ranges at 10, 11, 12.
    const bool allowed = P > 7 && P < 14 && (r == 5) == (P == 9) &&
                         (T != 0 || ((r == 3) == (P == 12) && (r == 2) == (P == 11) && (r == 1) == (P == 10)));
    if (!allowed) return Refuse(kResultSwitchMoved);
    Plan p;
    if (C != c) p.messages.push_back(CouplingMessage(c));  // reads 16 lower in these positions
    if (P == 8) ChangeRange(p, r);
    return p;
}

namespace {

struct SimpleFunction {
    int code;
    std::string_view message;
    int position;
    bool ranged;
};
constexpr SimpleFunction kResistance{kFnResistance, kMsgResistance, 0, true};
constexpr SimpleFunction kCapacitance{kFnCapacitance, kMsgCapacitance, 1, true};
constexpr SimpleFunction kDiode{kFnDiode, kMsgDiode, 1, false};

Plan PlanSimple(const SimpleFunction& f, const Status& s, int range) {
    // Type 14 cannot select these by message: the function must be on already.
    if (s.commut != f.position || (s.instrument == kTypeWide && s.ctrlConfig != f.code))
        return Refuse(kResultSwitchMoved);
    Plan p;
    if (s.ctrlConfig != f.code) p.messages.emplace_back(f.message);
    if (f.ranged) ChangeRange(p, range - 1);
    return p;
}

// One message, needed when the function is not on yet.
Plan Select(const Status& s, int code, std::string message) {
    Plan p;
    if (s.ctrlConfig != code) p.messages.push_back(std::move(message));
    return p;
}

}  // namespace

Plan PlanResistance(const Status& s, int range) { return PlanSimple(kResistance, s, range); }
Plan PlanCapacitance(const Status& s, int range) { return PlanSimple(kCapacitance, s, range); }
Plan PlanDiode(const Status& s) { return PlanSimple(kDiode, s, 0); }

Plan PlanTemperature(const Status& s, int unit, int sensor) {
    if (s.instrument != 1) return Refuse(kResultNotAvailable);
    if (s.commut != 3) return Refuse(kResultSwitchMoved);
    Plan p = Select(s, kFnTemperature, std::string(kMsgTemperature));
    // degC / degF and the sensor type are toggles: sent when the instrument's state differs.
    if ((s.degre == 0 && unit != 0) || (s.degre == 1 && unit == 0)) p.messages.emplace_back(kMsgTempUnit);
    if ((s.sensorpt == 0 && sensor != 0) || (s.sensorpt == 1 && sensor == 0)) p.messages.emplace_back(kMsgSensor);
    return p;
}

Plan PlanDb(const Status& s) {
    if (s.instrument == 0 || s.instrument == kTypeWide) return Refuse(kResultNotAvailable);
    if (s.commut != 4) return Refuse(kResultSwitchMoved);
    return Select(s, kFnDb, std::string(kMsgDb));
}

Plan PlanPower(const Status& s) {
    if (s.instrument != 2) return Refuse(kResultNotAvailable);
    if (s.commut != 6) return Refuse(kResultSwitchMoved);
    return Select(s, kFnPower, std::string(kMsgPower));
}

Plan PlanFrequency(const Status& s) {
    if (!FrequencyAllowed(s.instrument, s.commut, true)) return Refuse(kResultSwitchMoved);
    return Select(s, kFnFrequency, std::string(kMsgFrequency));
}

Plan PlanCycle(const Status& s, int mode) {
    if (!ValidMode(mode)) return Refuse(kResultNotAvailable);
    if (s.instrument == kTypeWide) return Refuse(kResultNotAvailable);
    if (!FrequencyAllowed(s.instrument, s.commut, false)) return Refuse(kResultSwitchMoved);
    return Select(s, kFnDuty + mode, DutyMessage(mode));
}

Plan PlanPulseWidth(const Status& s, int mode) {
    if (!ValidMode(mode)) return Refuse(kResultNotAvailable);
    if (s.instrument != 2) return Refuse(kResultNotAvailable);
    const int P = s.commut;
    if (P != 4 && P != 5 && P != 6 && P != 8 && P != 9) return Refuse(kResultSwitchMoved);
    return Select(s, kFnPulse + mode, PulseMessage(mode));
}

}  // namespace kelta::ostra
