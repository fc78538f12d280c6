// Pure part of the ostra driver: message texts, the status and reading decoders and the
// set-up rules, with byte strings and decoded statuses.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "instrument/ostra/ostra_protocol.h"

namespace kelta::ostra {
namespace {

// The byte the reading decoder is expected to place in smeasure for a 'u' prefix. It is cast from
// an int so the value fits a possibly signed char and can be appended to std::string.
const char kMicro = static_cast<char>(0xB5);

// ---- message texts --------------------------------------------------------------------------

// The function each message selects, as the status echoes it afterwards (outside the current
// positions). The messages themselves are checked where the instrument receives them.
TEST(OstraMessages, FunctionSelectedByEachMessage) {
    // Each pair holds a message constant and the function code FunctionOf must read back from it.
    // In every pair the code equals the low four bits of the second and third characters; for
    // example, the temperature-unit message "239" seen later gives 0x39.
    const std::vector<std::pair<std::string_view, int>> cases = {
        {kMsgDb, 0x18},          {kMsgPower, 0x1A},       {kMsgTemperature, 0x0A}, {kMsgDiode, 0x0D},
        {kMsgResistance, 0x0E},  {kMsgCapacitance, 0x0F}, {kMsgFrequency, 0x29},   {kMsgTempUnit, 0x39},
        {kMsgSensor, 0x3D},      {kMsgAutoRange, 0x4A},
    };
    // The streamed message names the failing case in the test output.
    for (const auto& [message, function] : cases) EXPECT_EQ(FunctionOf(message), function) << message;
}

// Checks the messages built from an index: coupling, duty, pulse and range.
TEST(OstraMessages, CouplingDutyPulseAndRange) {
    // Holds the built message, the literal it must equal, and the function code FunctionOf must
    // find in it.
    struct Case {
        std::string text;
        std::string expected;
        int function;
    };
    // The third character is a base plus the index: '0'+n for coupling (0x10+n), '<'+n for duty
    // (0x2C+n) and ':'+n for pulse (0x2A+n). DutyMessage(2) and PulseMessage(2) therefore both
    // give "22<\r", and FunctionOf reads 0x2C from either.
    const std::vector<Case> cases = {
        {CouplingMessage(0), "210\r", 0x10}, {CouplingMessage(4), "214\r", 0x14}, {CouplingMessage(6), "216\r", 0x16},
        {DutyMessage(0), "22<\r", 0x2C},     {DutyMessage(1), "22=\r", 0x2D},     {DutyMessage(2), "22>\r", 0x2E},
        {PulseMessage(0), "22:\r", 0x2A},    {PulseMessage(1), "22;\r", 0x2B},    {PulseMessage(2), "22<\r", 0x2C},
    };
    // Each built message is checked twice: once as text, and once for the function FunctionOf
    // reads back from it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.expected);
        EXPECT_EQ(FunctionOf(c.text), c.function) << c.expected;
    }

