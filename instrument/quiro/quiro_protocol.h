#pragma once
// Pure part of the quiro driver: Modbus ASCII frames, the LRC, reply validation, register
// values, the 32-bit reading format, catalogue entries and the instrument's time stamps.
// Bytes in, values out: nothing here touches a port or a global record.
//
// Frame: ':' then upper-case hexadecimal digit pairs, the LRC pair, CR LF.
//   request  :01 03 rrrr cccc LRC            read  cccc registers from rrrr
//            :01 10 rrrr cccc bb dddd.. LRC  write cccc registers (bb = 2 x cccc bytes)
//   reply    :01 03 bb vvvv vvvv ... LRC     register i starts at character 7 + 4i
//            :01 10 rrrr cccc LRC            write acknowledged
//            :01 83 ee LRC / :01 90 ee LRC   exception (function | 0x80, exception code)
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/results.h"

namespace kelta::quiro {

inline constexpr int kFunctionRead = 0x03;
inline constexpr int kFunctionWrite = 0x10;

// Default first of the three consecutive accepted model codes (kelta.conf quiroModelFirst).
inline constexpr int kDefaultFirstModelCode = 0x1001;
inline constexpr int kModelCodeCount = 3;

// Reply buffer: a reply is read up to its LF, at most kMaxReplyRead bytes.
inline constexpr int kReplyBufferSize = 516;
inline constexpr int kMaxReplyRead = 515;
// A live reading reply ":01 03 04 B0B1 B2E LRC" with its CR, LF excluded.
inline constexpr int kReadingReplyLength = 18;
// Bytes read and discarded after a reading reply of the wrong length.
inline constexpr int kDrainMax = 100;
// First character of register 0 in a read reply.
inline constexpr std::size_t kFirstValueChar = 7;

// Registers.
enum Register : int {
    kRegModel = 0x0002,
    kRegCoupling = 0x6000,
    kRegFrequencyRange = 0x7001,
    kRegFunction = 0x7002,
    kRegRefDbm = 0x7003,      // 2 registers
    kRegRefPower = 0x7005,    // 2 registers
    kRegRange = 0x7007,
    kRegSecondary = 0x7008,
    kRegSensor = 0x7009,
    kRegTempUnit = 0x700A,
    kRegFrequencyMode = 0x7026,
    kRegSampleCount = 0x9006,
    kRegSelect = 0x9007,
    kRegBlockStart = 0x901D,
    kRegCatalog = 0x909A,     // 100 registers
    kRegBlock = 0x90FE,       // 2 per value, at most 120
    kRegTransferMode = 0x9176,
    kRegFloat = 0xA000,       // 2 registers, IEEE float
    kRegMain = 0xA09D,        // 2 registers, reading format
    kRegSecond = 0xA09F,      // 2 registers, reading format
};

inline constexpr int kCatalogEntries = 10;
inline constexpr int kCatalogRegisters = 100;
inline constexpr int kEntryChars = 40;
inline constexpr int kBlockValues = 60;

// Main function codes of register 0x7002 (and top byte of a catalogue type word).
enum Function : int {
    kFnVoltage = 0, kFnCurrent = 1, kFnResistance = 2, kFnContinuity = 3,
    kFnDiode = 4, kFnFrequency = 5, kFnCapacitance = 6, kFnTemperature = 7,
};

// Register value of the coupling of set-up mode 0 dc, 1 ac, 2 ac+dc (register 0x6000: 1 dc,
// 0 ac, 2 ac+dc). Also maps a recording's coupling digit (0 ac, 1 dc, 2 ac+dc) to its typStore
// offset (Vac, Vdc, Vacdc order of the table).
inline constexpr std::array<int, 3> coupling = {1, 0, 2};

// ---- frames ------------------------------------------------------------------------------

// LRC of a run of hexadecimal digit pairs: the byte sum negated in 8 bits. nullopt when a
// character is not a hexadecimal digit or the run has an odd length.
std::optional<std::uint8_t> Lrc(std::string_view pairs);

// Request frame, upper case, with LRC and CR LF. Writes (function 0x10) carry the byte count
// and the first 4 x count characters of data (fewer when data is shorter).
std::string BuildRequest(int function, int reg, int count, std::string_view data = {});

// Register value as the 4 (or 8) upper-case hexadecimal digits of a write.
std::string Hex4(unsigned value);
std::string Hex8(std::uint32_t value);

// Checks what a read up to LF stored (LF excluded): bytes.size() when it is a whole frame
// (':' first, CR last, an even number of hexadecimal digits between them, no blank, the LRC
// right); kResultBadChecksum otherwise; 0 when bytes is empty (nothing arrived).
int ValidateReply(std::string_view bytes);

// True when a validated reply is a Modbus exception reply to function.
bool IsExceptionReply(std::string_view text, int function);

// Parses exactly the hexadecimal digits of text (1 to 8 of them); nullopt on any other
// character or length.
std::optional<std::uint32_t> ParseHex(std::string_view text);

// Value of register i of a read reply (text from ':' up to the LRC, CR dropped): the 4
// digits at character 7 + 4i, nullopt when the reply is too short or they are not hex.
std::optional<std::uint16_t> RegisterValue(std::string_view reply, int i);
// Two consecutive registers i, i + 1 as one 32-bit value, high register first.
std::optional<std::uint32_t> RegisterPair(std::string_view reply, int i);
// True when the reply holds count registers from character 7 on, followed by its LRC pair.
bool HoldsRegisters(std::string_view reply, int count);

// ---- reading format ----------------------------------------------------------------------
// Four bytes B0 B1 B2 E (B0 first in the text): B0 B1 B2 a 24-bit two's-complement mantissa
// V, E a signed byte: E >> 3 (arithmetic) the power of ten P, E & 7 the decimals D. The
// reading is V x 10^P x 10^-D; P selects the prefix letter of the text.

struct ReadingWord {
    std::int32_t mantissa = 0;  // V, -0x800000 .. 0x7FFFFF
    int power = 0;              // P, -16 .. 15
    int decimals = 0;           // D, 0 .. 7
};

ReadingWord SplitReading(std::uint32_t word);
std::uint32_t JoinReading(std::int32_t mantissa, int power, int decimals);

// Prefix letter of P: live readings know -9 .. 6, memory records also -12 "p" and 9 "G";
// any other P gives a blank. The micro sign is byte 0xB5.
char LivePrefix(int power);
char RecordPrefix(int power);

// V x 10^P x 10^-D.
double ReadingValue(const ReadingWord& w);

// Reading text of an in-range value: sign (blank or '-'), |V| / 10^D in 6 characters with D
// decimals, the prefix letter.
std::string ReadingText(const ReadingWord& w, char prefix);
// Over-range text: a blank, six 'X' and the prefix letter; with D > 0 the character at
// 6 - D becomes '.', with D = 0 the character at 1 a blank; '-' at 0 when negative.
std::string OverRangeText(int decimals, char prefix, bool negative);

struct Decoded {
    int result = 0;        // 0, kResultOverRange or kResultUnderRange
    double value = 0.0;    // meaningful when result is 0
    std::string text;
};

// Live reading (register 0xA09D / 0xA09F): over range when V is outside
// -0x7FFFF1 .. 0x7FFFF0.
Decoded DecodeLive(std::uint32_t word);
// Memory record: over range when |V| is 0x7FFFFC .. 0x7FFFFF; in-range texts get their
// blanks from position 1 (with a '.') or 2 (without) to 5 replaced by '0'.
Decoded DecodeRecord(std::uint32_t word);

// ---- live reading reply ------------------------------------------------------------------
struct LiveReply {
    int result = 0;          // 0, kResultNoReply (bad frame), kResultOverRange or kResultUnderRange
    bool decoded = false;    // value and text were decoded (the data digits are hex)
    Decoded reading;
};
// A reply of exactly kReadingReplyLength characters (CR included, LF excluded). A bad LRC or a
// blank gives kResultNoReply, and the value is decoded all the same when its digits are hex.
LiveReply ParseLiveReply(std::string_view bytes);

// ---- catalogue ---------------------------------------------------------------------------
struct CatalogEntry {
    bool empty = true;
    int points = 0;
    std::uint32_t typeWord = 0;   // top byte already replaced by the typStore index
    std::uint32_t start = 0;      // seconds since 1970-01-01 00:00:00
    std::uint32_t interval = 0;   // seconds
};

// typStore index of main function code f with coupling digit c and temperature-unit digit
// u; f itself for an unknown function or a digit outside 0..2.
int TypStoreIndex(int f, int c, int u);

// Entry of 40 characters (status, samples, type word, start, interval, coupling digit at
// 33, unit digit at 37); nullopt when it is too short or not hex where it matters.
std::optional<CatalogEntry> ParseCatalogEntry(std::string_view entry);

// ---- dates -------------------------------------------------------------------------------
// Seconds since 1970-01-01 00:00:00 with February of 29 days in every year divisible by 4
// (years 1970 to 2099).
long long SecondsSince1970(int year, int month, int day, int hour, int minute, int second);
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
CivilTime CivilFromSeconds(long long seconds);

}  // namespace kelta::quiro
