#include "instrument/varel/varel_protocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kelta::varel {
namespace {

constexpr char kCR = '\r';

// Six decimals are exact enough from here up (at most 0.1 % off).
constexpr double kFixedExactFrom = 0.0005;
constexpr int kFixedDecimals = 6;
constexpr int kFixedMaxDecimals = 20;

// Blanks made "0" in a reading reply (the digit after the second and third value's sign).
constexpr std::size_t kSecondZeroColumn = 17;
constexpr std::size_t kThirdZeroColumn = 30;
// Replies longer than this carry the second and third values.
constexpr std::size_t kSingleValueMax = 20;

struct Field {
    std::size_t first;   // first column of the number
    std::size_t prefix;  // column of its prefix letter
};
// Fields of the reading reply.
constexpr Field kMainField = {0, 7};
constexpr Field kSecondField = {16, 23};
constexpr Field kThirdField = {29, 36};
// Fields of a data-list row built from a record line (number of 7 characters, then the prefix).
constexpr Field kRowMain = {26, 33};
constexpr Field kRowSecond = {37, 44};
constexpr Field kRowThird = {48, 55};
constexpr std::size_t kRowNumberChars = 7;
constexpr std::array<std::size_t, 3> kRowZeroColumns = {38, 39, 49};
constexpr std::array<std::size_t, 2> kRowDashColumns = {8, 11};

std::string ToText(double v, std::chars_format format, int decimals) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, format, decimals);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

std::string Line(std::string_view header, std::string_view argument) {
    std::string s(header);
    s += ' ';
    s += argument;
    s += kCR;
    return s;
}

std::string Line(std::string_view header, long argument) { return Line(header, std::to_string(argument)); }

template <std::size_t N>
bool InTable(const std::array<double, N>&, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N;
}

template <std::size_t N>
double Entry(const std::array<double, N>& table, int index) {
    return table[static_cast<std::size_t>(index)];
}

// Range command: negative index automatic on peak (when allowed), 0 automatic, else the
// table's value. nullopt for an index outside the table.
template <std::size_t N>
std::optional<std::string> RangeCommand(const std::array<double, N>& table, int index, bool peak) {
    if (index < 0) return peak ? std::optional<std::string>("RANG:AUTO:PEAK 1\r") : std::nullopt;
    if (index == 0) return std::string("RANG:AUTO 1\r");
    if (!InTable(table, index)) return std::nullopt;
    return Line("RANG", Fixed(Entry(table, index)));
}

template <std::size_t N>
std::optional<Commands> VoltageOrCurrent(Function f, const std::array<double, N>& table, int coupling, int range,
                                         int secondary) {
    if (coupling == 0 && std::find(kAcOnlySecondary.begin(), kAcOnlySecondary.end(), secondary) != kAcOnlySecondary.end())
        return std::nullopt;
    if (coupling < 0 || static_cast<std::size_t>(coupling) >= kCoupling.size()) return std::nullopt;
    const auto rangeLine = RangeCommand(table, range, true);
    if (!rangeLine) return std::nullopt;
    return Commands{FunctionCommand(f), Line("INP:COUP", kCoupling[static_cast<std::size_t>(coupling)]), *rangeLine,
                    Line("SENS:SEC", secondary)};
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the real after white space at pos lies, as the C library's scan takes it: an optional
// sign, digits with an optional decimal point, an optional exponent. found is false without a
// digit; the number's digits are body..end, end is just past the number.
struct RealText {
    bool found = false;
    bool negative = false;
    std::size_t body = 0, end = 0;
};

RealText FindReal(std::string_view text, std::size_t i) {
    RealText r;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) r.negative = text[i++] == '-';
    r.body = i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return r;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    r.found = true;
    r.end = i;
    return r;
}

// The value of a real found in text; nullopt beyond the range of a double.
std::optional<double> RealValue(std::string_view text, const RealText& r) {
    double v = 0.0;
    if (std::from_chars(text.data() + r.body, text.data() + r.end, v).ec != std::errc()) return std::nullopt;
    return r.negative ? -v : v;
}

// A zeroed buffer of `size` bytes into which text was read: the text up to its first NUL, at
// most size - 1 bytes, then NULs.
std::vector<char> ZeroedBuffer(std::string_view text, std::size_t size) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<char> b(size + 1, '\0');   // one NUL more, so every scan ends inside
    std::memcpy(b.data(), text.data(), std::min(text.size(), size - 1));
    return b;
}

// The columns first..first+count-1 of buffer as a text ending at the first NUL.
std::string Columns(const std::vector<char>& b, std::size_t first, std::size_t count) {
    std::string s;
    for (std::size_t i = first; i < first + count && i < b.size() && b[i] != '\0'; ++i) s += b[i];
    return s;
}

