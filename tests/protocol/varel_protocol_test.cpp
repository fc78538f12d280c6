// Pure part of the varel driver: command texts, refusals, the reading reply and the memory
// record lines, as byte strings.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/prefix.h"
#include "instrument/varel/varel_protocol.h"

namespace kelta::varel {
namespace {

// The byte expected as the prefix of 1e-6, spelt as a cast so it stays one char in a std::string.
const char kMicro = static_cast<char>(0xB5);

// Lines as sent, each with its CR.
Commands Lines(std::initializer_list<const char*> texts) {
    // Each command gets the CR it is sent with, so cases list bare texts.
    Commands c;
    for (const char* t : texts) c.push_back(std::string(t) + "\r");
    return c;
}

struct CommandCase {
    const char* name;
    // The call sits in a lambda so each builder runs inside its own test instance.
    std::function<std::optional<Commands>()> build;
    std::optional<Commands> expected;   // nullopt: refused
};

// Gives gtest the case name to print for a parameter instead of raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandTextTest : public ::testing::TestWithParam<CommandCase> {};

// Presence is compared first so that a refused case never dereferences an empty optional.
TEST_P(CommandTextTest, ExactLines) {
    const CommandCase& c = GetParam();
    const auto got = c.build();
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) {
        EXPECT_EQ(*got, *c.expected) << c.name;
    }
}

// Marks cases the builder must refuse. In the voltage cases after it, coupling 0, 1 and 2 send DC,
// AC and ACDC. Range 0 is autorange, -1 autorange with peak, and 1 to 5 the fixed ranges 0.1, 1,
// 10, 100 and 550. Secondary 1, 4 and 5 are refused with DC, though ACDC accepts 1, and every line
// set ends with SENS:SEC.
const std::optional<Commands> kRefusedCase = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Voltage, CommandTextTest, ::testing::Values(
    CommandCase{"dc auto", [] { return VoltageCommands(0, 0, 0); },
                Lines({"FUNC \"VOLT\"", "INP:COUP DC", "RANG:AUTO 1", "SENS:SEC 0"})},
    CommandCase{"ac peak", [] { return VoltageCommands(1, -1, 3); },
                Lines({"FUNC \"VOLT\"", "INP:COUP AC", "RANG:AUTO:PEAK 1", "SENS:SEC 3"})},
    CommandCase{"acdc 0.1", [] { return VoltageCommands(2, 1, 6); },
                Lines({"FUNC \"VOLT\"", "INP:COUP ACDC", "RANG 0.100000", "SENS:SEC 6"})},
    CommandCase{"range 2", [] { return VoltageCommands(0, 2, 0); },
                Lines({"FUNC \"VOLT\"", "INP:COUP DC", "RANG 1.000000", "SENS:SEC 0"})},
    CommandCase{"range 3", [] { return VoltageCommands(0, 3, 3); },
                Lines({"FUNC \"VOLT\"", "INP:COUP DC", "RANG 10.000000", "SENS:SEC 3"})},
    CommandCase{"range 4", [] { return VoltageCommands(0, 4, 6); },
                Lines({"FUNC \"VOLT\"", "INP:COUP DC", "RANG 100.000000", "SENS:SEC 6"})},
    CommandCase{"range 5", [] { return VoltageCommands(1, 5, 4); },
                Lines({"FUNC \"VOLT\"", "INP:COUP AC", "RANG 550.000000", "SENS:SEC 4"})},
    CommandCase{"dc sec 1 refused", [] { return VoltageCommands(0, 0, 1); }, kRefusedCase},
    CommandCase{"dc sec 4 refused", [] { return VoltageCommands(0, 3, 4); }, kRefusedCase},
    CommandCase{"dc sec 5 refused", [] { return VoltageCommands(0, -1, 5); }, kRefusedCase},
    CommandCase{"dc sec 2 accepted", [] { return VoltageCommands(0, 0, 2); },
                Lines({"FUNC \"VOLT\"", "INP:COUP DC", "RANG:AUTO 1", "SENS:SEC 2"})},
    CommandCase{"acdc sec 1 accepted", [] { return VoltageCommands(2, 0, 1); },
                Lines({"FUNC \"VOLT\"", "INP:COUP ACDC", "RANG:AUTO 1", "SENS:SEC 1"})},
    CommandCase{"range 6 outside the table", [] { return VoltageCommands(0, 6, 0); }, kRefusedCase},
    CommandCase{"coupling 3 outside the table", [] { return VoltageCommands(3, 0, 0); }, kRefusedCase},
    CommandCase{"coupling -1 outside the table", [] { return VoltageCommands(-1, 0, 0); }, kRefusedCase}));

// For current, the peak autorange case uses range -2. Ranges 1 to 5 are decades from 0.0001 to 1,
// and DC again refuses secondary 1, 4 and 5.
INSTANTIATE_TEST_SUITE_P(Current, CommandTextTest, ::testing::Values(
    CommandCase{"dc auto", [] { return CurrentCommands(0, 0, 0); },
                Lines({"FUNC \"CURR\"", "INP:COUP DC", "RANG:AUTO 1", "SENS:SEC 0"})},
    CommandCase{"ac peak", [] { return CurrentCommands(1, -2, 6); },
                Lines({"FUNC \"CURR\"", "INP:COUP AC", "RANG:AUTO:PEAK 1", "SENS:SEC 6"})},
    CommandCase{"range 1", [] { return CurrentCommands(0, 1, 0); },
                Lines({"FUNC \"CURR\"", "INP:COUP DC", "RANG 0.000100", "SENS:SEC 0"})},
    CommandCase{"range 2", [] { return CurrentCommands(1, 2, 0); },
                Lines({"FUNC \"CURR\"", "INP:COUP AC", "RANG 0.001000", "SENS:SEC 0"})},
    CommandCase{"range 3", [] { return CurrentCommands(2, 3, 0); },
                Lines({"FUNC \"CURR\"", "INP:COUP ACDC", "RANG 0.010000", "SENS:SEC 0"})},
    CommandCase{"range 4", [] { return CurrentCommands(0, 4, 0); },
                Lines({"FUNC \"CURR\"", "INP:COUP DC", "RANG 0.100000", "SENS:SEC 0"})},
    CommandCase{"range 5", [] { return CurrentCommands(0, 5, 0); },
                Lines({"FUNC \"CURR\"", "INP:COUP DC", "RANG 1.000000", "SENS:SEC 0"})},
    CommandCase{"dc sec 1 refused", [] { return CurrentCommands(0, 0, 1); }, kRefusedCase},
    CommandCase{"dc sec 4 refused", [] { return CurrentCommands(0, 0, 4); }, kRefusedCase},
    CommandCase{"dc sec 5 refused", [] { return CurrentCommands(0, 0, 5); }, kRefusedCase},
    CommandCase{"range 6 outside the table", [] { return CurrentCommands(0, 6, 0); }, kRefusedCase}));

