// Pure part of the quiro driver: frames, LRC, reply validation, register values, the reading
// format, catalogue entries and dates, checked with byte strings.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "instrument/quiro/quiro_protocol.h"
#include "tests/support/fixture_file.h"

namespace kelta::quiro {
namespace {

const char kMicro = static_cast<char>(0xB5);

// ---- frames ------------------------------------------------------------------------------

struct RequestCase {
    // Arguments for BuildRequest: function code, first register, register count and data digits,
    // with the exact frame expected back.
    int function;
    int reg;
    int count;
    std::string data;
    std::string frame;
};

// Each frame is ':' and address 01, the function byte, then the register and the count as four
// digits each. A write adds a byte count of twice the register count, then the data, cut to four
// digits per register and upper-cased. A read drops its data. LRC and CR LF close the frame.
// Worked write: 0x7002 with "0000" gives bytes 01 10 70 02 00 01 02 00 00, which sum to 0x86, so
// the LRC is 0x100 - 0x86 = 0x7A.
TEST(QuiroFrames, RequestsAreUpperCaseWithTheirLrc) {
    const std::vector<RequestCase> cases = {
        {kFunctionRead, 0x0002, 1, "", ":010300020001F9\r\n"},
        {kFunctionRead, 0xA09D, 2, "", ":0103A09D0002BD\r\n"},
        {kFunctionWrite, 0x7002, 1, "0000", ":0110700200010200007A\r\n"},
        {kFunctionWrite, 0x7007, 1, "ffff", ":01107007000102FFFF77\r\n"},            // upper-cased
        {kFunctionWrite, 0x7003, 2, "00000258", ":01107003000204000002581C\r\n"},   // 32-bit value
        {kFunctionWrite, 0x7005, 2, "00000258", ":01107005000204000002581A\r\n"},
        {kFunctionWrite, 0x7002, 1, "12345678", ":01107002000102123434\r\n"},       // first 4 x count
        {kFunctionRead, 0x909A, 100, "ignored", ":0103909A00646E\r\n"},
    };
    // The frame is streamed on failure so the report names the case that differs.
    for (const auto& c : cases) EXPECT_EQ(BuildRequest(c.function, c.reg, c.count, c.data), c.frame) << c.frame;
}

// The LRC is the two's complement of the byte sum of the digit pairs. For "010300020001",
// 01+03+00+02+00+01 = 0x07 and 0x100 - 0x07 = 0xF9. For "0103A09D0002" the sum is 0x143, whose low
// byte 0x43 gives 0xBD. "FF01" sums to 0x100, low byte 0, so 0, as for the empty string. A non-hex
// character, a blank or an odd digit count gives nullopt instead of a sum.
TEST(QuiroFrames, LrcOfDigitPairs) {
    EXPECT_EQ(Lrc("010300020001"), std::optional<std::uint8_t>(0xF9));
    EXPECT_EQ(Lrc("0103A09D0002"), std::optional<std::uint8_t>(0xBD));
    EXPECT_EQ(Lrc(""), std::optional<std::uint8_t>(0x00));
    EXPECT_EQ(Lrc("FF01"), std::optional<std::uint8_t>(0x00));
    EXPECT_EQ(Lrc("0G"), std::nullopt);
    EXPECT_EQ(Lrc("0 "), std::nullopt);
    EXPECT_EQ(Lrc("010"), std::nullopt);
}

// Hex4 and Hex8 give upper-case digits of fixed width, zero-padded: 600 = 0x258 becomes
// "00000258".
TEST(QuiroFrames, RegisterValuesAsHexDigits) {
    EXPECT_EQ(Hex4(0), "0000");
    EXPECT_EQ(Hex4(0xFFFF), "FFFF");
    EXPECT_EQ(Hex4(0xa09d), "A09D");
    EXPECT_EQ(Hex8(600), "00000258");
    EXPECT_EQ(Hex8(0xDEADBEEF), "DEADBEEF");
}

// Result is the reply length when the frame is valid, 0 for an empty read, otherwise
// kResultBadChecksum.
struct ReplyCase {
    const char* name;
    std::string bytes;  // what a read up to LF stored (LF excluded)
    int result;
};

// The accepted replies start with ':' at the first byte and end with CR at the last. Between them
// is an even number of hex digits, either case, whose last pair is the LRC of the rest. A cut
// frame, a blank anywhere, noise before the colon or an embedded NUL all give kResultBadChecksum.
// The 600-byte zero frame passes because the LRC of zero bytes is 00. The exception reply also
// passes here, because recognising it is left to IsExceptionReply.
TEST(QuiroFrames, ReplyValidationCodes) {
    // 01+03+02+10+01 = 0x17, so the LRC is 0x100 - 0x17 = 0xE9.
    const std::string good = ":0103021001E9\r";
    const std::vector<ReplyCase> cases = {
        {"good", good, static_cast<int>(good.size())},
        {"reading", ":0103040030391B74\r", 18},
        {"lower-case digits", ":0103021001e9\r", 14},
        {"nothing", "", 0},
        {"bad LRC", ":0103021001E8\r", kResultBadChecksum},
        {"blank in data", ":01030210 1E9\r", kResultBadChecksum},
        {"blank before CR", ":0103021001E9 \r", kResultBadChecksum},
        {"non-hex digit", ":01030210G1E9\r", kResultBadChecksum},
        {"non-hex LRC", ":0103021001EZ\r", kResultBadChecksum},
        {"no CR (cut short)", ":0103021001E9", kResultBadChecksum},
        {"half a frame", ":010302", kResultBadChecksum},
        {"odd digit count", ":01030210001E9\r", kResultBadChecksum},
        {"no colon", "0103021001E9\r", kResultBadChecksum},
        {"noise before colon", "xx:0103021001E9\r", kResultBadChecksum},
        {"garbage", std::string("\x07\xFF?#garbage!\r"), kResultBadChecksum},
        {"lone CR", "\r", kResultBadChecksum},
        {"colon only", ":\r", kResultBadChecksum},
        {"NUL inside", std::string(":0103\0" "21001E9\r", 14), kResultBadChecksum},
        {"600-byte frame of zeros", ":" + std::string(598, '0') + "\r", 600},  // well formed
        {"515 bytes no CR", ":" + std::string(514, '0'), kResultBadChecksum},
        {"exception reply", ":01830478\r", 10},  // well formed; the exchange recognises it
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateReply(c.bytes), c.result) << c.name;
}

// An exception reply carries the function byte plus 0x80: 0x83 answers a read (03) and 0x90 a
// write (10). Each matches only the function it answers. A normal reply, a frame cut inside the
// function byte and an empty text are not exceptions.
TEST(QuiroFrames, ExceptionReplies) {
    EXPECT_TRUE(IsExceptionReply(":01830478", kFunctionRead));
    EXPECT_TRUE(IsExceptionReply(":0190026D", kFunctionWrite));
    EXPECT_FALSE(IsExceptionReply(":01830478", kFunctionWrite));
    EXPECT_FALSE(IsExceptionReply(":0103021001E9", kFunctionRead));
    EXPECT_FALSE(IsExceptionReply(":018", kFunctionRead));
    EXPECT_FALSE(IsExceptionReply("", kFunctionRead));
}

// ParseHex takes one to eight hex digits of either case and nothing else. A sign, a "0x" prefix, a
// blank, or a ninth digit that could not fit 32 bits all give nullopt.
TEST(QuiroFrames, HexParsingRejectsOtherCharacters) {
    EXPECT_EQ(ParseHex("1001"), std::optional<std::uint32_t>(0x1001));
    EXPECT_EQ(ParseHex("ffffFFFF"), std::optional<std::uint32_t>(0xFFFFFFFF));
    EXPECT_EQ(ParseHex("0"), std::optional<std::uint32_t>(0));
    for (const char* bad : {"", "12G4", " 123", "12 3", "-1", "0x12", "123456789", "+1"})
        EXPECT_EQ(ParseHex(bad), std::nullopt) << bad;
}

// Register i's four digits start at character 7 + 4i, because ':' and three two-digit fields fill
// characters 0 to 6. In "two", register 0 is "1234" at 7-10 and register 1 is "5678" at 11-14.
// RegisterPair joins registers i and i+1, high word first, so it needs both. HoldsRegisters says
// whether the reply has room for n registers, and a negative index or count is refused.
TEST(QuiroFrames, RegisterValuesAtCharacterSevenPlusFourI) {
    // Reply text without the CR: ':' 01 03 byte-count, registers, LRC.
    const std::string two = ":010304123456789A" "00";
    EXPECT_EQ(RegisterValue(two, 0), std::optional<std::uint16_t>(0x1234));
    EXPECT_EQ(RegisterValue(two, 1), std::optional<std::uint16_t>(0x5678));
    EXPECT_EQ(RegisterValue(two, 2), std::nullopt);   // would read the LRC and beyond
    EXPECT_EQ(RegisterValue(two, -1), std::nullopt);
    // 0x1234 then 0x5678, high word first, give 0x12345678. Index 1 would need register 2, so it
    // is refused below.
    EXPECT_EQ(RegisterPair(two, 0), std::optional<std::uint32_t>(0x12345678));
    EXPECT_EQ(RegisterPair(two, 1), std::nullopt);
    // An exception header has no register digits at character 7, nor does an empty text.
    EXPECT_EQ(RegisterValue(":0183", 0), std::nullopt);
    EXPECT_EQ(RegisterValue("", 0), std::nullopt);
    // A non-hex digit in register 0's place gives nullopt, not a partial value.
    EXPECT_EQ(RegisterValue(":0103021G01E9", 0), std::nullopt);
    EXPECT_TRUE(HoldsRegisters(two, 2));
    EXPECT_FALSE(HoldsRegisters(two, 3));
    EXPECT_FALSE(HoldsRegisters(two, -1));
}

// ---- reading format ----------------------------------------------------------------------

std::uint32_t Word(std::int32_t v, int p, int d) { return JoinReading(v, p, d); }

// 0x0030391B splits as 0x003039 = 12345 in the top three bytes and 0x1B = 3*8 + 3 in the low byte:
// power 3 and decimals 3. The loops then join and split every power from -16 to 15 and every
// decimal count from 0 to 7. The mantissas reach both signed 24-bit limits, so no combination may
// lose bits. ASSERT stops at the first mismatch instead of reporting thousands.
TEST(QuiroReading, SplitAndJoinAreInverse) {
    const ReadingWord w = SplitReading(0x0030391B);
    EXPECT_EQ(w.mantissa, 12345);
    EXPECT_EQ(w.power, 3);
    EXPECT_EQ(w.decimals, 3);
    for (int v : {0, 1, -1, 12345, -12345, 0x7FFFFF, -0x800000})
        for (int p = -16; p <= 15; ++p)
            for (int d = 0; d <= 7; ++d) {
                const ReadingWord r = SplitReading(Word(v, p, d));
                ASSERT_EQ(r.mantissa, v);
                ASSERT_EQ(r.power, p);
                ASSERT_EQ(r.decimals, d);
            }
}

// Text is the display string; value is compared only when result is 0.
struct DecodeCase {
    const char* name;
    std::uint32_t word;
    int result;
    double value;      // when result is 0
    std::string text;
};

// The value is mantissa × 10^(power - decimals): 12345 with power 3 and decimals 3 gives 12345.
// The text puts the sign or a blank first, the point before the last "decimals" digits, and the
// prefix letter last. Live mantissas from 0x7FFFF1 up count as over range and from -0x7FFFF2 down
// as under range. Their digits turn into X with the point kept in place, as " X.XXXX " for four
// decimals and ".XXXXXX " for six.
TEST(QuiroReading, LiveReadingsDecode) {
    const std::vector<DecodeCase> cases = {
        {"12345 kilo 3 decimals", 0x0030391B, 0, 12345.0, " 12.345k"},
        {"negative", Word(-12345, 0, 3), 0, -12.345, "-12.345 "},
        {"millivolts", Word(5, -3, 3), 0, 5e-6, "  0.005m"},
        {"micro sign", Word(5000, -6, 1), 0, 500e-6, "  500.0" + std::string(1, kMicro)},
        {"nano", Word(1234, -9, 2), 0, 12.34e-9, "  12.34n"},
        {"mega", Word(10000, 6, 4), 0, 1e6, " 1.0000M"},
        {"no decimals", Word(42, 0, 0), 0, 42.0, "     42 "},
        {"zero", Word(0, 0, 4), 0, 0.0, " 0.0000 "},
        {"pico unknown live", Word(5, -12, 0), 0, 5e-12, "      5 "},
        {"giga unknown live", Word(5, 9, 0), 0, 5e9, "      5 "},
        {"odd power blank", Word(5, 1, 0), 0, 50.0, "      5 "},
        {"largest in range", Word(0x7FFFF0, 0, 0), 0, 8388592.0, " 8388592 "},
        {"smallest in range", Word(-0x7FFFF1, 0, 7), 0, -0.8388593, "-0.8388593 "},
        {"over range D=4", Word(0x7FFFF1, 0, 4), kResultOverRange, 0, " X.XXXX "},
        {"over range milli", Word(0x7FFFF1, -3, 4), kResultOverRange, 0, " X.XXXXm"},
        {"over range D=1", Word(0x7FFFFF, 0, 1), kResultOverRange, 0, " XXXX.X "},
        {"over range D=0", Word(0x7FFFFF, 3, 0), kResultOverRange, 0, "  XXXXXk"},
        {"over range D=6", Word(0x7FFFFF, 0, 6), kResultOverRange, 0, ".XXXXXX "},
        {"over range D=7 no point", Word(0x7FFFFF, 0, 7), kResultOverRange, 0, " XXXXXX "},
        {"negative over range", Word(-0x7FFFF2, 0, 4), kResultUnderRange, 0, "-X.XXXX "},
        {"negative over range D=0", Word(-0x800000, -6, 0), kResultUnderRange, 0, "- XXXXX" + std::string(1, kMicro)},
    };
    for (const auto& c : cases) {
        const Decoded d = DecodeLive(c.word);
        // The table gives no value for over- and under-range cases, so only the result and text
        // are compared there.
        EXPECT_EQ(d.result, c.result) << c.name;
        EXPECT_EQ(d.text, c.text) << c.name;
        if (c.result == 0) {
            EXPECT_DOUBLE_EQ(d.value, c.value) << c.name;
        }
    }
}

// A reading's power of ten shows as the prefix letter that ends its text: live readings know
// nano to mega, memory records pico to giga; any other power shows a blank. The value keeps
// its power either way.
TEST(QuiroReading, EachPowerOfTenShowsItsPrefix) {
    // A power of ten and the character expected at the end of the live and of the record text.
    struct P {
        int power;
        char live;
        char record;
    };
    const std::vector<P> cases = {{-12, ' ', 'p'}, {-9, 'n', 'n'}, {-6, kMicro, kMicro}, {-3, 'm', 'm'}, {0, ' ', ' '},
                                  {3, 'k', 'k'},   {6, 'M', 'M'},   {9, ' ', 'G'},       {-15, ' ', ' '}, {12, ' ', ' '},
                                  {1, ' ', ' '},   {-16, ' ', ' '}, {15, ' ', ' '}};
    // Mantissa 5 with no decimals keeps both texts at eight characters, so index 7 is the prefix
    // column. The value check shows the power still applies where the letter is blank.
    for (const auto& c : cases) {
        const Decoded live = DecodeLive(Word(5, c.power, 0));
        const Decoded record = DecodeRecord(Word(5, c.power, 0));
        ASSERT_EQ(live.text.size(), 8u) << c.power;
        ASSERT_EQ(record.text.size(), 8u) << c.power;
        EXPECT_EQ(live.text[7], c.live) << c.power;
        EXPECT_EQ(record.text[7], c.record) << c.power;
        EXPECT_DOUBLE_EQ(live.value, 5 * std::pow(10.0, c.power)) << c.power;
        EXPECT_DOUBLE_EQ(record.value, 5 * std::pow(10.0, c.power)) << c.power;
    }
}

// Records differ from live readings in what the cases show. Blanks between sign and digits become
// zeros: from column 1 with a point (" 00.005m") and from column 2 without (" 00042 "). Pico and
// giga have letters. The positive limit is higher: 0x7FFFFB reads, while 0x7FFFFC to 0x7FFFFF show
// X. On the negative side -0x7FFFFC and -0x7FFFFF are under range, yet -0x800000 decodes as
// -8388608.
TEST(QuiroReading, MemoryRecordsDecode) {
    const std::vector<DecodeCase> cases = {
        {"12345 kilo", 0x0030391B, 0, 12345.0, " 12.345k"},
        {"blank at 1 becomes 0 with a point", Word(5, -3, 3), 0, 5e-6, " 00.005m"},
        {"negative zero fill", Word(-500, 0, 3), 0, -0.5, "-00.500 "},
        {"from 2 without a point", Word(42, 0, 0), 0, 42.0, "  00042 "},
        {"pico", Word(1234, -12, 2), 0, 12.34e-12, " 012.34p"},
        {"giga", Word(1234, 9, 3), 0, 1.234e9, " 01.234G"},
        {"live over range is in range here", Word(0x7FFFF1, 0, 0), 0, 8388593.0, " 8388593 "},
        {"0x7FFFFB in range", Word(0x7FFFFB, 0, 0), 0, 8388603.0, " 8388603 "},
        {"0x7FFFFF over", Word(0x7FFFFF, 0, 3), kResultOverRange, 0, " XX.XXX "},
        {"0x7FFFFE over", Word(0x7FFFFE, 0, 3), kResultOverRange, 0, " XX.XXX "},
        {"0x7FFFFD over", Word(0x7FFFFD, 3, 0), kResultOverRange, 0, "  XXXXXk"},
        {"0x7FFFFC over", Word(0x7FFFFC, -12, 2), kResultOverRange, 0, " XXX.XXp"},
        {"-0x7FFFFF under", Word(-0x7FFFFF, 9, 3), kResultUnderRange, 0, "-XX.XXXG"},
        {"-0x7FFFFC under", Word(-0x7FFFFC, 0, 0), kResultUnderRange, 0, "- XXXXX "},
        {"-0x800000 in range", Word(-0x800000, 0, 0), 0, -8388608.0, "-8388608 "},
    };
    for (const auto& c : cases) {
        const Decoded d = DecodeRecord(c.word);
        EXPECT_EQ(d.result, c.result) << c.name;
        EXPECT_EQ(d.text, c.text) << c.name;
        if (c.result == 0) {
            EXPECT_DOUBLE_EQ(d.value, c.value) << c.name;
        }
    }
}

// ParseLiveReply checks the frame apart from decoding the reading. A bad LRC, a wrong length, a
// blank or a non-hex digit gives kResultNoReply. After a bad LRC, decoded and reading still hold
// what the digits gave. The reading's own over-range result becomes the reply's result only when
// the frame is good.
TEST(QuiroReading, LiveReplyLengthFrameAndOverRange) {
    // Byte count 04, then the word 0030391B, then the LRC: 01+03+04+00+30+39+1B = 0x8C, and 0x100
    // - 0x8C = 0x74.
    const std::string good = ":0103040030391B74\r";
    LiveReply r = ParseLiveReply(good);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.decoded);
    EXPECT_DOUBLE_EQ(r.reading.value, 12345.0);

