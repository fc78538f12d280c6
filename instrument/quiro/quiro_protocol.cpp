/*
 * Builds and checks Modbus ASCII frames, decodes the instrument's 32-bit readings, catalogue
 * entries and time stamps, using only constants and no shared state. BuildRequest and
 * ValidateReply both sum hex digit pairs into an LRC; ValidateReply leans on Lrc and ParseHex, and
 * the register accessors read fixed character offsets of a reply that has already been checked.
 * SplitReading feeds DecodeLive and DecodeRecord, which differ only in their over-range bounds,
 * prefix range and blank handling. ParseLiveReply joins frame validation with live decoding.
 * SecondsSince1970 and CivilFromSeconds are inverse conversions that treat every fourth year as
 * leap.
 */
#include "instrument/quiro/quiro_protocol.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace kelta::quiro {
namespace {

// Value of a hexadecimal digit, -1 for any other character.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr char kHexUpper[] = "0123456789ABCDEF";

// Exact powers of ten 10^0 .. 10^22, and 10^23 rounded (|P - D| is at most 23).
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23};

// 10^e for e >= 0.
double Pow10(int e) {
    const auto u = static_cast<std::size_t>(e);
    // A negative e converts to a huge size_t, so it also goes to std::pow rather than indexing the
    // table.
    return u < std::size(kPow10) ? kPow10[u] : std::pow(10.0, e);
}

// Prefix letters by power of ten; index (P + 12) / 3 for P = -12, -9, ..., 9.
constexpr char kMicro = static_cast<char>(0xB5);
// Index (P + 12) / 3: P = -12 gives 0 'p', P = 0 gives 4 (a blank), P = 9 gives 7 'G'.
constexpr char kRecordPrefixes[] = {'p', 'n', kMicro, 'm', ' ', 'k', 'M', 'G'};

// Live over range: V outside -0x7FFFF1 .. 0x7FFFF0.
constexpr std::int32_t kLiveMax = 0x7FFFF0;
constexpr std::int32_t kLiveMin = -0x7FFFF1;
// Memory over range: |V| one of 0x7FFFFC .. 0x7FFFFF.
constexpr std::int32_t kRecordOverFirst = 0x7FFFFC;
constexpr std::int32_t kRecordOverLast = 0x7FFFFF;

// Days of the months before month m (1..12) of a year with February of 29 days when leap.
constexpr int kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

int DaysBeforeMonth(int month, bool leap) {
    // Clamping keeps kDaysBefore indexed within 1..12 for any month; for example, March of a leap
    // year gives 59 + 1 = 60.
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    return kDaysBefore[month] + (leap && month > 2 ? 1 : 0);
}

long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    // Rounds toward negative infinity: FloorDiv(-1, 86400) is -1, not 0, so a time just before
    // 1970 lands on the previous day with a rest of 86399.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

