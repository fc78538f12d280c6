// What the instrument layer needs from the quiro family: set-up per measurement type, the
// reading registers, the recovery after a failed reading, the full-scale rules and the memory.
#include <array>

#include "instrument/family.h"
#include "instrument/full_scale.h"
#include "instrument/link.h"
#include "instrument/memory.h"
#include "instrument/quiro/quiro.h"
#include "instrument/quiro/quiro_protocol.h"
#include "lang/translations.h"
#include "platform/serial.h"

namespace kelta {
namespace {

using namespace quiro;

constexpr int kConnectAttempts = 3;   // the first three speeds of baudTable
constexpr double kSetUpTimeout = 5.0;
constexpr double kNormalTimeout = 1.0;

// Every operation takes the plain port number: a USB instrument's is flagged with +1000.
int Port(int port) { return port % 1000; }

constexpr std::array<SetUpCall, 11> kSetUp = {
    /* 0 voltage         */ [](int p, const ChannelRecord& m) { return quiro_voltage(p, m.mode, m.range, 0); },
    /* 1 current         */ [](int p, const ChannelRecord& m) { return quiro_current(p, m.mode, m.range, 0); },
    /* 2 capacitance     */ [](int p, const ChannelRecord& m) { return quiro_capacitance(p, m.range); },
    /* 3 resistance      */ [](int p, const ChannelRecord& m) { return quiro_resistance(p, 0, m.range); },
    /* 4 resistive power */ [](int p, const ChannelRecord& m) {
        quiro_ref_ohm(p, 0, m.refOhm);  // its result is not looked at: the function's decides
        return m.range == 0 ? quiro_voltage(p, m.mode, 0, 5) : quiro_current(p, m.mode, 0, 5);
    },
    /* 5 dB              */ [](int p, const ChannelRecord& m) {
        quiro_ref_ohm(p, 1, m.refOhm);
        return quiro_voltage(p, m.mode, 0, 3);
    },
    /* 6 frequency       */ [](int p, const ChannelRecord& m) { return quiro_frequency(p, m.range, 2, m.mode); },
    /* 7 diode           */ [](int p, const ChannelRecord&) { return quiro_resistance(p, 2, 1); },
    /* 8 temperature     */ [](int p, const ChannelRecord& m) { return quiro_temperature(p, m.mode, m.range); },
    /* 9 V x A           */ [](int p, const ChannelRecord& m) { return quiro_voltage(p, m.mode, m.range, 6); },
    /* 10 pulse width: not on this family */ nullptr,
};

// Register of the reading of each measurement type: resistive power, dB and V x A are the
// second reading.
constexpr std::array<int, 11> kReadingRegister = {kRegMain, kRegMain,   kRegMain, kRegMain, kRegSecond, kRegSecond,
                                                  kRegMain, kRegMain,   kRegMain, kRegSecond, kRegMain};

int ReadingRegister(int measType) {
    return measType >= 0 && measType < static_cast<int>(kReadingRegister.size())
               ? kReadingRegister[static_cast<std::size_t>(measType)]
               : kRegMain;
}

// Full scale by measurement type: a fixed range gives it directly; automatic ranging (range
// 0) reads it from the decimal point and the prefix of the over-range text.
constexpr ScaleRule kFullScale[] = {
    {.measType = 0, .range = kFixedRange, .power = -2},
    {.measType = 0, .dp = 2, .value = 10, .scaledBy = "m"},
    {.measType = 0, .dp = 3, .value = 100, .scaledBy = "m"},
    {.measType = 0, .value = 1000, .scaledBy = "m"},
    {.measType = 1, .range = 6, .value = 20},
    {.measType = 1, .range = kFixedRange, .power = -4},
    {.measType = 1, .dp = 2, .value = 10, .scaledBy = "m\xB5"},
    {.measType = 1, .dp = 3, .prefix = ' ', .value = 20},
    {.measType = 1, .dp = 3, .value = 100, .scaledBy = "m\xB5"},
    {.measType = 1, .value = 1000, .scaledBy = "m\xB5"},
    {.measType = 2, .range = kFixedRange, .power = -9},
    {.measType = 2, .dp = 4, .value = 10, .scaledBy = "m\xB5n"},
    {.measType = 2, .dp = 5, .value = 100, .scaledBy = "m\xB5n"},
    {.measType = 2, .value = 1000, .scaledBy = "m\xB5n"},
    {.measType = 3, .range = kFixedRange, .power = 2},
    {.measType = 3, .dp = 3, .prefix = 'M', .value = 5e6},
    {.measType = 3, .dp = 2, .value = 10, .scaledBy = "kM"},
    {.measType = 3, .dp = 3, .value = 100, .scaledBy = "kM"},
    {.measType = 3, .value = 1000, .scaledBy = "kM"},
    {.measType = 4, .value = 99999},
    {.measType = 5, .value = 87.51},
    {.measType = 6, .value = 2e6},
    {.measType = 7, .value = 2.6},
    // Temperature by unit (mode 0 degC, 1 degF, 2 K; another mode counts as degC), each end.
    {.measType = 8, .mode = 1, .result = kResultUnderRange, .value = -328},
    {.measType = 8, .mode = 2, .result = kResultUnderRange, .value = 73},
    {.measType = 8, .result = kResultUnderRange, .value = -200},
    {.measType = 8, .mode = 1, .value = 2192},
    {.measType = 8, .mode = 2, .value = 1473},
    {.measType = 8, .value = 1200},
    {.measType = 9, .value = 99.99},
    {.measType = 10, .value = 12.5},
};
constexpr int kNegated[] = {0, 1};  // voltage and current: negative for result 305

int Connect(int port, int ch) {
    if (port > kMaxPortNumber) port = DiscoverUsbPort(ch, port);
    int r = kResultNoReply;
    for (int i = 0; i < kConnectAttempts; ++i)
        if ((r = quiro_init(port, baudTable[static_cast<std::size_t>(i)], 1, 0)) == 0) break;
    return r;
}

int SetUp(ChannelRecord& m) {
    const int port = Port(m.port);
    SetComTime(port, kSetUpTimeout);
    const int r = SetUpByType(kSetUp, port, m);
    SetComTime(port, kNormalTimeout);
    return r;
}

// A reply that came too late for an earlier reading is dropped first: it must never pass for
// this tick's reading.
int Request(const ChannelRecord& m) {
    FlushInQ(Port(m.port));
    return quiro_write_modbus(Port(m.port), ReadingRegister(m.measType), 2);
}

// The reading text with the digits the instrument leaves blank made 0 (positions 1 to 3, to 5
// for capacitance); for the duty cycle the minus sign is moved next to the digits instead.
std::string ReadingText(const ChannelRecord& m) {
    std::string reading = ReadingField(quiro_smeasure);
    if (m.measCode != 15) {
        const int last = m.measCode == 20 ? 5 : 3;
        for (int i = 1; i <= last; ++i)
            if (reading[static_cast<std::size_t>(i)] == ' ') reading[static_cast<std::size_t>(i)] = '0';
    } else if (reading[0] == '-') {
        for (int i = 6; i >= 1; --i)
            if (reading[static_cast<std::size_t>(i)] == ' ') {
                reading[static_cast<std::size_t>(i)] = '-';
                reading[0] = ' ';
                break;
            }
    }
    return reading;
}

int Read(const ChannelRecord& m, int, FamilyReading& r) {
    const int result = quiro_read_measure(Port(m.port), r.value);
    if (result >= 0) r.text = ReadingText(m);
    return result;
}

// The request of the failed reading goes out again, so that the next attempt has a reply to read.
void Recover(const ChannelRecord& m) { Request(m); }

int Close(int port) { return quiro_close(Port(port)); }

int Catalogue(int port, std::vector<CatalogueLine>& lines) {
    if (quiro_catalog_store(Port(port)) != 0) return -1;
    lines = QuiroCatalogueLines();
    return 0;
}

// The recording is read with the instrument in its transfer mode; the two mode writes' results
// are not looked at.
int Transfer(int port, int index, int count, const ImportSink& sink) {
    const int p = Port(port);
    std::string reply;
    DialogModbus(p, kFunctionWrite, kRegTransferMode, 1, "0001", reply);
    const int r = quiro_mem_store(p, index, count, sink);
    DialogModbus(p, kFunctionWrite, kRegTransferMode, 1, "0000", reply);
    return r;
}

}  // namespace

double QuiroFullScale(const ChannelRecord& m, int result) {
    const std::string t = ReadingField(quiro_smeasure);
    ScaleInputs in;
    in.measType = m.measType;
    in.range = m.range;
    in.mode = m.mode;
    in.result = result;
    in.dp = PointPosition(t, 7);
    in.prefix = CharAt(t, 7);
    return FullScaleFrom(kFullScale, in, kNegated);
}

std::vector<CatalogueLine> QuiroCatalogueLines() {
    std::vector<CatalogueLine> lines;
    int k = 0;
    for (int e = 0; e < kStoreEntries; ++e) {
        const StoreRecord& s = Store[static_cast<std::size_t>(e)];
        if (s.type == -1) continue;
        std::string text = "MEM" + std::to_string(k++) + " " + CatalogueDate(s) + "  " + tr::At(tr::typStore, (s.type >> 24) & 0xFF);
        for (int shift = 16; shift >= 0; shift -= 8) text += std::string("  ") + tr::At(tr::typStor3, (s.type >> shift) & 0xFF);
        lines.push_back({text, e});
    }
    return lines;
}

const FamilyOps kQuiroFamily = {Connect, SetUp, Request, Read, Recover, QuiroFullScale, Close, Catalogue, Transfer};

}  // namespace kelta