// The number of the field starting at `first` (scanned up to the buffer's NUL) times the
// multiplier of its prefix letter.
std::optional<double> FieldValue(const std::vector<char>& b, const Field& f, PrefixScale scale) {
    const auto v = ScanReal(std::string_view(b.data() + f.first));
    if (!v) return std::nullopt;
    return *v * scale(b[f.prefix]);
}

// Columns of a catalogue line: the date, time and point count from 5 to 29, the interval
// and the type word from 30 on.
constexpr std::size_t kCatalogueHead = 5;
constexpr std::size_t kCatalogueTail = 30;

struct Bounds {
    int min, max;
};
// Fields of the head in order (day, month, two-digit year, hour, minute, second, points),
// each with its bounds and the format text that follows it (a blank: any white space).
struct HeadField {
    Bounds bounds;
    std::string_view after;
};
constexpr std::array<HeadField, 7> kCatalogueHeadFields = {{
    {{1, 31}, "."}, {{1, 12}, "."}, {{0, 99}, " "}, {{0, 23}, ":"}, {{0, 59}, ":"}, {{0, 59}, " ("},
    {{0, std::numeric_limits<int>::max()}, ""},
}};
constexpr int kCenturyStart = 2000;
constexpr double kIntervalLimit = 2e9;   // larger intervals are stored as 0

// Reads a text the way the C library's scan reads its format, in the C locale's terms: white
// space is ' ' and '\t' to '\r'. The text ends at its first NUL.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    // "%d": white space, an optional sign, digits. nullopt without a digit or beyond an int.
    std::optional<int> Int() {
        SkipSpace();
        std::size_t i = pos_;
        const bool negative = i < text_.size() && text_[i] == '-';
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
        if (i >= text_.size() || !IsDigit(text_[i])) return std::nullopt;
        // from_chars takes the minus sign itself and no plus sign.
        const char* first = text_.data() + (negative ? i - 1 : i);
        int v = 0;
        const auto r = std::from_chars(first, text_.data() + text_.size(), v);
        if (r.ec != std::errc()) return std::nullopt;
        pos_ = static_cast<std::size_t>(r.ptr - text_.data());
        return v;
    }

    // The interval as whole seconds: white space, an optional sign, digits with an optional
    // point, an optional exponent. A real beyond +-2e9 (or beyond a double) gives 0.
    std::optional<int> Seconds() {
        const RealText r = FindReal(text_, pos_);
        if (!r.found) return std::nullopt;
        pos_ = r.end;
        const auto v = RealValue(text_, r);
        if (!v) return 0;   // beyond a double's range, either way
        return *v > -kIntervalLimit && *v < kIntervalLimit ? static_cast<int>(*v) : 0;
    }

    // Literal format text: a blank skips any white space, any other character must be next.
    bool Match(std::string_view format) {
        for (char c : format) {
            if (c == ' ') {
                SkipSpace();
            } else {
                if (pos_ >= text_.size() || text_[pos_] != c) return false;
                ++pos_;
            }
        }
        return true;
    }

private:
    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// ---- numbers -------------------------------------------------------------------------------

std::string Fixed(double v) {
    std::string text = ToText(v, std::chars_format::fixed, kFixedDecimals);
    const double a = std::fabs(v);
    if (!(a > 0) || a >= kFixedExactFrom || !std::isfinite(v)) return text;
    for (int d = kFixedDecimals + 1; d <= kFixedMaxDecimals; ++d) {
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (std::fabs(back - v) <= a * 1e-3) break;
        text = ToText(v, std::chars_format::fixed, d);
    }
    return text;
}

std::string Exponent(double v) { return ToText(v, std::chars_format::scientific, 1); }

std::optional<double> ScanReal(std::string_view text) {
    const RealText r = FindReal(text, 0);
    if (!r.found) return std::nullopt;
    // A number beyond the range of a double is no reading either.
    return RealValue(text, r);
}

bool ContainsNoCase(std::string_view text, std::string_view needle) {
    if (needle.empty()) return true;
    const auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return Lower(a) == Lower(b); });
    return it != text.end();
}

// ---- commands ------------------------------------------------------------------------------

std::string FunctionCommand(Function f) {
    std::string s = "FUNC \"";
    s += kFunctionName[static_cast<std::size_t>(f)];
    s += "\"\r";
    return s;
}

std::string MeasureMemoryQuery(int index) { return "TRAC:VAL? MEM" + std::to_string(index) + kCR; }

std::optional<Commands> VoltageCommands(int coupling, int range, int secondary) {
    return VoltageOrCurrent(kVolt, kVoltageRange, coupling, range, secondary);
}

std::optional<Commands> CurrentCommands(int coupling, int range, int secondary) {
    return VoltageOrCurrent(kCurr, kCurrentRange, coupling, range, secondary);
}