    // Indexes 0 to 9 give one digit after "24:", 12 gives two, and -1 gives ':' in that place.
    const std::vector<std::pair<int, std::string>> ranges = {
        {-1, "24::\r"}, {0, "24:0\r"}, {1, "24:1\r"}, {5, "24:5\r"}, {9, "24:9\r"}, {12, "24:12\r"}};
    for (const auto& [range, text] : ranges) EXPECT_EQ(RangeMessage(range), text) << range;
    // A one-digit range message is 5 bytes: "24:", the digit and the CR.
    EXPECT_EQ(RangeMessage(3).size(), 5u);
}

// The ohm value is clamped to 0..9999 and written as four digits, least significant first. For
// example, 1234 gives "4321", 50 is padded to 0050 and sent as "0500", 12345 becomes "9999", and
// any negative value becomes "0000".
TEST(OstraMessages, ReferenceResistanceDigitsLeastSignificantFirst) {
    const std::vector<std::pair<long, std::string>> cases = {
        {600, "23;0060\r"},  {12345, "23;9999\r"}, {9999, "23;9999\r"}, {10000, "23;9999\r"},
        {1234, "23;4321\r"}, {50, "23;0500\r"},    {1, "23;1000\r"},    {0, "23;0000\r"},
        {-5, "23;0000\r"},   {-100000, "23;0000\r"}, {8, "23;8000\r"},
    };
    // Clamping keeps every case here at 8 bytes: "23;", four digits and the CR.
    for (const auto& [ohms, text] : cases) {
        EXPECT_EQ(RefOhmMessage(ohms), text) << ohms;
        EXPECT_EQ(RefOhmMessage(ohms).size(), 8u);
    }
}

// None of these has the four-character message shape, and each must give -1 rather than a code.
TEST(OstraMessages, FunctionOfOtherShapes) {
    EXPECT_EQ(FunctionOf(""), -1);
    EXPECT_EQ(FunctionOf("21"), -1);
    EXPECT_EQ(FunctionOf("35\r"), -1);
}

// ---- status ---------------------------------------------------------------------------------

TEST(OstraStatus, DecodesEveryFieldOfAVersion0Status) {
    // R0 '2' type, R1 '6' position, R2 R3 "16", R4 '3' range, R5 '5' (bits 0, 2), R6 '3' (bits
    // 0, 1), R7 '<' (bits 2, 3), R8 '?' (bits 0-3), R9 '0'.
    const auto s = DecodeStatus("2616353<?0", 1, 77);
    // ASSERT stops the test here, so the later lines never dereference an empty optional.
    ASSERT_TRUE(s);
    // R0 '2' minus '0' gives type 2.
    EXPECT_EQ(s->instrument, 2);
    EXPECT_EQ(s->commut, 6);
    // R2 R3 "16" read as two hex nibbles give 0x16. Position 6 is not one of the positions that
    // lower the code.
    EXPECT_EQ(s->ctrlConfig, 0x16);
    EXPECT_EQ(s->range, 3);
    // R5 '5' has low bits 0101, so lrhd (bit 0) and surv (bit 2) are set, and mem and rel are
    // clear.
    EXPECT_EQ(s->lrhd, 1);
    EXPECT_EQ(s->mem, 0);
    EXPECT_EQ(s->surv, 1);
    EXPECT_EQ(s->rel, 0);
    // R6 '3' has low bits 0011, which sets ranging and type and leaves zoom (bit 2) clear.
    EXPECT_EQ(s->ranging, 1);
    EXPECT_EQ(s->type, 1);
    EXPECT_EQ(s->zoom, 0);
    // R7 '<' (0x3C) has low bits 1100, so ze and reject are clear and sensorpt and degre are set.
    EXPECT_EQ(s->ze, 0);
    EXPECT_EQ(s->reject, 0);
    EXPECT_EQ(s->sensorpt, 1);
    EXPECT_EQ(s->degre, 1);
    // R8 '?' (0x3F) sets all four of resol, fuse1, fuse2 and batt.
    EXPECT_EQ(s->resol, 1);
    EXPECT_EQ(s->fuse1, 1);
    EXPECT_EQ(s->fuse2, 1);
    EXPECT_EQ(s->batt, 1);
    // A 10-character reply gives version 0 whatever the previous version was.
    EXPECT_EQ(s->version, 0);
    EXPECT_EQ(s->sbat, 77);  // no battery value in version 0
}

// Tries every value of the low nibble in R5 to R8 at once, and checks each flag against its bit.
TEST(OstraStatus, FlagsAreTheLowBitsOfEachCharacter) {
    for (int bits = 0; bits < 16; ++bits) {
        // 0x30 | bits runs from '0' to '?', one character per nibble value.
        const char f = static_cast<char>(0x30 | bits);
        // A zeroed status at position 6. Only R5 to R8 are then overwritten.
        std::string text = "0600000000";
        text[5] = text[6] = text[7] = text[8] = f;
        const auto s = DecodeStatus(text, 0, 0);
        ASSERT_TRUE(s) << bits;
        // The field-to-bit layout: R5 holds lrhd, mem, surv and rel; R6 holds ranging, type and
        // zoom (bits 0-2 only); R7 holds ze, reject, sensorpt and degre; R8 holds resol, fuse1,
        // fuse2 and batt.
        const std::vector<std::pair<int, int>> flags = {
            {s->lrhd, 0},  {s->mem, 1},    {s->surv, 2},     {s->rel, 3},   {s->ranging, 0}, {s->type, 1},
            {s->zoom, 2},  {s->ze, 0},     {s->reject, 1},   {s->sensorpt, 2}, {s->degre, 3}, {s->resol, 0},
            {s->fuse1, 1}, {s->fuse2, 2},  {s->batt, 3}};
        // Shifting the nibble right by the bit number and masking with 1 gives the expected flag
        // for each field.
        for (const auto& [value, bit] : flags) EXPECT_EQ(value, (bits >> bit) & 1) << bits << " bit " << bit;
    }
    // Only the low bits count: 'A' (0x41) has bit 0 set.
    EXPECT_EQ(DecodeStatus("06000A0000", 0, 0)->lrhd, 1);
}

// In a 14-character reply, the battery value is R9 to R12 read as a decimal number. "0456" gives
// 456 and R13 'X' is not read.
TEST(OstraStatus, Version1CarriesTheBatteryValue) {
    const auto s = DecodeStatus("0610000000456X", 0, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->version, 1);
    EXPECT_EQ(s->sbat, 456);
    // R9 to R12 "9999" give the largest four-digit value.
    EXPECT_EQ(DecodeStatus("0610000009999X", 0, 0)->sbat, 9999);
    // A zero reading replaces the previous value of 5, so zero is not treated as "no value".
    EXPECT_EQ(DecodeStatus("06100000000000", 0, 5)->sbat, 0);
}

// The reply length sets the version. 10 characters mean version 0 and 14 mean version 1; 9, 11, 12
// and 13 keep the previous version. The battery is only read when R9 to R12 are all present and
// the resulting version is 1.
TEST(OstraStatus, VersionByCharacterCount) {
    struct Case {
        std::string text;
        int previousVersion;
        int version;
        int sbat;  // previous value 321
    };
    const std::vector<Case> cases = {
        {"061000000", 1, 1, 321},        // 9 characters: version kept, R9-R12 not received
        {"061000000", 0, 0, 321},
        {"0610000000", 1, 0, 321},       // 10: version 0, battery not read
        {"06100000001", 1, 1, 321},      // 11: kept; R10-R12 missing, battery kept
        {"061000000123", 1, 1, 321},     // 12: kept; R12 missing
        {"0610000001234", 1, 1, 1234},   // 13: kept at 1: R9-R12 all there
        {"0610000001234", 0, 0, 321},    // 13 under version 0: battery not read
        {"06100000012345", 0, 1, 1234},  // 14: version 1
    };
    for (const auto& c : cases) {
        // A previous battery value of 321 makes it visible when a case leaves the battery
        // untouched.
        const auto s = DecodeStatus(c.text, c.previousVersion, 321);
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->version, c.version) << c.text;
        EXPECT_EQ(s->sbat, c.sbat) << c.text;
    }
}

// A non-digit anywhere in R9 to R12 leaves the battery at its previous value. The reply still
// counts as version 1 and its other fields still decode.
TEST(OstraStatus, NonDigitsInTheBatteryValueKeepThePreviousOne) {
    // The cases put 'x', a blank, a minus sign, or ':' (the character right after '9') into R9 to
    // R12.
    for (const std::string text : {"061000000004x6X", "0610000000 456", "0610000000-456", "06100000004:6X"}) {
        // Only the first literal is 15 characters. Cutting to 14 keeps every case at version-1
        // length.
        const std::string t = text.substr(0, 14);
        const auto s = DecodeStatus(t, 0, 321);
        ASSERT_TRUE(s) << t;
        EXPECT_EQ(s->version, 1) << t;
        EXPECT_EQ(s->sbat, 321) << t;
        EXPECT_EQ(s->commut, 6) << t;
    }
}

