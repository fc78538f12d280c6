// What the instrument layer needs from the ostra family: set-up per measurement type (the
// instrument's type is kept in the channel's family field), the reading request, the
// full-scale rules. The family keeps no recordings.
#include <array>

#include "instrument/family.h"
#include "instrument/full_scale.h"
#include "instrument/ostra/ostra.h"
#include "instrument/ostra/ostra_protocol.h"
#include "platform/serial.h"

namespace kelta {
namespace {

using namespace ostra;

constexpr int kConnectAttempts = 4;

constexpr std::array<SetUpCall, 11> kSetUp = {
    /* 0 voltage         */ [](int p, const ChannelRecord& m) { return ostra_voltage(p, m.mode, m.range); },
    /* 1 current         */ [](int p, const ChannelRecord& m) { return ostra_current(p, m.mode, m.range); },
    /* 2 capacitance     */ [](int p, const ChannelRecord& m) { return ostra_capacitance(p, m.range); },
    /* 3 resistance      */ [](int p, const ChannelRecord& m) { return ostra_resistance(p, m.range); },
    /* 4 resistive power */ [](int p, const ChannelRecord& m) {
        ostra_ref_ohm(p, m.refOhm);  // its result is not looked at: the function's decides
        return ostra_power(p);
    },
    /* 5 dB              */ [](int p, const ChannelRecord& m) {
        ostra_ref_ohm(p, m.refOhm);
        return ostra_dB(p);
    },
    /* 6 frequency       */ [](int p, const ChannelRecord&) { return ostra_frequency(p); },
    /* 7 diode           */ [](int p, const ChannelRecord&) { return ostra_diode(p); },
    /* 8 temperature     */ [](int p, const ChannelRecord& m) {
        // The family shows degrees Celsius or Fahrenheit only; a kelvin set-up would be taken
        // as Fahrenheit and stop the first reading as a turned switch.
        return m.mode == 2 ? kResultNotAvailable : ostra_temperature(p, m.mode, m.range);
    },
    /* 9 duty cycle      */ [](int p, const ChannelRecord& m) { return ostra_cycle(p, m.mode); },
    /* 10 pulse width    */ [](int p, const ChannelRecord& m) { return ostra_pulse_width(p, m.mode); },
};

// Full scale from the over-range text: the position of its decimal point (dp), its prefix
// letter and its character 1 (t1). "special" is the wide-input variant: instrument type 0 on
// an ac or ac+dc coupling, or type 14. Where the point sits in no position the instrument's
// over-range texts use, the largest full scale of the function is taken.
constexpr ScaleRule kFullScale[] = {
    {.measType = 0, .special = 1, .mode = 0, .dp = -1, .value = 1000},
    {.measType = 0, .special = 1, .dp = -1, .value = 750},
    {.measType = 0, .special = 1, .dp = 3, .value = 5},
    {.measType = 0, .special = 1, .dp = 4, .value = 50},
    {.measType = 0, .special = 1, .range = 1, .value = 0.5},
    {.measType = 0, .special = 1, .value = 500},
    {.measType = 0, .dp = 2, .value = 5},
    {.measType = 0, .dp = 3, .value = 50},
    {.measType = 0, .range = 1, .dp = 4, .value = 0.5},
    {.measType = 0, .dp = 4, .value = 500},
    {.measType = 0, .mode = 0, .value = 1000},
    {.measType = 0, .type = 1, .value = 1000},
    {.measType = 0, .value = 750},
    {.measType = 1, .special = 1, .dp = 3, .value = 0.005},
    {.measType = 1, .special = 1, .dp = 4, .prefix = 'm', .value = 0.05},
    {.measType = 1, .special = 1, .dp = 4, .value = 50},
    {.measType = 1, .special = 1, .dp = 5, .value = 0.5},
    {.measType = 1, .special = 1, .value = 50},
    {.measType = 1, .dp = 2, .value = 0.005},
    {.measType = 1, .dp = 3, .prefix = 'm', .value = 0.05},
    {.measType = 1, .dp = 3, .value = 10},
    {.measType = 1, .prefix = 'm', .value = 0.5},
    {.measType = 1, .value = 0.0005},
    {.measType = 2, .dp = -1, .value = 0.005},
    {.measType = 2, .dp = 3, .value = 5e-6},
    {.measType = 2, .dp = 4, .prefix = 'n', .value = 5e-8},
    {.measType = 2, .dp = 4, .prefix = '\xB5', .value = 5e-5},
    {.measType = 2, .dp = 4, .value = 0.05},
    {.measType = 2, .prefix = 'n', .value = 5e-7},
    {.measType = 2, .value = 0.0005},
    {.measType = 3, .dp = 2, .prefix = 'k', .value = 5e3},
    {.measType = 3, .dp = 2, .value = 5e6},
    {.measType = 3, .dp = 3, .prefix = 'k', .t1 = ' ', .value = 5e3},
    {.measType = 3, .dp = 3, .prefix = 'k', .value = 5e4},
    {.measType = 3, .dp = 3, .t1 = ' ', .value = 5e6},
    {.measType = 3, .dp = 3, .value = 5e7},
    {.measType = 3, .dp = 4, .prefix = ' ', .value = 500},
    {.measType = 3, .dp = 4, .prefix = 'k', .t1 = ' ', .value = 5e4},
    {.measType = 3, .dp = 4, .prefix = 'k', .value = 5e5},
    {.measType = 3, .dp = 4, .prefix = 'M', .value = 5e7},
    {.measType = 3, .dp = 5, .prefix = 'k', .t1 = ' ', .value = 5e5},
    {.measType = 3, .dp = 5, .prefix = ' ', .value = 500},
    {.measType = 3, .value = 5e7},  // the largest resistance full scale
    {.measType = 4, .value = 99999},
    {.measType = 5, .value = 87.51},
    {.measType = 6, .value = 500000},
    {.measType = 7, .value = 2.0},
    {.measType = 8, .mode = 0, .value = 999.9},
    {.measType = 8, .value = 1832.0},
    {.measType = 9, .value = 99.99},
    {.measType = 10, .value = 12.5},
};
constexpr int kNegated[] = {0, 1};  // voltage and current: negative for result 305
constexpr int kTypeSpecialAc = 0;   // with a coupling other than dc

double FullScale(const ChannelRecord& m, int result) {
    const std::string t = ReadingField(ostra_smeasure);
    const int type = m.family;
    ScaleInputs in;
    in.measType = m.measType;
    in.special = (type == kTypeSpecialAc && m.mode != 0) || type == kTypeWide ? 1 : 0;
    in.range = m.range;
    in.mode = m.mode;
    in.type = type;
    in.result = result;
    in.dp = PointPosition(t, 6);
    in.prefix = CharAt(t, 7);
    in.t1 = CharAt(t, 1);
    return FullScaleFrom(kFullScale, in, kNegated);
}

int Connect(int port, int) {
    int r = kResultNoReply;
    for (int i = 0; i < kConnectAttempts; ++i)
        if ((r = ostra_init(port)) == 0) break;
    return r;
}

// The instrument's type, read with the set-up's status, decides some full-scale values.
int SetUp(ChannelRecord& m) {
    const int r = SetUpByType(kSetUp, m.port, m);
    m.family = ostra_instrument;
    return r;
}

// A reply that came too late for an earlier reading is dropped first: it must never pass for
// this tick's reading.
int Request(const ChannelRecord& m) {
    FlushInQ(m.port);
    return ostra_write_data(m.port, std::string(kReadingRequest), static_cast<int>(kReadingRequest.size()));
}

// From the second attempt on the request goes out again before the reply is read.
int Read(const ChannelRecord& m, int attempt, FamilyReading& r) {
    if (attempt > 0) Request(m);
    int unit = 0;
    const int result = ostra_data(m.port, r.value, unit);
    if (result < 0) return result;
    r.unit = unit;
    r.text = ReadingField(ostra_smeasure);
    return result;
}

int Close(int port) { return ostra_close(port); }

}  // namespace

const FamilyOps kOstraFamily = {Connect, SetUp, Request, Read, nullptr, FullScale, Close, nullptr, nullptr};

}  // namespace kelta
