/*
 * Carries the per-channel instrument calls: each entry point looks up the channel's family table
 * and forwards to it, turning driver results into message numbers. Meas_DMM retries a reading up
 * to three times and calls InstrumentLost when the reading fails or the quantity changes. It also
 * replaces over-range readings with the family's full scale, applies the entry factor and stores
 * into point at Acq.nbPoints. The quantity check compares against measCode, which Config_DMM sets
 * after a successful set-up.
 */
#include "instrument/instrument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "instrument/family.h"
#include "platform/serial.h"
#include "platform/ui.h"

namespace kelta {

// Holds the last quantity code each channel's instrument reported; it is kept when a reading
// reports none.
std::array<int, kChannels> readingUnit{};

namespace {

constexpr char kMicro = '\xB5';

// Set through SetInstrumentLostHook; while it is empty, InstrumentLost only resets configState.
std::function<void()> g_instrumentLost;

}  // namespace

// ---- measurement codes --------------------------------------------------------------------

int MeasCodeOf(int measType, int range, int mode) {
    switch (measType) {
        case 0:
            // Gives a quantity code comparable with FamilyReading::unit. For example, type 1 with
            // mode 2 gives 8 on range 5 and 11 on any other range.
            if (range == 1) return mode == 0 ? 3 : 4;
            return mode == 0 ? 2 : mode == 1 ? 1 : 0;
        case 1:
            if (range == 5) return mode == 0 ? 9 : mode == 1 ? 7 : 8;
            return mode == 0 ? 12 : mode == 1 ? 10 : 11;
        case 2: return 20;
        case 3: return 17;
        case 4: return 6;
        case 5: return 13;
        case 6: return 14;
        case 7: return 5;
        case 8: return mode == 0 ? 18 : mode == 1 ? 19 : 21;
        case 9: return 15;
        case 10: return 16;
        default: return 0;
    }
}

namespace {

// ---- display text of a value after the entry factor ----------------------------------------

struct Prefix {
    char letter;
    double multiplier;
};

Prefix PrefixOf(double v) {
    const double a = std::fabs(v);
    // Zero gets no prefix. Otherwise the multiplier brings the magnitude into 1..999, so 0.0042
    // gives 'm' and 4.2.
    if (a == 0.0) return {' ', 1};
    if (a < 1e-12) return {'f', 1e15};
    if (a < 1e-9) return {'p', 1e12};
    if (a < 1e-6) return {'n', 1e9};
    if (a < 1e-3) return {kMicro, 1e6};
    if (a < 1) return {'m', 1e3};
    if (a < 1e3) return {' ', 1};
    if (a < 1e6) return {'k', 1e-3};
    if (a < 1e9) return {'M', 1e-6};
    if (a < 1e12) return {'G', 1e-9};
    return {'T', 1e-12};
}

}  // namespace

std::string EntryFactorText(double v) {
    const Prefix p = PrefixOf(v);
    const double s = v * p.multiplier;
    const double a = std::fabs(s);
    // Fewer decimals as the magnitude grows keep the text seven wide: 123.456 prints as " 123.46".
    const int decimals = a < 10 ? 4 : a < 100 ? 3 : a < 1000 ? 2 : a < 10000 ? 1 : 0;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%7.*f", decimals, s);
    // A positive value rounded up to the next power of ten fills all seven places ("10.0000"
    // for 9.99996): its '+' would take the place of the first digit. One decimal less leaves
    // the place free.
    if (s > 0 && n == 7 && buf[0] != ' ' && decimals > 0) n = std::snprintf(buf, sizeof buf, "%7.*f", decimals - 1, s);
    // A value beyond the prefixes (from 1e16 on) does not fit the seven-character column
    // that the data list and files rely on: show it in exponent form instead.
    if (n > 7 || (s > 0 && buf[0] != ' ')) n = std::snprintf(buf, sizeof buf, "%7.0e", s);
    if (n > 7) n = std::snprintf(buf, sizeof buf, "%7.1e", s);
    // Cut to seven characters and padded. A positive value's first place, left blank by the steps
    // above, becomes '+', and the prefix letter and three blanks follow, eleven characters in all.
    std::string text(buf, static_cast<std::size_t>(std::min(n, 7)));
    text.resize(7, ' ');
    if (s > 0) text[0] = '+';
    text += p.letter;
    text += "   ";
    return text;
}

// Applies the channel's factor law to v. Kinds 4 and 5 clamp inputs outside the log or square-root
// domain and set r to under-range so that the caller marks the text. For example, kind 4 with v =
// 0 uses 1e-9 and returns -9a + b.
double ApplyEntryFactor(const ChannelRecord& m, double v, int& r) {
    const double a = m.factorA, b = m.factorB, c = m.factorC;
    switch (m.factorKind) {
        case 1: return a * v + b;
        case 2: return a * std::fabs(v) + b;
        case 3: return a * v * v + b;
        case 4:
            if (v <= 0) {
                v = 1e-9;
                r = kResultUnderRange;
            }
            return a * std::log10(v) + b;
        case 5:
            if (v < -c) {
                v = -c;
                r = kResultUnderRange;
            }
            return a * std::sqrt(v + c) + b;
        case 6: return a * std::exp(v * c) + b;
        default: return v;
    }
}

namespace {

// The recording stops and the set-up must be made again.
void InstrumentLost() {
    if (g_instrumentLost) g_instrumentLost();
    Acq.configState = 0;
}

}  // namespace

// Any connect failure not listed here gives message 20.
int InitResultMessage(int result) {
    switch (result) {
        case 0: return 0;
        case kResultBadChecksum: return 25;
        case kSerialInvalidPort: return 21;
        case kSerialCannotOpen: return 19;
        default: return 20;
    }
}

int ConfigResultMessage(int result) {
    switch (result) {
        case 0: return 0;
        case kResultNotAvailable: return 22;
        case kResultSwitchMoved: return 6;
        default: return 27;
    }
}

void SetInstrumentLostHook(std::function<void()> hook) { g_instrumentLost = std::move(hook); }

int Init_DMM(int port, int family, int ch) {
    ui::SetWaitCursor(1);
    const int r = FamilyOf(family).connect(port, ch);
    ui::SetWaitCursor(0);
    return InitResultMessage(r);
}

int Config_DMM(int ch) {
    ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    const int r = FamilyOf(m.family).setUp(m);
    // measCode changes only on success, so a failed set-up keeps the previous code.
    if (r == 0) m.measCode = MeasCodeOf(m.measType, m.range, m.mode);
    ui::SetWaitCursor(0);
    return ConfigResultMessage(r);
}

int Request_DMM(int ch) {
    const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    const FamilyOps& family = FamilyOf(m.family);
    return m.port != 0 && family.request ? family.request(m) : 0;
}

int Meas_DMM(int ch, std::string& text) {
    ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    const FamilyOps& family = FamilyOf(m.family);
    // The value lands at the next free index, never past the buffer.
    double* slot = point[static_cast<std::size_t>(ch)] && Acq.nbPoints >= 0 && Acq.nbPoints < kPointCapacity
                       ? &point[static_cast<std::size_t>(ch)][Acq.nbPoints]
                       : nullptr;
    FamilyReading reading;
    int r = kResultNoReply;
    // Up to three attempts; recover runs after every failed attempt, the last one included.
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = family.read(m, attempt, reading);
        if (r >= 0) break;
        if (family.recover) family.recover(m);
    }
    if (r < 0) {
        InstrumentLost();
        return 20;
    }
    if (reading.unit >= 0) readingUnit[static_cast<std::size_t>(ch)] = reading.unit;
    text = reading.text + "   ";

