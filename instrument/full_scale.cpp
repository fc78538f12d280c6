/*
 * Finds the full-scale value of an over-range reading. FullScaleFrom scans a family's rules in
 * order, and Matches tests every condition against the inputs, with a wildcard matching anything.
 * The first matching rule gives either a fixed value or a power of ten. That value is rescaled by
 * the reading's prefix when the rule names it, and negated for under-range on the listed types.
 */
#include "instrument/full_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "protocol/prefix.h"
#include "protocol/results.h"

namespace kelta {
namespace {

bool Holds(int condition, int value) { return condition == kAnyValue || condition == value; }
bool HoldsLetter(char condition, char value) { return condition == kAnyLetter || condition == value; }

bool Matches(const ScaleRule& r, const ScaleInputs& in) {
    // kFixedRange accepts any range index above 0, so range 0 fails such a rule.
    const bool range = r.range == kFixedRange ? in.range > 0 : Holds(r.range, in.range);
    return r.measType == in.measType && range && Holds(r.special, in.special) && Holds(r.mode, in.mode) &&
           Holds(r.type, in.type) && Holds(r.result, in.result) && Holds(r.dp, in.dp) &&
           HoldsLetter(r.prefix, in.prefix) && HoldsLetter(r.t1, in.t1);
}

// The value in the unit its prefix names: divided for the small prefixes, multiplied for the
// large ones, so that 100 with "m" is exactly 0.1.
double Scaled(double v, char prefix) {
    // The cast lets the 0xB5 case match when char is signed.
    switch (static_cast<unsigned char>(prefix)) {
        case 'n': return v / 1e9;
        case 0xB5: return v / 1e6;
        case 'm': return v / 1e3;
        default: return v * CoeffMesure(prefix);
    }
}

}  // namespace

int PointPosition(const std::string& text, int n) {
    for (int i = 0; i < n && i < static_cast<int>(text.size()); ++i)
        if (text[static_cast<std::size_t>(i)] == '.') return i;
    return -1;
}

char CharAt(const std::string& text, int i) {
    return i >= 0 && i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
}

double FullScaleFrom(std::span<const ScaleRule> rules, const ScaleInputs& in, std::span<const int> negated) {
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const ScaleRule& r) { return Matches(r, in); });
    if (rule == rules.end()) return 0.0;
    // When power is set, range 3 with power -1 gives 10^2 = 100.
    double v = rule->power != kAnyValue ? std::pow(10.0, in.range + rule->power) : rule->value;
    // A '\0' prefix is skipped because strchr would find the terminator and so match every rule.
    if (in.prefix != '\0' && std::strchr(rule->scaledBy, in.prefix)) v = Scaled(v, in.prefix);
    const bool negative = in.result == kResultUnderRange &&
                          std::find(negated.begin(), negated.end(), in.measType) != negated.end();
    return negative ? -v : v;
}

}  // namespace kelta