// FrequencyCommands takes range, threshold and secondary. Range 0 is auto and 1 to 7 are decades
// from 1 to 1e6. Threshold 0 to 5 picks 0, 0.1, 1, 10, 100 or 550. A value outside either table
// refuses the whole set.
INSTANTIATE_TEST_SUITE_P(Frequency, CommandTextTest, ::testing::Values(
    CommandCase{"auto, threshold 0", [] { return FrequencyCommands(0, 0, 0); },
                Lines({"FUNC \"FREQ\"", "RANG:AUTO 1", "FREQ:THR:VOLT:RANG 0.000000", "SENS:SEC 0"})},
    CommandCase{"1 Hz, 0.1 V", [] { return FrequencyCommands(1, 1, 0); },
                Lines({"FUNC \"FREQ\"", "RANG 1.000000", "FREQ:THR:VOLT:RANG 0.100000", "SENS:SEC 0"})},
    CommandCase{"10 Hz, 1 V", [] { return FrequencyCommands(2, 2, 0); },
                Lines({"FUNC \"FREQ\"", "RANG 10.000000", "FREQ:THR:VOLT:RANG 1.000000", "SENS:SEC 0"})},
    CommandCase{"100 Hz, 10 V", [] { return FrequencyCommands(3, 3, 1); },
                Lines({"FUNC \"FREQ\"", "RANG 100.000000", "FREQ:THR:VOLT:RANG 10.000000", "SENS:SEC 1"})},
    CommandCase{"1 kHz, 100 V", [] { return FrequencyCommands(4, 4, 0); },
                Lines({"FUNC \"FREQ\"", "RANG 1000.000000", "FREQ:THR:VOLT:RANG 100.000000", "SENS:SEC 0"})},
    CommandCase{"10 kHz, 550 V", [] { return FrequencyCommands(5, 5, 0); },
                Lines({"FUNC \"FREQ\"", "RANG 10000.000000", "FREQ:THR:VOLT:RANG 550.000000", "SENS:SEC 0"})},
    CommandCase{"100 kHz", [] { return FrequencyCommands(6, 2, 0); },
                Lines({"FUNC \"FREQ\"", "RANG 100000.000000", "FREQ:THR:VOLT:RANG 1.000000", "SENS:SEC 0"})},
    CommandCase{"1 MHz", [] { return FrequencyCommands(7, 2, 0); },
                Lines({"FUNC \"FREQ\"", "RANG 1000000.000000", "FREQ:THR:VOLT:RANG 1.000000", "SENS:SEC 0"})},
    CommandCase{"range 8 outside the table", [] { return FrequencyCommands(8, 2, 0); }, kRefusedCase},
    CommandCase{"range -1 outside the table", [] { return FrequencyCommands(-1, 2, 0); }, kRefusedCase},
    CommandCase{"threshold 6 outside the table", [] { return FrequencyCommands(0, 6, 0); }, kRefusedCase}));

// ResistanceCommands takes mode then range. Modes 1 and 2 send only the continuity or diode
// function and ignore the range. Modes 0 and 3 send RES, with range 0 for auto and 1 to 6 as
// decades from 100 to 1e7.
INSTANTIATE_TEST_SUITE_P(Resistance, CommandTextTest, ::testing::Values(
    CommandCase{"auto", [] { return ResistanceCommands(0, 0); }, Lines({"FUNC \"RES\"", "RANG:AUTO 1"})},
    CommandCase{"100", [] { return ResistanceCommands(0, 1); }, Lines({"FUNC \"RES\"", "RANG 100.000000"})},
    CommandCase{"1k", [] { return ResistanceCommands(0, 2); }, Lines({"FUNC \"RES\"", "RANG 1000.000000"})},
    CommandCase{"10k", [] { return ResistanceCommands(0, 3); }, Lines({"FUNC \"RES\"", "RANG 10000.000000"})},
    CommandCase{"100k", [] { return ResistanceCommands(0, 4); }, Lines({"FUNC \"RES\"", "RANG 100000.000000"})},
    CommandCase{"1M", [] { return ResistanceCommands(0, 5); }, Lines({"FUNC \"RES\"", "RANG 1000000.000000"})},
    CommandCase{"10M", [] { return ResistanceCommands(3, 6); }, Lines({"FUNC \"RES\"", "RANG 10000000.000000"})},
    CommandCase{"continuity", [] { return ResistanceCommands(1, 5); }, Lines({"FUNC \"CONT\""})},
    CommandCase{"diode", [] { return ResistanceCommands(2, 0); }, Lines({"FUNC \"DIOD\""})},
    CommandCase{"range 7 outside the table", [] { return ResistanceCommands(0, 7); }, kRefusedCase},
    CommandCase{"range -1 outside the table", [] { return ResistanceCommands(0, -1); }, kRefusedCase}));

// Six decimals would send 1e-8 and 1e-7 both as 0.000000: those two get the decimals they need.
INSTANTIATE_TEST_SUITE_P(Capacitance, CommandTextTest, ::testing::Values(
    CommandCase{"auto", [] { return CapacitanceCommands(0); }, Lines({"FUNC \"CAPA\"", "RANG:AUTO 1"})},
    CommandCase{"10 nF", [] { return CapacitanceCommands(1); }, Lines({"FUNC \"CAPA\"", "RANG 0.00000001"})},
    CommandCase{"100 nF", [] { return CapacitanceCommands(2); }, Lines({"FUNC \"CAPA\"", "RANG 0.0000001"})},
    CommandCase{"1 uF", [] { return CapacitanceCommands(3); }, Lines({"FUNC \"CAPA\"", "RANG 0.000001"})},
    CommandCase{"10 uF", [] { return CapacitanceCommands(4); }, Lines({"FUNC \"CAPA\"", "RANG 0.000010"})},
    CommandCase{"100 uF", [] { return CapacitanceCommands(5); }, Lines({"FUNC \"CAPA\"", "RANG 0.000100"})},
    CommandCase{"1 mF", [] { return CapacitanceCommands(6); }, Lines({"FUNC \"CAPA\"", "RANG 0.001000"})},
    CommandCase{"10 mF", [] { return CapacitanceCommands(7); }, Lines({"FUNC \"CAPA\"", "RANG 0.010000"})},
    CommandCase{"range 8 outside the table", [] { return CapacitanceCommands(8); }, kRefusedCase}));

// Unit 0, 1 and 2 send C, F and K; sensor 0 sends PT1000 and 1 PT100. Either outside its table
// refuses.
INSTANTIATE_TEST_SUITE_P(Temperature, CommandTextTest, ::testing::Values(
    CommandCase{"C PT1000", [] { return TemperatureCommands(0, 0); },
                Lines({"FUNC \"TEMP\"", "UNIT:TEMP C", "TEMP:TRAN PT1000"})},
    CommandCase{"F PT100", [] { return TemperatureCommands(1, 1); },
                Lines({"FUNC \"TEMP\"", "UNIT:TEMP F", "TEMP:TRAN PT100"})},
    CommandCase{"K PT1000", [] { return TemperatureCommands(2, 0); },
                Lines({"FUNC \"TEMP\"", "UNIT:TEMP K", "TEMP:TRAN PT1000"})},
    CommandCase{"unit 3 outside the table", [] { return TemperatureCommands(3, 0); }, kRefusedCase},
    CommandCase{"sensor 2 outside the table", [] { return TemperatureCommands(0, 2); }, kRefusedCase}));

