#include "files/recording_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace kelta {
namespace {

constexpr std::size_t kUnitField = 4;  // the unit is stored in exactly four characters

// Does s contain needle, letters compared without case (ASCII)?
bool ContainsIgnoringCase(std::string_view s, std::string_view needle) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(s.begin(), s.end(), needle.begin(), needle.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != s.end();
}

// ---- writing ----------------------------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Put(int v) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    // Fixed point with six decimals and a point, whatever the user's locale.
    void Put(double v) { AppendFixed6(out_, v); }
    // The unit in exactly four characters: cut, or filled with blanks on the right.
    void Put(const std::string& unit) {
        std::string u = OneLine(unit.substr(0, kUnitField));
        u.resize(kUnitField, ' ');
        out_ += u;
    }
    void Blank() { out_ += ' '; }
    void Tab() { out_ += '\t'; }
    void End() { out_ += "\r\n"; }
    void Raw(std::string_view s) { out_ += s; }

    // Values separated by one blank, then the line end.
    template <typename First, typename... T>
    void Line(const First& first, const T&... rest) {
        Put(first);
        ((Blank(), Put(rest)), ...);
        End();
    }

    // Text that must stay on its line: a CR or LF would end the line early.
    static std::string OneLine(std::string s) {
        std::replace(s.begin(), s.end(), '\r', ' ');
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    }

private:
    std::string& out_;
};

// The comment record: its line breaks (CR LF, CR or LF in memory) as bare LFs, at most 499
// characters, then the one CR that ends it.
void PutComment(Writer& w, const std::string& comment) {
    std::string c;
    c.reserve(comment.size());
    for (std::size_t i = 0; i < comment.size(); ++i) {
        if (comment[i] == '\r') {
            if (i + 1 < comment.size() && comment[i + 1] == '\n') ++i;
            c += '\n';
        } else {
            c += comment[i];
        }
    }
    if (c.size() > kCommentMax) c.resize(kCommentMax);
    w.Raw(c);
    w.Raw("\r");
}

void PutTextLines(Writer& w, const std::array<Annotation, 5>& texts) {
    for (const Annotation& a : texts) {
        w.Put(a.plot), w.Blank(), w.Put(a.x), w.Blank(), w.Put(a.y), w.Blank();
        w.Raw(Writer::OneLine(a.text.substr(0, kAnnotationMax)));
        w.End();
    }
}

// ---- reading ----------------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The fields of one line: numbers separated by blanks (any number of them), then perhaps text.
class Fields {
public:
    explicit Fields(std::string_view line) : l_(line) {}

    // A number of the type asked for, standing alone: a blank or the line end follows it.
    template <typename T>
    bool Number(T& v) {
        while (p_ < l_.size() && IsBlank(l_[p_])) ++p_;
        std::size_t q = p_;
        if (q < l_.size() && l_[q] == '+') ++q;
        if (q >= l_.size() || l_[q] == '+') return false;
        T parsed{};
        const auto r = std::from_chars(l_.data() + q, l_.data() + l_.size(), parsed);
        if (r.ec != std::errc()) return false;
        const std::size_t end = static_cast<std::size_t>(r.ptr - l_.data());
        if (end < l_.size() && !IsBlank(l_[end])) return false;
        p_ = end;
        v = parsed;
        return true;
    }
    bool Get(int& v) { return Number(v); }
    bool Get(double& v) { return Number(v); }
    // The unit at the end of a channel line: after the one blank that separates it, up to four
    // characters; blanks may follow. Trailing blanks are padding; none left is the blank unit.
    bool Get(std::string& unit) {
        if (p_ < l_.size() && IsBlank(l_[p_])) ++p_;
        std::string_view rest = l_.substr(p_);
        if (rest.size() > kUnitField &&
            !std::all_of(rest.begin() + kUnitField, rest.end(), [](char c) { return IsBlank(c); }))
            return false;
        std::string u(rest.substr(0, kUnitField));
        while (!u.empty() && u.back() == ' ') u.pop_back();
        unit = u.empty() ? std::string(" ") : u;
        p_ = l_.size();
        return true;
    }
    // The text that runs from after the one blank that follows the last number to the line end.
    std::string_view Rest() {
        if (p_ < l_.size() && IsBlank(l_[p_])) ++p_;
        const std::string_view rest = l_.substr(p_);
        p_ = l_.size();
        return rest;
    }
    // Nothing but blanks left.
    bool Done() const {
        return std::all_of(l_.begin() + static_cast<std::ptrdiff_t>(p_), l_.end(), [](char c) { return IsBlank(c); });
    }
    std::size_t Position() const { return p_; }

private:
    std::string_view l_;
    std::size_t p_ = 0;
};

