// libFuzzer target over the varel memory catalogue: the split of a whole reply into lines and
// the parse of each line. Whatever bytes arrive, every line lies inside the reply, and a line
// that is accepted has each field in its range and reads as the C library's scan of the same
// formats would read it in the C locale (checked below; a broken contract aborts).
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

void CheckLine(std::string_view line) {
    const auto r = ParseCatalogueLine(line);

    // A CR at the end of the line changes nothing.
    if (line.empty() || line.back() != '\r') {
        std::string withCR(line);
        withCR += '\r';
        Check(ParseCatalogueLine(withCR) == r);
    }
    if (!r) return;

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