// Builders that never refuse are wrapped in std::optional to fit the case type. Print and store
// send their rate and points only when switched on, and in the cases here end with the state line.
// Impedance 0 and 1 send 1e7 and 1e9 through Exponent.
INSTANTIATE_TEST_SUITE_P(Menus, CommandTextTest, ::testing::Values(
    CommandCase{"watt reference", [] { return std::optional(RefOhmCommands(0, 600)); }, Lines({"MENU:WATT:IMP 600"})},
    CommandCase{"dBm reference", [] { return std::optional(RefOhmCommands(1, 50)); }, Lines({"MENU:DBM:IMP 50"})},
    CommandCase{"rejection", [] { return std::optional(RejectionCommands(2)); }, Lines({"MENU:REJEC 2"})},
    CommandCase{"filter", [] { return std::optional(FilterCommands(-3)); }, Lines({"FILT -3"})},
    CommandCase{"impedance 10 M", [] { return InputImpedanceCommands(0); }, Lines({"INP:IMP 1.0e+07"})},
    CommandCase{"impedance 1 G", [] { return InputImpedanceCommands(1); }, Lines({"INP:IMP 1.0e+09"})},
    CommandCase{"impedance 2 outside the table", [] { return InputImpedanceCommands(2); }, kRefusedCase},
    CommandCase{"beep and contrast", [] { return std::optional(BeepContrastCommands(1, 0.5)); },
                Lines({"SYST:BEEP:STAT 1", "DISP:CONT 0.500000"})},
    CommandCase{"print on", [] { return std::optional(PrintCommands(1, 2.5)); },
                Lines({"HCOPY:RATE 2.500000", "HCOPY:STAT 1"})},
    CommandCase{"print off", [] { return std::optional(PrintCommands(0, 2.5)); }, Lines({"HCOPY:STAT 0"})},
    CommandCase{"store on", [] { return std::optional(StoreCommands(1, 1.0, 100)); },
                Lines({"TRAC:RATE 1.000000", "TRAC:POIN 100", "TRAC:STO:STAT 1"})},
    CommandCase{"store off", [] { return std::optional(StoreCommands(0, 1.0, 100)); }, Lines({"TRAC:STO:STAT 0"})}));

// Each value is a signed 8-bit number: two-digit years pass, four-digit ones wrap.
INSTANTIATE_TEST_SUITE_P(DateTime, CommandTextTest, ::testing::Values(
    CommandCase{"two-digit year", [] { return std::optional(DateTimeCommands(5, 3, 24, 13, 7, 9)); },
                Lines({"SYST:DATE 24,3,5", "SYST:TIME 13,7,9"})},
    CommandCase{"127 stays", [] { return std::optional(DateTimeCommands(31, 12, 127, 23, 59, 59)); },
                Lines({"SYST:DATE 127,12,31", "SYST:TIME 23,59,59"})},
    CommandCase{"128 wraps", [] { return std::optional(DateTimeCommands(1, 1, 128, 0, 0, 0)); },
                Lines({"SYST:DATE -128,1,1", "SYST:TIME 0,0,0"})},
    CommandCase{"2024 wraps", [] { return std::optional(DateTimeCommands(1, 1, 2024, 0, 0, 0)); },
                Lines({"SYST:DATE -24,1,1", "SYST:TIME 0,0,0"})},
    CommandCase{"200 wraps", [] { return std::optional(DateTimeCommands(1, 1, 0, 200, 0, 0)); },
                Lines({"SYST:DATE 0,1,1", "SYST:TIME -56,0,0"})}));

// MathCommands takes state, source, range, a, b, coefficient and unit. Sources 0 to 3 are VOLT,
// CURR, RES and FREQ, each with its own range table and no auto entry. For VOLT, 0 is 0.1 and 4 is
// 550; for CURR, 0 is 0.0001 and 4 is 1; RES reaches 1e7 at 5, FREQ 1e6 at 6. The range is still
// checked when state 0 sends only the state line. A CR or quote in the unit, which would end the
// line or its quotes early, refuses the set.
INSTANTIATE_TEST_SUITE_P(Math, CommandTextTest, ::testing::Values(
    CommandCase{"RES range 5 accepted", [] { return MathCommands(1, 2, 5, 1.0, 0.0, 2.0, "Ohm"); },
                Lines({"CALC:MATH:MFUNC \"RES\"", "CALC:MATH:RANG 10000000.000000", "CALC:MATH:MAF 1.000000",
                       "CALC:MATH:MBF 0.000000", "CALC:MATH:MCOEFF 2.000000", "CALC:MATH:MUN \"Ohm\"",
                       "CALC:MATH:STAT 1"})},
    CommandCase{"RES range 6 refused", [] { return MathCommands(1, 2, 6, 1, 0, 1, "x"); }, kRefusedCase},
    CommandCase{"VOLT range 4 accepted", [] { return MathCommands(1, 0, 4, -1.5, 0.25, 1e-7, "V"); },
                Lines({"CALC:MATH:MFUNC \"VOLT\"", "CALC:MATH:RANG 550.000000", "CALC:MATH:MAF -1.500000",
                       "CALC:MATH:MBF 0.250000", "CALC:MATH:MCOEFF 0.0000001", "CALC:MATH:MUN \"V\"",
                       "CALC:MATH:STAT 1"})},
    CommandCase{"VOLT range 0", [] { return MathCommands(1, 0, 0, 1, 0, 1, "V"); },
                Lines({"CALC:MATH:MFUNC \"VOLT\"", "CALC:MATH:RANG 0.100000", "CALC:MATH:MAF 1.000000",
                       "CALC:MATH:MBF 0.000000", "CALC:MATH:MCOEFF 1.000000", "CALC:MATH:MUN \"V\"",
                       "CALC:MATH:STAT 1"})},
    CommandCase{"VOLT range 5 refused", [] { return MathCommands(1, 0, 5, 1, 0, 1, "V"); }, kRefusedCase},
    CommandCase{"CURR range 4 accepted", [] { return MathCommands(1, 1, 4, 1, 0, 1, "A"); },
                Lines({"CALC:MATH:MFUNC \"CURR\"", "CALC:MATH:RANG 1.000000", "CALC:MATH:MAF 1.000000",
                       "CALC:MATH:MBF 0.000000", "CALC:MATH:MCOEFF 1.000000", "CALC:MATH:MUN \"A\"",
                       "CALC:MATH:STAT 1"})},
    CommandCase{"CURR range 1", [] { return MathCommands(1, 1, 0, 1, 0, 1, "A"); },
                Lines({"CALC:MATH:MFUNC \"CURR\"", "CALC:MATH:RANG 0.000100", "CALC:MATH:MAF 1.000000",
                       "CALC:MATH:MBF 0.000000", "CALC:MATH:MCOEFF 1.000000", "CALC:MATH:MUN \"A\"",
                       "CALC:MATH:STAT 1"})},
    CommandCase{"CURR range 5 refused", [] { return MathCommands(1, 1, 5, 1, 0, 1, "A"); }, kRefusedCase},
    CommandCase{"FREQ range 6 accepted", [] { return MathCommands(1, 3, 6, 1, 0, 1, "Hz"); },
                Lines({"CALC:MATH:MFUNC \"FREQ\"", "CALC:MATH:RANG 1000000.000000", "CALC:MATH:MAF 1.000000",
                       "CALC:MATH:MBF 0.000000", "CALC:MATH:MCOEFF 1.000000", "CALC:MATH:MUN \"Hz\"",
                       "CALC:MATH:STAT 1"})},
    CommandCase{"FREQ range 7 outside the table", [] { return MathCommands(1, 3, 7, 1, 0, 1, "Hz"); }, kRefusedCase},
    CommandCase{"source 4 outside the table", [] { return MathCommands(1, 4, 0, 1, 0, 1, "x"); }, kRefusedCase},
    CommandCase{"off: only the state", [] { return MathCommands(0, 3, 0, 1, 0, 1, "Hz"); },
                Lines({"CALC:MATH:STAT 0"})},
    CommandCase{"off, RES range 6 still refused", [] { return MathCommands(0, 2, 6, 1, 0, 1, "x"); }, kRefusedCase},
    CommandCase{"off, VOLT range 5 still refused", [] { return MathCommands(0, 0, 5, 1, 0, 1, "x"); }, kRefusedCase},
    CommandCase{"unit with CR refused", [] { return MathCommands(1, 0, 0, 1, 0, 1, "V\r*RST"); }, kRefusedCase},
    CommandCase{"unit with a quote refused", [] { return MathCommands(1, 0, 0, 1, 0, 1, "V\""); }, kRefusedCase}));