// The file, line by line.
class Reader {
public:
    explicit Reader(std::string_view t) : t_(t) {}

    // The next line without its LF and without a CR before it; false at the end of the text.
    bool Line(std::string_view& line) {
        if (p_ >= t_.size()) return false;
        const std::size_t nl = t_.find('\n', p_);
        const std::size_t end = nl == std::string_view::npos ? t_.size() : nl;
        line = t_.substr(p_, end - p_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        p_ = nl == std::string_view::npos ? t_.size() : nl + 1;
        return true;
    }
    // A line holding exactly the given numbers.
    template <typename... T>
    bool Values(T&... v) {
        std::string_view line;
        if (!Line(line)) return false;
        Fields f(line);
        return (f.Get(v) && ...) && f.Done();
    }
    // The comment: everything up to the next CR, which ends it; at most 499 characters.
    bool Comment(std::string& c) {
        const std::string_view window = t_.substr(p_, kCommentMax + 1);
        const std::size_t cr = window.find('\r');
        if (cr == std::string_view::npos) return false;
        c.assign(window.substr(0, cr));
        p_ += cr + 1;
        return true;
    }
    // Only blank space is left.
    bool AtEnd() const {
        return std::all_of(t_.begin() + static_cast<std::ptrdiff_t>(p_), t_.end(),
                           [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    }

private:
    std::string_view t_;
    std::size_t p_ = 0;
};

bool ChannelLine(Reader& in, ChannelRecord& c) {
    std::string_view line;
    if (!in.Line(line)) return false;
    Fields f(line);
    bool ok = true;
    std::apply([&](auto... member) { ((ok = ok && f.Get(c.*member)), ...); }, kRecordingChannelFields);
    return ok;
}

bool TextLines(Reader& in, std::array<Annotation, 5>& texts) {
    for (Annotation& a : texts) {
        std::string_view line;
        if (!in.Line(line)) return false;
        Fields f(line);
        if (!f.Get(a.plot) || !f.Get(a.x) || !f.Get(a.y)) return false;
        const std::string_view text = f.Rest();
        if (text.size() > kAnnotationMax) return false;
        a.text.assign(text);
    }
    return true;
}

// ---- reading columns ---------------------------------------------------------------------------
//
// A column is the reading text of one channel as the data list shows it:
//   0-6   the field: what the instrument's display showed, or the entry factor's text
//   7     the prefix letter (T G M k m µ n p f scale the number; a blank or any other
//         printable byte stands for 1); or, when the number fills the field and runs on
//         (a quiro reading wider than its six places), the number's last digit or point
//   8-10  blanks; 9 is '>' for a live reading over range. The last column of a row may end
//         after character 7 (memory imports end their rows there).
//
// The fields the program writes, by who makes them (B a blank, S a sign, d a digit):
//   quiro live    S' '|'-' then "%6.*f" (0 to 7 decimals), leading blanks from place 1 to 3
//                 (1 to 5 for capacitance) made "0": "-01.234", " 0023.4", " 000  5"; for the
//                 duty cycle the '-' next to the digits instead: "  -45.50"
//                 over range: S then six X with the point of the range: " XXXX.X", "-XXX.XX",
//                 " 0XXXXX" (no decimals), ".XXXXXX" (six decimals)
//   quiro memory  the same, blanks from place 1 or 2 to 5 made "0": "- 00012", "-001.23";
//                 over range "  XXXXX" (no zero fill)
//   varel         the instrument's own columns, the sign joined to the digits: " -023.4",
//                 "  1.2345"; over range "-XXXX.X", " XXXXX."
//   ostra         S B* d-with-point B* ("+4.9990", "  +5.00", "  + 5.0"); over range the
//                 digits up to the X the instrument shows last: "+4.999X", "-XXXX"
//   entry factor  "%7.*f" with '+' first for a positive value ("+1.2500", "+ 12345", "-400.00");
//                 beyond the prefixes "%7.0e" ("+ 1e+16", " -1e+03", "+1e+100"); the
//                 infinities and NaN ("+   inf", "   -inf", "    nan", "   -nan")
// As one grammar over the field:
//   field    := B* [S B*] [ZEROS B+] body B*
//   ZEROS    := "0"+              the quiro zero fill ahead of a narrower number
//   body     := number | over | "inf" | "nan"
//   number   := (d+ ["." d*] | "." d+) ["e" S d+]
//   over     := (d | ".")* "X" ("X" | ".")*      at most one point in all
// Anything else (another letter, a second point, a control byte, a NUL) is no reading text.

constexpr std::size_t kColumnField = 7;  // characters 0-6
constexpr std::size_t kColumnOverMark = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// The body of a field from position i: its end, or npos when it is none of the forms. over
// tells the X form.
std::size_t Body(std::string_view f, std::size_t i, bool& over) {
    over = false;
    if (f.substr(i, 3) == "inf" || f.substr(i, 3) == "nan") return i + 3;
    const std::size_t first = i;
    std::size_t digits = 0, points = 0, xs = 0;
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (IsDigit(c) && xs == 0) ++digits;
        else if (c == '.') ++points;
        else if (c == 'X') ++xs;
        else break;
    }
    if (points > 1) return std::string_view::npos;
    if (xs > 0) {
        over = true;
        return f[i - 1] == 'X' || f[i - 1] == '.' ? i : std::string_view::npos;
    }
    if (digits == 0) return std::string_view::npos;
    // An exponent: "e", a sign, digits.
    if (i + 2 < f.size() && f[i] == 'e' && (f[i + 1] == '+' || f[i + 1] == '-') && IsDigit(f[i + 2])) {
        i += 2;
        while (i < f.size() && IsDigit(f[i])) ++i;
    }
    return i > first ? i : std::string_view::npos;
}

// The value of a field (the number it shows, each X a 9); false when it is no reading text.
bool FieldValue(std::string_view f, double& value, bool& over) {
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < f.size() && f[i] == ' ') ++i;
    };
    blanks();
    bool negative = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) {
        negative = f[i++] == '-';
        blanks();
    }
    std::size_t start = i;
    std::size_t end = Body(f, start, over);
    if (end == std::string_view::npos) return false;
    // Zeros, blanks, then the number: the zero fill of a number narrower than its field.
    if (!over && end < f.size() && f[end] == ' ' &&
        std::all_of(f.begin() + static_cast<std::ptrdiff_t>(start), f.begin() + static_cast<std::ptrdiff_t>(end),
                    [](char c) { return c == '0'; })) {
        i = end;
        blanks();
        if (i < f.size()) {
            start = i;
            end = Body(f, start, over);
            if (end == std::string_view::npos) return false;
        }
    }
    i = end;
    blanks();
    if (i != f.size()) return false;

    char digits[16];
    const std::size_t n = std::min(end - start, sizeof digits);
    std::copy_n(f.begin() + static_cast<std::ptrdiff_t>(start), n, digits);
    if (over) std::replace(digits, digits + n, 'X', '9');
    double v = 0.0;
    const auto r = std::from_chars(digits, digits + n, v);
    if (r.ec != std::errc()) return false;
    if (r.ptr != digits + n) {
        // "5." is a number whose point ends it; ".XXXXXX" read as ".999999".
        if (!(r.ptr + 1 == digits + n && digits[n - 1] == '.')) return false;
    }
    value = negative ? -v : v;
    return true;
}

