/*
 * Converts text between UTF-8 and Windows-1252 at run time, using the code-page table and look-ups
 * from text.h. Cp1252FromUtf8 decodes one sequence at a time and writes '?' for a stray lead byte,
 * a cut or broken sequence, or a character the code page lacks; Utf8FromCp1252 encodes each byte's
 * code point in one to three bytes.
 */
#include "platform/text.h"

namespace kelta {

std::string Cp1252FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 110xxxxx means 2, 1110xxxx means 3 and 11110xxx means 4;
        // a continuation byte or 0xF8 and above gives 0.
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > utf8.size()) {  // stray or cut byte
            out.push_back('?');
            ++i;
            continue;
        }
        char32_t u = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c >> 6) != 2) ok = false;
            u = (u << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back('?');
            // Only the lead byte is replaced, and the scan resumes at the next byte, which is
            // judged again; C3 41 gives "?A".
            ++i;
            continue;
        }
        const int c = Cp1252FromUnicode(u);
        // Four-byte characters are always outside the code page and become '?'.
        out.push_back(c < 0 ? '?' : static_cast<char>(c));
        i += len;
    }
    return out;
}

std::string Utf8FromCp1252(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char ch : cp1252) {
        const char32_t u = UnicodeFromCp1252(static_cast<unsigned char>(ch));
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace kelta