// clang-format on

TEST(VarelNumbers, FixedHasSixDecimalsAndKeepsSmallValues) {
    struct Case {
        double v;
        const char* text;
    };
    // Fixed writes six decimals, but a non-zero value smaller than 1e-6 keeps its leading digits
    // instead of printing as zero. So 1e-7 gives "0.0000001", 1.5e-7 gives "0.00000015", and
    // 0.0004 stays "0.000400".
    const Case cases[] = {
        {0, "0.000000"},          {0.1, "0.100000"},        {550, "550.000000"},
        {-2.5, "-2.500000"},      {1.0 / 3, "0.333333"},    {1e6, "1000000.000000"},
        {0.0004, "0.000400"},     {0.0005, "0.000500"},     {1e-6, "0.000001"},
        {1e-5, "0.000010"},       {1e-7, "0.0000001"},      {1e-8, "0.00000001"},
        {1.5e-7, "0.00000015"},   {-1e-8, "-0.00000001"},   {1.2e-4, "0.000120"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fixed(c.v), c.text) << c.v;
}

// The mantissa has one decimal and the exponent a sign and two digits, as 2e-5 gives "2.0e-05".
TEST(VarelNumbers, ExponentHasOneDecimalAndTwoExponentDigits) {
    EXPECT_EQ(Exponent(1e7), "1.0e+07");
    EXPECT_EQ(Exponent(1e9), "1.0e+09");
    EXPECT_EQ(Exponent(4.7e3), "4.7e+03");
    EXPECT_EQ(Exponent(2e-5), "2.0e-05");
}

// The user's locale (a decimal comma) never reaches the wire.
TEST(VarelNumbers, IndependentOfTheLocale) {
    // setlocale returns storage a later call may overwrite, so the name is copied before
    // switching. The checks run in the first comma locale found, or the C one if none is
    // installed. The locale is restored before GTEST_SKIP, so later tests run in the one they
    // started with.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_ALL, name)) {
            comma = true;
            break;
        }
    }
    EXPECT_EQ(Fixed(0.1), "0.100000");
    EXPECT_EQ(Exponent(1e7), "1.0e+07");
    EXPECT_EQ(ScanReal("1.5"), 1.5);
    std::setlocale(LC_ALL, saved.c_str());
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed; checked in the C locale only";
}