    // A bad LRC: -1, the value decoded all the same.
    r = ParseLiveReply(":0103040030391B75\r");
    EXPECT_EQ(r.result, kResultNoReply);
    EXPECT_TRUE(r.decoded);
    EXPECT_DOUBLE_EQ(r.reading.value, 12345.0);

    // A damaged over-range frame stays a failure.
    r = ParseLiveReply(":0103047FFFFF0000\r");
    EXPECT_EQ(r.result, kResultNoReply);
    EXPECT_EQ(r.reading.result, kResultOverRange);

    // Over range with a good LRC.
    const std::string over = ":0103047FFFFF007B\r";
    // 01+03+04+7F+FF+FF+00 = 0x285, whose low byte 0x85 gives the LRC 0x100 - 0x85 = 0x7B.
    EXPECT_EQ(ParseLiveReply(over).result, kResultOverRange);

    for (const std::string& bad : {std::string(":0103040030391B7\r"), std::string(":0103040030391B744\r"),
                                  std::string(""), std::string(":0103040G30391B74\r"), std::string(":01 3040030391B74\r")}) {
        r = ParseLiveReply(bad);
        EXPECT_EQ(r.result, kResultNoReply) << bad;
    }
    // Unlike a bad LRC, a non-hex digit leaves nothing decoded.
    EXPECT_FALSE(ParseLiveReply(":0103040G30391B74\r").decoded);
}

// ---- catalogue ---------------------------------------------------------------------------

TEST(QuiroCatalog, TypeWordTopByteToTypStoreIndex) {
    // Function, coupling and unit digits, and the store index TypStoreIndex must give for them.
    struct T {
        int f, c, u, index;
    };
    // By the row comments, coupling digit 0 is ac, 1 dc and 2 ac+dc. Temperature picks 9, 10 or 11
    // by its unit digit. In every row here with a coupling or unit digit outside 0..2, the result
    // is the function number itself, as it is for functions 8 and 0x2A.
    const std::vector<T> cases = {
        {0, 0, 0, 1},  {0, 1, 0, 0},  {0, 2, 0, 2},     // voltage: ac, dc, ac+dc
        {1, 0, 0, 4},  {1, 1, 0, 3},  {1, 2, 0, 5},     // current
        {2, 0, 0, 6},  {3, 2, 1, 6},                    // resistance, continuity
        {4, 1, 0, 0},  {5, 0, 0, 7},  {6, 0, 0, 8},     // diode, frequency, capacitance
        {7, 0, 0, 9},  {7, 0, 1, 10}, {7, 1, 2, 11},    // temperature by unit
        {8, 0, 0, 8},  {0x2A, 1, 1, 0x2A},              // other functions stay
        {0, 3, 0, 0},  {0, -1, 0, 0}, {1, 9, 0, 1}, {7, 0, 3, 7},  // digits outside 0..2
    };
    for (const auto& c : cases) EXPECT_EQ(TypStoreIndex(c.f, c.c, c.u), c.index) << c.f << " " << c.c << " " << c.u;
}

// The reply to the catalogue read (100 registers from 0x909A), as an instrument sent it:
// entry e is 40 characters from character 7 + 40e.
TEST(QuiroCatalog, EntriesOfARecordedReply) {
    // The 411 characters are the 7-character header, 400 digits for 100 registers, two LRC digits,
    // CR and LF.
    const std::string frame = test::FixtureText("quiro/catalogue_reply.txt");
    ASSERT_EQ(frame.size(), 411u);
    // Without the LF, 410 bytes remain, the length ValidateReply must return.
    const std::string reply = frame.substr(0, frame.size() - 1);   // as read up to the LF
    EXPECT_EQ(ValidateReply(reply), 410);
    EXPECT_TRUE(HoldsRegisters(reply, kCatalogRegisters));
    // The 400 register digits hold ten 40-character slots. Slot e starts at 7 + 40e past the
    // header, so slot 2 starts at 87.
    const auto entry = [&](int e) { return ParseCatalogEntry(reply.substr(7 + 40 * static_cast<std::size_t>(e), 40)); };

    // status samples type-word start interval 0c00 0u00
    const auto voltageAc = entry(0);
    ASSERT_TRUE(voltageAc);
    EXPECT_FALSE(voltageAc->empty);
    EXPECT_EQ(voltageAc->points, 2500);
    EXPECT_EQ(voltageAc->typeWord, 0x01040000u);  // Vac, secondary byte 4 kept
    // Start is in seconds since 1970: 1230681600 is 2008-12-31 00:00:00, as the date cases
    // confirm.
    EXPECT_EQ(voltageAc->start, 1230681600u);
    EXPECT_EQ(voltageAc->interval, 10u);

    const auto tempF = entry(1);
    ASSERT_TRUE(tempF);
    EXPECT_EQ(tempF->typeWord, 0x0A000000u);

    const auto currentAcDc = entry(2);
    ASSERT_TRUE(currentAcDc);
    EXPECT_EQ(currentAcDc->typeWord, 0x05000A0Cu);

    // The slots after the three recorded entries must still parse, as empty.
    for (int e = 3; e < kCatalogEntries; ++e) {
        const auto empty = entry(e);
        ASSERT_TRUE(empty) << e;
        EXPECT_TRUE(empty->empty) << e;
    }
}

TEST(QuiroCatalog, EntriesOfOtherShapes) {
    // An empty entry: the status alone decides, whatever follows it.
    const auto empty = ParseCatalogEntry("0001" "ZZZZ" "ZZZZZZZZ" "ZZZZZZZZ" "ZZZZZZZZ" "ZZZZ" "ZZZZ");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty);

