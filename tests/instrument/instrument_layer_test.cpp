// The instrument layer's own rules: result messages, over-range values and the entry factor.
// The exchanges with instruments are tested against the simulators.
#include "instrument/instrument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "acquisition/records.h"
#include "instrument/ostra/ostra.h"
#include "instrument/quiro/quiro.h"

namespace kelta {
namespace {

// Each result code maps to one message number for initialisation and another for configuration.
// For example, 0 gives 0 and 0, -25 gives 25 and 27, 300 gives 20 and 22, and 301 gives 20 and 6.
TEST(InstrumentLayer, ResultMessages) {
    struct Case {
        int result, init, config;
    } cases[] = {{0, 0, 0},      {-25, 25, 27}, {-2, 21, 27},   {-7, 19, 27},  {-1, 20, 27},
                 {-99, 20, 27},  {240, 20, 27}, {306, 20, 27},  {300, 20, 22}, {301, 20, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(InitResultMessage(c.result), c.init) << c.result;
        EXPECT_EQ(ConfigResultMessage(c.result), c.config) << c.result;
    }
}

// Records are reset before and after each test. TearDown also empties both families' reading texts
// so an over-range text cannot carry into the next test.
class FullScaleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRecords(); }
    void TearDown() override {
        quiro_smeasure.clear();
        ostra_smeasure.clear();
        ResetRecords();
    }
    // This plants the over-range reading text where the register family keeps its last reading. It
    // sets channel 0 to family 200 with the given settings and returns Max_gamme's full scale for
    // that channel and result.
    double Quiro(int type, int range, int mode, const char* text, int result) {
        Mesure[0].family = 200;
        Mesure[0].measType = type;
        Mesure[0].range = range;
        Mesure[0].mode = mode;
        quiro_smeasure = text;
        return Max_gamme(0, result);
    }
    // On this family the channel's family field holds the instrument type itself. The helper fills
    // ostra_smeasure instead of the register family's text.
    double Ostra(int instrumentType, int type, int range, int mode, const char* text, int result) {
        Mesure[0].family = instrumentType;
        Mesure[0].measType = type;
        Mesure[0].range = range;
        Mesure[0].mode = mode;
        ostra_smeasure = text;
        return Max_gamme(0, result);
    }
};

// The full scale comes from where the point sits and from the prefix. " XX.XXXm" on type 0 gives
// 0.1, and result 305 turns it into -0.1. On type 2, result 305 leaves 1000e-6 positive. Types 4
// to 10 ignore the text, and type 8 also depends on mode: 1200, -328 and 73 or 1473.
TEST_F(FullScaleTest, RegisterFamily) {
    struct Case {
        int type, range, mode;
        const char* text;  // over-range reading text: sign, six characters, prefix
        int result;
        double expected;
    } cases[] = {
        {0, 0, 0, " XX.XXXm", 303, 0.1},       // point at 3, millivolt
        {0, 0, 0, " XX.XXXm", 305, -0.1},
        {0, 0, 0, " X.XXXX ", 303, 10},
        {0, 0, 0, " XXXXXX ", 303, 1000},
        {1, 0, 0, " XX.XXX ", 303, 20},
        {1, 0, 0, " XX.XXXm", 303, 0.1},
        {1, 0, 0, " X.XXXX\xB5", 303, 10e-6},
        {2, 0, 0, " XXX.XXn", 303, 10e-9},
        {2, 0, 0, " XXXX.Xn", 303, 100e-9},
        {2, 0, 0, " XXXXXX\xB5", 305, 1000e-6},  // not negated
        {3, 0, 0, " XX.XXXk", 303, 100e3},
        {3, 0, 0, " XX.XXXM", 303, 5e6},
        {3, 0, 0, " X.XXXXM", 303, 10e6},
        {4, 0, 0, " XXXXXX ", 305, 99999},
        {5, 1, 0, " XXXXXX ", 303, 87.51},
        {6, 0, 0, " XXXXXX ", 303, 2e6},
        {7, 0, 0, " XXXXXX ", 303, 2.6},
        {8, 0, 0, " XXXXXX ", 303, 1200},
        {8, 0, 1, " XXXXXX ", 305, -328},
        {8, 0, 2, " XXXXXX ", 305, 73},
        {8, 0, 2, " XXXXXX ", 303, 1473},
        {9, 0, 0, " XXXXXX ", 303, 99.99},
        {10, 0, 0, " XXXXXX ", 303, 12.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Quiro(c.type, c.range, c.mode, c.text, c.result), c.expected)
            << c.type << " range " << c.range << " '" << c.text << "' " << c.result;
}

// The instrument type matters here too. "+XXXXXX " on type 0 with mode 1 gives 750, while on
// instrument 14 with mode 0 it gives 1000. For resistance, the character after the sign also
// counts: "+X.XXXX " gives 5e6, "+XX.XXX " gives 5e7, and "+ X.XXXk" gives 5e3.
TEST_F(FullScaleTest, CodedMessageFamily) {
    struct Case {
        int instrument, type, range, mode;
        const char* text;  // sign, six characters, prefix
        int result;
        double expected;
    } cases[] = {
        // voltage, special (type 0 with ac, or type 14)
        {0, 0, 0, 1, "+XXXXXX ", 303, 750},
        {14, 0, 0, 0, "+XXXXXX ", 303, 1000},
        {0, 0, 0, 1, "+XX.XXX ", 303, 5},
        {0, 0, 0, 1, "+XXX.XX ", 305, -50},
        {0, 0, 1, 2, "+X.XXXX ", 303, 0.5},
        {0, 0, 2, 2, "+X.XXXX ", 303, 500},
        // voltage, other
        {1, 0, 0, 0, "+X.XXXX ", 303, 5},
        {1, 0, 0, 0, "+XX.XXX ", 305, -50},
        {1, 0, 1, 0, "+XXX.XX ", 303, 0.5},
        {1, 0, 2, 0, "+XXX.XX ", 303, 500},
        {1, 0, 0, 1, "+XXXX.X ", 303, 1000},  // type 1
        {2, 0, 0, 1, "+XXXX.X ", 303, 750},
        {2, 0, 0, 1, "+XXXXXX ", 303, 750},   // no point: the largest full scale
        // current
        {14, 1, 0, 0, "+XX.XXX ", 303, 0.005},
        {14, 1, 0, 0, "+XXX.XXm", 303, 0.05},
        {14, 1, 0, 0, "+XXX.XX ", 305, -50},
        {14, 1, 0, 0, "+XXXX.X ", 303, 0.5},
        {14, 1, 0, 0, "+XXXXXX ", 303, 50},
        {1, 1, 0, 0, "+X.XXXX ", 303, 0.005},
        {1, 1, 0, 0, "+XX.XXXm", 303, 0.05},
        {1, 1, 0, 0, "+XX.XXX ", 305, -10},
        {1, 1, 0, 0, "+XXX.XXm", 303, 0.5},
        {1, 1, 0, 0, "+XXXXXX ", 303, 0.0005},
        // capacitance
        {1, 2, 0, 0, "+XXXXXX ", 303, 0.005},
        {1, 2, 0, 0, "+XX.XXX ", 305, 5e-6},
        {1, 2, 0, 0, "+XXX.XXn", 303, 5e-8},
        {1, 2, 0, 0, "+XXX.XX\xB5", 303, 5e-5},
        {1, 2, 0, 0, "+XXX.XX ", 303, 0.05},
        {1, 2, 0, 0, "+XXXX.Xn", 303, 5e-7},
        {1, 2, 0, 0, "+XXXX.X ", 303, 0.0005},
        // resistance: t1 is the character at position 1
        {1, 3, 0, 0, "+X.XXXXk", 303, 5e3},
        {1, 3, 0, 0, "+X.XXXX ", 303, 5e6},
        {1, 3, 0, 0, "+ X.XXXk", 303, 5e3},
        {1, 3, 0, 0, "+XX.XXXk", 303, 5e4},
        {1, 3, 0, 0, "+ X.XXX ", 303, 5e6},
        {1, 3, 0, 0, "+XX.XXX ", 303, 5e7},
        {1, 3, 0, 0, "+XXX.XX ", 303, 500},
        {1, 3, 0, 0, "+ XX.XXk", 303, 5e4},
        {1, 3, 0, 0, "+XXX.XXk", 303, 5e5},
        {1, 3, 0, 0, "+XXX.XXM", 303, 5e7},
        {1, 3, 0, 0, "+ XXX.Xk", 303, 5e5},
        {1, 3, 0, 0, "+XXXX.X ", 303, 500},
        {1, 3, 0, 0, "+XXXX.XM", 303, 5e7},   // no value of its own: the largest full scale
        {1, 3, 0, 0, "+XXXXXX ", 305, 5e7},
        // the rest
        {2, 4, 0, 0, "+XXXXXX ", 305, 99999},
        {1, 5, 0, 0, "+XXXXXX ", 303, 87.51},
        {1, 6, 0, 0, "+XXXXXX ", 303, 500000},
        {1, 7, 0, 0, "+XXXXXX ", 303, 2.0},
        {1, 8, 0, 0, "+XXXXXX ", 303, 999.9},
        {1, 8, 0, 1, "+XXXXXX ", 305, 1832.0},
        {1, 9, 0, 0, "+XXXXXX ", 303, 99.99},
        {2, 10, 0, 0, "+XXXXXX ", 303, 12.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Ostra(c.instrument, c.type, c.range, c.mode, c.text, c.result), c.expected)
            << "type " << c.instrument << " meas " << c.type << " '" << c.text << "' " << c.result;
}

// Worked from the table: kind 1 maps 2.5 with a=1000 to 2500. Kind 3 with a=1 and b=0.5 maps -2 to
// 4.5. Kind 4 takes a base-ten log, so 1000 gives 3, while 0 or -5 is replaced by 1e-9 and r
// becomes 305; with a=2 and b=1 that gives -17. Kind 5 with c=4 maps 5 to 3, and below -c it uses
// sqrt(0). Kind 0 returns v unchanged.
TEST(EntryFactor, FunctionsAndDomainLimits) {
    struct Case {
        int kind;
        double a, b, c, v;
        double expected;
        int result;  // after the call, starting from 0
    } cases[] = {
        {1, 1000, 0, 0, 2.5, 2500, 0},
        {1, 2, 1, 0, -3, -5, 0},
        {2, 2, 1, 0, -3, 7, 0},
        {3, 1, 0.5, 0, -2, 4.5, 0},
        {4, 1, 0, 0, 1000, 3, 0},
        {4, 2, 1, 0, 0, 1 - 18, 305},        // log of 0: 1e-9 and flagged
        {4, 1, 0, 0, -5, -9, 305},
        {5, 1, 0, 4, 5, 3, 0},
        {5, 2, 1, 4, -9, 1, 305},            // below -c: sqrt(0)
        {6, 1, 0, 0.5, 2, std::exp(1.0), 0},
        {0, 5, 5, 5, 1.25, 1.25, 0},
    };
    for (const auto& c : cases) {
        ChannelRecord m;
        m.factorKind = c.kind;
        m.factorA = c.a;
        m.factorB = c.b;
        m.factorC = c.c;
        // r starts at 0 so that an expected 0 shows the call left it untouched; only the domain
        // faults set 305.
        int r = 0;
        EXPECT_DOUBLE_EQ(ApplyEntryFactor(m, c.v, r), c.expected) << c.kind << " " << c.v;
        EXPECT_EQ(r, c.result) << c.kind << " " << c.v;
    }
}

// Every text is 11 characters: a sign, or a space for zero, five significant digits with the
// point, an SI prefix, and padding. 2500 gives "+2.5000k". Values past the largest prefix switch
// to exponent form. Rounding up to the next power of ten moves the point, as 9.99996 gives
// "+10.000", so the digit count stays fixed.
TEST(EntryFactor, DisplayTexts) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {2500, "+2.5000k   "},
        {-0.0004, "-400.00\xB5   "},
        {0, " 0.0000    "},
        {1, "+1.0000    "},
        {999.5, "+999.50    "},
        {-12345, "-12.345k   "},
        {0.05, "+50.000m   "},
        {7.5e-13, "+750.00f   "},
        {3.3e-11, "+33.000p   "},
        {4.7e-9, "+4.7000n   "},
        {1.5e6, "+1.5000M   "},
        {2.2e9, "+2.2000G   "},
        {8e12, "+8.0000T   "},
        {5e15, "+5000.0T   "},
        {1e20, "+ 1e+08T   "},    // beyond the prefixes: exponent form, still 11 characters
        {-1e20, " -1e+08T   "},
        // rounded up to the next power of ten: the '+' never takes the place of a digit
        {9.99996, "+10.000    "},
        {99.9996, "+100.00    "},
        {999.996, "+1000.0    "},
        {9999.96e12, "+ 10000T   "},
        {9.99996e-3, "+10.000m   "},
        {9999996e12, "+ 1e+07T   "},
    };
    for (const auto& c : cases) {
        const std::string t = EntryFactorText(c.v);
        EXPECT_EQ(t, c.text) << c.v;
        EXPECT_EQ(t.size(), 11u) << c.v;
    }
    // Only the length is checked for NaN and the infinities; their contents are left open.
    for (double odd : std::initializer_list<double>{std::nan(""), INFINITY, -INFINITY}) EXPECT_EQ(EntryFactorText(odd).size(), 11u);
}

}  // namespace
}  // namespace kelta