// At positions 8 to 13 ('8' to '='), an R3 below '7' makes the code 0x10 lower: "14" gives 0x04,
// and "06" gives -10. An R3 of '7' or above ("17", "0:"), or any other position, keeps the plain
// two-nibble code.
TEST(OstraStatus, CurrentPositionsReadCodesBelow7As16Lower) {
    struct Case {
        char position;
        const char* function;  // R2 R3
        int config;
    };
    const std::vector<Case> cases = {
        {'8', "10", 0x00},  {'8', "14", 0x04},  {'9', "16", 0x06},  {':', "10", 0x00},  {';', "14", 0x04},
        {'<', "16", 0x06},  {'=', "10", 0x00},  {'8', "17", 0x17},  {'8', "18", 0x18},  {'9', "29", 0x29},
        {'8', "2<", 0x2C},  {'9', "2:", 0x2A},  {'8', "0:", 0x0A},  {'8', "06", -10},   {'7', "10", 0x10},
        {'>', "10", 0x10},  {'>', "29", 0x29},  {'6', "16", 0x16},  {'4', "14", 0x14},  {'0', "0>", 0x0E},
        {'1', "0?", 0x0F},  {'1', "0=", 0x0D},
    };
    for (const auto& c : cases) {
        // A zeroed 10-character reply where only R1 to R3 vary.
        std::string text = "0000000000";
        text[1] = c.position;
        text[2] = c.function[0];
        text[3] = c.function[1];
        const auto s = DecodeStatus(text, 0, 0);
        ASSERT_TRUE(s) << text;
        EXPECT_EQ(s->ctrlConfig, c.config) << text;
    }
}

// Characters above '9' decode past nine: '>' minus '0' is 14, for both the type and the position.
TEST(OstraStatus, TypeAndPositionCodesAboveNine) {
    const auto s = DecodeStatus(">>29000000", 0, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->instrument, 14);
    EXPECT_EQ(s->commut, 14);
    EXPECT_EQ(s->ctrlConfig, 0x29);
}

// Lengths 0, 1, 3 and 8 are too short and 15, 16 and 200 are too long. A lone NAK is also
// rejected.
TEST(OstraStatus, RepliesOfTheWrongShapeAreNoStatus) {
    const std::vector<std::string> bad = {"",         "0",          "061",        "06100000",
                                          std::string(15, '0'),     std::string(16, '0'),
                                          std::string(200, '0'),    std::string(1, kNak)};
    // A previous version of 1 shows that even the length-based version keeping does not accept
    // these lengths.
    for (const auto& text : bad) EXPECT_FALSE(DecodeStatus(text, 1, 5)) << text.size();
}

// Every byte is turned into a number by subtracting '0', so strange input only gives strange
// numbers.
TEST(OstraStatus, AnyBytesDecodeWithoutFault) {
    // Bytes above 0x7F and below '0' give numbers outside the usual ones, never a crash.
    const std::string text("\xff\x01\x80\xb5\x00\xff\xff\xff\xff\xb5\xb5\xb5\xb5\xb5", 14);
    const auto s = DecodeStatus(text, 0, 9);
    ASSERT_TRUE(s);
    // 0xFF - '0' (207) shows R0 is taken as an unsigned byte, not as a negative char.
    EXPECT_EQ(s->instrument, 0xFF - '0');
    // R1 0x01 gives 1 - '0', which is -47.
    EXPECT_EQ(s->commut, 1 - '0');
    // R4 is the zero byte, so range is -48.
    EXPECT_EQ(s->range, -'0');
    EXPECT_EQ(s->version, 1);
    // R9 to R12 are 0xB5, which is not a digit, so the previous battery value 9 stays.
    EXPECT_EQ(s->sbat, 9);
}

// ---- reading --------------------------------------------------------------------------------

TEST(OstraReading, UnitCodeTable) {
    // r7_11 is the five characters R7 to R11 of a reading reply.
    struct Case {
        const char* r7_11;
        int code;
    };
    // Any unit the table does not know must return this value unchanged.
    const int kPrevious = 42;
    // The prefix in R7 is ignored for F, Hz, °C, ohm and Vac+ ("kVac+" gives 0). For volts and
    // amperes an 'm' or 'u' selects separate codes: "mVdc" gives 3 and " Vdc" gives 2. A 'c' in
    // R10 alone reads as dc (" V c " gives 2) and a bare V gives 5.
    const std::vector<Case> cases = {
        {" F   ", 20},  {"nF   ", 20},  {" Hz  ", 14},  {"kHz  ", 14},  {" \"C  ", 18}, {" \"F  ", 19},
        {" \"K  ", 18}, {" %   ", 15},  {" Adc ", 9},   {" Aac+", 8},   {" Aac ", 7},   {" A   ", 7},
        {"mAdc ", 12},  {"uAac+", 11},  {"mAac ", 10},  {"uA   ", 10},  {" dBm ", 13},  {"mVac ", 4},
        {"mVac+", 4},   {"mVdc ", 3},   {"mV   ", 3},   {" Vac+", 0},   {"kVac+", 0},   {" Vac ", 1},
        {" VA  ", 6},   {" Vdc ", 2},   {" V c ", 2},   {" V   ", 5},   {" Vd  ", 5},   {"ms   ", 16},
        {" s   ", 16},  {"kohm ", 17},  {" o   ", 17},  {" W   ", kPrevious},           {"     ", kPrevious},
        {" v   ", kPrevious},           {" X   ", kPrevious},
    };
    // The explicit length of 5 passes exactly R7 to R11, blanks included.
    for (const auto& c : cases) EXPECT_EQ(UnitCode(std::string_view(c.r7_11, 5), kPrevious), c.code) << c.r7_11;
    // Two characters cannot hold R7 to R11, so the previous code is returned.
    EXPECT_EQ(UnitCode(" V", kPrevious), kPrevious);  // too short to hold R7-R11
}

// reply is the raw text; result is the status code; smeasure is the 8-character display text;
// value is in base units; coef is the prefix multiplier; unit is the UnitCode result.
struct ReadingCase {
    std::string reply;
    int result;
    std::string smeasure;
    double value;
    double coef;
    int unit;
};