TEST(VarelNumbers, ScanReal) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // ScanReal skips leading blanks and tabs and allows one sign written right before the number.
    // It reads as far as a number goes: "1.5E-2x" gives 0.015, "1.5e" gives 1.5 and "  12 34"
    // gives 12. No digits, a lone point, inf, nan or a value past a double such as 1e999 give
    // nullopt.
    const Case cases[] = {
        {" -1.234", -1.234}, {"+2.5", 2.5},        {"1.5e3", 1500},     {"1.5e", 1.5},       {"1.5E-2x", 0.015},
        {".5", 0.5},         {"5.", 5},            {"  12 34", 12},     {"\t7", 7},          {"0012.5", 12.5},
        {"-", std::nullopt}, {"", std::nullopt},   {"abc", std::nullopt}, {"- 1.2", std::nullopt},
        {".", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt},
        {"+-1", std::nullopt}, {"X.XXX", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto v = ScanReal(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
    }
}

// Case is ignored but blanks count, so a missing blank after the comma fails. An empty pattern is
// found in "abc", but no pattern is found in an empty text.
TEST(VarelNumbers, ContainsNoCase) {
    EXPECT_TRUE(ContainsNoCase("KELTA LABS, VX-5, SN1", "KELTA LABS, VX-5, "));
    EXPECT_TRUE(ContainsNoCase("xx kelta labs, vx-5, sn1", "KELTA LABS, VX-5, "));
    EXPECT_FALSE(ContainsNoCase("KELTA LABS, VX-5,SN1", "KELTA LABS, VX-5, "));
    EXPECT_FALSE(ContainsNoCase("", "A"));
    EXPECT_TRUE(ContainsNoCase("abc", ""));
}

// ---- reading reply ---------------------------------------------------------------------------

constexpr double kUnset = -777.0;

// One reply, the previous main text, and the result, values and rewritten texts ParseReading must
// give.
struct ReadingCase {
    const char* name;
    std::string reply;
    std::string previous;   // main text of the previous reading
    int result;
    std::optional<double> v1;   // nullopt: no main value
    std::string text1;
    bool secondary;
    // The secondary values and texts are compared only when secondary is set.
    double v2, v3;
    std::string text2, text3;
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class ReadingReplyTest : public ::testing::TestWithParam<ReadingCase> {};

// If column 0 holds a sign and column 1 or 2 is blank, the sign moves into that blank and column 0
// turns blank. The value is then read from the new text up to its first non-number character, so
// "-1 23.4 " becomes " 1-23.4 " with value 1. A text with X is out of range. Its sign comes from
// the previous text alone, and a previous '-' is also written into column 0. Second and third
// fields are read at columns 16 and 29 only when the reply reaches column 36.
TEST_P(ReadingReplyTest, Parses) {
    const ReadingCase& c = GetParam();
    // CoeffMesure supplies the multiplier for the prefix letter after a value.
    const Reading r = ParseReading(c.reply, c.previous, &CoeffMesure);
    EXPECT_EQ(r.result, c.result);
    if (c.result == kResultNoReply) return;   // nothing of the reading is used
    EXPECT_EQ(r.mainValue, c.v1.has_value());
    if (c.v1) {
        // The tolerance is relative, so an expected 0 would have to match exactly.
        EXPECT_NEAR(r.value1, *c.v1, std::fabs(*c.v1) * 1e-12);
    }
    EXPECT_EQ(r.text1, c.text1);
    EXPECT_EQ(r.secondary, c.secondary);
    if (c.secondary) {
        EXPECT_NEAR(r.value2, c.v2, std::fabs(c.v2) * 1e-12);
        EXPECT_NEAR(r.value3, c.v3, std::fabs(c.v3) * 1e-12);
        EXPECT_EQ(r.text2, c.text2);
        EXPECT_EQ(r.text3, c.text3);
    }
}

const std::string kMicroS(1, kMicro);
// Three-value layout: 0-7 main, 8-15 blanks, 16-23 second, 24-28 blanks, 29-36 third.
std::string Three(const std::string& a, const std::string& b, const std::string& c) {
    // 8 + 8 + 8 + 5 + 8 = 37 characters, the full three-value reply.
    return a + std::string(8, ' ') + b + std::string(5, ' ') + c;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReadingReplyTest, ::testing::Values(
    ReadingCase{"sign joins through column 1", "- 1.234m", "", 0, -0.001234, " -1.234m", false, 0, 0, "", ""},
    ReadingCase{"no blank: unchanged", "-1.2345 ", "", 0, -1.2345, "-1.2345 ", false, 0, 0, "", ""},
    ReadingCase{"positive with blank", "  1.234k", "", 0, 1234, "  1.234k", false, 0, 0, "", ""},
    ReadingCase{"sign joins through column 2", "-1 23.4 ", "", 0, 1, " 1-23.4 ", false, 0, 0, "", ""},
    ReadingCase{"micro prefix", " 12.345" + kMicroS, "", 0, 12.345e-6, " 12.345" + kMicroS, false, 0, 0, "", ""},
    ReadingCase{"mega prefix", " 1.0000M", "", 0, 1e6, " 1.0000M", false, 0, 0, "", ""},
    ReadingCase{"unknown prefix counts 1", " 2.0000u", "", 0, 2.0, " 2.0000u", false, 0, 0, "", ""},
    ReadingCase{"over range, previous positive", " XX.XXXm", " 1.2345 ", kResultOverRange, std::nullopt, " XX.XXXm", false, 0, 0, "", ""},
    ReadingCase{"over range, previous negative", " XX.XXXm", "-1.2345 ", kResultUnderRange, std::nullopt, "-XX.XXXm", false, 0, 0, "", ""},
    ReadingCase{"over range, no previous", " XX.XXXm", "", kResultOverRange, std::nullopt, " XX.XXXm", false, 0, 0, "", ""},
    ReadingCase{"over range with digits", " 12.34X ", "-5", kResultUnderRange, 12.34, "-12.34X ", false, 0, 0, "", ""},
    ReadingCase{"three values", Three("- 1.234m", "- 5.000 ", "-12.345k"), "", 0, -0.001234, " -1.234m",
                true, -5.0, -12345, "-05.000 ", "-12.345k"},
    ReadingCase{"blanks become 0 at 17 and 30", Three(" 2.5000 ", "  5.000 ", "- 1.234 "), "", 0, 2.5, " 2.5000 ",
                true, 5.0, -1.234, " 05.000 ", "-01.234 "},
    ReadingCase{"three values over range", Three(" XX.XXX ", " 50.000 ", "-1.2345m"), "-0.1", kResultUnderRange,
                std::nullopt, "-XX.XXX ", true, 50, -0.0012345, " 50.000 ", "-1.2345m"},
    ReadingCase{"20 characters: main only", "- 1.234m" + std::string(12, ' '), "", 0, -0.001234, " -1.234m",
                false, 0, 0, "", ""},
    ReadingCase{"21 characters: third field missing", "- 1.234m" + std::string(8, ' ') + "5.000", "", kResultNoReply,
                std::nullopt, "", false, 0, 0, "", ""},
    ReadingCase{"second field not a number", Three(" 1.0000 ", " ABCDEF ", " 1.0000 "), "", kResultNoReply,
                std::nullopt, "", false, 0, 0, "", ""},
    ReadingCase{"short: one digit", "5", "", 0, 5, "5", false, 0, 0, "", ""},
    ReadingCase{"short: sign, blank, digit", "- 1", "", 0, -1, " -1", false, 0, 0, "", ""},
    ReadingCase{"empty", "", "", kResultNoReply, std::nullopt, "", false, 0, 0, "", ""},
    ReadingCase{"blanks only", "        ", "", kResultNoReply, std::nullopt, "", false, 0, 0, "", ""},
    ReadingCase{"lone sign", "-", "", kResultNoReply, std::nullopt, "", false, 0, 0, "", ""},
    ReadingCase{"letters", "abcdefgh", "", kResultNoReply, std::nullopt, "", false, 0, 0, "", ""},
    ReadingCase{"garbage", "#?*@!abc&%\x01\xFE", "", kResultNoReply, std::nullopt, "", false, 0, 0, "", ""},
    ReadingCase{"non-digits over range sign", "-XXXXXX ", "", kResultOverRange, std::nullopt, "-XXXXXX ", false, 0, 0, "", ""},
    ReadingCase{"200 bytes of padding", " 1.0000 " + std::string(192, '*'), "", kResultNoReply, std::nullopt, "", false, 0,
                0, "", ""},
    ReadingCase{"200 bytes after three values", Three(" 1.0000 ", " 2.0000 ", " 3.0000 ") + std::string(163, '*'), "",
                0, 1.0, " 1.0000 ", true, 2.0, 3.0, " 2.0000 ", " 3.0000 "},
    ReadingCase{"text ends at a NUL", std::string(" 1.5000 \0 2.0000 ....................", 38), "", 0, 1.5,
                " 1.5000 ", false, 0, 0, "", ""}));
// clang-format on

// The letter after a value scales it (with the instrument layer's multipliers, as the driver
// reads it): the usual prefixes, the micro sign; any other letter, a blank or nothing counts 1.
TEST(VarelReading, ThePrefixLetterScalesTheValue) {
    // Here 'G' is 1e9, but 'u', 'K', 'p', a blank, a NUL and no letter all count 1. Case matters,
    // since 'k' is 1e3 and 'K' is 1.
    const std::vector<std::pair<std::string, double>> cases = {
        {"G", 1e9}, {"M", 1e6},  {"k", 1e3}, {"m", 1e-3}, {kMicroS, 1e-6},          {"n", 1e-9},
        {"u", 1.0}, {" ", 1.0}, {"K", 1.0}, {"p", 1.0},  {std::string(1, '\0'), 1.0}, {"", 1.0},
    };
    for (const auto& [prefix, factor] : cases) {
        // The letter is streamed as a number so that a NUL or a missing letter (-1) shows up
        // readably in a failure.
        const int letter = prefix.empty() ? -1 : static_cast<unsigned char>(prefix[0]);
        const Reading r = ParseReading(" 1.0000" + prefix, "", &CoeffMesure);
        EXPECT_EQ(r.result, 0) << letter;
        EXPECT_DOUBLE_EQ(r.value1, factor) << letter;
    }
}

TEST(VarelReading, LongRepliesAreCutToTheBuffer) {
    // 1000 digits: what is past the 200-byte buffer is not looked at; no crash, a number.
    const Reading r = ParseReading(std::string(1000, '1'), "", &CoeffMesure);
    EXPECT_EQ(r.result, 0);
    // Columns 16-23 and 29-36 are digits as well, so secondary is set, while text1 keeps only
    // columns 0-7.
    EXPECT_TRUE(r.mainValue);
    EXPECT_TRUE(r.secondary);
    EXPECT_EQ(r.text1, "11111111");
}

// ---- memory record lines -------------------------------------------------------------------

TEST(VarelRecord, RowColumns) {
    // Columns 0-4 sample number, 5-12 date, 14-21 time, 24-30 main value, 31 its prefix.
    const std::string line = "    7" "05/03/24" " " "13:07:09" "  " "-1.2345" "m";
    // 5 + 8 + 1 + 8 + 2 + 7 + 1 = 32 characters.
    ASSERT_EQ(line.size(), 32u);
    // The second argument says whether the line carries three values.
    const RecordRow r = ParseRecordLine(line, false, &CoeffMesure);
    ASSERT_TRUE(r.ok);
    // The row has a blank at column 0 and the sample number at 1-5. The date fills 6-15, with "20"
    // put before the two-digit year, then a blank. The time fills 17-24, then a blank. Value and
    // prefix fill 26-33, followed by three blanks: 37 characters.
    EXPECT_EQ(r.row, std::string("     705-03-2024 13:07:09 -1.2345m   "));
    EXPECT_EQ(r.row.size(), 37u);
    EXPECT_EQ(r.row[8], '-');
    EXPECT_EQ(r.row[11], '-');
    EXPECT_EQ(r.row.substr(12, 2), "20");
    EXPECT_EQ(r.row.substr(26, 8), "-1.2345m");
    // -1.2345 scaled by the 'm' prefix.
    EXPECT_DOUBLE_EQ(r.value[0], -1.2345e-3);
}

TEST(VarelRecord, DashesReplaceWhateverIsAtColumns8And11) {
    // Dot separators also turn into dashes, and a blank prefix leaves the value unscaled.
    const std::string line = "   12" "05.03.24" " " "13:07:09" "  " " 2.5000" " ";
    const RecordRow r = ParseRecordLine(line, false, &CoeffMesure);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.row, std::string("    1205-03-2024 13:07:09  2.5000    "));
    EXPECT_DOUBLE_EQ(r.value[0], 2.5);
}

TEST(VarelRecord, ThreeValues) {
    //                 0-4     5-12       13  14-21      22-23 24-30     31  32-39          40-46     47
    const std::string line = "    0" "31/12/99" " " "23:59:59" "  " " 1.0000" "k" "        " "-  1.23" "m"
                             //  48-52   53-59     60
                             "     " "- 1.234" "M";
    ASSERT_EQ(line.size(), 61u);
    const RecordRow r = ParseRecordLine(line, true, &CoeffMesure);
    ASSERT_TRUE(r.ok);
    // The 56-character row puts the second field at 37-44 and the third at 48-55. Blanks at row
    // columns 38-39 and 49 become 0, so "-  1.23m" shows as "-001.23m" and "- 1.234M" as
    // "-01.234M". Year 99 becomes 2099.
    EXPECT_EQ(r.row, std::string("     031-12-2099 23:59:59  1.0000k   -001.23m   -01.234M"));
    EXPECT_DOUBLE_EQ(r.value[0], 1000.0);
    EXPECT_DOUBLE_EQ(r.value[1], -1.23e-3);
    EXPECT_DOUBLE_EQ(r.value[2], -1.234e6);
}

TEST(VarelRecord, ThreeValueLineWithBlankSecondAndThirdFields) {
    const std::string line = "    1" "01/01/24" " " "00:00:01" "  " " 0.5000" " " "        " "   2.00" " "
                             "     " " 3.0000" " ";
    const RecordRow r = ParseRecordLine(line, true, &CoeffMesure);
    ASSERT_TRUE(r.ok);
    // The blank at column 37 stays, and only columns 38 and 39 are filled with 0.
    EXPECT_EQ(r.row.substr(37, 8), " 002.00 ");
    EXPECT_EQ(r.row.substr(48, 8), " 3.0000 ");   // column 49 holds a digit already
    EXPECT_DOUBLE_EQ(r.value[1], 2.0);
    EXPECT_DOUBLE_EQ(r.value[2], 3.0);
}

TEST(VarelRecord, ShortLines) {
    const std::string full = "    1" "01/01/24" " " "00:00:01" "  " "-0.5000" "m" "        " " 2.0000" " " "     "
                             " 3.0000" "k";
    struct Case {
        std::size_t length;
        bool three;
        bool ok;
    };
    // A one-value line needs 31 characters, its value through column 30; a three-value line needs
    // 60, its third value through column 59. When the last prefix column is cut off, that value
    // stays unscaled.
    const Case cases[] = {
        {0, false, false},  {5, false, false},  {30, false, false}, {31, false, true}, {32, false, true},
        {31, true, false},  {59, true, false},  {60, true, true},   {61, true, true},
    };
    for (const Case& c : cases) {
        const RecordRow r = ParseRecordLine(full.substr(0, c.length), c.three, &CoeffMesure);
        EXPECT_EQ(r.ok, c.ok) << c.length << (c.three ? " three" : " one");
        if (!r.ok) continue;
        // An accepted row keeps its full width however short the line.
        EXPECT_EQ(r.row.size(), c.three ? 56u : 37u);
        // A missing prefix column reads as a blank.
        EXPECT_DOUBLE_EQ(r.value[0], c.length >= 32 ? -0.5e-3 : -0.5);
        if (c.three) {
            EXPECT_DOUBLE_EQ(r.value[2], c.length >= 61 ? 3000.0 : 3.0);
        }
    }
}

// Text that is not a number reads as 0, while the row copies it unchanged.
TEST(VarelRecord, NonDigitsGiveZero) {
    const std::string line = "    1" "01/01/24" " " "00:00:01" "  " "abcdefg" "m" "        " "#######" "k" "     "
                             "XXXXXXX" "M";
    const RecordRow r = ParseRecordLine(line, true, &CoeffMesure);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value[0], 0.0);
    EXPECT_EQ(r.value[1], 0.0);
    EXPECT_EQ(r.value[2], 0.0);
    EXPECT_EQ(r.row.substr(26, 8), "abcdefgm");
}

