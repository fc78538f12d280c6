#pragma once
// Reader of the program directory's small text files of "key value" lines: kelta.conf
// ("key = value") and kelta.ports ("n path"). One rule for both files:
//   - a '#' at the start of a line or after a blank or tab starts a comment (a '#' inside a
//     word, such as "/dev/serial/by-id/usb-x#1", is part of it);
//   - the key is the line's first word, ended by '=', a blank or a tab;
//   - an '=' between key and value is optional; blanks around it are dropped;
//   - the value is the rest of the line without its outer blanks; a value in double quotes
//     (only blanks or a comment after the closing one) keeps its blanks and '#' characters
//     and loses the quotes; any other '"' is an ordinary character;
//   - blank lines, comment lines and lines with a key but no value are skipped.
// Pure text in, entries out: no file is read here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelta {

struct KeyEntry {
    std::string key;
    std::string value;
    int line = 0;  // 1 for the first line of the text
};

// The entries of text, in file order (a key may appear more than once; the last one counts).
std::vector<KeyEntry> ParseKeyFile(std::string_view text);

// A whole integer value: decimal with an optional sign, or hexadecimal with "0x"/"0X" (after
// the sign), any long long. nullopt for anything else, or outside [min, max].
std::optional<long long> KeyInteger(std::string_view value, long long min, long long max);

}  // namespace kelta