bool DataLines(Reader& in, RecordingData& d) {
    if (d.nbPoints < 0 || d.nbPoints > kPointCapacity) return false;
    const auto n = static_cast<std::size_t>(d.nbPoints);
    d.ptx.reserve(n);
    d.rows.reserve(n);
    for (std::size_t ch = 0; ch < kChannels; ++ch)
        if (d.shown[ch]) d.values[ch].reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view line;
        if (!in.Line(line)) return false;
        Fields f(line);
        int x = 0;
        if (!f.Get(x)) return false;
        const std::size_t tab = f.Position();
        if (tab >= line.size() || line[tab] != '\t') return false;
        const std::string_view row = line.substr(tab + 1);
        std::size_t j = 0;
        for (int ch = 0; ch < kChannels; ++ch) {
            if (!d.shown[static_cast<std::size_t>(ch)]) continue;
            ColumnReading c;
            if (!ReadColumn(row, j++, c)) return false;
            d.values[static_cast<std::size_t>(ch)].push_back(c.value);
        }
        d.ptx.push_back(x);
        d.rows.emplace_back(row);
    }
    return in.AtEnd();
}

bool ParseRecordingFile(Reader& in, RecordingData& d) {
    if (!in.Values(d.interval, d.fastInterval, d.fastChannel, d.fastThreshold)) return false;
    if (!in.Values(d.startDay, d.startMonth, d.startYear)) return false;
    if (!in.Comment(d.comment)) return false;
    for (std::size_t ch = 0; ch < kChannels; ++ch)
        if (!ChannelLine(in, d.channels[ch]) || !TextLines(in, d.texts[ch])) return false;
    if (!in.Values(d.trigDelay) || !in.Values(d.trigState) || !in.Values(d.relativeTime) ||
        !in.Values(d.nbPoints) || !in.Values(d.startSecond))
        return false;
    // Channels read from a recording file are connected channels: shown when they have a port.
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        d.fromFile[ch] = 0;
        d.shown[ch] = d.channels[ch].port != 0;
    }
    return DataLines(in, d);
}