TEST(VarelRecord, LongLineAndNul) {
    // Columns 24-30 give 9999999, and the '9' in prefix column 31 counts 1. Characters past column
    // 60 are ignored.
    const std::string longLine(100, '9');
    const RecordRow a = ParseRecordLine(longLine, true, &CoeffMesure);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.row.size(), 56u);
    EXPECT_DOUBLE_EQ(a.value[0], 9999999.0);
    // The line ends at a NUL: what follows does not count.
    const std::string withNul = std::string("    1\0", 6) + std::string(60, '1');
    EXPECT_FALSE(ParseRecordLine(withNul, false, &CoeffMesure).ok);
}

// ---- memory catalogue ------------------------------------------------------------------------

// All fields of a record, for comparisons that show which one differs.
std::string Fields(const CatalogueRecord& r) {
    // All fields go into one string so a mismatch shows every field side by side.
    return std::to_string(r.day) + '.' + std::to_string(r.month) + '.' + std::to_string(r.year) + ' ' +
           std::to_string(r.hour) + ':' + std::to_string(r.minute) + ':' + std::to_string(r.second) + " (" +
           std::to_string(r.points) + ") every " + std::to_string(r.interval) + " s, type " + std::to_string(r.type);
}

// A catalogue line: head (columns 0-29) padded with blanks to column 30, then the tail.
std::string CatLine(const std::string& head, const std::string& tail) {
    // The interval and type are read from column 30 on, so a head shorter than 30 is padded with
    // blanks. A longer head is kept as it is.
    std::string s = head;
    if (s.size() < 30) s.resize(30, ' ');
    return s + tail;
}

