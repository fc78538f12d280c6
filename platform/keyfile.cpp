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

// Whether a '#' at i starts a comment: at the start of the line or after a blank or tab.
bool CommentAt(std::string_view line, std::size_t i) { return line[i] == '#' && (i == 0 || Blank(line[i - 1])); }

// The line up to its comment, from position from on.
std::string_view UpToComment(std::string_view line, std::size_t from) {
    for (std::size_t i = from; i < line.size(); ++i)
        if (CommentAt(line, i)) return line.substr(from, i - from);
    return line.substr(from);
}

}  // namespace

std::vector<KeyEntry> ParseKeyFile(std::string_view text) {
    std::vector<KeyEntry> entries;
    int number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++number;
        std::size_t i = 0;
        while (i < line.size() && Blank(line[i])) ++i;
        if (i == line.size() || CommentAt(line, i)) continue;
        // The key: the first word, up to '=', a blank or a tab.
        const std::size_t k = i;
        while (i < line.size() && !Blank(line[i]) && line[i] != '=') ++i;
        if (i == k) continue;  // a line that starts with '='
        const std::string_view key = line.substr(k, i - k);
        while (i < line.size() && Blank(line[i])) ++i;
        if (i < line.size() && line[i] == '=') ++i;
        while (i < line.size() && Blank(line[i])) ++i;
        // A value in double quotes is taken as it is between them, when only blanks or a
        // comment follow the closing quote; any other quote is an ordinary character.
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close != std::string_view::npos && Trim(UpToComment(line, close + 1)).empty()) {
                entries.push_back({std::string(key), std::string(line.substr(i + 1, close - i - 1)), number});
                continue;
            }
        }
        const std::string_view value = Trim(UpToComment(line, i));
        if (value.empty()) continue;
        entries.push_back({std::string(key), std::string(value), number});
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
