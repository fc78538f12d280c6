#include "instrument/instrument.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "files/file_menu.h"
#include "instrument/link.h"
#include "instrument/ostra/ostra.h"
#include "instrument/quiro/quiro.h"
#include "instrument/varel/varel.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {

std::array<int, kChannels> readingUnit{};

namespace {

constexpr char kMicro = '\xB5';
constexpr int kQuiroMainReading = 0xA09D;
constexpr int kQuiroSecondReading = 0xA09F;  // resistive power, dB and V x A

bool IsQuiro(int family) { return family == kFamilyQuiro; }
bool IsVarel(int family) { return family == kFamilyVarel; }

int QuiroReadingRegister(int measType) {
    return measType == 4 || measType == 5 || measType == 9 ? kQuiroSecondReading : kQuiroMainReading;
}

// The first eight characters of a reading text, filled with blanks when shorter.
std::string Field8(const std::string& s) {
    std::string f = s.substr(0, 8);
    f.resize(8, ' ');
    return f;
}

// Position of the first '.' among the first n characters, -1 when there is none.
int PointPosition(const std::string& text, int n) {
    for (int i = 0; i < n && i < static_cast<int>(text.size()); ++i)
        if (text[static_cast<std::size_t>(i)] == '.') return i;
    return -1;
}

char At(const std::string& text, int i) {
    return i >= 0 && i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
}

}  // namespace

// ---- measurement codes --------------------------------------------------------------------