std::optional<Commands> FrequencyCommands(int range, int threshold, int secondary) {
    const auto rangeLine = RangeCommand(kFrequencyRange, range, false);
    if (!rangeLine || !InTable(kThresholdRange, threshold)) return std::nullopt;
    return Commands{FunctionCommand(kFreq), *rangeLine,
                    Line("FREQ:THR:VOLT:RANG", Fixed(Entry(kThresholdRange, threshold))), Line("SENS:SEC", secondary)};
}

std::optional<Commands> ResistanceCommands(int kind, int range) {
    if (kind == 1) return Commands{FunctionCommand(kCont)};
    if (kind == 2) return Commands{FunctionCommand(kDiod)};
    const auto rangeLine = RangeCommand(kResistanceRange, range, false);
    if (!rangeLine) return std::nullopt;
    return Commands{FunctionCommand(kRes), *rangeLine};
}

std::optional<Commands> CapacitanceCommands(int range) {
    const auto rangeLine = RangeCommand(kCapacitanceRange, range, false);
    if (!rangeLine) return std::nullopt;
    return Commands{FunctionCommand(kCapa), *rangeLine};
}

std::optional<Commands> TemperatureCommands(int unit, int sensor) {
    if (unit < 0 || static_cast<std::size_t>(unit) >= kTempUnit.size()) return std::nullopt;
    if (sensor < 0 || static_cast<std::size_t>(sensor) >= kTempSensor.size()) return std::nullopt;
    return Commands{FunctionCommand(kTemp), Line("UNIT:TEMP", kTempUnit[static_cast<std::size_t>(unit)]),
                    Line("TEMP:TRAN", kTempSensor[static_cast<std::size_t>(sensor)])};
}

Commands RefOhmCommands(int flag, long ohms) {
    return Commands{Line(flag == 0 ? "MENU:WATT:IMP" : "MENU:DBM:IMP", ohms)};
}

Commands RejectionCommands(int value) { return Commands{Line("MENU:REJEC", value)}; }

Commands FilterCommands(int value) { return Commands{Line("FILT", value)}; }

std::optional<Commands> InputImpedanceCommands(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kImpedance.size()) return std::nullopt;
    return Commands{Line("INP:IMP", Exponent(kImpedance[static_cast<std::size_t>(index)]))};
}

Commands DateTimeCommands(int day, int month, int year, int hour, int minute, int second) {
    auto s8 = [](int v) { return std::to_string(static_cast<int>(static_cast<std::int8_t>(v))); };
    return Commands{Line("SYST:DATE", s8(year) + "," + s8(month) + "," + s8(day)),
                    Line("SYST:TIME", s8(hour) + "," + s8(minute) + "," + s8(second))};
}

Commands BeepContrastCommands(int beep, double contrast) {
    return Commands{Line("SYST:BEEP:STAT", beep), Line("DISP:CONT", Fixed(contrast))};
}

Commands PrintCommands(int on, double rate) {
    Commands c;
    if (on) c.push_back(Line("HCOPY:RATE", Fixed(rate)));
    c.push_back(Line("HCOPY:STAT", on));
    return c;
}

std::optional<Commands> MathCommands(int on, int source, int range, double a, double b, double c,
                                     std::string_view unit) {
    if ((source == 0 || source == 1) && range > 4) return std::nullopt;
    if (source == 2 && range > 5) return std::nullopt;
    Commands lines;
    if (on) {
        if (source < 0 || static_cast<std::size_t>(source) >= kMathSource.size()) return std::nullopt;
        const auto ranges = kMathRange[static_cast<std::size_t>(source)];
        if (range < 0 || static_cast<std::size_t>(range) >= ranges.size()) return std::nullopt;
        if (unit.find_first_of("\r\n\"") != std::string_view::npos) return std::nullopt;
        std::string mfunc = "\"";
        mfunc += kMathSource[static_cast<std::size_t>(source)];
        mfunc += '"';
        std::string mun = "\"";
        mun += unit;
        mun += '"';
        lines = {Line("CALC:MATH:MFUNC", mfunc), Line("CALC:MATH:RANG", Fixed(ranges[static_cast<std::size_t>(range)])),
                 Line("CALC:MATH:MAF", Fixed(a)),  Line("CALC:MATH:MBF", Fixed(b)),
                 Line("CALC:MATH:MCOEFF", Fixed(c)), Line("CALC:MATH:MUN", mun)};
    }
    lines.push_back(Line("CALC:MATH:STAT", on));
    return lines;
}

Commands StoreCommands(int on, double rate, int points) {
    Commands c;
    if (on) {
        c.push_back(Line("TRAC:RATE", Fixed(rate)));
        c.push_back(Line("TRAC:POIN", points));
    }
    c.push_back(Line("TRAC:STO:STAT", on));
    return c;
}

// ---- reading reply -------------------------------------------------------------------------

