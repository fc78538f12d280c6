// Exchanges of the quiro driver: the port side of every operation. Framing, validation and
// decoding are in quiro_protocol.cpp.
#include "instrument/quiro/quiro.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "acquisition/records.h"
#include "instrument/quiro/quiro_protocol.h"
#include "model/site_config.h"
#include "platform/popups.h"
#include "platform/serial.h"

namespace kelta {

using namespace quiro;

int modelQuiro = 0;
std::string quiro_smeasure;

namespace {

constexpr int kAttempts = 3;
constexpr int kInputQueue = 5000;
constexpr int kOutputQueue = 512;
constexpr double kIdentifyTimeout = 0.2;
constexpr double kNormalTimeout = 1.0;
constexpr double kCatalogTimeout = 5.0;
constexpr int kCatalogMinReply = 10;  // a reply of this many characters or fewer is no catalogue

struct RegWrite {
    int reg;
    unsigned value;
};

// Writes one register after the other; stops at the first negative result.
int WriteSequence(int port, std::initializer_list<RegWrite> steps) {
    std::string reply;
    for (const RegWrite& s : steps) {
        const int r = DialogModbus(port, kFunctionWrite, s.reg, 1, Hex4(s.value & 0xFFFFu), reply);
        if (r < 0) return r;
    }
    return 0;
}

// Range register value: FFFF (automatic) for range index 0, else the index - 1.
unsigned RangeValue(int range) { return static_cast<unsigned>(range - 1) & 0xFFFFu; }

bool ValidMode(int mode) { return mode >= 0 && mode < static_cast<int>(coupling.size()); }

int VoltageOrCurrent(int port, int function, int mode, int range, int secondary) {
    if (!ValidMode(mode)) return kResultNoReply;  // no coupling for that mode: nothing is sent
    return WriteSequence(port, {{kRegFunction, static_cast<unsigned>(function)},
                                {kRegCoupling, static_cast<unsigned>(coupling[static_cast<std::size_t>(mode)])},
                                {kRegSecondary, static_cast<unsigned>(secondary)},
                                {kRegRange, RangeValue(range)}});
}

}  // namespace

int QuiroFirstModelCode() {
    // The codes are register values: the three of them must fit 16 bits.
    return static_cast<int>(SiteSettingInt("quiroModelFirst", kDefaultFirstModelCode, 0, 0xFFFF - (kModelCodeCount - 1)));
}

int DialogModbus(int port, int function, int reg, int count, const std::string& data, std::string& reply) {
    const std::string request = BuildRequest(function, reg, count, data);
    std::array<char, kReplyBufferSize> buffer{};
    reply.clear();
    int result = 0;
    for (int attempt = 0; attempt < kAttempts && result <= 0; ++attempt) {
        FlushInQ(port);
        FlushOutQ(port);
        const int written = ComWrt(port, request.data(), static_cast<int>(request.size()));
        if (written < 0) {
            result = written;
            continue;
        }
        const int n = ComRdTerm(port, buffer.data(), kMaxReplyRead, '\n');
        if (n < 0) {
            result = n;
            continue;
        }
        if (n == 0) {
            result = 0;  // nothing arrived
            continue;
        }
        // Without its LF (time-out, or 515 bytes and still no end) a reply is cut short.
        const bool ended = n < kMaxReplyRead && ReturnRS232Err() == 0;
        const std::string_view received(buffer.data(), static_cast<std::size_t>(n));
        result = ended ? ValidateReply(received) : kResultBadChecksum;
        reply.assign(received.substr(0, received.size() - 1));  // the CR ends the text
        // An exception reply is the instrument's definite refusal: no point asking again.
        if (result > 0 && IsExceptionReply(reply, function)) return kResultNoReply;
    }
    return result == 0 ? kResultNoReply : result;
}

int quiro_write_modbus(int port, int reg, int count) {
    const std::string request = BuildRequest(kFunctionRead, reg, count);
    const int written = ComWrt(port, request.data(), static_cast<int>(request.size()));
    return written < 0 ? written : 0;
}

int quiro_read_measure(int port, double& value) {
    std::array<char, kReplyBufferSize> buffer{};
    const int n = ComRdTerm(port, buffer.data(), kMaxReplyRead, '\n');
    if (n < 0) return n;
    const int error = ReturnRS232Err();
    if (n == 0 && error != 0) return error;  // nothing read: the time-out
    if (n != kReadingReplyLength || error != 0 || GetInQLen(port) > 0) {
        // Start the next reading clean: discard what is already waiting, at most 100 bytes,
        // without waiting for more.
        const int waiting = std::min(GetInQLen(port), kDrainMax);
        if (waiting > 0) {
            std::array<char, kDrainMax> discard{};
            ComRd(port, discard.data(), waiting);
        }
        return kResultNoReply;
    }
    const LiveReply r = ParseLiveReply(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    if (r.decoded) {
        quiro_smeasure = r.reading.text;
        if (r.reading.result == 0) value = r.reading.value;
    }
    return r.result;
}

int quiro_init(int port, long speed, int /*flag1*/, int /*flag2*/) {
    const int opened = OpenComConfig(port, "", speed, 0, 8, 1, kInputQueue, kOutputQueue);
    if (opened < 0) return opened;
    SetComTime(port, kIdentifyTimeout);
    SetXMode(port, 0);
    SetCTSMode(port, 0);

    std::string reply;
    // No valid reply: the port stays open, the next attempt opens it again.
    if (DialogModbus(port, kFunctionRead, kRegModel, 1, "", reply) <= 0) return kResultNoReply;
    const auto code = RegisterValue(reply, 0);
    if (!code) return kResultNoReply;  // a reply without the model register is no identification
    modelQuiro = *code;
    const int first = QuiroFirstModelCode();
    if (modelQuiro == 0) modelQuiro = first;
    if (modelQuiro < first || modelQuiro >= first + kModelCodeCount) {
        CloseCom(port);
        return kResultNoReply;
    }
    SetComTime(port, kNormalTimeout);
    return 0;
}

// ---- set-up ------------------------------------------------------------------------------

int quiro_voltage(int port, int mode, int range, int secondary) {
    return VoltageOrCurrent(port, kFnVoltage, mode, range, secondary);
}

int quiro_current(int port, int mode, int range, int secondary) {
    return VoltageOrCurrent(port, kFnCurrent, mode, range, secondary);
}

int quiro_frequency(int port, int range, int /*threshold*/, int mode) {
    return WriteSequence(port, {{kRegFunction, kFnFrequency},
                                {kRegFrequencyMode, static_cast<unsigned>(mode)},
                                {kRegSecondary, 0},
                                {kRegFrequencyRange, RangeValue(range)}});
}

int quiro_resistance(int port, int kind, int range) {
    return WriteSequence(port, {{kRegFunction, static_cast<unsigned>(kind + kFnResistance)},
                                {kRegSecondary, 0},
                                {kRegRange, RangeValue(range)}});
}

int quiro_capacitance(int port, int range) {
    return WriteSequence(port, {{kRegFunction, kFnCapacitance}, {kRegRange, RangeValue(range)}});
}

int quiro_temperature(int port, int unit, int sensor) {
    return WriteSequence(port, {{kRegFunction, kFnTemperature},
                                {kRegTempUnit, static_cast<unsigned>(unit)},
                                {kRegSensor, static_cast<unsigned>(sensor)},
                                {kRegRange, 2}});
}

int quiro_ref_ohm(int port, int flag, long ohms) {
    // Flag 0: reference of the resistive power; otherwise (1) the reference of dBm.
    const int reg = flag == 0 ? kRegRefPower : kRegRefDbm;
    std::string reply;
    const int r = DialogModbus(port, kFunctionWrite, reg, 2, Hex8(static_cast<std::uint32_t>(ohms)), reply);
    return r < 0 ? r : 0;
}

// ---- memory ------------------------------------------------------------------------------

int quiro_catalog_store(int port) {
    SetComTime(port, kCatalogTimeout);
    std::string reply;
    int result = DialogModbus(port, kFunctionRead, kRegCatalog, kCatalogRegisters, "", reply);
    if (result > kCatalogMinReply) {
        // Entry e: 40 characters from reply character 7 + 40e. A reply too short to hold
        // all ten (an exception reply, a short answer) leaves Store as it was.
        std::array<CatalogEntry, kCatalogEntries> entries{};
        bool whole = HoldsRegisters(reply, kCatalogRegisters);
        for (int e = 0; whole && e < kCatalogEntries; ++e) {
            const auto parsed = ParseCatalogEntry(
                std::string_view(reply).substr(kFirstValueChar + static_cast<std::size_t>(e) * kEntryChars, kEntryChars));
            if (parsed) entries[static_cast<std::size_t>(e)] = *parsed;
            else whole = false;
        }
        if (whole) {
            for (int e = 0; e < kCatalogEntries; ++e) {
                const CatalogEntry& c = entries[static_cast<std::size_t>(e)];
                StoreRecord& s = Store[static_cast<std::size_t>(e)];
                if (c.empty) {
                    s.type = -1;
                    continue;
                }
                s.points = c.points;
                FormatDate01011970(c.start, s.year, s.month, s.day, s.hour, s.minute, s.second);
                s.interval = static_cast<int>(c.interval);
                s.type = static_cast<int>(c.typeWord);
            }
            result = 0;
        } else {
            result = kResultNoReply;
        }
    }
    SetComTime(port, kNormalTimeout);
    return result;
}

int DecodeMesure(const std::string& record, double& value, int channel) {
    // Characters 0..7: B0 B1 B2 E.
    const auto word = record.size() >= 8 ? ParseHex(std::string_view(record).substr(0, 8)) : std::nullopt;
    if (!word) return kResultNoReply;
    const Decoded d = DecodeRecord(*word);
    quiro_smeasure = d.text;  // the full scale reads the point position and prefix from it
    value = d.result == 0 ? d.value : QuiroFullScale(Mesure[static_cast<std::size_t>(channel & 3)], d.result);
    return d.result;
}

int quiro_mem_store(int port, int index, int count, const ImportSink& sink) {
    if (index < 0 || index >= kStoreEntries) return kResultNoReply;
    const StoreRecord& entry = Store[static_cast<std::size_t>(index)];
    long long t0 = 0;
    ConversionDate01011970(t0, entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second);
    const long long interval = entry.interval;

    std::string reply;
    int r = DialogModbus(port, kFunctionWrite, kRegSelect, 1, Hex4(static_cast<unsigned>(index)), reply);
    if (r < 0) return r;
    r = DialogModbus(port, kFunctionRead, kRegSampleCount, 1, "", reply);
    if (r < 0) return r;
    const auto samples = RegisterValue(reply, 0);
    if (!samples) return kResultNoReply;
    int n = *samples;
    if (n != count) {
        char text[96];
        std::snprintf(text, sizeof text, "Samples = %i (error : %i samples)", n, count);
        ui::MessagePopup("Warning !", text);
    }
    // The sample buffers hold kPointCapacity samples; an instrument may report up to 65535.
    n = std::min(n, kPointCapacity);
    Acq.nbPoints = n;

    // Values per sample: channel 0, then each of channels 1..3 loaded from the record.
    std::array<int, kChannels> target{};
    int k = 0;
    target[static_cast<std::size_t>(k++)] = 0;
    for (int ch = 1; ch < kChannels; ++ch)
        if (Mesure[static_cast<std::size_t>(ch)].fromFile == 1) target[static_cast<std::size_t>(k++)] = ch;
    const int total = n * k;

    int last = 0;
    std::string row;
    for (int j = 0; j < total; j += kBlockValues) {
        if (sink.progress) sink.progress(std::min(100, (j * 100 + 6000) / total));
        r = DialogModbus(port, kFunctionWrite, kRegBlockStart, 1, Hex4(static_cast<unsigned>(j / k)), reply);
        if (r < 0) return r;
        const int m = std::min(kBlockValues, total - j);
        r = DialogModbus(port, kFunctionRead, kRegBlock, 2 * m, "", reply);
        if (r < 0) return r;
        if (!HoldsRegisters(reply, 2 * m)) return kResultNoReply;
        for (int i = 0; i < m; ++i) {
            // Value j + i belongs to sample s; its slot says which channel it goes to.
            const int s = (j + i) / k;
            const int slot = (j + i) % k;
            const int ch = target[static_cast<std::size_t>(slot)];
            double value = 0.0;
            last = DecodeMesure(reply.substr(kFirstValueChar + 8 * static_cast<std::size_t>(i), 8), value, ch);
            if (last < 0) return last;
            if (sink.value) sink.value(s, ch, value);
            if (slot == 0) {
                int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
                FormatDate01011970(t0 + interval * s, year, month, day, hour, minute, second);
                char head[64];
                std::snprintf(head, sizeof head, "%5i %02i/%02i/%04i %02i:%02i:%02i", s, day, month, year, hour, minute,
                              second);
                row = head;
                row += ' ';
            } else {
                row += "   ";
            }
            row += quiro_smeasure;
            if (slot == k - 1 && sink.row) sink.row(s, row);
        }
    }
    return last;
}

// ---- dates, float reading, close ----------------------------------------------------------

void FormatDate01011970(long long seconds, int& year, int& month, int& day, int& hour, int& minute, int& second) {
    const CivilTime t = CivilFromSeconds(seconds);
    year = t.year;
    month = t.month;
    day = t.day;
    hour = t.hour;
    minute = t.minute;
    second = t.second;
}

void ConversionDate01011970(long long& seconds, int year, int month, int day, int hour, int minute, int second) {
    seconds = SecondsSince1970(year, month, day, hour, minute, second);
}

int quiro_measure(int port, double& value) {
    std::string reply;
    const int r = DialogModbus(port, kFunctionRead, kRegFloat, 2, "", reply);
    if (r < 0) return r;
    const auto bits = RegisterPair(reply, 0);  // IEEE float, high byte first
    if (!bits) return kResultNoReply;
    value = static_cast<double>(std::bit_cast<float>(*bits));
    return 0;
}

int quiro_close(int port) { return CloseCom(port); }

}  // namespace kelta