// Read as day 5, month 3, year 2009, 12:34:56, 100 points, interval 1 (1.5 truncated) and type 13,
// in the order Fields prints.
const CatalogueRecord kMem1 = {5, 3, 2009, 12, 34, 56, 100, 1, 13};
// 26 characters, so CatLine adds four blanks before the tail.
const std::string kMem1Head = "MEM1 5.3.09 12:34:56  (100";

struct CatalogueCase {
    const char* name;
    std::string line;
    std::optional<CatalogueRecord> expected;   // nullopt: refused
};

void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.name; }

class CatalogueLineTest : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueLineTest, Parses) {
    const CatalogueCase& c = GetParam();
    const auto got = ParseCatalogueLine(c.line);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.line << '"';
    if (got) {
        EXPECT_EQ(Fields(*got), Fields(*c.expected)) << '"' << c.line << '"';
    }
}

// Copies r and sets one int member through a pointer to member, so a case states only the field
// that differs.
CatalogueRecord With(CatalogueRecord r, int CatalogueRecord::*field, int value) {
    r.*field = value;
    return r;
}

// Marks lines ParseCatalogueLine must refuse. In the well-formed cases after it, years 00 to 99
// become 2000 to 2099 and the interval is truncated toward zero. Text after the type, a ')' after
// the points and a final CR are ignored.
const std::optional<CatalogueRecord> kRefusedLine = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(WellFormed, CatalogueLineTest, ::testing::Values(
    CatalogueCase{"example", CatLine(kMem1Head, "1.5 13"), kMem1},
    CatalogueCase{"as the instrument writes it", "MEM0 5.3.09 08:09:07  (1234   2.000000 13",
                  CatalogueRecord{5, 3, 2009, 8, 9, 7, 1234, 2, 13}},
    CatalogueCase{"largest fields", CatLine("MEM9 31.12.99 23:59:59  (30000", "0.5 0"),
                  CatalogueRecord{31, 12, 2099, 23, 59, 59, 30000, 0, 0}},
    CatalogueCase{"smallest fields", CatLine("MEM2 01.01.00 00:00:00  (0", "60 113"),
                  CatalogueRecord{1, 1, 2000, 0, 0, 0, 0, 60, 113}},
    CatalogueCase{"most points", CatLine("MEM1 5.3.9 1:2:3(2147483647", "1 0"),
                  CatalogueRecord{5, 3, 2009, 1, 2, 3, 2147483647, 1, 0}},
    CatalogueCase{"text after the type", CatLine(kMem1Head, "1.5 13 and more"), kMem1},
    CatalogueCase{"text after the points", CatLine(kMem1Head + ")", "1.5 13"), kMem1},
    CatalogueCase{"ended by CR", CatLine(kMem1Head, "1.5 13") + "\r", kMem1}
));

