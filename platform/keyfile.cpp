#include "platform/keyfile.h"

#include <charconv>
#include <limits>

namespace kelta {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// The line without its comment: from the first '#' that starts the line or follows a blank,
// outside double quotes.
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == '#' && !quoted && (i == 0 || Blank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

}  // namespace

std::vector<KeyEntry> ParseKeyFile(std::string_view text) {
    std::vector<KeyEntry> entries;
    int number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = Trim(WithoutComment(text.substr(pos, nl - pos)));
        pos = nl + 1;
        ++number;
        std::size_t k = 0;
        while (k < line.size() && !Blank(line[k]) && line[k] != '=') ++k;
        if (k == 0) continue;
        std::string_view rest = Trim(line.substr(k));
        if (!rest.empty() && rest.front() == '=') rest = Trim(rest.substr(1));
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
        else if (rest.empty()) continue;
        entries.push_back({std::string(line.substr(0, k)), std::string(rest), number});
    }
    return entries;
}

std::optional<long long> KeyInteger(std::string_view value, long long min, long long max) {
    bool negative = false;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    int base = 10;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        base = 16;
        value.remove_prefix(2);
    }
    if (value.empty() || value.front() == '+' || value.front() == '-') return std::nullopt;
    unsigned long long magnitude = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), magnitude, base);
    if (r.ec != std::errc() || r.ptr != value.data() + value.size()) return std::nullopt;
    // The whole range of long long: the most negative value's magnitude is one more than the
    // largest value.
    constexpr auto kLargest = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (magnitude > kLargest + (negative ? 1 : 0)) return std::nullopt;
    const long long v = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    if (v < min || v > max) return std::nullopt;
    return v;
}

}  // namespace kelta