    // Sixteen characters, fewer than the 40 an entry needs.
    EXPECT_EQ(ParseCatalogEntry("0000" "09C4" "00040000"), std::nullopt);  // too short
    // One non-hex digit in the samples field refuses a non-empty entry.
    EXPECT_EQ(ParseCatalogEntry("0000" "09G4" "00040000" "495AB680" "0000000A" "0000" "0000"), std::nullopt);
}

// ---- dates -------------------------------------------------------------------------------

struct DateCase {
    // A count of seconds since 1970 and the UTC calendar fields it must convert to and from.
    long long seconds;
    int year, month, day, hour, minute, second;
};

// The cases cover the epoch, the leap days of 1972, 2000 and 2008, the seconds on either side of
// the 1972-02-29/03-01 boundary and the last second of 2099. Each is checked in both directions.
// Worked: 68169600 = 789 × 86400, and 789 = 365 + 365 + 31 + 28 days to 1972-02-29.
TEST(QuiroDates, KnownDates) {
    const std::vector<DateCase> cases = {
        {0, 1970, 1, 1, 0, 0, 0},
        {946684800, 2000, 1, 1, 0, 0, 0},
        {1230681600, 2008, 12, 31, 0, 0, 0},
        {1204286400, 2008, 2, 29, 12, 0, 0},
        {68169600, 1972, 2, 29, 0, 0, 0},
        {68255999, 1972, 2, 29, 23, 59, 59},
        {68256000, 1972, 3, 1, 0, 0, 0},
        {94694399, 1972, 12, 31, 23, 59, 59},
        {951782400, 2000, 2, 29, 0, 0, 0},
        {4102444799, 2099, 12, 31, 23, 59, 59},
    };
    for (const auto& c : cases) {
        const CivilTime t = CivilFromSeconds(c.seconds);
        EXPECT_EQ(t.year, c.year) << c.seconds;
        EXPECT_EQ(t.month, c.month) << c.seconds;
        EXPECT_EQ(t.day, c.day) << c.seconds;
        EXPECT_EQ(t.hour, c.hour) << c.seconds;
        EXPECT_EQ(t.minute, c.minute) << c.seconds;
        EXPECT_EQ(t.second, c.second) << c.seconds;
        EXPECT_EQ(SecondsSince1970(c.year, c.month, c.day, c.hour, c.minute, c.second), c.seconds) << c.seconds;
    }
}

