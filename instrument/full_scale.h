#pragma once
// Full-scale values of over-range readings as rule tables. Each family lists rows in the order
// of its rules; the first row of the measurement type whose conditions all hold gives the
// value. A condition left at its default matches anything.
#include <span>
#include <string>

namespace kelta {

inline constexpr int kAnyValue = -1000;
inline constexpr int kFixedRange = -1001;   // range condition: any fixed range (above 0)
inline constexpr char kAnyLetter = '\x7F';

struct ScaleRule {
    int measType;
    int special = kAnyValue;   // the family's own variant flag (0 or 1)
    int range = kAnyValue;     // a range index, or kFixedRange
    int mode = kAnyValue;
    int type = kAnyValue;      // instrument type (ostra)
    int result = kAnyValue;    // 303 or 305
    int dp = kAnyValue;        // position of the decimal point in the reading text, -1 none
    char prefix = kAnyLetter;  // prefix letter of the reading text
    char t1 = kAnyLetter;      // character 1 of the reading text
    double value = 0.0;
    int power = kAnyValue;     // when set: the value is 10^(range + power)
    const char* scaledBy = ""; // prefix letters whose multiplier scales the value
};

// What a rule looks at: the channel's set-up and the family's last reading text.
struct ScaleInputs {
    int measType = 0;
    int special = 0;
    int range = 0;
    int mode = 0;
    int type = 0;
    int result = 0;
    int dp = -1;
    char prefix = ' ';
    char t1 = ' ';
};

// Position of the first '.' among the first n characters of text, -1 when there is none.
int PointPosition(const std::string& text, int n);
// The character at i of text, a blank past its end.
char CharAt(const std::string& text, int i);

// The value of the first matching rule, 0.0 when none matches; negated for result 305 when
// the measurement type is one of negated.
double FullScaleFrom(std::span<const ScaleRule> rules, const ScaleInputs& in, std::span<const int> negated);

}  // namespace kelta
