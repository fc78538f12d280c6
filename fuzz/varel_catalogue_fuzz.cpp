// libFuzzer target over the varel memory catalogue: the split of a whole reply into lines and
// the parse of each line. Whatever bytes arrive, every line lies inside the reply; a line that
// is accepted has each field in its range and reads as the C library's scan of the same
// formats reads it in the C locale; and every line that the scan reads with fields in range,
// numbers within an int and a decimal interval is accepted (checked below; a broken contract
// aborts).
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "instrument/varel/varel_protocol.h"

namespace {

using namespace kelta::varel;

void Check(bool condition) {
    if (!condition) std::abort();
}

// The catalogue line as the scanf-based reader reads it (the C locale is the fuzzer's), for
// comparison: columns 5-29 with "%d.%d.%d %d:%d:%d (%d", from column 30 "%lf %d".
std::optional<CatalogueRecord> ScanfReference(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() <= 30) return std::nullopt;
    const std::string text(line);
    const std::string head = text.substr(5, 25);
    CatalogueRecord r;
    if (std::sscanf(head.c_str(), "%d.%d.%d %d:%d:%d (%d", &r.day, &r.month, &r.year, &r.hour, &r.minute, &r.second,
                    &r.points) != 7)
        return std::nullopt;
    double interval = 0;
    if (std::sscanf(text.c_str() + 30, "%lf %d", &interval, &r.type) != 2) return std::nullopt;
    r.interval = interval > -2e9 && interval < 2e9 ? static_cast<int>(interval) : 0;
    r.year += 2000;
    return r;
}

// The same scan with wide integers, so that a number beyond an int shows, and the text the
// interval was read from.
struct WideScan {
    long long field[7] = {};
    long long type = 0;
    std::string interval;
};

std::optional<WideScan> WideReference(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() <= 30) return std::nullopt;
    const std::string text(line);
    const std::string head = text.substr(5, 25);
    WideScan w;
    long long* f = w.field;
    if (std::sscanf(head.c_str(), "%lld.%lld.%lld %lld:%lld:%lld (%lld", f, f + 1, f + 2, f + 3, f + 4, f + 5, f + 6) != 7)
        return std::nullopt;
    double interval = 0;
    int start = 0, end = 0;
    if (std::sscanf(text.c_str() + 30, " %n%lf%n %lld", &start, &interval, &end, &w.type) != 2) return std::nullopt;
    w.interval = text.substr(30 + static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    return w;
}

// A decimal real: an optional sign, digits with an optional point (a digit at least), an
// optional exponent with its digits; no "inf", "nan" or hexadecimal.
bool DecimalReal(std::string_view t) {
    std::size_t i = 0, digits = 0;
    auto digit = [&](std::size_t k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    while (digit(i)) ++i, ++digits;
    if (i < t.size() && t[i] == '.') ++i;
    while (digit(i)) ++i, ++digits;
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digit(i)) return false;
        while (digit(i)) ++i;
    }
    return i == t.size();
}

// A line the scan reads with every field in range, numbers within an int and a decimal
// interval: a well-formed line.
bool WellFormed(std::string_view line) {
    const auto w = WideReference(line);
    if (!w) return false;
    constexpr long long kMin[7] = {1, 1, 0, 0, 0, 0, 0};
    constexpr long long kMax[7] = {31, 12, 99, 23, 59, 59, INT_MAX};
    for (int i = 0; i < 7; ++i)
        if (w->field[i] < kMin[i] || w->field[i] > kMax[i]) return false;
    return w->type >= INT_MIN && w->type <= INT_MAX && DecimalReal(w->interval);
}

void CheckLine(std::string_view line) {
    const auto r = ParseCatalogueLine(line);

    // A CR at the end of the line changes nothing.
    if (line.empty() || line.back() != '\r') {
        std::string withCR(line);
        withCR += '\r';
        Check(ParseCatalogueLine(withCR) == r);
    }
    // Every well-formed line is accepted.
    if (!r) {
        Check(!WellFormed(line));
        return;
    }

    Check(r->day >= 1 && r->day <= 31);
    Check(r->month >= 1 && r->month <= 12);
    Check(r->year >= 2000 && r->year <= 2099);
    Check(r->hour >= 0 && r->hour <= 23);
    Check(r->minute >= 0 && r->minute <= 59);
    Check(r->second >= 0 && r->second <= 59);
    Check(r->points >= 0);
    Check(r->interval > -2000000000 && r->interval < 2000000000);
    // Whatever is accepted, the scan reads the same way (it also accepts some lines refused
    // here: out-of-range fields, numbers beyond an int, "inf" or hexadecimal intervals).
    Check(ScanfReference(line) == r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is kept in a buffer of its exact size, so any read past it is caught.
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    std::size_t next = 0;   // each line starts after the previous one
    for (const std::string_view line : CatalogueLines(reply)) {
        Check(!line.empty());
        Check(line.data() >= reply.data() + next && line.data() + line.size() <= reply.data() + reply.size());
        next = static_cast<std::size_t>(line.data() - reply.data()) + line.size();
        Check(line.find('\n') == std::string_view::npos);
        Check(line.back() != '\r' || (next < size && reply[next] == '\r'));
        CheckLine(line);
    }
    CheckLine(reply);
    return 0;
}