TEST(OstraReading, DecodesSignShiftPrefixAndUnit) {
    // R7 holds the prefix: m, u, n, k and M scale value and coef, and any other byte leaves coef
    // at 1. For example, " 499.99mVdc " gives smeasure "+499.99m", coef 1e-3 and value 499.99 ×
    // 1e-3 = 0.49999. In "-12.34  Vdc " the '1' in R1 does not survive the R6 shift, so the
    // reading is -2.34.
    const std::vector<ReadingCase> cases = {
        // R0 blank becomes '+'.
        {" 1.2345 Vdc ", 0, "+1.2345 ", 1.2345, 1, 2},
        {"+1.2345 Vdc ", 0, "+1.2345 ", 1.2345, 1, 2},
        {"-12.345 Vac ", 0, "-12.345 ", -12.345, 1, 1},
        {" 1.2345 Vac+", 0, "+1.2345 ", 1.2345, 1, 0},
        {" 499.99mVdc ", 0, "+499.99m", 0.49999, 1e-3, 3},
        {"-499.99mVac+", 0, "-499.99m", -0.49999, 1e-3, 4},
        {" 0.6543 V   ", 0, "+0.6543 ", 0.6543, 1, 5},
        {" 12.345 VA  ", 0, "+12.345 ", 12.345, 1, 6},
        {" 10.000 Adc ", 0, "+10.000 ", 10.0, 1, 9},
        {" 10.000 Aac+", 0, "+10.000 ", 10.0, 1, 8},
        {" 10.000 Aac ", 0, "+10.000 ", 10.0, 1, 7},
        {" 12.345mAdc ", 0, "+12.345m", 0.012345, 1e-3, 12},
        {" 499.99uAac+", 0, std::string("+499.99") + kMicro, 499.99e-6, 1e-6, 11},
        {"-4.9999mAac ", 0, "-4.9999m", -4.9999e-3, 1e-3, 10},
        {" 1.2345kHz  ", 0, "+1.2345k", 1234.5, 1e3, 14},
        {" 1.2345MHz  ", 0, "+1.2345M", 1.2345e6, 1e6, 14},
        {" 1.2345ms   ", 0, "+1.2345m", 1.2345e-3, 1e-3, 16},
        {" 4.9999kohm ", 0, "+4.9999k", 4999.9, 1e3, 17},
        {" 49.999Mohm ", 0, "+49.999M", 49.999e6, 1e6, 17},
        {" 1.0000GHz  ", 0, "+1.0000G", 1.0, 1, 14},  // no multiplier for other letters
        {" 1.0000\xB5Hz  ", 0, "+1.0000\xB5", 1.0, 1, 14},   // micro is written "u"
        {std::string(" 1.0000\0Hz  ", 12), 0, std::string("+1.0000\0", 8), 1.0, 1, 14},
        // R1 blank: one blank, then the sign next to the digits.
        {"- 12.34 dBm ", 0, " -12.34 ", -12.34, 1, 13},
        {"  4.999nF   ", 0, " +4.999n", 4.999e-9, 1e-9, 20},
        {"  4.999uF   ", 0, std::string(" +4.999") + kMicro, 4.999e-6, 1e-6, 20},
        {"  50.00 %   ", 0, " +50.00 ", 50.0, 1, 15},
        // R2 blank too: two blanks.
        {"   23.4 \"C  ", 0, "  +23.4 ", 23.4, 1, 18},
        {"-  40.0 \"F  ", 0, "  -40.0 ", -40.0, 1, 19},
        // R6 blank: the digits R2-R5 move one place right and R2 becomes blank; R1 stays.
        {"  12.3  Vdc ", 0, "  +12.3 ", 12.3, 1, 2},
        {"  1234  Hz  ", 0, "  +1234 ", 1234.0, 1, 14},
        {"-12.34  Vdc ", 0, "  -2.34 ", -2.34, 1, 2},
        // Sign, then blanks, then digits.
        {"    1.2 Vdc ", 0, "  + 1.2 ", 1.2, 1, 2},
        {" 0.0000 Vdc ", 0, "+0.0000 ", 0.0, 1, 2},
        {"-0.0000 Vdc ", 0, "-0.0000 ", 0.0, 1, 2},
        {" 1000.0 Vdc ", 0, "+1000.0 ", 1000.0, 1, 2},
        {"  12345 Hz  ", 0, " +12345 ", 12345.0, 1, 14},
        // 9 to 15 characters: R9-R11 not received are zero.
        {" 1.2345 V", 0, "+1.2345 ", 1.2345, 1, 5},
        {" 1.2345 Vdc 123", 0, "+1.2345 ", 1.2345, 1, 2},
    };
    for (const auto& c : cases) {
        // No unit here is unknown, so the previous code 99 never shows in a result.
        const auto r = DecodeReading(c.reply, 99);
        ASSERT_TRUE(r) << c.reply;
        EXPECT_EQ(r->result, c.result) << c.reply;
        EXPECT_EQ(r->smeasure, c.smeasure) << c.reply;
        // Every accepted reading gives an 8-character smeasure, whatever the shift or sign rules
        // did.
        EXPECT_EQ(r->smeasure.size(), 8u) << c.reply;
        // The tolerance scales with the value. For 0.0 it is 0, so zero readings must match
        // exactly.
        EXPECT_NEAR(r->value, c.value, std::abs(c.value) * 1e-12) << c.reply;
        EXPECT_DOUBLE_EQ(r->coef, c.coef) << c.reply;
        EXPECT_EQ(r->unit, c.unit) << c.reply;
    }
}