std::optional<std::uint8_t> Lrc(std::string_view pairs) {
    // The odd-length check comes first so pairs[i + 1] is always in range.
    if (pairs.size() % 2 != 0) return std::nullopt;
    unsigned sum = 0;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const int hi = HexDigit(pairs[i]);
        const int lo = HexDigit(pairs[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        sum += static_cast<unsigned>(hi * 16 + lo);
    }
    // Worked example: "0103" sums to 4, and -4 in 8 bits is 0xFC. An empty run gives 0.
    return static_cast<std::uint8_t>(-sum & 0xFFu);
}

std::string Hex4(unsigned value) {
    std::string s(4, '0');
    // Fills from the right and keeps only the low 16 bits: 0x1A gives "001A", and 0x12345 gives
    // "2345".
    for (int i = 3; i >= 0; --i, value >>= 4) s[static_cast<std::size_t>(i)] = kHexUpper[value & 0xF];
    return s;
}

// High half first, matching the register order of a write: 0x0001A09D gives "0001A09D".
std::string Hex8(std::uint32_t value) { return Hex4(value >> 16) + Hex4(value & 0xFFFF); }

std::string BuildRequest(int function, int reg, int count, std::string_view data) {
    char head[16];
    // ':' plus 2 + 4 + 4 masked digits is 13 characters, which fits head[16] with its terminator.
    std::snprintf(head, sizeof head, ":01%02X%04X%04X", static_cast<unsigned>(function) & 0xFFu,
                  static_cast<unsigned>(reg) & 0xFFFFu, static_cast<unsigned>(count) & 0xFFFFu);
    std::string frame = head;
    if (function == kFunctionWrite) {
        char bytes[4];
        std::snprintf(bytes, sizeof bytes, "%02X", static_cast<unsigned>(2 * count) & 0xFFu);
        frame += bytes;
        // A zero or negative count takes no data, while the byte count still goes out as 2 x count
        // masked to 8 bits.
        const std::size_t want = count > 0 ? static_cast<std::size_t>(count) * 4 : 0;
        frame += data.substr(0, want);
    }
    for (char& c : frame)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The callers give hexadecimal data; any other character counts as 0 in the LRC (the
    // instrument will refuse such a frame).
    unsigned sum = 0;
    // Starts after ':'. When an odd number of characters follows, the last digit is paired with 0.
    // Worked example: ":0103A09D0002" sums 01+03+A0+9D+00+02 = 323, which is 67 in 8 bits, so the
    // LRC is 256 - 67 = 0xBD.
    for (std::size_t i = 1; i < frame.size(); i += 2) {
        const int hi = HexDigit(frame[i]);
        const int lo = i + 1 < frame.size() ? HexDigit(frame[i + 1]) : 0;
        sum += static_cast<unsigned>((hi < 0 ? 0 : hi) * 16 + (lo < 0 ? 0 : lo));
    }
    const unsigned lrc = -sum & 0xFFu;
    frame += kHexUpper[lrc >> 4];
    frame += kHexUpper[lrc & 0xF];
    frame += "\r\n";
    return frame;
}

int ValidateReply(std::string_view bytes) {
    if (bytes.empty()) return 0;
    // A read that stopped at the time-out or at the size limit has no CR before the LF.
    if (bytes.back() != '\r') return kResultBadChecksum;
    // The returned length still counts the CR, because callers compare it with lengths such as
    // kReadingReplyLength that include it.
    const std::string_view text = bytes.substr(0, bytes.size() - 1);
    if (text.empty() || text.front() != ':') return kResultBadChecksum;
    if (text.find(' ') != std::string_view::npos) return kResultBadChecksum;
    const std::string_view body = text.substr(1);
    if (body.size() < 2 || body.size() % 2 != 0) return kResultBadChecksum;
    // Every pair before the last must be hex for Lrc to give a value, so any non-hex character
    // also ends as kResultBadChecksum.
    const auto computed = Lrc(body.substr(0, body.size() - 2));
    const auto received = ParseHex(body.substr(body.size() - 2));
    if (!computed || !received || *computed != *received) return kResultBadChecksum;
    return static_cast<int>(bytes.size());
}

bool IsExceptionReply(std::string_view text, int function) {
    if (text.size() < 5) return false;
    // Characters 3 and 4 follow ':' and the address pair. A read (0x03) answers 0x83 on exception;
    // a write (0x10) answers 0x90.
    const auto fn = ParseHex(text.substr(3, 2));
    return fn && *fn == ((static_cast<unsigned>(function) | 0x80u) & 0xFFu);
}

std::optional<std::uint32_t> ParseHex(std::string_view text) {
    // At most 8 digits, so the 4-bit shifts never push a digit out of 32 bits.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

bool HoldsRegisters(std::string_view reply, int count) {
    if (count < 0) return false;
    // ':' address function byte-count (7 characters), 4 per register, then the LRC pair.
    return reply.size() >= kFirstValueChar + 4 * static_cast<std::size_t>(count) + 2;
}

std::optional<std::uint16_t> RegisterValue(std::string_view reply, int i) {
    // Register i needs i + 1 registers before the LRC; i = 0 reads characters 7 to 10.
    if (i < 0 || !HoldsRegisters(reply, i + 1)) return std::nullopt;
    const auto v = ParseHex(reply.substr(kFirstValueChar + 4 * static_cast<std::size_t>(i), 4));
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

std::optional<std::uint32_t> RegisterPair(std::string_view reply, int i) {
    if (i < 0 || !HoldsRegisters(reply, i + 2)) return std::nullopt;
    return ParseHex(reply.substr(kFirstValueChar + 4 * static_cast<std::size_t>(i), 8));
}

// ---- reading format ----------------------------------------------------------------------

ReadingWord SplitReading(std::uint32_t word) {
    ReadingWord w;
    // Bytes B0 B1 B2: mantissa, sign-extended from bit 23.
    std::int32_t v = static_cast<std::int32_t>(word >> 8) & 0xFFFFFF;
    // Sign extension: 0xFFFFFF becomes -1, and 0x800000 becomes -0x800000.
    if (v & 0x800000) v -= 0x1000000;
    w.mantissa = v;
    // Byte E: signed; its upper 5 bits the power of ten, its lower 3 bits the decimals.
    const auto e = static_cast<std::int8_t>(word & 0xFF);
    // Worked example: word 0x003039EB gives V = 12345; E = 0xEB = -21, so P = -21 >> 3 = -3 and D
    // = -21 & 7 = 3.
    w.power = e >> 3;
    w.decimals = e & 7;
    return w;
}

std::uint32_t JoinReading(std::int32_t mantissa, int power, int decimals) {
    const auto m = static_cast<std::uint32_t>(mantissa) & 0xFFFFFFu;
    // Inverse of SplitReading: JoinReading(12345, -3, 3) masks -3 to 0x1D, shifts it to 0xE8, adds
    // 3 and gives 0x003039EB.
    const auto e = static_cast<std::uint32_t>(((power & 0x1F) << 3) | (decimals & 7)) & 0xFFu;
    return (m << 8) | e;
}

char RecordPrefix(int power) {
    // Only multiples of 3 have a letter; -4 % 3 is -1 in C++, so P = -4 gives a blank.
    if (power < -12 || power > 9 || power % 3 != 0) return ' ';
    return kRecordPrefixes[(power + 12) / 3];
}

char LivePrefix(int power) {
    // Excludes -12 and 9, so live readings never show 'p' or 'G'.
    if (power < -9 || power > 6) return ' ';
    return RecordPrefix(power);
}

double ReadingValue(const ReadingWord& w) {
    // For the word above, e = -3 - 3 = -6, and 12345 / 10^6 gives 0.012345.
    const int e = w.power - w.decimals;
    const double v = static_cast<double>(w.mantissa);
    // Dividing by an exact power of ten keeps 12345 x 10^3 x 10^-3 exactly 12345.
    return e >= 0 ? v * Pow10(e) : v / Pow10(-e);
}

std::string ReadingText(const ReadingWord& w, char prefix) {
    // Only D places the point; the power shows up as the prefix letter. The word above gives "
    // 12.345m".
    const double magnitude = std::fabs(static_cast<double>(w.mantissa)) / Pow10(w.decimals);
    char number[32];
    std::snprintf(number, sizeof number, "%6.*f", w.decimals, magnitude);
    std::string text(1, w.mantissa < 0 ? '-' : ' ');
    text += number;
    text += prefix;
    return text;
}

std::string OverRangeText(int decimals, char prefix, bool negative) {
    // 0: sign, 1..6: digits, 7: prefix.
    std::string text = " XXXXXX";
    text += prefix;
    if (decimals > 0) {
        // With 7 decimals the point would fall before the text: it is left out.
        const int at = 6 - decimals;
        if (at >= 0) text[static_cast<std::size_t>(at)] = '.';
    } else {
        // With no decimals only five X remain: "  XXXXX" followed by the prefix.
        text[1] = ' ';
    }
    if (negative) text[0] = '-';
    return text;
}

Decoded DecodeLive(std::uint32_t word) {
    const ReadingWord w = SplitReading(word);
    const char prefix = LivePrefix(w.power);
    Decoded d;
    if (w.mantissa >= kLiveMin && w.mantissa <= kLiveMax) {
        d.value = ReadingValue(w);
        d.text = ReadingText(w, prefix);
        return d;
    }
    // Over range leaves value at 0; only result and text carry the reading.
    const bool negative = w.mantissa < kLiveMin;
    d.result = negative ? kResultUnderRange : kResultOverRange;
    d.text = OverRangeText(w.decimals, prefix, negative);
    return d;
}

Decoded DecodeRecord(std::uint32_t word) {
    const ReadingWord w = SplitReading(word);
    const char prefix = RecordPrefix(w.power);
    Decoded d;
    // Negating the lowest mantissa, -0x800000, still fits in int32.
    const std::int32_t magnitude = w.mantissa < 0 ? -w.mantissa : w.mantissa;
    if (magnitude >= kRecordOverFirst && magnitude <= kRecordOverLast) {
        const bool negative = w.mantissa < 0;
        d.result = negative ? kResultUnderRange : kResultOverRange;
        d.text = OverRangeText(w.decimals, prefix, negative);
        return d;
    }
    d.value = ReadingValue(w);
    d.text = ReadingText(w, prefix);
    // Leading blanks of the number become zeros, from position 1 when the first 7
    // characters hold a point, else from position 2, up to position 5.
    const bool point = d.text.substr(0, 7).find('.') != std::string::npos;
    // Worked example: V = 5 with D = 0 turns "      5 " into "  00005 ", and V = 5 with D = 2
    // turns "   0.05 " into " 000.05 ".
    for (std::size_t i = point ? 1 : 2; i <= 5 && i < d.text.size(); ++i)
        if (d.text[i] == ' ') d.text[i] = '0';
    return d;
}

LiveReply ParseLiveReply(std::string_view bytes) {
    LiveReply r;
    r.result = kResultNoReply;
    // The length is checked before validation, so a reply of any other length is neither decoded
    // nor checked.
    if (bytes.size() != static_cast<std::size_t>(kReadingReplyLength)) return r;
    const bool frameOk = ValidateReply(bytes) > 0;
    // Characters 7..14: B0 B1 B2 E.
    const auto word = ParseHex(bytes.substr(kFirstValueChar, 8));
    if (!word) return r;
    r.decoded = true;
    r.reading = DecodeLive(*word);
    // A damaged frame stays a failure even when its digits say "over range".
    r.result = frameOk ? r.reading.result : kResultNoReply;
    return r;
}

// ---- catalogue ---------------------------------------------------------------------------

int TypStoreIndex(int f, int c, int u) {
    const bool cOk = c >= 0 && c <= 2;
    const bool uOk = u >= 0 && u <= 2;
    switch (f) {
        // Worked example: voltage with digit 0 gives coupling[0] = 1, and current with digit 2
        // gives 3 + 2 = 5.
        case kFnVoltage: return cOk ? coupling[static_cast<std::size_t>(c)] : f;
        case kFnCurrent: return cOk ? 3 + coupling[static_cast<std::size_t>(c)] : f;
        case kFnResistance:
        // Resistance and continuity share index 6.
        case kFnContinuity: return 6;
        case kFnDiode: return 0;
        case kFnFrequency: return 7;
        case kFnCapacitance: return 8;
        // Units 0 to 2 give indices 9 to 11.
        case kFnTemperature: return uOk ? 9 + u : f;
        default: return f;
    }
}

std::optional<CatalogEntry> ParseCatalogEntry(std::string_view entry) {
    // 0..3 status (3: '1' empty), 4..7 samples, 8..15 type word, 16..23 start,
    // 24..31 interval, 33 coupling digit, 37 temperature-unit digit.
    if (entry.size() < static_cast<std::size_t>(kEntryChars)) return std::nullopt;
    CatalogEntry e;
    // A status of '1' returns an empty entry before any other field is parsed, so its other
    // characters may hold anything.
    if (entry[3] == '1') return e;
    const auto points = ParseHex(entry.substr(4, 4));
    const auto type = ParseHex(entry.substr(8, 8));
    const auto start = ParseHex(entry.substr(16, 8));
    const auto interval = ParseHex(entry.substr(24, 8));
    if (!points || !type || !start || !interval) return std::nullopt;
    // A non-digit gives -1, which is outside 0..2, so TypStoreIndex returns f unchanged.
    const auto digit = [](char ch) { return ch >= '0' && ch <= '9' ? ch - '0' : -1; };
    const int f = static_cast<int>(*type >> 24);
    const int index = TypStoreIndex(f, digit(entry[33]), digit(entry[37]));
    e.empty = false;
    e.points = static_cast<int>(*points);
    // The low 24 bits of the instrument's type word are kept; only the top byte is replaced by the
    // index.
    e.typeWord = (static_cast<std::uint32_t>(index) << 24) | (*type & 0xFFFFFFu);
    e.start = *start;
    e.interval = *interval;
    return e;
}

// ---- dates -------------------------------------------------------------------------------

long long SecondsSince1970(int year, int month, int day, int hour, int minute, int second) {
    // (year - 1969) / 4 counts the leap days before the year. Worked example: 1970-01-01 gives 0 +
    // 719050 + 0 + 1 - 719051 = 0, and 1972-03-01 gives 0 + 719780 + 60 + 1 - 719051 = 790 days.
    const long long days = (year - 1969) / 4 + 365LL * year + DaysBeforeMonth(month, year % 4 == 0) + day - 719051;
    return (days * 24 + hour) * 3600 + minute * 60LL + second;
}

CivilTime CivilFromSeconds(long long seconds) {
    CivilTime t;
    const long long days = FloorDiv(seconds, 86400);
    long long rest = seconds - days * 86400;
    t.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    t.minute = static_cast<int>(rest / 60);
    t.second = static_cast<int>(rest % 60);
    // Four-year cycles from 1969: 1969, 1970, 1971 of 365 days, then 1972 of 366.
    const long long since1969 = days + 365;
    const long long cycle = FloorDiv(since1969, 1461);
    const long long inCycle = since1969 - cycle * 1461;
    long long y = inCycle / 365;
    if (y > 3) y = 3;  // day 1460: December 31 of the leap year
    t.year = static_cast<int>(1969 + 4 * cycle + y);
    const int dayOfYear = static_cast<int>(inCycle - 365 * y);
    const bool leap = t.year % 4 == 0;
    int month = 12;
    while (month > 1 && DaysBeforeMonth(month, leap) > dayOfYear) --month;
    t.month = month;
    t.day = dayOfYear - DaysBeforeMonth(month, leap) + 1;
    return t;
}

}  // namespace kelta::quiro