bool ParseMemoryFile(Reader& in, RecordingData& d) {
    if (!in.Values(d.port0, d.family0)) return false;
    if (!in.Values(d.interval, d.nbPoints, d.memType)) return false;
    if (!in.Values(d.fileDay, d.fileMonth, d.fileYear)) return false;
    if (!in.Values(d.fileHour, d.fileMinute, d.fileSecond)) return false;
    if (!in.Comment(d.comment)) return false;
    for (auto& texts : d.texts)
        if (!TextLines(in, texts)) return false;
    const auto type = static_cast<unsigned>(d.memType);
    d.fromFile[0] = 1;
    if (d.family0 == kFamilyVarel) {
        const int three = d.memType % 10 != 0 ? 1 : 0;  // the record holds three values
        d.fromFile[1] = three, d.fromFile[2] = three, d.fromFile[3] = 0;
    } else {
        d.fromFile[1] = ((type >> 16) & 0xFFu) != 0 ? 1 : 0;
        d.fromFile[2] = ((type >> 8) & 0xFFu) != 0 ? 1 : 0;
        d.fromFile[3] = (type & 0xFFu) != 0 ? 1 : 0;
    }
    for (std::size_t ch = 0; ch < kChannels; ++ch) d.shown[ch] = d.fromFile[ch] == 1;
    return DataLines(in, d);
}

}  // namespace

void AppendFixed6(std::string& out, double v) {
    // The value is m 2^e exactly, m below 2^53. Below 8e12, e is negative and |v| 10^6 fits 64
    // bits: the rounding below works on the exact value m 10^6 / 2^-e, in 128 bits. Larger
    // values, NaN and infinity go to the library, which is exact too but slower.
    const double a = std::fabs(v);
    if (!(a < 8.0e12)) {
        char buf[400];  // 309 digits of the largest double, sign, point and six decimals
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
        if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
        return;
    }
    std::uint64_t q = 0;  // |v| 10^6, rounded to nearest, ties to even
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    if (biased != 0) {  // zero and subnormals round to 0
        const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        const int shift = 1075 - biased;  // a = m / 2^shift; at least 10 here
        if (shift < 128) {
            const unsigned __int128 s = static_cast<unsigned __int128>(m) * 1000000u;
            q = static_cast<std::uint64_t>(s >> shift);
            const unsigned __int128 rest = s & ((static_cast<unsigned __int128>(1) << shift) - 1);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            if (rest > half || (rest == half && (q & 1) != 0)) ++q;
        }  // else below 2^-75, which rounds to 0
    }
    // Written backwards into one buffer: six decimals, the point, the integer digits, the sign.
    char buf[32];
    char* p = buf + sizeof buf;
    std::uint64_t f = q % 1000000u, whole = q / 1000000u;
    for (int i = 0; i < 6; ++i, f /= 10) *--p = static_cast<char>('0' + f % 10);
    *--p = '.';
    do *--p = static_cast<char>('0' + whole % 10);
    while ((whole /= 10) != 0);
    if (std::signbit(v)) *--p = '-';
    out.append(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

void AppendExportValue(std::string& out, double v) {
    const std::size_t at = out.size();
    AppendFixed6(out, v);
    if (!std::isfinite(v) || v == 0.0) return;
    double back = 0.0;
    std::from_chars(out.data() + at, out.data() + out.size(), back);
    if (std::fabs(back - v) <= 1e-9 * std::fabs(v)) return;
    out.resize(at);
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    out.append(buf, r.ptr);
}

bool ReadColumn(std::string_view row, std::size_t j, ColumnReading& out) {
    const std::size_t at = kRowFirstColumn + kRowColumnWidth * j;
    if (row.size() <= at + kRowPrefixAt) return false;
    const std::string_view col = row.substr(at, kRowColumnWidth);
    // The tail: blanks, '>' at 9 for a reading over range.
    for (std::size_t k = kRowPrefixAt + 1; k < col.size(); ++k)
        if (col[k] != ' ' && !(k == kColumnOverMark && col[k] == '>')) return false;
    const char prefix = col[kRowPrefixAt];
    if (IsControl(prefix)) return false;
    // A number that fills its field and runs on into the prefix's place has no prefix.
    const bool runsOn = (IsDigit(prefix) || prefix == '.') && (IsDigit(col[kColumnField - 1]) || col[kColumnField - 1] == '.');
    double v = 0.0;
    bool over = false;
    if (!FieldValue(col.substr(0, runsOn ? kColumnField + 1 : kColumnField), v, over)) return false;
    out.value = runsOn ? v : v * PrefixFactor(prefix);
    out.overRange = over || (col.size() > kColumnOverMark && col[kColumnOverMark] == '>');
    return true;
}

bool ReadRowValues(std::string_view row, const std::array<bool, kChannels>& shown,
                   std::array<double, kChannels>& values, std::array<bool, kChannels>* overRange) {
    std::size_t j = 0;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        if (!shown[ch]) continue;
        ColumnReading c;
        if (!ReadColumn(row, j++, c)) return false;
        values[ch] = c.value;
        if (overRange) (*overRange)[ch] = c.overRange;
    }
    return true;
}

// ---- values file --------------------------------------------------------------------------------

namespace {

constexpr std::string_view kValuesMagic = "KELTA values 1";

// FNV-1a, 64 bits.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xCBF29CE484222325u;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3u;
    }
    return h;
}