// An 'X' in R6 marks a reading beyond range, and the sign picks over or under range. The value
// comes from the characters before the X: "4.99XX" gives 4.99, and non-digits give 0.
TEST(OstraReading, OverRangeBySign) {
    struct Case {
        std::string reply;
        int result;
        std::string smeasure;
        double value;
        int unit;
    };
    // For "ABCDEX" and "      X" no digits precede the X, so the value is 0.0, yet the reading is
    // still accepted.
    const std::vector<Case> over = {
        {" 4.999X Vdc ", kResultOverRange, "+4.999X ", 4.999, 2},
        {"+4.999X Vdc ", kResultOverRange, "+4.999X ", 4.999, 2},
        {"-4.999X Vdc ", kResultUnderRange, "-4.999X ", -4.999, 2},
        {"- 99.9X dBm ", kResultUnderRange, " -99.9X ", -99.9, 13},
        {"      X Vdc ", kResultOverRange, "  +   X ", 0.0, 2},
        {"-     XmAdc ", kResultUnderRange, "  -   Xm", 0.0, 12},
        {" 49.99XmAdc ", kResultOverRange, "+49.99Xm", 0.04999, 12},
        {" 4.99XX Vdc ", kResultOverRange, "+4.99XX ", 4.99, 2},
        {" ABCDEX Vdc ", kResultOverRange, "+ABCDEX ", 0.0, 2},
        // R6 blank with 'X' in R5: moved into R6, so over range.
        {" 1.23X  Vdc ", kResultOverRange, "  +.23X ", 0.23, 2},
    };
    for (const auto& c : over) {
        const auto r = DecodeReading(c.reply, 99);
        ASSERT_TRUE(r) << c.reply;
        EXPECT_EQ(r->result, c.result) << c.reply;
        EXPECT_EQ(r->smeasure, c.smeasure) << c.reply;
        // The tolerance is absolute here because several expected values are zero.
        EXPECT_NEAR(r->value, c.value, 1e-12) << c.reply;
        EXPECT_EQ(r->unit, c.unit) << c.reply;
    }
}

// With an unknown or blank unit, the unit code passed in comes back unchanged.
TEST(OstraReading, UnknownUnitKeepsThePreviousCode) {
    EXPECT_EQ(DecodeReading(" 1.2345 Wxx ", 7)->unit, 7);
    EXPECT_EQ(DecodeReading(" 1.2345 Wxx ", 17)->unit, 17);
    EXPECT_EQ(DecodeReading(" 1.2345     ", 3)->unit, 3);
}

TEST(OstraReading, RepliesOfTheWrongShapeAreNoReading) {
    // Rejects wrong lengths (under 9, over 15, or no CR within 16) and any digit field that is not
    // plain signed decimal: letters, two points, no digits, words, exponents, hex, two signs, or
    // zero bytes.
    const std::vector<std::string> bad = {
        "",                        // empty
        std::string(1, kNak),      // NAK alone
        " 1.2345",                 // too short: no unit
        " 1.2345 ",                // 8 characters
        std::string(16, ' '),      // fills the buffer: no CR within 16 characters
        " 1.2345 Vdc 12345",       // 17
        std::string(200, '1'),     // 200 bytes
        " 1.2A45 Vdc ",            // a letter among the digits
        "ABCDEFGHIJKL",            // garbage
        " 1.2.45 Vdc ",            // two points
        "       Vdc ",             // no digits
        " .     Vdc ",             // a point alone
        "  nan  Vdc ",             // no words
        "  inf  Vdc ",
        " 1e+05 Vdc ",             // no exponents
        " 0x1A  Hz  ",             // no hexadecimal
        "+-1.234 Vdc ",            // two signs
        std::string("\0\0\0\0\0\0\0\0\0\0\0\0", 12),
        std::string(" 1.2") + '\0' + "45 Vdc ",
    };
    // The size is printed too, because some replies hold zero bytes that would cut the message
    // short.
    for (const auto& text : bad) EXPECT_FALSE(DecodeReading(text, 1)) << text.size() << " " << text;
}

// ---- set-up rules ---------------------------------------------------------------------------

Status S(int type, int position, int config, int degre = 0, int sensorpt = 0) {
    // Only type, position, config, degre and sensorpt are set. Every other Status field keeps its
    // default.
    Status s;
    s.instrument = type;
    s.commut = position;
    s.ctrlConfig = config;
    s.degre = degre;
    s.sensorpt = sensorpt;
    return s;
}

// A plan that sends nothing and carries only the refusal code.
Plan Refused(int result) {
    Plan p;
    p.result = result;
    return p;
}

// A plan with only messages. Its result and range fields keep their defaults.
Plan Send(std::vector<std::string> messages) {
    Plan p;
    p.messages = std::move(messages);
    return p;
}

// Also asks for a range change. The range is the value after the rule's conversion, not the index
// passed in.
Plan SendThenRange(std::vector<std::string> messages, int range) {
    Plan p = Send(std::move(messages));
    p.changeRange = true;
    p.range = range;
    return p;
}

// Gives readable output on a mismatch. substr cuts the trailing CR from each message.
std::string Describe(const Plan& p) {
    std::string d = "result " + std::to_string(p.result) + " [";
    for (const auto& m : p.messages) d += m.substr(0, m.size() - 1) + " ";
    d += "]";
    if (p.changeRange) d += " range " + std::to_string(p.range);
    return d;
}

// mode and range are the indexes passed to the Plan functions. plan is the whole Plan expected
// back.
struct RuleCase {
    int type, position, config, mode, range;
    Plan plan;
};