int MeasCodeOf(int measType, int range, int mode) {
    switch (measType) {
        case 0:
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

// ---- set-up per family --------------------------------------------------------------------

int ConfigVarel(int port, const ChannelRecord& m) {
    switch (m.measType) {
        case 0: return varel_voltage(port, m.mode, m.range, 0);
        case 1: return varel_current(port, m.mode, m.range, 0);
        case 2: return varel_capacitance(port, m.range);
        case 3: return varel_resistance(port, 0, m.range);
        case 4:
            varel_ref_ohm(port, 0, m.refOhm);
            return m.range == 0 ? varel_voltage(port, m.mode, 0, 6) : varel_current(port, m.mode, 0, 6);
        case 5:
            varel_ref_ohm(port, 1, m.refOhm);
            return varel_voltage(port, m.mode, m.range, 3);
        case 6: return varel_frequency(port, m.range, 2, 0);
        case 7: return varel_resistance(port, 2, 0);
        case 8: return varel_temperature(port, m.mode, m.range);
        default: return kResultNotAvailable;  // duty cycle and pulse width: not on this family
    }
}

int ConfigQuiro(int port, const ChannelRecord& m) {
    switch (m.measType) {
        case 0: return quiro_voltage(port, m.mode, m.range, 0);
        case 1: return quiro_current(port, m.mode, m.range, 0);
        case 2: return quiro_capacitance(port, m.range);
        case 3: return quiro_resistance(port, 0, m.range);
        case 4:
            quiro_ref_ohm(port, 0, m.refOhm);
            return m.range == 0 ? quiro_voltage(port, m.mode, 0, 5) : quiro_current(port, m.mode, 0, 5);
        case 5:
            quiro_ref_ohm(port, 1, m.refOhm);
            return quiro_voltage(port, m.mode, 0, 3);
        case 6: return quiro_frequency(port, m.range, 2, m.mode);
        case 7: return quiro_resistance(port, 2, 1);
        case 8: return quiro_temperature(port, m.mode, m.range);
        case 9: return quiro_voltage(port, m.mode, m.range, 6);
        default: return kResultNotAvailable;  // pulse width: not on this family
    }
}

int ConfigOstra(int port, const ChannelRecord& m) {
    switch (m.measType) {
        case 0: return ostra_voltage(port, m.mode, m.range);
        case 1: return ostra_current(port, m.mode, m.range);
        case 2: return ostra_capacitance(port, m.range);
        case 3: return ostra_resistance(port, m.range);
        case 4:
            ostra_ref_ohm(port, m.refOhm);
            return ostra_power(port);
        case 5:
            ostra_ref_ohm(port, m.refOhm);
            return ostra_dB(port);
        case 6: return ostra_frequency(port);
        case 7: return ostra_diode(port);
        case 8:
            // The family shows degrees Celsius or Fahrenheit only; a kelvin set-up would be
            // taken as Fahrenheit and stop the first reading as a turned switch.
            if (m.mode == 2) return kResultNotAvailable;
            return ostra_temperature(port, m.mode, m.range);
        case 9: return ostra_cycle(port, m.mode);
        case 10: return ostra_pulse_width(port, m.mode);
        default: return kResultNotAvailable;
    }
}

// ---- over-range values --------------------------------------------------------------------

double Pow10(int n) { return std::pow(10.0, n); }

// Register family: by measurement type; range 0 reads the decimal point and the prefix of the
// over-range text, a fixed range gives its full scale directly.
double QuiroFullScale(const ChannelRecord& m, int result, int dp, char prefix) {
    const bool negative = result == kResultUnderRange;
    double v = 0.0;
    bool signed_ = false;
    switch (m.measType) {
        case 0:
            signed_ = true;
            if (m.range > 0) {
                v = Pow10(m.range - 2);
            } else {
                v = dp == 2 ? 10 : dp == 3 ? 100 : 1000;
                if (prefix == 'm') v /= 1000;
            }
            break;
        case 1:
            signed_ = true;
            if (m.range > 0) {
                v = m.range == 6 ? 20 : Pow10(m.range - 4);
            } else {
                v = dp == 2 ? 10 : dp == 3 ? (prefix == ' ' ? 20 : 100) : 1000;
                if (prefix == 'm') v /= 1000;
                if (prefix == kMicro) v /= 1e6;
            }
            break;
        case 2:
            if (m.range > 0) {
                v = Pow10(m.range - 9);
            } else {
                v = dp == 4 ? 10 : dp == 5 ? 100 : 1000;
                if (prefix == 'm') v /= 1e3;
                if (prefix == kMicro) v /= 1e6;
                if (prefix == 'n') v /= 1e9;
            }
            break;
        case 3:
            if (m.range > 0) {
                v = Pow10(m.range + 2);
            } else {
                v = dp == 2 ? 10 : dp == 3 ? 100 : 1000;
                if (prefix == 'k') v *= 1e3;
                if (prefix == 'M') v = dp == 3 ? 5e6 : v * 1e6;
            }
            break;
        case 4: v = 99999; break;
        case 5: v = 87.51; break;
        case 6: v = 2e6; break;
        case 7: v = 2.6; break;
        case 8: {
            static constexpr double kHigh[3] = {1200, 2192, 1473};  // degC, degF, K
            static constexpr double kLow[3] = {-200, -328, 73};
            const int u = m.mode >= 0 && m.mode <= 2 ? m.mode : 0;
            return negative ? kLow[u] : kHigh[u];
        }
        case 9: v = 99.99; break;
        case 10: v = 12.5; break;
        default: return 0.0;
    }
    return signed_ && negative ? -v : v;
}

// Coded-message family. Where the decimal point sits in no position the instrument's
// over-range texts use, the largest full scale of the function is taken.
double OstraFullScale(const ChannelRecord& m, int result, int dp, char prefix, char t1) {
    const bool negative = result == kResultUnderRange;
    const int type = m.family;
    const bool special = (type == 0 && m.mode != 0) || type == 14;
    double v = 0.0;
    bool signed_ = false;
    switch (m.measType) {
        case 0:
            signed_ = true;
            if (special) {
                v = dp == -1 ? (m.mode == 0 ? 1000 : 750) : dp == 3 ? 5 : dp == 4 ? 50 : (m.range == 1 ? 0.5 : 500);
            } else {
                const double top = m.mode == 0 || type == 1 ? 1000 : 750;
                v = dp == 2 ? 5 : dp == 3 ? 50 : dp == 4 ? (m.range == 1 ? 0.5 : 500) : top;
            }
            break;
        case 1:
            signed_ = true;
            if (special) {
                v = dp == 3 ? 0.005 : dp == 4 ? (prefix == 'm' ? 0.05 : 50) : dp == 5 ? 0.5 : 50;
            } else {
                v = dp == 2 ? 0.005 : dp == 3 ? (prefix == 'm' ? 0.05 : 10) : (prefix == 'm' ? 0.5 : 0.0005);
            }
            break;
        case 2:
            if (dp == -1) v = 0.005;
            else if (dp == 3) v = 5e-6;
            else if (dp == 4) v = prefix == 'n' ? 5e-8 : prefix == kMicro ? 5e-5 : 0.05;
            else v = prefix == 'n' ? 5e-7 : 0.0005;
            break;
        case 3: {
            const bool t1Blank = t1 == ' ';
            v = 5e7;  // largest resistance full scale
            if (dp == 2) v = prefix == 'k' ? 5e3 : 5e6;
            else if (dp == 3) v = prefix == 'k' ? (t1Blank ? 5e3 : 5e4) : (t1Blank ? 5e6 : 5e7);
            else if (dp == 4 && prefix == ' ') v = 500;
            else if (dp == 4 && prefix == 'k') v = t1Blank ? 5e4 : 5e5;
            else if (dp == 4 && prefix == 'M') v = 5e7;
            else if (dp == 5 && prefix == 'k' && t1Blank) v = 5e5;
            else if (dp == 5 && prefix == ' ') v = 500;
            break;
        }
        case 4: v = 99999; break;
        case 5: v = 87.51; break;
        case 6: v = 500000; break;
        case 7: v = 2.0; break;
        case 8: v = m.mode == 0 ? 999.9 : 1832.0; break;
        case 9: v = 99.99; break;
        case 10: v = 12.5; break;
        default: return 0.0;
    }
    return signed_ && negative ? -v : v;
}

// Text-command family: the full scale of the fixed range from the instrument's own range
// tables, the largest range under automatic ranging; the other quantities as for the
// coded-message family.
double VarelFullScale(const ChannelRecord& m, int result) {
    static constexpr double kVolt[] = {550, 0.1, 1, 10, 100, 550};
    static constexpr double kAmp[] = {1, 0.0001, 0.001, 0.01, 0.1, 1};
    static constexpr double kOhm[] = {1e7, 100, 1000, 10000, 100000, 1e6, 1e7};
    static constexpr double kFarad[] = {1e-2, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2};
    static constexpr double kHertz[] = {1e6, 1, 10, 100, 1000, 10000, 100000, 1e6};
    const auto pick = [&](const double* table, int n) { return m.range > 0 && m.range < n ? table[m.range] : table[0]; };
    const bool negative = result == kResultUnderRange;
    switch (m.measType) {
        case 0: return negative ? -pick(kVolt, 6) : pick(kVolt, 6);
        case 1: return negative ? -pick(kAmp, 6) : pick(kAmp, 6);
        case 2: return pick(kFarad, 8);
        case 3: return pick(kOhm, 7);
        case 4: return 99999;
        case 5: return 87.51;
        case 6: return pick(kHertz, 8);
        case 7: return 2.0;
        case 8: return m.mode == 0 ? 999.9 : 1832.0;
        default: return 0.0;
    }
}

// ---- display text of a value after the entry factor ----------------------------------------

struct Prefix {
    char letter;
    double multiplier;
};

Prefix PrefixOf(double v) {
    const double a = std::fabs(v);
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
    const int decimals = a < 10 ? 4 : a < 100 ? 3 : a < 1000 ? 2 : a < 10000 ? 1 : 0;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%7.*f", decimals, s);
    // A value beyond the prefixes (from 1e16 on) does not fit the seven-character column
    // that the data list and files rely on: show it in exponent form instead.
    if (n > 7) n = std::snprintf(buf, sizeof buf, "%7.0e", s);
    if (n > 7) n = std::snprintf(buf, sizeof buf, "%7.1e", s);
    std::string text(buf, static_cast<std::size_t>(std::min(n, 7)));
    text.resize(7, ' ');
    if (s > 0) text[0] = '+';
    text += p.letter;
    text += "   ";
    return text;
}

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

void StopAcquisition() {
    Gestion_fichier(menu, uir::MENU_FILE_STOP, nullptr, FenPrinc.main);
    Acq.configState = 0;
}

}  // namespace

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

int Init_DMM(int port, int family, int ch) {
    ui::SetWaitCursor(1);
    int r = kResultNoReply;
    if (IsQuiro(family)) {
        if (port > kMaxPortNumber) port = DiscoverUsbPort(ch, port);
        for (int i = 0; i < 3; ++i)
            if ((r = quiro_init(port, baudTable[static_cast<std::size_t>(i)], 1, 0)) == 0) break;
    } else if (IsVarel(family)) {
        for (int i = 0; i < 4; ++i)
            if ((r = varel_init(port, baudTable[static_cast<std::size_t>(i)], 1, 0)) == 0) break;
    } else {
        for (int i = 0; i < 4; ++i)
            if ((r = ostra_init(port)) == 0) break;
    }
    ui::SetWaitCursor(0);
    return InitResultMessage(r);
}

int Config_DMM(int ch) {
    ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    int r = 0;
    if (IsQuiro(m.family)) {
        const int port = m.port % 1000;
        SetComTime(port, 5.0);
        r = ConfigQuiro(port, m);
        SetComTime(port, 1.0);
    } else if (IsVarel(m.family)) {
        r = ConfigVarel(m.port, m);
    } else {
        r = ConfigOstra(m.port, m);
        m.family = ostra_instrument;  // the type decides some full-scale values
    }
    if (r == 0) m.measCode = MeasCodeOf(m.measType, m.range, m.mode);
    ui::SetWaitCursor(0);
    return ConfigResultMessage(r);
}

int Meas_DMM(int ch, std::string& text) {
    ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    // The value lands at the next free index, never past the buffer.
    double* slot = point[static_cast<std::size_t>(ch)] && Acq.nbPoints >= 0 && Acq.nbPoints < kPointCapacity
                       ? &point[static_cast<std::size_t>(ch)][Acq.nbPoints]
                       : nullptr;
    double value = 0.0;
    double v1 = 0.0, v2 = 0.0, v3 = 0.0;
    int r = kResultNoReply;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (IsQuiro(m.family)) {
            const int port = m.port % 1000;
            r = quiro_read_measure(port, value);
            if (r < 0) quiro_write_modbus(port, QuiroReadingRegister(m.measType), 2);
        } else if (IsVarel(m.family)) {
            r = varel_measure(m.port, v1, v2, v3);
            if (r < 0) ComWrt(m.port, "\r", 1);
        } else {
            if (attempt > 0) ostra_write_data(m.port, "30\r", 3);
            int unit = 0;
            r = ostra_data(m.port, value, unit);
            if (r >= 0) readingUnit[static_cast<std::size_t>(ch)] = unit;
        }
        if (r >= 0) break;
    }
    if (r < 0) {
        StopAcquisition();
        return 20;
    }

    std::string reading;
    if (IsQuiro(m.family)) {
        reading = Field8(quiro_smeasure);
        if (m.measCode != 15) {
            const int last = m.measCode == 20 ? 5 : 3;  // positions 4 and 5 only for capacitance
            for (int i = 1; i <= last; ++i)
                if (reading[static_cast<std::size_t>(i)] == ' ') reading[static_cast<std::size_t>(i)] = '0';
        } else if (reading[0] == '-') {
            // Duty cycle: the minus sign goes next to the digits.
            for (int i = 6; i >= 1; --i)
                if (reading[static_cast<std::size_t>(i)] == ' ') {
                    reading[static_cast<std::size_t>(i)] = '-';
                    reading[0] = ' ';
                    break;
                }
        }
    } else if (IsVarel(m.family)) {
        const bool third = m.measCode == 6 || m.measCode == 13;
        value = third ? v3 : v1;
        reading = Field8(third ? varel_smeasure3 : varel_smeasure1);
    } else {
        reading = Field8(ostra_smeasure);
    }
    text = reading + "   ";

    if (!IsQuiro(m.family) && !IsVarel(m.family) && readingUnit[static_cast<std::size_t>(ch)] != m.measCode) {
        StopAcquisition();
        return 6;
    }
    if (r == kResultOverRange || r == kResultUnderRange) value = Max_gamme(ch, r);
    if (std::fabs(value) < 1e-19) value = 0.0;
    if (m.factorKind != 0) {
        value = ApplyEntryFactor(m, value, r);
        if (std::fabs(value) < 1e-19) value = 0.0;
        text = EntryFactorText(value);
    }
    if (r == kResultOverRange || r == kResultUnderRange) text[9] = '>';
    if (slot) *slot = value;
    return 0;
}

double Max_gamme(int ch, int result) {
    const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    if (IsQuiro(m.family)) {
        const std::string t = Field8(quiro_smeasure);
        return QuiroFullScale(m, result, PointPosition(t, 7), At(t, 7));
    }
    if (IsVarel(m.family)) return VarelFullScale(m, result);
    const std::string t = Field8(ostra_smeasure);
    return OstraFullScale(m, result, PointPosition(t, 6), At(t, 7), At(t, 1));
}

}  // namespace kelta