// The first line of the values file of the recording file whose bytes are file.
std::string ValuesHeader(std::string_view file) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s %zu %016llx", std::string(kValuesMagic).c_str(), file.size(),
                  static_cast<unsigned long long>(Fnv1a(file)));
    return buf;
}

}  // namespace

std::string ValuesFilePath(const std::string& recordingPath) { return recordingPath + ".values"; }

std::vector<std::pair<int, int>> OverRangePoints(const RecordingData& d) {
    std::vector<std::pair<int, int>> out;
    const int n = std::min(d.nbPoints, static_cast<int>(d.rows.size()));
    std::array<double, kChannels> values{};
    for (int i = 0; i < n; ++i) {
        std::array<bool, kChannels> over{};
        if (!ReadRowValues(d.rows[static_cast<std::size_t>(i)], d.shown, values, &over)) continue;
        for (int ch = 0; ch < kChannels; ++ch)
            if (d.shown[static_cast<std::size_t>(ch)] && over[static_cast<std::size_t>(ch)]) out.emplace_back(i, ch);
    }
    return out;
}

std::string FormatValuesFile(std::string_view file, const RecordingData& d) {
    std::string out;
    for (const auto& [i, ch] : OverRangePoints(d)) {
        const auto& v = d.values[static_cast<std::size_t>(ch)];
        if (static_cast<std::size_t>(i) >= v.size()) continue;
        if (out.empty()) out = ValuesHeader(file) + "\r\n";
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, i + 1);
        out.append(buf, r.ptr);
        out += ' ';
        out += static_cast<char>('1' + ch);
        out += ' ';
        r = std::to_chars(buf, buf + sizeof buf, v[static_cast<std::size_t>(i)]);
        out.append(buf, r.ptr);
        out += "\r\n";
    }
    return out;
}

bool ApplyValuesFile(std::string_view text, std::string_view file, RecordingData& d) {
    Reader in(text);
    std::string_view line;
    if (!in.Line(line) || line != ValuesHeader(file)) return false;
    // Each line names a distinct over-range column of the rows.
    std::vector<std::pair<int, int>> points = OverRangePoints(d);
    std::vector<bool> taken(points.size());
    std::vector<std::pair<std::size_t, double>> found;  // index into points, value
    while (in.Line(line)) {
        if (line.empty()) continue;
        Fields f(line);
        int point = 0, channel = 0;
        if (!f.Get(point) || !f.Get(channel)) return false;
        const std::string_view rest = f.Rest();
        double v = 0.0;
        const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v);
        if (r.ec != std::errc() || r.ptr != rest.data() + rest.size()) return false;
        const auto at = std::lower_bound(points.begin(), points.end(), std::pair<int, int>(point - 1, channel - 1));
        if (at == points.end() || *at != std::pair<int, int>(point - 1, channel - 1)) return false;
        const auto k = static_cast<std::size_t>(at - points.begin());
        if (taken[k]) return false;
        taken[k] = true;
        found.emplace_back(k, v);
    }
    for (const auto& [k, v] : found) {
        const auto [i, ch] = points[k];
        d.values[static_cast<std::size_t>(ch)][static_cast<std::size_t>(i)] = v;
    }
    return true;
}