TEST(OstraRules, Voltage) {
    // The range index minus one is the range sent, so index 0 gives -1 (auto). Position 5 takes
    // only index 1 and changes no range, position 4 is ac only, and position 6 is dc or ac+dc. A
    // coupling message (210, 214 or 216 for modes 0, 1 and 2) is added only when the config
    // differs from it. On type 14, dc and ac+dc outside position 5 must already be selected.
    const std::vector<RuleCase> cases = {
        // ac auto at position 4 with ac on: only the automatic range.
        {0, 4, 0x14, 1, 0, SendThenRange({}, -1)},
        // range index 1 (r 0) needs position 5.
        {0, 6, 0x10, 0, 1, Refused(kResultSwitchMoved)},
        {0, 4, 0x14, 1, 1, Refused(kResultSwitchMoved)},
        {0, 5, 0x10, 0, 1, Send({})},
        {0, 5, 0x14, 0, 1, Send({"210\r"})},
        {0, 5, 0x10, 2, 1, Send({"216\r"})},
        {0, 5, 0x16, 2, 1, Send({})},
        {0, 5, 0x10, 1, 1, Refused(kResultSwitchMoved)},
        {0, 5, 0x10, 0, 0, Refused(kResultSwitchMoved)},  // auto is no millivolt range
        {0, 5, 0x10, 0, 2, Refused(kResultSwitchMoved)},
        {0, 6, 0x10, 0, 0, SendThenRange({}, -1)},
        {0, 6, 0x16, 0, 3, SendThenRange({"210\r"}, 2)},
        {0, 6, 0x10, 2, 2, SendThenRange({"216\r"}, 1)},
        {0, 6, 0x16, 2, 5, SendThenRange({}, 4)},
        {0, 6, 0x10, 1, 2, Refused(kResultSwitchMoved)},  // ac not at 6
        {0, 4, 0x10, 0, 2, Refused(kResultSwitchMoved)},  // 4 only ac
        {0, 4, 0x10, 2, 2, Refused(kResultSwitchMoved)},
        {0, 4, 0x10, 1, 3, SendThenRange({"214\r"}, 2)},
        {0, 4, 0x14, 1, 4, SendThenRange({}, 3)},
        {0, 3, 0x10, 0, 0, Refused(kResultSwitchMoved)},
        {0, 7, 0x10, 0, 0, Refused(kResultSwitchMoved)},
        {0, 8, 0x00, 0, 0, Refused(kResultSwitchMoved)},
        {0, 0, 0x0E, 0, 0, Refused(kResultSwitchMoved)},
        {1, 6, 0x10, 0, 2, SendThenRange({}, 1)},
        {2, 4, 0x18, 1, 0, SendThenRange({"214\r"}, -1)},
        // Type 14: millivolt ac is not there; dc and ac+dc must be on already outside 5.
        {14, 5, 0x10, 1, 1, Refused(kResultNotAvailable)},
        {14, 4, 0x14, 1, 1, Refused(kResultNotAvailable)},
        {14, 6, 0x10, 1, 1, Refused(kResultNotAvailable)},
        {14, 6, 0x10, 0, 2, SendThenRange({}, 1)},
        {14, 6, 0x16, 0, 2, Refused(kResultSwitchMoved)},
        {14, 6, 0x16, 2, 0, SendThenRange({}, -1)},
        {14, 6, 0x10, 2, 2, Refused(kResultSwitchMoved)},
        {14, 5, 0x16, 0, 1, Send({"210\r"})},
        {14, 5, 0x10, 2, 1, Send({"216\r"})},
        {14, 4, 0x10, 1, 2, SendThenRange({"214\r"}, 1)},
        {14, 4, 0x14, 1, 0, SendThenRange({}, -1)},
        // Modes the family does not have.
        {0, 6, 0x10, 3, 0, Refused(kResultNotAvailable)},
        {0, 6, 0x10, -1, 0, Refused(kResultNotAvailable)},
    };
    for (const auto& c : cases) {
        // The rule only reads type, position and config from the status.
        const Plan p = PlanVoltage(S(c.type, c.position, c.config), c.mode, c.range);
        EXPECT_EQ(p, c.plan) << "T" << c.type << " P" << c.position << " C" << c.config << " mode " << c.mode
                             << " range " << c.range << ": " << Describe(p);
    }
}

TEST(OstraRules, Current) {
    // On current positions the config is compared after the 0x10 lowering, so 0x00, 0x04 and 0x06
    // stand for modes 0, 1 and 2. Positions 9 to 13 select their own range and send no range
    // change; only position 8 does. Index 6 is accepted like index 5. Type 14 refuses indexes
    // below 4, and mode 3 is refused.
    const std::vector<RuleCase> cases = {
        // Type 0, range index 4 (r 3): position 12 only.
        {0, 12, 0x00, 0, 4, Send({})},
        {0, 10, 0x00, 0, 4, Refused(kResultSwitchMoved)},
        {0, 11, 0x00, 0, 4, Refused(kResultSwitchMoved)},
        {0, 8, 0x00, 0, 4, Refused(kResultSwitchMoved)},
        {0, 10, 0x00, 0, 2, Send({})},
        {0, 11, 0x00, 1, 3, Send({"214\r"})},
        {0, 12, 0x04, 2, 4, Send({"216\r"})},
        {0, 12, 0x06, 2, 4, Send({})},
        // Index 5 stays 5 (the ampere position 9); index 6 gives 5 too.
        {0, 9, 0x00, 2, 5, Send({"216\r"})},
        {0, 9, 0x00, 0, 6, Send({})},
        {0, 9, 0x00, 0, 4, Refused(kResultSwitchMoved)},
        {0, 9, 0x00, 0, 0, Refused(kResultSwitchMoved)},
        {0, 8, 0x00, 0, 5, Refused(kResultSwitchMoved)},
        // Position 8 ranges.
        {0, 8, 0x00, 0, 0, SendThenRange({}, -1)},
        {0, 8, 0x04, 0, 1, SendThenRange({"210\r"}, 0)},
        {0, 8, 0x00, 0, 2, Refused(kResultSwitchMoved)},  // r 1 is position 10 on type 0
        {0, 8, 0x00, 0, 3, Refused(kResultSwitchMoved)},
        {0, 13, 0x00, 0, 0, Send({})},
        {0, 13, 0x00, 1, 1, Send({"214\r"})},
        {0, 10, 0x00, 0, 0, Refused(kResultSwitchMoved)},
        {0, 12, 0x00, 0, 0, Refused(kResultSwitchMoved)},
        {0, 7, 0x00, 0, 0, Refused(kResultSwitchMoved)},
        {0, 14, 0x00, 0, 0, Refused(kResultSwitchMoved)},
        {0, 6, 0x10, 0, 0, Refused(kResultSwitchMoved)},
        // Other types: any range at 8, 10 to 13, except 5 which is position 9.
        {1, 8, 0x00, 0, 2, SendThenRange({}, 1)},
        {1, 8, 0x00, 1, 4, SendThenRange({"214\r"}, 3)},
        {1, 8, 0x00, 0, 5, Refused(kResultSwitchMoved)},
        {1, 10, 0x00, 0, 4, Send({})},
        {2, 13, 0x00, 0, 2, Send({})},
        {3, 9, 0x06, 0, 5, Send({"210\r"})},
        {3, 11, 0x00, 0, 5, Refused(kResultSwitchMoved)},
        // Type 14: ranges below index 4 (r < 3) are not there.
        {14, 9, 0x00, 0, 5, Send({})},
        {14, 9, 0x00, 0, 0, Refused(kResultNotAvailable)},
        {14, 8, 0x00, 0, 1, Refused(kResultNotAvailable)},
        {14, 8, 0x00, 0, 3, Refused(kResultNotAvailable)},
        {14, 12, 0x00, 0, 4, Send({})},
        {14, 8, 0x00, 1, 4, SendThenRange({"214\r"}, 3)},
        {14, 4, 0x14, 0, 4, Refused(kResultSwitchMoved)},
        {0, 12, 0x00, 3, 4, Refused(kResultNotAvailable)},
    };
    for (const auto& c : cases) {
        const Plan p = PlanCurrent(S(c.type, c.position, c.config), c.mode, c.range);
        EXPECT_EQ(p, c.plan) << "T" << c.type << " P" << c.position << " C" << c.config << " mode " << c.mode
                             << " range " << c.range << ": " << Describe(p);
    }
}