Reading ParseReading(std::string_view reply, std::string_view previousMain, PrefixScale scale) {
    Reading r;
    std::vector<char> b = ZeroedBuffer(reply, kReadingBuffer);
    const std::size_t length = std::strlen(b.data());

    // The sign in column 0 joins the digits: it moves into a blank in column 1, else into a
    // blank in column 2.
    if (b[1] == ' ') {
        b[1] = b[0];
        b[0] = ' ';
    } else if (b[2] == ' ') {
        b[2] = b[0];
        b[0] = ' ';
    }

    // Over range; the reply does not say the sign, the previous reading does.
    if (b[6] == 'X') r.result = !previousMain.empty() && previousMain[0] == '-' ? kResultUnderRange : kResultOverRange;

    if (const auto v = FieldValue(b, kMainField, scale)) {
        r.value1 = *v;
        r.mainValue = true;
    } else if (r.result == 0) {
        r.result = kResultNoReply;   // no number where the reading belongs
        return r;
    }
    r.text1 = Columns(b, 0, kFieldChars);
    if (r.result == kResultUnderRange && !r.text1.empty()) r.text1[0] = '-';

    if (length > kSingleValueMax) {
        // The sign in the field's first column joins the digits through a "0".
        if (b[kSecondZeroColumn] == ' ') b[kSecondZeroColumn] = '0';
        if (b[kThirdZeroColumn] == ' ') b[kThirdZeroColumn] = '0';
        const auto v2 = FieldValue(b, kSecondField, scale);
        const auto v3 = FieldValue(b, kThirdField, scale);
        if (!v2 || !v3) {
            r.result = kResultNoReply;   // a field of the three-value layout without its number
            return r;
        }
        r.secondary = true;
        r.value2 = *v2;
        r.value3 = *v3;
        r.text2 = Columns(b, kSecondField.first, kFieldChars);
        r.text3 = Columns(b, kThirdField.first, kFieldChars);
    }
    return r;
}

// ---- memory record line --------------------------------------------------------------------

RecordRow ParseRecordLine(std::string_view line, bool threeValues, PrefixScale scale) {
    RecordRow r;
    if (const auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    if (line.size() < kRecordMainEnd || (threeValues && line.size() < kRecordThirdEnd)) return r;

    // Columns first..last of the line; a prefix column past its end reads as a blank.
    auto cols = [&](std::size_t first, std::size_t last) {
        std::string s;
        for (std::size_t i = first; i <= last; ++i) s += i < line.size() ? line[i] : ' ';
        return s;
    };
    auto value = [&](const Field& f) {
        const auto v = ScanReal(std::string_view(r.row).substr(f.first, kRowNumberChars));
        return v ? *v * scale(r.row[f.prefix]) : 0.0;
    };

    r.row = " " + cols(0, 10) + "20" + cols(11, 22) + cols(24, 31) + "   ";
    for (std::size_t c : kRowDashColumns) r.row[c] = '-';
    r.value[0] = value(kRowMain);
    if (threeValues) {
        r.row += cols(40, 47) + "   " + cols(53, 60);
        for (std::size_t c : kRowZeroColumns)
            if (r.row[c] == ' ') r.row[c] = '0';
        r.value[1] = value(kRowSecond);
        r.value[2] = value(kRowThird);
    }
    r.ok = true;
    return r;
}

// ---- memory catalogue -----------------------------------------------------------------------

std::vector<std::string_view> CatalogueLines(std::string_view reply) {
    std::vector<std::string_view> lines;
    for (std::size_t p = 0; p < reply.size();) {
        std::size_t lf = reply.find('\n', p);
        if (lf == std::string_view::npos) lf = reply.size();
        std::string_view line = reply.substr(p, lf - p);
        p = lf + 1;
        if (!line.empty() && line.back() == kCR) line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::optional<CatalogueRecord> ParseCatalogueLine(std::string_view line) {
    if (!line.empty() && line.back() == kCR) line.remove_suffix(1);
    if (line.size() <= kCatalogueTail) return std::nullopt;

    FieldScanner head(line.substr(kCatalogueHead, kCatalogueTail - kCatalogueHead));
    std::array<int, kCatalogueHeadFields.size()> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const HeadField& f = kCatalogueHeadFields[i];
        const auto n = head.Int();
        if (!n || *n < f.bounds.min || *n > f.bounds.max || !head.Match(f.after)) return std::nullopt;
        v[i] = *n;
    }

    FieldScanner tail(line.substr(kCatalogueTail));
    const auto interval = tail.Seconds();
    if (!interval || !tail.Match(" ")) return std::nullopt;
    const auto type = tail.Int();
    if (!type) return std::nullopt;

    return CatalogueRecord{v[0], v[1], kCenturyStart + v[2], v[3], v[4], v[5], v[6], *interval, *type};
}

}  // namespace kelta::varel
