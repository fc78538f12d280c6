// What the instrument layer needs from the varel family: set-up per measurement type, the
// reading (three values per reply), the recovery after a failed reading, the full-scale
// values from the instrument's own range tables, and the memory.
#include <algorithm>
#include <array>
#include <string_view>

#include "instrument/family.h"
#include "instrument/full_scale.h"
#include "instrument/link.h"
#include "instrument/memory.h"
#include "instrument/varel/varel.h"
#include "instrument/varel/varel_protocol.h"
#include "lang/translations.h"
#include "platform/serial.h"

namespace kelta {
namespace {

using namespace varel;

constexpr int kConnectAttempts = 4;   // every speed of baudTable

constexpr std::array<SetUpCall, 11> kSetUp = {
    /* 0 voltage         */ [](int p, const ChannelRecord& m) { return varel_voltage(p, m.mode, m.range, 0); },
    /* 1 current         */ [](int p, const ChannelRecord& m) { return varel_current(p, m.mode, m.range, 0); },
    /* 2 capacitance     */ [](int p, const ChannelRecord& m) { return varel_capacitance(p, m.range); },
    /* 3 resistance      */ [](int p, const ChannelRecord& m) { return varel_resistance(p, 0, m.range); },
    /* 4 resistive power */ [](int p, const ChannelRecord& m) {
        varel_ref_ohm(p, 0, m.refOhm);  // its result is not looked at: the function's decides
        return m.range == 0 ? varel_voltage(p, m.mode, 0, 6) : varel_current(p, m.mode, 0, 6);
    },
    /* 5 dB              */ [](int p, const ChannelRecord& m) {
        varel_ref_ohm(p, 1, m.refOhm);
        return varel_voltage(p, m.mode, m.range, 3);
    },
    /* 6 frequency       */ [](int p, const ChannelRecord& m) { return varel_frequency(p, m.range, 2, 0); },
    /* 7 diode           */ [](int p, const ChannelRecord&) { return varel_resistance(p, 2, 0); },
    /* 8 temperature     */ [](int p, const ChannelRecord& m) { return varel_temperature(p, m.mode, m.range); },
    /* 9 duty cycle and 10 pulse width: not on this family */ nullptr, nullptr,
};

// Full scale of a fixed range: the range's own value in the instrument's range table; under
// automatic ranging (and for an index outside the table) the largest range.
constexpr std::array<std::span<const double>, 7> kRangeTables = {
    kVoltageRange, kCurrentRange, kCapacitanceRange, kResistanceRange, {}, {}, kFrequencyRange};
// The quantities without ranges.
constexpr ScaleRule kFullScale[] = {
    {.measType = 4, .value = 99999},
    {.measType = 5, .value = 87.51},
    {.measType = 7, .value = 2.0},
    {.measType = 8, .mode = 0, .value = 999.9},
    {.measType = 8, .value = 1832.0},
};
constexpr int kNegated[] = {0, 1};  // voltage and current: negative for result 305

double FullScale(const ChannelRecord& m, int result) {
    if (m.measType >= 0 && m.measType < static_cast<int>(kRangeTables.size()) &&
        !kRangeTables[static_cast<std::size_t>(m.measType)].empty()) {
        const auto table = kRangeTables[static_cast<std::size_t>(m.measType)];
        const double v = m.range > 0 && m.range < static_cast<int>(table.size())
                             ? table[static_cast<std::size_t>(m.range)]
                             : *std::max_element(table.begin(), table.end());
        const bool negative = result == kResultUnderRange && (m.measType == 0 || m.measType == 1);
        return negative ? -v : v;
    }
    ScaleInputs in;
    in.measType = m.measType;
    in.mode = m.mode;
    in.result = result;
    return FullScaleFrom(kFullScale, in, kNegated);
}

int Connect(int port, int) {
    int r = kResultNoReply;
    for (int i = 0; i < kConnectAttempts; ++i)
        if ((r = varel_init(port, baudTable[static_cast<std::size_t>(i)], 1, 0)) == 0) break;
    return r;
}

int SetUp(ChannelRecord& m) { return SetUpByType(kSetUp, m.port, m); }

// A reply holds three values: resistive power and dB read the third, the others the first.
int Read(const ChannelRecord& m, int, FamilyReading& r) {
    double v1 = 0.0, v2 = 0.0, v3 = 0.0;
    const int result = varel_measure(m.port, v1, v2, v3);
    if (result < 0) return result;
    const bool third = m.measCode == 6 || m.measCode == 13;
    r.value = third ? v3 : v1;
    r.text = ReadingField(third ? varel_smeasure3 : varel_smeasure1);
    return result;
}

// A lone CR makes the instrument drop a half-received command.
void Recover(const ChannelRecord& m) { ComWrt(m.port, "\r", 1); }

int Close(int port) { return varel_close(port); }

int Catalogue(int port, std::vector<CatalogueLine>& lines) {
    std::string text;
    if (varel_catalog_store(port, text) != 0) return -1;
    return ParseVarelCatalogue(text, lines);
}

int Transfer(int port, int index, int count, const ImportSink& sink) { return varel_mem_store(port, index, count, sink); }

}  // namespace

int ParseVarelCatalogue(const std::string& text, std::vector<CatalogueLine>& lines) {
    lines.clear();
    if (text.size() < kCatalogMin) return -1;
    int e = 0;
    // Store holds ten recordings; further lines are not listed.
    for (const std::string_view line : CatalogueLines(text)) {
        if (e >= kStoreEntries) break;
        const int entry = e++;  // the entry index is the recording's number on the instrument
        const auto r = ParseCatalogueLine(line);
        if (!r) continue;
        StoreRecord& s = Store[static_cast<std::size_t>(entry)];
        s = {r->day, r->month, r->year, r->hour, r->minute, r->second, r->points, r->interval, r->type};
        std::string t = std::string(line.substr(0, 5)) + CatalogueDate(s) + "  " + tr::At(tr::typStore, s.type / 10);
        const int k = s.type % 10;
        if (k != 0) t += std::string(" & ") + tr::At(tr::typStor2, 2 * k) + " & " + tr::At(tr::typStor2, 2 * k + 1);
        lines.push_back({t, entry});
    }
    return 0;
}

const FamilyOps kVarelFamily = {Connect, SetUp, nullptr, Read, Recover, FullScale, Close, Catalogue, Transfer};

}  // namespace kelta
