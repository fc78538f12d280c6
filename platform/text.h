#pragma once
// Windows-1252 text. The program keeps every user-visible text, reading text and file text as
// one byte per character in Windows-1252 (column arithmetic in rows and files relies on it).
// Source files are UTF-8: the _w literal converts a UTF-8 literal to Windows-1252 at compile
// time, so constant tables hold the bytes the program works with.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelta {

// Unicode code points of the bytes 0x80..0x9F. The five bytes the code page leaves unassigned
// map to the control characters of the same value, so every byte survives a round trip.
inline constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows-1252 code of a Unicode code point, or -1 when the code page has no such character.
constexpr int Cp1252FromUnicode(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u) return 0x80 + i;
    return -1;
}

// Unicode code point of a Windows-1252 byte.
constexpr char32_t UnicodeFromCp1252(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char32_t>(b);
}

namespace detail {

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

// Number of Windows-1252 bytes (without the terminator) of a UTF-8 text; throws (a compile
// error in a constant expression) on malformed UTF-8 or a character outside the code page.
template <std::size_t N>
constexpr std::size_t Cp1252Length(const Utf8Literal<N>& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < N;) {
        const auto b = static_cast<unsigned char>(s.bytes[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 0;
        if (len == 0 || i + len > N - 1) throw "malformed UTF-8 in a text literal";
        i += len;
        ++n;
    }
    return n;
}

template <Utf8Literal S>
struct Cp1252Literal {
    static constexpr std::size_t kSize = Cp1252Length(S);
    static constexpr std::array<char, kSize + 1> kBytes = [] {
        std::array<char, kSize + 1> out{};
        std::size_t o = 0;
        for (std::size_t i = 0; i + 1 < sizeof(S.bytes);) {
            const auto b = static_cast<unsigned char>(S.bytes[i]);
            char32_t u = 0;
            if (b < 0x80) {
                u = b;
                i += 1;
            } else if ((b >> 5) == 6) {
                u = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(S.bytes[i + 1]) & 0x3Fu);
                i += 2;
            } else {
                u = ((b & 0x0Fu) << 12) |
                    ((static_cast<unsigned char>(S.bytes[i + 1]) & 0x3Fu) << 6) |
                    (static_cast<unsigned char>(S.bytes[i + 2]) & 0x3Fu);
                i += 3;
            }
            const int c = Cp1252FromUnicode(u);
            if (c < 0) throw "character outside Windows-1252 in a text literal";
            out[o++] = static_cast<char>(c);
        }
        out[o] = '\0';
        return out;
    }();
};

}  // namespace detail

// "Fenêtre"_w is a const char* to the Windows-1252 bytes "Fen\xEAtre".
template <detail::Utf8Literal S>
constexpr const char* operator""_w() {
    return detail::Cp1252Literal<S>::kBytes.data();
}

// Runtime conversions; characters outside the code page become '?'.
std::string Cp1252FromUtf8(std::string_view utf8);
std::string Utf8FromCp1252(std::string_view cp1252);

// Copies at most max_len bytes of text: the fixed text fields of the records (text[300] and
// the like) keep their limit wherever text enters them.
inline std::string Truncated(std::string_view text, std::size_t max_len) {
    return std::string(text.substr(0, max_len));
}

}  // namespace kelta

using kelta::operator""_w;
