// libFuzzer target over the pure part of the varel driver: whatever bytes a cable or a wrong
// instrument delivers, the reading parser and the record-line row builder must neither crash
// nor read outside their input, and must keep their stated contracts (checked below; a broken
// contract aborts). The command builders get arbitrary arguments taken from the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "protocol/prefix.h"
#include "instrument/varel/varel_protocol.h"

namespace {

using namespace kelta;
using namespace kelta::varel;

void Check(bool condition) {
    if (!condition) std::abort();
}


std::size_t TextLength(std::string_view s) {
    const auto nul = s.find('\0');
    return nul == std::string_view::npos ? s.size() : nul;
}

void CheckReading(std::string_view reply, std::string_view previous) {
    const Reading r = ParseReading(reply, previous, &kelta::CoeffMesure);
    Check(r.result == 0 || r.result == kResultNoReply || r.result == kResultOverRange || r.result == kResultUnderRange);
    if (r.result == kResultNoReply) return;
    const std::size_t length = std::min<std::size_t>(TextLength(reply), kReadingBuffer - 1);
    // Texts fit text[12]; each is at most the 8 columns of its field.
    Check(r.text1.size() <= kFieldChars && r.text2.size() <= kFieldChars && r.text3.size() <= kFieldChars);
    Check(r.text1.find('\0') == std::string::npos);
    Check(r.result != 0 || r.mainValue);
    if (r.result == kResultUnderRange) Check(!r.text1.empty() && r.text1[0] == '-');
    if (r.result == kResultOverRange || r.result == kResultUnderRange) Check(length >= 7 && reply[6] == 'X');
    Check(r.secondary == (length > 20));
    Check(!std::isnan(r.value1) && !std::isnan(r.value2) && !std::isnan(r.value3));
}

void CheckRecord(std::string_view line, bool three) {
    const RecordRow r = ParseRecordLine(line, three, &kelta::CoeffMesure);
    const std::size_t length = TextLength(line);
    Check(r.ok == (length >= (three ? kRecordThirdEnd : kRecordMainEnd)));
    if (!r.ok) return;
    Check(r.row.size() == (three ? 56u : 37u));
    Check(r.row[0] == ' ' && r.row[8] == '-' && r.row[11] == '-' && r.row.substr(12, 2) == "20");
    Check(r.row.substr(26, 7) == std::string(line.substr(24, 7)));
    for (double v : r.value) Check(!std::isnan(v));
    if (!three) Check(r.value[1] == 0.0 && r.value[2] == 0.0);
}

// Every line a builder gives ends with its CR and holds no other.
void CheckLines(const std::optional<Commands>& lines) {
    if (!lines) return;
    Check(!lines->empty());
    for (const std::string& l : *lines) {
        Check(l.size() >= 2 && l.back() == '\r');
        Check(l.find('\r') == l.size() - 1);
        Check(l.find('\n') == std::string::npos);
    }
}

int IntAt(std::string_view b, std::size_t i) {
    std::int32_t v = 0;
    if (b.size() >= i + 4) std::memcpy(&v, b.data() + i, 4);
    return v;
}

double DoubleAt(std::string_view b, std::size_t i) {
    double v = 0;
    if (b.size() >= i + 8) std::memcpy(&v, b.data() + i, 8);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is kept in a buffer of its exact size, so any read past it is caught.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A reading reply, with the previous main text taken from the input's first bytes too.
    CheckReading(bytes, "");
    CheckReading(bytes, bytes.substr(0, std::min<std::size_t>(size, 8)));
    if (size > 0) {
        const std::size_t split = static_cast<unsigned char>(bytes[0]) % (size + 1);
        CheckReading(bytes.substr(split), bytes.substr(0, split));
    }

    // A memory record line, one and three values.
    CheckRecord(bytes, false);
    CheckRecord(bytes, true);

    // A number anywhere.
    if (const auto v = ScanReal(bytes)) Check(!std::isnan(*v));

    // Case-insensitive search with the input as needle and as text.
    ContainsNoCase(bytes, kDefaultIdentPrefix);
    ContainsNoCase(kDefaultIdentPrefix, bytes);

    // Builders with arbitrary arguments: refusals and out-of-table indices never read outside
    // their tables.
    const int a = IntAt(bytes, 0), b = IntAt(bytes, 4), c = IntAt(bytes, 8);
    CheckLines(VoltageCommands(a, b, c));
    CheckLines(CurrentCommands(a % 4, b % 8, c % 8));
    CheckLines(FrequencyCommands(a, b, c));
    CheckLines(ResistanceCommands(a % 4, b));
    CheckLines(CapacitanceCommands(a));
    CheckLines(TemperatureCommands(a, b));
    CheckLines(InputImpedanceCommands(a));
    CheckLines(RefOhmCommands(a, b));
    CheckLines(DateTimeCommands(a, b, c, a, b, c));
    const double x = DoubleAt(bytes, 12);
    CheckLines(StoreCommands(a & 1, x, b));
    CheckLines(PrintCommands(a & 1, x));
    CheckLines(BeepContrastCommands(a, x));
    const std::string_view unit = size > 20 ? bytes.substr(20) : std::string_view();
    CheckLines(MathCommands(a & 1, b % 6, c % 9, x, x, x, unit));
    const std::string fixed = Fixed(x);
    Check(!fixed.empty());
    if (std::isfinite(x)) {
        const auto back = ScanReal(fixed);
        Check(back.has_value());
        // Six decimals or better: never off by more than half a millionth, or 0.1 % below 0.0005.
        Check(std::fabs(*back - x) <= std::max(5e-7 + std::fabs(x) * 1e-15, std::fabs(x) * 1e-3));
    }
    Check(!Exponent(x).empty());
    return 0;
}