RecordingKind KindOfPath(std::string_view path) {
    if (ContainsIgnoringCase(path, ".dat")) return RecordingKind::Recording;
    if (ContainsIgnoringCase(path, ".mem")) return RecordingKind::Memory;
    return RecordingKind::Text;
}

double PrefixFactor(char letter) {
    switch (static_cast<unsigned char>(letter)) {
        case 'T': return 1e12;
        case 'G': return 1e9;
        case 'M': return 1e6;
        case 'k': return 1e3;
        case 'm': return 1e-3;
        case 0xB5: return 1e-6;  // the micro sign
        case 'n': return 1e-9;
        case 'p': return 1e-12;
        case 'f': return 1e-15;
        default: return 1.0;
    }
}

std::string FormatRecording(RecordingKind kind, const RecordingData& d, const std::string& header,
                            const std::function<void(int)>& progress) {
    // The point count written is the number of data lines that follow it.
    const int n = std::clamp(d.nbPoints, 0,
                             static_cast<int>(std::min(d.rows.size(), kind == RecordingKind::Text ? d.rows.size() : d.ptx.size())));
    std::string o;
    o.reserve(4096 + static_cast<std::size_t>(n) * 96);
    Writer w(o);

    if (kind == RecordingKind::Recording) {
        w.Line(d.interval, d.fastInterval, d.fastChannel, d.fastThreshold);
        w.Line(d.startDay, d.startMonth, d.startYear);
        PutComment(w, d.comment);
        for (std::size_t ch = 0; ch < kChannels; ++ch) {
            std::apply([&](const auto&... member) { w.Line(d.channels[ch].*member...); }, kRecordingChannelFields);
            PutTextLines(w, d.texts[ch]);
        }
        w.Line(d.trigDelay);
        w.Line(d.trigState);
        w.Line(d.relativeTime);
        w.Line(n);
        w.Line(d.startSecond);
    } else if (kind == RecordingKind::Memory) {
        w.Line(d.port0, d.family0);
        w.Line(d.interval, n, d.memType);
        w.Line(d.fileDay, d.fileMonth, d.fileYear);
        w.Line(d.fileHour, d.fileMinute, d.fileSecond);
        PutComment(w, d.comment);
        for (const auto& texts : d.texts) PutTextLines(w, texts);
    } else {
        // The column titles with a TAB before the date, the time and each channel's column.
        std::string h = header;
        std::size_t columns = 0;
        for (bool s : d.shown) columns += s ? 1 : 0;
        const auto tab = [&h](std::size_t at) {
            if (at < h.size()) h[at] = '\t';
        };
        tab(5), tab(16);
        for (std::size_t j = 0; j < columns; ++j) tab(kRowFirstColumn - 1 + kRowColumnWidth * j);
        w.Raw(h);
        w.End();
    }

    for (int i = 0; i < n; ++i) {
        if (progress) progress((100 * i + 100) / n);
        const std::string& row = d.rows[static_cast<std::size_t>(i)];
        if (kind != RecordingKind::Text) {
            w.Put(d.ptx[static_cast<std::size_t>(i)]);
            w.Tab();
            w.Raw(row);
        } else {
            // Number, TAB, date, TAB, time, then each shown channel's value after a TAB.
            const std::string_view head = std::string_view(row).substr(0, kRowFirstColumn - 1);
            const std::size_t at = o.size();
            w.Raw(head);
            if (head.size() > 5) o[at + 5] = '\t';
            if (head.size() > 16) o[at + 16] = '\t';
            for (std::size_t ch = 0; ch < kChannels; ++ch) {
                if (!d.shown[ch]) continue;
                const auto& v = d.values[ch];
                w.Tab();
                AppendExportValue(o, static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0);
            }
        }
        w.End();
    }
    return o;
}

bool ParseRecording(std::string_view text, bool memory, RecordingData& d) {
    RecordingData r;
    Reader in(text);
    if (!(memory ? ParseMemoryFile(in, r) : ParseRecordingFile(in, r))) return false;
    d = std::move(r);
    return true;
}

}  // namespace kelta