    // A family that reports the quantity of each reading: another quantity than the set-up's
    // means the rotary switch was turned.
    if (reading.unit >= 0 && reading.unit != m.measCode) {
        InstrumentLost();
        return 6;
    }
    double value = reading.value;
    if (r == kResultOverRange || r == kResultUnderRange) value = Max_gamme(ch, r);
    // Magnitudes below 1e-19 become an exact zero, both before and after the factor.
    if (std::fabs(value) < 1e-19) value = 0.0;
    if (m.factorKind != 0) {
        value = ApplyEntryFactor(m, value, r);
        if (std::fabs(value) < 1e-19) value = 0.0;
        text = EntryFactorText(value);
    }
    // Index 9 is the middle of the three trailing blanks, both after the eight reading characters
    // and after the seven-wide value and its prefix letter.
    if (r == kResultOverRange || r == kResultUnderRange) text[9] = '>';
    // Without a slot (no buffer, or nbPoints outside the buffer), the reading still comes back as
    // text but is not stored.
    if (slot) *slot = value;
    return 0;
}

double Max_gamme(int ch, int result) {
    const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    return FamilyOf(m.family).fullScale(m, result);
}

int Close_DMM(int ch) {
    const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    return FamilyOf(m.family).close(m.port);
}

}  // namespace kelta