TEST(QuiroDates, RoundTripsFrom1970To2099AgreeWithTheCalendar) {
    // Every year divisible by 4 is a leap year from 1901 to 2099, so the calendar of the C
    // library must agree everywhere in the range.
    constexpr long long kLast = 4102444799;  // 2099-12-31 23:59:59
    long long count = 0;
    // The step of 104729 plus s mod 7919 keeps changing, so samples fall at shifting times of day.
    // About 37,700 of them reach 2099, above the floor of 30000 checked after the loop.
    for (long long s = 0; s <= kLast; s += 104729 + (s % 7919)) {
        const CivilTime t = CivilFromSeconds(s);
        ASSERT_EQ(SecondsSince1970(t.year, t.month, t.day, t.hour, t.minute, t.second), s);
        const std::time_t tt = static_cast<std::time_t>(s);
        std::tm tm{};
        // gmtime_r is the POSIX UTC conversion into a caller's struct. tm_year counts from 1900
        // and tm_mon from 0, hence the offsets.
        gmtime_r(&tt, &tm);
        ASSERT_EQ(t.year, tm.tm_year + 1900) << s;
        ASSERT_EQ(t.month, tm.tm_mon + 1) << s;
        ASSERT_EQ(t.day, tm.tm_mday) << s;
        ASSERT_EQ(t.hour, tm.tm_hour) << s;
        ASSERT_EQ(t.minute, tm.tm_min) << s;
        ASSERT_EQ(t.second, tm.tm_sec) << s;
        ++count;
    }
    EXPECT_GT(count, 30000);
    // Every day of every year.
    for (int year = 1970; year <= 2099; ++year) {
        long long previous = SecondsSince1970(year, 1, 1, 0, 0, 0) - 86400;
        // In 1970..2099 a year divisible by 4 is a leap year, as the comment above states.
        const int days = year % 4 == 0 ? 366 : 365;
        for (int d = 0; d < days; ++d) {
            // Each day is 1 January plus whole days, so CivilFromSeconds must stay in the year and
            // give a midnight that converts back to the same second.
            const long long s = SecondsSince1970(year, 1, 1, 0, 0, 0) + 86400LL * d;
            const CivilTime t = CivilFromSeconds(s);
            ASSERT_EQ(t.year, year);
            ASSERT_EQ(SecondsSince1970(t.year, t.month, t.day, 0, 0, 0), s);
            ASSERT_EQ(s - previous, 86400);
            previous = s;
        }
    }
}

TEST(QuiroDates, LargestInstrumentTimeStampStaysInRange) {
    // A 32-bit time stamp beyond 2099 still gives a calendar date, never a crash.
    const CivilTime t = CivilFromSeconds(0xFFFFFFFFLL);
    EXPECT_EQ(t.year, 2106);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
}

}  // namespace
}  // namespace kelta::quiro