// Blanks and tabs may come before any number and between fields, but not before a '.' or ':' or
// after a sign. The tail starts at column 30 exactly. So in "number across column 30" the "11" at
// columns 28-29 is skipped, and the interval reads ".5", which is 0.
INSTANTIATE_TEST_SUITE_P(WhiteSpace, CatalogueLineTest, ::testing::Values(
    CatalogueCase{"no blanks at all", CatLine("MEM1 5.3.09 12:34:56(100", "1.5 13"), kMem1},
    CatalogueCase{"year joined to hour", CatLine("MEM1 5.3.0912:34:56(100", "1.5 13"), kRefusedLine},
    CatalogueCase{"blanks before numbers", CatLine("MEM1  5. 3. 9 12: 34:56(100", "1.5 13"), kMem1},
    CatalogueCase{"tabs and runs", CatLine("MEM1 5.3.09\t\t12:34:56\t \t(\t100", "1.5 13"), kMem1},
    CatalogueCase{"blanks around the tail", CatLine(kMem1Head, "  \t1.5 \t  13"), kMem1},
    CatalogueCase{"number across column 30", kMem1Head + "  11.5 13", With(kMem1, &CatalogueRecord::interval, 0)},
    CatalogueCase{"blank before a dot", CatLine("MEM1 5 .3.09 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"blank before a colon", CatLine("MEM1 5.3.09 12 :34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"blank after a sign", CatLine("MEM1 + 5.3.09 12:34:56  (100", "1.5 13"), kRefusedLine}
));

// One '+' or '-' may stand before each number, and -0 reads as 0. "-2.9" truncates to -2, while a
// second sign or a sign with nothing after it refuses the line.
INSTANTIATE_TEST_SUITE_P(Signs, CatalogueLineTest, ::testing::Values(
    CatalogueCase{"plus signs", CatLine("MEM1 +5.+3.+9 +12:+34:+56(+100", "+1.5 +13"), kMem1},
    CatalogueCase{"minus zero", CatLine("MEM1 5.3.-0 -0:-0:-0(-0", "-0 -0"),
                  CatalogueRecord{5, 3, 2000, 0, 0, 0, 0, 0, 0}},
    CatalogueCase{"negative tail", CatLine(kMem1Head, "-2.9 -13"), With(With(kMem1, &CatalogueRecord::interval, -2),
                                                                          &CatalogueRecord::type, -13)},
    CatalogueCase{"two signs", CatLine("MEM1 +-5.3.09 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"sign alone", CatLine(kMem1Head, "- 13"), kRefusedLine}
));

// The interval is read as a real and truncated toward zero, so 1999999999.9 gives 1999999999. 2e9,
// -3e9 and 1e400, past a double, give 0. "inf" and "1,5" refuse the line.
INSTANTIATE_TEST_SUITE_P(Interval, CatalogueLineTest, ::testing::Values(
    CatalogueCase{"exponent", CatLine(kMem1Head, "1.5e1 13"), With(kMem1, &CatalogueRecord::interval, 15)},
    CatalogueCase{"point first", CatLine(kMem1Head, ".5 13"), With(kMem1, &CatalogueRecord::interval, 0)},
    CatalogueCase{"point last", CatLine(kMem1Head, "5. 13"), With(kMem1, &CatalogueRecord::interval, 5)},
    CatalogueCase{"just below the limit", CatLine(kMem1Head, "1999999999.9 13"),
                  With(kMem1, &CatalogueRecord::interval, 1999999999)},
    CatalogueCase{"at the limit", CatLine(kMem1Head, "2e9 13"), With(kMem1, &CatalogueRecord::interval, 0)},
    CatalogueCase{"below minus the limit", CatLine(kMem1Head, "-3e9 13"), With(kMem1, &CatalogueRecord::interval, 0)},
    CatalogueCase{"beyond a double", CatLine(kMem1Head, "1e400 13"), With(kMem1, &CatalogueRecord::interval, 0)},
    CatalogueCase{"decimal comma", CatLine(kMem1Head, "1,5 13"), kRefusedLine},
    CatalogueCase{"no number", CatLine(kMem1Head, "inf 13"), kRefusedLine}
));

// Name, day.month.year, hour:minute:second, then '(' and points before column 30, then interval
// and type: each part must be there. A NUL ends the line where it stands, so what follows it
// counts as missing.
INSTANTIATE_TEST_SUITE_P(MissingField, CatalogueLineTest, ::testing::Values(
    CatalogueCase{"empty", "", kRefusedLine},
    CatalogueCase{"only the name", "MEM1", kRefusedLine},
    CatalogueCase{"no tail", CatLine(kMem1Head, ""), kRefusedLine},
    CatalogueCase{"no tail but a CR", CatLine(kMem1Head, "\r"), kRefusedLine},
    CatalogueCase{"no type", CatLine(kMem1Head, "1.5"), kRefusedLine},
    CatalogueCase{"no type after blanks", CatLine(kMem1Head, "1.5   "), kRefusedLine},
    CatalogueCase{"no interval", CatLine(kMem1Head, "x 13"), kRefusedLine},
    CatalogueCase{"no points", CatLine("MEM1 5.3.09 12:34:56  (", "1.5 13"), kRefusedLine},
    CatalogueCase{"points past column 29", "MEM1 5.3.09 12:34:56" + std::string(9, ' ') + "(100 1.5 13", kRefusedLine},
    CatalogueCase{"no parenthesis", CatLine("MEM1 5.3.09 12:34:56  100", "1.5 13"), kRefusedLine},
    CatalogueCase{"no seconds", CatLine("MEM1 5.3.09 12:34  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"slashes", CatLine("MEM1 5/3/09 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"blank head", CatLine("MEM1", "1.5 13"), kRefusedLine},
    CatalogueCase{"NUL in the head", CatLine(std::string("MEM1 5.3\0.09 12:34:56  (100", 27), "1.5 13"), kRefusedLine},
    CatalogueCase{"NUL before the type", CatLine(kMem1Head, std::string("1.5 \0" "13", 7)), kRefusedLine}
));

// Day 1-31, month 1-12, year 0-99, hour 0-23 and minute and second 0-59 are accepted. Points run
// from 0 to 2147483647. Numbers past an int are refused, so 4294967301 is not taken as 5.
INSTANTIATE_TEST_SUITE_P(OutOfRange, CatalogueLineTest, ::testing::Values(
    CatalogueCase{"day 0", CatLine("MEM1 0.3.09 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"day 32", CatLine("MEM1 32.3.09 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"month 0", CatLine("MEM1 5.0.09 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"month 13", CatLine("MEM1 5.13.09 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"year -1", CatLine("MEM1 5.3.-1 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"year 100", CatLine("MEM1 5.3.100 12:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"year 2147483647", CatLine("MEM1 5.3.2147483647 1:2:3(1", "1.5 13"), kRefusedLine},
    CatalogueCase{"hour -1", CatLine("MEM1 5.3.09 -1:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"hour 24", CatLine("MEM1 5.3.09 24:34:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"minute 60", CatLine("MEM1 5.3.09 12:60:56  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"second 60", CatLine("MEM1 5.3.09 12:34:60  (100", "1.5 13"), kRefusedLine},
    CatalogueCase{"points -1", CatLine("MEM1 5.3.09 12:34:56  (-1", "1.5 13"), kRefusedLine},
    CatalogueCase{"day 2147483647", CatLine("MEM1 2147483647.3.9 1:2:3(1", "1.5 13"), kRefusedLine},
    CatalogueCase{"day beyond an int", CatLine("MEM1 4294967301.3.9 1:2:3(1", "1.5 13"), kRefusedLine},
    CatalogueCase{"points beyond an int", CatLine("MEM1 5.3.9 1:2:3(2147483648", "1 0"), kRefusedLine},
    CatalogueCase{"type beyond an int", CatLine(kMem1Head, "1.5 2147483648"), kRefusedLine}
));
// clang-format on

TEST(VarelCatalogue, LinesOfAReply) {
    struct Case {
        std::string reply;
        std::vector<std::string_view> lines;
    };
    // CatalogueLines splits at LF and drops the one CR that ends a line, also at the end of the
    // reply, plus any line left empty. The views point into the reply and are valid only while it
    // lives.
    const Case cases[] = {
        {"", {}},
        {"\n\r\n\n", {}},
        {"MEM0 a", {"MEM0 a"}},
        {"MEM0 a\r", {"MEM0 a"}},
        {"MEM0 a\nMEM1 b", {"MEM0 a", "MEM1 b"}},
        {"MEM0 a\r\nMEM1 b\r\n", {"MEM0 a", "MEM1 b"}},
        {"MEM0 a\n\nMEM1 b\n", {"MEM0 a", "MEM1 b"}},
        {"MEM0 a\r\r\n\rMEM1 b", {"MEM0 a\r", "\rMEM1 b"}},   // only the CR that ends a line goes
    };
    for (const Case& c : cases) EXPECT_EQ(CatalogueLines(c.reply), c.lines) << '"' << c.reply << '"';
}

// A decimal comma in the user's locale does not change how the interval reads.
TEST(VarelCatalogue, IndependentOfTheLocale) {
    // Only LC_NUMERIC is switched, the category that sets the decimal separator. The "utf8"
    // spelling is tried as well.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = true;
            break;
        }
    }
    // Both lines are parsed under the comma locale, which is restored before the first ASSERT,
    // since that assertion's early return would skip the restore.
    const auto got = ParseCatalogueLine(CatLine(kMem1Head, "1.5 13"));
    const auto commaLine = ParseCatalogueLine(CatLine(kMem1Head, "1,5 13"));
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(Fields(*got), Fields(kMem1));
    // Under a comma locale too, "1,5" stays refused, so the parser does not follow the locale.
    EXPECT_FALSE(commaLine.has_value());
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed; checked in the C locale only";
}

}  // namespace
}  // namespace kelta::varel