TEST(OstraRules, ResistanceCapacitanceDiode) {
    struct Case {
        char op;  // R resistance, C capacitance, D diode
        int type, position, config, range;
        Plan plan;
    };
    // Resistance needs position 0 and capacitance and diode need position 1. "20>", "20?" and
    // "20=" select their functions when the config differs, and ranges follow the index minus one
    // rule. On type 14 a different function is refused instead of being selected.
    const std::vector<Case> cases = {
        {'R', 0, 0, 0x0E, 0, SendThenRange({}, -1)},
        {'R', 0, 0, 0x10, 3, SendThenRange({"20>\r"}, 2)},
        {'R', 1, 0, 0x0F, 1, SendThenRange({"20>\r"}, 0)},
        {'R', 0, 1, 0x0E, 0, Refused(kResultSwitchMoved)},
        {'R', 0, 2, 0x0E, 0, Refused(kResultSwitchMoved)},
        {'R', 14, 0, 0x0E, 6, SendThenRange({}, 5)},
        {'R', 14, 0, 0x10, 3, Refused(kResultSwitchMoved)},
        {'C', 0, 1, 0x0F, 0, SendThenRange({}, -1)},
        {'C', 0, 1, 0x0D, 1, SendThenRange({"20?\r"}, 0)},
        {'C', 2, 1, 0x0D, 5, SendThenRange({"20?\r"}, 4)},
        {'C', 0, 0, 0x0F, 0, Refused(kResultSwitchMoved)},
        {'C', 14, 1, 0x0D, 0, Refused(kResultSwitchMoved)},
        {'C', 14, 1, 0x0F, 2, SendThenRange({}, 1)},
        {'D', 0, 1, 0x0F, 0, Send({"20=\r"})},
        {'D', 0, 1, 0x0D, 0, Send({})},
        {'D', 3, 1, 0x0F, 0, Send({"20=\r"})},
        {'D', 0, 0, 0x0E, 0, Refused(kResultSwitchMoved)},
        {'D', 14, 1, 0x0D, 0, Send({})},
        {'D', 14, 1, 0x0F, 0, Refused(kResultSwitchMoved)},
    };
    for (const auto& c : cases) {
        const Status s = S(c.type, c.position, c.config);
        // The op letter picks the rule. Diode takes no range.
        const Plan p = c.op == 'R' ? PlanResistance(s, c.range) : c.op == 'C' ? PlanCapacitance(s, c.range) : PlanDiode(s);
        EXPECT_EQ(p, c.plan) << c.op << " T" << c.type << " P" << c.position << " C" << c.config << " range "
                             << c.range << ": " << Describe(p);
    }
}

TEST(OstraRules, Temperature) {
    struct Case {
        int type, position, config, degre, sensorpt, unit, sensor;
        Plan plan;
    };
    // Only type 1 among these has temperature, at position 3. Messages go in this order: the
    // function "20:" if the config is not 0x0A, then "239" when the unit (0, or any other index)
    // disagrees with degre, then "23=" when the sensor (zero, or any nonzero) disagrees with
    // sensorpt. The same message is sent in either direction.
    const std::vector<Case> cases = {
        {0, 3, 0x0A, 0, 0, 0, 0, Refused(kResultNotAvailable)},
        {2, 3, 0x0A, 0, 0, 0, 0, Refused(kResultNotAvailable)},
        {14, 3, 0x0A, 0, 0, 0, 0, Refused(kResultNotAvailable)},
        {1, 4, 0x0A, 0, 0, 0, 0, Refused(kResultSwitchMoved)},
        {1, 3, 0x0A, 0, 0, 0, 0, Send({})},
        {1, 3, 0x10, 0, 0, 0, 0, Send({"20:\r"})},
        {1, 3, 0x10, 0, 0, 1, 0, Send({"20:\r", "239\r"})},
        {1, 3, 0x0A, 1, 0, 0, 0, Send({"239\r"})},
        {1, 3, 0x0A, 1, 0, 1, 0, Send({})},
        {1, 3, 0x0A, 0, 0, 2, 0, Send({"239\r"})},  // any index but 0 is degF
        {1, 3, 0x0A, 1, 0, 2, 0, Send({})},
        {1, 3, 0x0A, 0, 0, 0, 1, Send({"23=\r"})},
        {1, 3, 0x0A, 0, 1, 0, 0, Send({"23=\r"})},
        {1, 3, 0x0A, 0, 1, 0, 3, Send({})},
        {1, 3, 0x10, 1, 1, 0, 0, Send({"20:\r", "239\r", "23=\r"})},
        {1, 3, 0x0A, 0, 0, 1, 1, Send({"239\r", "23=\r"})},
    };
    for (const auto& c : cases) {
        const Plan p = PlanTemperature(S(c.type, c.position, c.config, c.degre, c.sensorpt), c.unit, c.sensor);
        EXPECT_EQ(p, c.plan) << "T" << c.type << " P" << c.position << " C" << c.config << " degre " << c.degre
                             << " sensor " << c.sensorpt << " unit " << c.unit << "/" << c.sensor << ": "
                             << Describe(p);
    }
}

