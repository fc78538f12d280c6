// libFuzzer target over the reader of kelta.ports and kelta.conf: whatever a hand-edited file
// holds, ParseKeyFile gives entries that keep the file's rules, and KeyInteger accepts a value
// exactly when it is a whole decimal or "0x" hexadecimal number inside its bounds, and then
// gives that number (checked below; a broken contract aborts).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyfile.h"

namespace {

using kelta::KeyEntry;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Line n (from 1) of text, without its LF.
std::string_view LineOf(std::string_view text, int n) {
    std::size_t pos = 0;
    for (int i = 1; i < n; ++i) pos = text.find('\n', pos) + 1;
    const std::size_t end = text.find('\n', pos);
    return text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
}

void CheckEntries(std::string_view text, const std::vector<KeyEntry>& entries) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (const KeyEntry& e : entries) {
        // One entry per line at most, in file order.
        Check(e.line > previous && e.line <= lines);
        previous = e.line;
        const std::string_view line = LineOf(text, e.line);

        // The key: a non-empty word without blanks or '=', not a comment, first on its line.
        Check(!e.key.empty() && e.key.front() != '#');
        for (char c : e.key) Check(!Blank(c) && c != '=' && c != '\n');
        std::size_t first = 0;
        while (first < line.size() && Blank(line[first])) ++first;
        Check(line.substr(first, e.key.size()) == e.key);

        // The value: on the same line; empty, or with blanks at its ends, only from quotes.
        Check(e.value.find('\n') == std::string::npos);
        const std::string_view after = line.substr(first + e.key.size());
        Check(after.find(e.value) != std::string_view::npos);
        if (e.value.empty() || Blank(e.value.front()) || Blank(e.value.back()))
            Check(after.find('"' + e.value + '"') != std::string_view::npos);
    }
}

// A whole number in text: an optional sign, then "0x"/"0X" and hexadecimal digits or decimal
// digits, nothing else; nullopt when it is none or lies outside [min, max].
std::optional<long long> Reference(std::string_view text, long long min, long long max) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    __int128 v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        v = v * base + d;
        if (v > (static_cast<__int128>(1) << 64)) v = static_cast<__int128>(1) << 64;   // beyond any bound
    }
    if (negative) v = -v;
    if (v < min || v > max) return std::nullopt;
    return static_cast<long long>(v);
}

long long BoundAt(std::string_view b, std::size_t i, long long fallback) {
    long long v = fallback;
    if (b.size() >= i + 8) std::memcpy(&v, b.data() + i, 8);
    return v;
}

void CheckInteger(std::string_view value, long long min, long long max) {
    const auto v = kelta::KeyInteger(value, min, max);
    Check(v == Reference(value, min, max));
    if (v) Check(*v >= min && *v <= max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is kept in a buffer of its exact size, so any read past it is caught.
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<KeyEntry> entries = kelta::ParseKeyFile(text);
    CheckEntries(text, entries);

    // Every value as an integer, within wide and narrow bounds (taken from the input's first
    // bytes when it has them), and the whole input as one value.
    const long long min = BoundAt(text, 0, -1000), max = BoundAt(text, 8, 1000);
    for (const KeyEntry& e : entries) {
        CheckInteger(e.value, LLONG_MIN, LLONG_MAX);
        CheckInteger(e.value, min, max);
        CheckInteger(e.value, 1, 0x10000);
    }
    CheckInteger(text, LLONG_MIN, LLONG_MAX);
    CheckInteger(text, min, max);
    return 0;
}