TEST(OstraRules, DbAndPower) {
    struct Case {
        char op;  // d dB, p power
        int type, position, config;
        Plan plan;
    };
    // dB needs position 4 and types other than 0 and 14, and sends "218" unless the config is
    // 0x18. Power is accepted only for type 2 here, at position 6, and sends "21:" unless the
    // config is 0x1A.
    const std::vector<Case> cases = {
        {'d', 0, 4, 0x14, Refused(kResultNotAvailable)},  {'d', 14, 4, 0x14, Refused(kResultNotAvailable)},
        {'d', 1, 5, 0x10, Refused(kResultSwitchMoved)}, {'d', 1, 4, 0x18, Send({})},
        {'d', 1, 4, 0x14, Send({"218\r"})},          {'d', 2, 4, 0x14, Send({"218\r"})},
        {'d', 3, 4, 0x29, Send({"218\r"})},          {'d', 5, 4, 0x14, Send({"218\r"})},
        {'p', 1, 6, 0x10, Refused(kResultNotAvailable)},   {'p', 0, 6, 0x10, Refused(kResultNotAvailable)},
        {'p', 14, 6, 0x10, Refused(kResultNotAvailable)},  {'p', 2, 5, 0x10, Refused(kResultSwitchMoved)},
        {'p', 2, 6, 0x10, Send({"21:\r"})},          {'p', 2, 6, 0x1A, Send({})},
    };
    for (const auto& c : cases) {
        const Status s = S(c.type, c.position, c.config);
        const Plan p = c.op == 'd' ? PlanDb(s) : PlanPower(s);
        EXPECT_EQ(p, c.plan) << c.op << " T" << c.type << " P" << c.position << ": " << Describe(p);
    }
}

// Positions where frequency (and duty cycle, without the type-14 clause) is allowed.
std::set<int> FrequencyPositions(int type) {
    // Types 5 and 15 fall to the default, which allows every position from 0 to 14.
    switch (type) {
        case 0:
        case 3: return {4};
        case 1:
        case 2: return {4, 5, 6, 8, 9};
        case 14: return {14};
        default: return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    }
}

TEST(OstraRules, FrequencyByTypeAndPosition) {
    for (int type : {0, 1, 2, 3, 14, 5, 15}) {
        const auto allowed = FrequencyPositions(type);
        for (int position = 0; position <= 14; ++position) {
            const bool ok = allowed.count(position) > 0;
            // Config 0x10 is not frequency, so an accepted plan must send "229". Config 0x29
            // already is frequency, so nothing is sent.
            EXPECT_EQ(PlanFrequency(S(type, position, 0x10)), ok ? Send({"229\r"}) : Refused(kResultSwitchMoved))
                << "T" << type << " P" << position;
            EXPECT_EQ(PlanFrequency(S(type, position, 0x29)), ok ? Send({}) : Refused(kResultSwitchMoved))
                << "T" << type << " P" << position;
        }
    }
}

TEST(OstraRules, DutyCycleByTypePositionAndMode) {
    for (int type : {0, 1, 2, 3, 14, 5}) {
        // Type 14 expects refusal everywhere, so its position set is left empty.
        const auto allowed = type == 14 ? std::set<int>{} : FrequencyPositions(type);
        for (int position = 0; position <= 14; ++position) {
            for (int mode = 0; mode < 3; ++mode) {
                // Duty mode n is '<'+n, which gives function codes 0x2C to 0x2E.
                const std::string message = std::string("22") + static_cast<char>('<' + mode) + "\r";
                Plan expected = type == 14                  ? Refused(kResultNotAvailable)
                                : allowed.count(position) ? Send({message})
                                                          : Refused(kResultSwitchMoved);
                EXPECT_EQ(PlanCycle(S(type, position, 0x29), mode), expected) << "T" << type << " P" << position;
                // When the duty function is already selected, an accepted plan sends nothing.
                if (expected.result == kResultOk) expected = Send({});
                EXPECT_EQ(PlanCycle(S(type, position, 0x2C + mode), mode), expected) << "T" << type << " P" << position;
            }
        }
    }
    // Modes outside 0 to 2 are refused as unavailable, even at an allowed position.
    EXPECT_EQ(PlanCycle(S(1, 4, 0x29), 3), Refused(kResultNotAvailable));
    EXPECT_EQ(PlanCycle(S(1, 4, 0x29), -1), Refused(kResultNotAvailable));
}

TEST(OstraRules, PulseWidthByTypePositionAndMode) {
    // Positions allowed for pulse width. Only type 2 offers it at all.
    const std::set<int> positions = {4, 5, 6, 8, 9};
    for (int type : {0, 1, 2, 3, 14}) {
        for (int position = 0; position <= 14; ++position) {
            for (int mode = 0; mode < 3; ++mode) {
                // Pulse mode n is ':'+n, which gives function codes 0x2A to 0x2C.
                const std::string message = std::string("22") + static_cast<char>(':' + mode) + "\r";
                Plan expected = type != 2                     ? Refused(kResultNotAvailable)
                                : positions.count(position) ? Send({message})
                                                            : Refused(kResultSwitchMoved);
                EXPECT_EQ(PlanPulseWidth(S(type, position, 0x29), mode), expected) << "T" << type << " P" << position;
                if (expected.result == kResultOk) expected = Send({});
                EXPECT_EQ(PlanPulseWidth(S(type, position, 0x2A + mode), mode), expected)
                    << "T" << type << " P" << position;
            }
        }
    }
    // Mode 3 is refused on type 2, even at an allowed position.
    EXPECT_EQ(PlanPulseWidth(S(2, 4, 0x29), 3), Refused(kResultNotAvailable));
}

}  // namespace
}  // namespace kelta::ostra
