/*
 * Simulates an instrument that speaks a colon-framed ASCII register protocol with an LRC check:
 * OnBytes cuts frames out of the byte stream, HandleFrame checks them and dispatches to ReadReply
 * or WriteReply, and ApplyFault may then corrupt the reply before it is sent. All protocol state
 * lives in the register map regs_, the recording memory_, the fault counters and the waveform, and
 * every access holds StateMutex(). Live readings come from the waveform, pass through a range
 * table chosen by the function register, and are packed by EncodeReading into a mantissa with
 * prefix power and decimals. Stored recordings are read through the catalog and block registers,
 * with the select and block-start registers choosing which slot and sample.
 */
#include "sim/quiro_sim.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <thread>

namespace kelta::sim {

using namespace quiro;

namespace {

// A range of a function: full scale in the base unit, and how the instrument shows it
// (power of ten of the prefix, decimals).
struct Range {
    double fullScale;
    // Example: {0.1, -3, 2} is the 100.00 mV range; EncodeReading turns 0.1 V into mantissa 10000
    // with two decimals in milli units.
    int power;
    int decimals;
};

// Only the first count entries are valid; the remaining entries of the seven are zero and are
// never picked.
struct RangeTable {
    int count;
    std::array<Range, 7> ranges;
};

// Ranges by main function code; register 0x7007 (0x7001 for frequency) holds index - 1.
constexpr std::array<RangeTable, 8> kRanges = {{
    {5, {{{0.1, -3, 2}, {1, 0, 4}, {10, 0, 3}, {100, 0, 2}, {1000, 0, 1}}}},                      // V
    {6, {{{1e-3, -6, 1}, {1e-2, -3, 3}, {0.1, -3, 2}, {1, 0, 4}, {10, 0, 3}, {20, 0, 3}}}},        // A
    {6, {{{1e3, 0, 1}, {1e4, 3, 3}, {1e5, 3, 2}, {1e6, 3, 1}, {1e7, 6, 3}, {1e8, 6, 2}}}},         // ohm
    {6, {{{1e3, 0, 1}, {1e4, 3, 3}, {1e5, 3, 2}, {1e6, 3, 1}, {1e7, 6, 3}, {1e8, 6, 2}}}},         // continuity
    {1, {{{2.6, 0, 4}}}},                                                                          // diode
    {6, {{{10, 0, 3}, {100, 0, 2}, {1e3, 0, 1}, {1e4, 3, 3}, {1e5, 3, 2}, {1e6, 3, 1}}}},          // Hz
    {6, {{{1e-8, -9, 3}, {1e-7, -9, 2}, {1e-6, -9, 1}, {1e-5, -6, 3}, {1e-4, -6, 2}, {1e-3, -6, 1}}}},  // F
    {1, {{{1200, 0, 1}}}},                                                                         // degC
}};

// Resistive power and VxA (secondary codes 5 and 6), automatic ranging.
constexpr RangeTable kPowerRanges = {
    7, {{{1e-3, -6, 1}, {1e-2, -3, 3}, {0.1, -3, 2}, {1, 0, 4}, {10, 0, 3}, {100, 0, 2}, {1000, 0, 1}}}};
// dBm (secondary code 3).
constexpr RangeTable kDbRanges = {1, {{{100, 0, 2}}}};

// Temperature limits in the unit of register 0x700A: 0 degC, 1 degF, 2 K.
constexpr std::array<double, 3> kTempHigh = {1200, 2192, 1473};
// Indexed by the temperature unit after LiveReading clamps it to 0..2; both arrays hold the same
// limits in each unit.
constexpr std::array<double, 3> kTempLow = {-200, -328, 73};

// Writable registers, each one register wide.
constexpr int kWritable[] = {kRegCoupling, kRegFrequencyRange, kRegFunction, kRegRefDbm, kRegRefDbm + 1,
                             kRegRefPower, kRegRefPower + 1, kRegRange, kRegSecondary, kRegSensor,
                             kRegTempUnit, kRegFrequencyMode, kRegSelect, kRegBlockStart, kRegTransferMode};

// A read of more registers than this, or of none, gets exception 3.
constexpr int kMaxReadCount = 125;
// Each block value is 32 bits and takes two registers, high word first.
constexpr int kMaxBlockRegisters = 2 * kBlockValues;
// A frame with no LF within this many bytes is dropped, so unterminated noise cannot grow input_
// without bound.
constexpr std::size_t kMaxPending = 1024;  // bytes kept while waiting for an LF

// Exception codes sent in ExceptionFrame: unsupported function, unreadable or unwritable address,
// bad count or alignment.
constexpr int kExceptionFunction = 1;
constexpr int kExceptionAddress = 2;
constexpr int kExceptionValue = 3;

// Keeps the last two digits of Hex4 on the low byte: 0x1A5 gives "A5".
std::string Hex2(unsigned v) {
    const std::string h = Hex4(v & 0xFFu);
    return h.substr(2);
}

// LRC of the characters after the ':', any non-hex digit counting as 0.
unsigned LenientLrc(std::string_view body) {
    // Sums each pair of characters as one byte; a trailing odd character is ignored.
    unsigned sum = 0;
    auto digit = [](char c) -> unsigned {
        if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
        if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
        return 0;
    };
    for (std::size_t i = 0; i + 1 < body.size(); i += 2) sum += digit(body[i]) * 16 + digit(body[i + 1]);
    // The two's complement of the low byte of the sum: body "0103" sums to 4 and gives 0xFC.
    return -sum & 0xFFu;
}

// ":" body LRC CR LF.
std::string Frame(const std::string& body) { return ":" + body + Hex2(*Lrc(body)) + "\r\n"; }

// Address 01, the function with its top bit set, then the code: function 3 with code 2 gives
// "018302" plus its LRC.
std::string ExceptionFrame(int function, int code) {
    return Frame("01" + Hex2(static_cast<unsigned>(function) | 0x80u) + Hex2(static_cast<unsigned>(code)));
}

// Smallest range of the table that holds |x|; the fixed one when index is valid.
const Range* PickRange(const RangeTable& t, int index, double x) {
    // A valid fixed index wins; any other index, such as -1 or one at or past count, falls through
    // to automatic ranging.
    if (index >= 0 && index < t.count) return &t.ranges[static_cast<std::size_t>(index)];
    for (int i = 0; i < t.count; ++i)
        if (std::fabs(x) <= t.ranges[static_cast<std::size_t>(i)].fullScale) return &t.ranges[static_cast<std::size_t>(i)];
    // Nothing holds |x|: the top range is returned and Encode then reports over range on it.
    return &t.ranges[static_cast<std::size_t>(t.count - 1)];
}

// Over range keeps the range's prefix and decimals, as the display of the instrument does.
std::uint32_t OverRange(bool negative, int power, int decimals) {
    // The largest 24-bit mantissa, positive or negated, marks over range.
    return JoinReading(negative ? -0x7FFFFF : 0x7FFFFF, power, decimals);
}

std::uint32_t Encode(const Range& r, double x) {
    // The tiny tolerance keeps a value exactly at full scale, off by rounding, from showing as
    // over range.
    if (std::fabs(x) > r.fullScale * (1 + 1e-9)) return OverRange(x < 0, r.power, r.decimals);
    return QuiroSim::EncodeReading(x, r.power, r.decimals);
}

}  // namespace

// One main value per sample plus one for every nonzero secondary code.
int QuiroRecording::ValuesPerSample() const {
    return 1 + static_cast<int>(std::count_if(secondary.begin(), secondary.end(), [](int b) { return b != 0; }));
}

// Integer division: a trailing partial sample is not counted.
int QuiroRecording::Samples() const { return static_cast<int>(values.size()) / ValuesPerSample(); }

QuiroSim::QuiroSim(int modelCode) : model_(modelCode), t0_(std::chrono::steady_clock::now()) {}

// The serving thread calls OnBytes: it must be stopped before this object's members go.
QuiroSim::~QuiroSim() { Stop(); }

// The mantissa counts units of 10^(power - decimals) of the base unit: 5.3 V with power 0 and
// decimals 3 gives e = 3 and mantissa 5300.
std::uint32_t QuiroSim::EncodeReading(double value, int power, int decimals) {
    const int e = decimals - power;
    const double scaled = e >= 0 ? value * std::pow(10.0, e) : value / std::pow(10.0, -e);
    // Infinite or NaN input shows as over range in the sign it carries.
    if (!std::isfinite(scaled)) return OverRange(scaled < 0, power, decimals);
    const double m = std::nearbyint(scaled);
    // The limits stay below the 0x7FFFFF over-range marker so a real value is never mistaken for
    // it.
    if (m > 0x7FFFF0) return OverRange(false, power, decimals);
    if (m < -0x7FFFF1) return OverRange(true, power, decimals);
    return JoinReading(static_cast<std::int32_t>(m), power, decimals);
}

// ---- setters ------------------------------------------------------------------------------

void QuiroSim::SetModelCode(int code) {
    std::lock_guard lock(StateMutex());
    model_ = code;
}

int QuiroSim::ModelCode() const {
    std::lock_guard lock(StateMutex());
    return model_;
}

void QuiroSim::SetWaveform(const Waveform& w) {
    std::lock_guard lock(StateMutex());
    wave_ = w;
}

void QuiroSim::SetOverRange(int direction) {
    std::lock_guard lock(StateMutex());
    overRange_ = direction;
}

void QuiroSim::SetChunkedReplies(bool on) {
    std::lock_guard lock(StateMutex());
    chunked_ = on;
}

void QuiroSim::SetFault(QuiroFault fault, int replies, int after) {
    std::lock_guard lock(StateMutex());
    fault_ = fault;
    faultReplies_ = replies;
    // A negative delay counts as none; a negative replies count never runs out in ApplyFault.
    faultAfter_ = std::max(0, after);
}

// A count of zero makes ApplyFault pass every reply through unchanged.
void QuiroSim::ClearFaults() { SetFault(QuiroFault::None, 0); }

void QuiroSim::SetExceptionCode(int code) {
    std::lock_guard lock(StateMutex());
    exceptionCode_ = code;
}

std::vector<RegisterWrite> QuiroSim::Writes() const {
    std::lock_guard lock(StateMutex());
    return writes_;
}

void QuiroSim::ClearWrites() {
    std::lock_guard lock(StateMutex());
    writes_.clear();
}

int QuiroSim::RegisterValue(int reg) const {
    std::lock_guard lock(StateMutex());
    // -1 tells a register that was never written apart from one written with a value.
    return Reg(reg, -1);
}

int QuiroSim::Requests() const {
    std::lock_guard lock(StateMutex());
    return requests_;
}

int QuiroSim::AddRecording(const QuiroRecording& recording) {
    std::lock_guard lock(StateMutex());
    // Takes the first unused slot; returns -1 when every slot is used.
    for (std::size_t i = 0; i < memory_.size(); ++i) {
        if (memory_[i].used) continue;
        memory_[i].used = true;
        memory_[i].rec = recording;
        return static_cast<int>(i);
    }
    return -1;
}

int QuiroSim::AddRecording(std::uint32_t start, std::uint32_t interval, int function, int couplingDigit,
                           int tempUnit, const std::vector<double>& values, int power, int decimals) {
    QuiroRecording r;
    r.start = start;
    r.interval = interval;
    r.function = function;
    r.coupling = couplingDigit;
    r.tempUnit = tempUnit;
    r.values.reserve(values.size());
    // Every value is packed with the same power and decimals; secondary stays as QuiroRecording's
    // default.
    for (double v : values) r.values.push_back(EncodeReading(v, power, decimals));
    return AddRecording(r);
}

void QuiroSim::ClearRecording(int index) {
    std::lock_guard lock(StateMutex());
    // An index outside the memory is ignored; Slot{} leaves the slot unused and empty.
    if (index >= 0 && index < static_cast<int>(memory_.size())) memory_[static_cast<std::size_t>(index)] = Slot{};
}

void QuiroSim::ClearRecordings() {
    std::lock_guard lock(StateMutex());
    memory_.fill(Slot{});
}

int QuiroSim::Selected() const {
    std::lock_guard lock(StateMutex());
    return Reg(kRegSelect, 0);
}

int QuiroSim::BlockStart() const {
    std::lock_guard lock(StateMutex());
    return Reg(kRegBlockStart, 0);
}

// ---- protocol (instrument thread) ----------------------------------------------------------

void QuiroSim::OnBytes(const char* data, std::size_t size) {
    // Replies are gathered under the state lock and sent after it is released, since Send may wait
    // for the program to read.
    std::vector<std::string> replies;
    bool chunked = false;
    {
        std::lock_guard lock(StateMutex());
        input_.append(data, size);
        for (;;) {
            // Anything before a ':' is line noise.
            const auto colon = input_.find(':');
            // No ':' anywhere: the whole buffer is noise and is dropped.
            if (colon == std::string::npos) {
                input_.clear();
                break;
            }
            // Discards noise ahead of the first ':' so that input_ always starts at a frame.
            input_.erase(0, colon);
            const auto lf = input_.find('\n');
            const auto next = input_.find(':', 1);
            // A new ':' before the end of this frame: the frame was cut off, start again there.
            if (next != std::string::npos && (lf == std::string::npos || next < lf)) {
                input_.erase(0, next);
                continue;
            }
            if (lf == std::string::npos) {
                // An incomplete frame waits for more bytes unless it has passed kMaxPending.
                if (input_.size() > kMaxPending) input_.clear();
                break;
            }
            const std::string frame = input_.substr(0, lf + 1);
            input_.erase(0, lf + 1);
            std::string reply = HandleFrame(frame);
            if (!reply.empty()) replies.push_back(std::move(reply));
        }
        // Copied while locked so the sending loop below needs no lock.
        chunked = chunked_;
    }
    for (const std::string& reply : replies) {
        // Chunked replies are sent in two halves 20 ms apart, so the program must reassemble a
        // frame from several reads.
        if (chunked && reply.size() > 1) {
            Send(reply.substr(0, reply.size() / 2));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Send(reply.substr(reply.size() / 2));
        } else {
            Send(reply);
        }
    }
}

std::string QuiroSim::HandleFrame(const std::string& frame) {
    // frame: ':' address function ... LRC CR LF. Bad frames get no reply, as on a bus.
    std::string_view body(frame);
    body.remove_prefix(1);
    // OnBytes hands over frames that always end in LF; a CR before it is optional.
    body.remove_suffix(1);                                   // LF
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    // At least address, function and LRC, two characters each, and an even count of hex digits.
    if (body.size() < 6 || body.size() % 2 != 0) return {};
    const auto lrc = Lrc(body.substr(0, body.size() - 2));
    const auto sent = ParseHex(body.substr(body.size() - 2));
    // A frame whose LRC does not match gets no reply at all, not an exception.
    if (!lrc || !sent || *lrc != *sent) return {};
    const std::string_view pdu = body.substr(0, body.size() - 2);
    // Only address 1 answers; frames for other addresses are ignored and not counted.
    if (ParseHex(pdu.substr(0, 2)) != 1u) return {};
    // Counts frames that passed the LRC and address checks, including those that end in an
    // exception or no reply.
    ++requests_;
    const int function = static_cast<int>(*ParseHex(pdu.substr(2, 2)));
    std::string reply;
    // A read is exactly address, function, register (4) and count (4): 12 characters.
    if (function == kFunctionRead && pdu.size() == 12) {
        reply = ReadReply(static_cast<int>(*ParseHex(pdu.substr(4, 4))), static_cast<int>(*ParseHex(pdu.substr(8, 4))));
    } else if (function == kFunctionWrite && pdu.size() >= 14) {
        const int reg = static_cast<int>(*ParseHex(pdu.substr(4, 4)));
        const int count = static_cast<int>(*ParseHex(pdu.substr(8, 4)));
        const int bytes = static_cast<int>(*ParseHex(pdu.substr(12, 2)));
        const std::string data(pdu.substr(14));
        // A byte count that disagrees with the register count or the data length is dropped
        // silently.
        if (bytes != 2 * count || data.size() != 4 * static_cast<std::size_t>(count)) return {};
        reply = WriteReply(reg, count, data);
    } else if (function != kFunctionRead && function != kFunctionWrite) {
        reply = ExceptionFrame(function, kExceptionFunction);
    } else {
        return {};
    }
    // Faults apply to every reply, exception frames included.
    return ApplyFault(reply, function);
}

bool QuiroSim::Writable(int reg) const {
    return std::find(std::begin(kWritable), std::end(kWritable), reg) != std::end(kWritable);
}

bool QuiroSim::Readable(int reg) const {
    return reg == kRegModel || Writable(reg) || reg == kRegSampleCount ||
           (reg >= kRegCatalog && reg < kRegCatalog + kCatalogRegisters) ||
           (reg >= kRegBlock && reg < kRegBlock + kMaxBlockRegisters) || reg == kRegFloat || reg == kRegFloat + 1 ||
           (reg >= kRegMain && reg <= kRegSecond + 1);
}

int QuiroSim::Reg(int reg, int fallback) const {
    const auto it = regs_.find(reg);
    return it == regs_.end() ? fallback : it->second;
}

std::string QuiroSim::WriteReply(int reg, int count, const std::string& data) {
    // Recorded before the check, so rejected writes also appear in Writes().
    writes_.push_back({reg, data});
    // All or nothing: every register is checked before any value is stored.
    for (int i = 0; i < count; ++i)
        if (!Writable(reg + i)) return ExceptionFrame(kFunctionWrite, kExceptionAddress);
    for (int i = 0; i < count; ++i) regs_[reg + i] = static_cast<int>(*ParseHex(data.substr(4 * static_cast<std::size_t>(i), 4)));
    // The reply echoes the start register and count.
    return Frame("0110" + Hex4(static_cast<unsigned>(reg)) + Hex4(static_cast<unsigned>(count)));
}

std::string QuiroSim::ReadReply(int reg, int count) {
    // Checks run in order: count, then block alignment, then every address, so a bad count wins
    // over a bad address.
    if (count < 1 || count > kMaxReadCount) return ExceptionFrame(kFunctionRead, kExceptionValue);
    // Block reads must stay inside the block and cover whole values: an even count within
    // kMaxBlockRegisters.
    if (reg >= kRegBlock && reg < kRegBlock + kMaxBlockRegisters &&
        (reg + count > kRegBlock + kMaxBlockRegisters || (count % 2) != 0))
        return ExceptionFrame(kFunctionRead, kExceptionValue);
    for (int a = reg; a < reg + count; ++a)
        if (!Readable(a)) return ExceptionFrame(kFunctionRead, kExceptionAddress);

    // Readings are taken once per request, so both words of a value belong together.
    std::optional<std::uint32_t> main, second, asFloat;
    const int selected = Reg(kRegSelect, 0);
    // A select value outside the catalog leaves no slot, so the sample count and block registers
    // read 0.
    const Slot* slot = selected >= 0 && selected < kCatalogEntries ? &memory_[static_cast<std::size_t>(selected)] : nullptr;

    std::string values;
    for (int a = reg; a < reg + count; ++a) {
        unsigned v = 0;
        if (a == kRegModel) {
            v = static_cast<unsigned>(model_);
        } else if (a == kRegSampleCount) {
            v = slot && slot->used ? static_cast<unsigned>(slot->rec.Samples()) : 0;
        } else if (a >= kRegCatalog && a < kRegCatalog + kCatalogRegisters) {
            // Entry: status (1 empty), samples, type word, start, interval, coupling digit
            // (character 33 = bits 8..11 of register 8), unit digit (register 9 likewise).
            const auto& e = memory_[static_cast<std::size_t>((a - kRegCatalog) / 10)];
            const QuiroRecording& r = e.rec;
            const std::uint32_t type = (static_cast<std::uint32_t>(r.function & 0xFF) << 24) |
                                       (static_cast<std::uint32_t>(r.secondary[0] & 0xFF) << 16) |
                                       (static_cast<std::uint32_t>(r.secondary[1] & 0xFF) << 8) |
                                       static_cast<std::uint32_t>(r.secondary[2] & 0xFF);
            switch ((a - kRegCatalog) % 10) {
                // Status reads 0 for a used slot and 1 for an empty one.
                case 0: v = e.used ? 0 : 1; break;
                case 1: v = e.used ? static_cast<unsigned>(r.Samples()) : 0; break;
                case 2: v = e.used ? type >> 16 : 0; break;
                case 3: v = e.used ? type & 0xFFFF : 0; break;
                case 4: v = e.used ? r.start >> 16 : 0; break;
                case 5: v = e.used ? r.start & 0xFFFF : 0; break;
                case 6: v = e.used ? r.interval >> 16 : 0; break;
                case 7: v = e.used ? r.interval & 0xFFFF : 0; break;
                case 8: v = e.used ? static_cast<unsigned>(r.coupling & 0xF) << 8 : 0; break;
                case 9: v = e.used ? static_cast<unsigned>(r.tempUnit & 0xF) << 8 : 0; break;
            }
        } else if (a >= kRegBlock && a < kRegBlock + kMaxBlockRegisters) {
            const int i = a - kRegBlock;
            std::uint32_t word = 0;
            if (slot && slot->used) {
                // Sample index from the block-start register times values per sample, plus one
                // value per two registers: start 4, two values per sample, offset 5 gives value
                // 10, low word.
                const std::size_t index = static_cast<std::size_t>(Reg(kRegBlockStart, 0)) *
                                              static_cast<std::size_t>(slot->rec.ValuesPerSample()) +
                                          static_cast<std::size_t>(i / 2);
                // Past the end of the recording the registers read 0.
                if (index < slot->rec.values.size()) word = slot->rec.values[index];
            }
            v = i % 2 == 0 ? word >> 16 : word & 0xFFFF;
        } else if (a == kRegFloat || a == kRegFloat + 1) {
            if (!asFloat) asFloat = MainFloat();
            v = a == kRegFloat ? *asFloat >> 16 : *asFloat & 0xFFFF;
        } else if (a == kRegMain || a == kRegMain + 1) {
            if (!main) main = LiveReading(false);
            v = a == kRegMain ? *main >> 16 : *main & 0xFFFF;
        } else if (a == kRegSecond || a == kRegSecond + 1) {
            if (!second) second = LiveReading(true);
            v = a == kRegSecond ? *second >> 16 : *second & 0xFFFF;
        } else {
            // The remaining readable registers are the writable ones: they read back their last
            // stored value, or 0.
            v = static_cast<unsigned>(Reg(a, 0));
        }
        values += Hex4(v & 0xFFFF);
    }
    // Byte count is two per register.
    return Frame("0103" + Hex2(static_cast<unsigned>(2 * count)) + values);
}

std::string QuiroSim::ApplyFault(const std::string& reply, int function) {
    const QuiroFault fault = fault_;
    if (fault == QuiroFault::None || faultReplies_ == 0) return reply;
    // The delay is spent only while a fault is set and has replies left, one reply per step.
    if (faultAfter_ > 0) {
        --faultAfter_;
        return reply;
    }
    // A positive count runs down and clears the fault on its last use; a negative one never
    // reaches zero here.
    if (faultReplies_ > 0 && --faultReplies_ == 0) fault_ = QuiroFault::None;
    // reply: ':' digits LRC(2) CR LF; data digits start at 7 in a read reply.
    const std::size_t end = reply.size() - 4;  // first LRC character
    // Index 7 follows ':', address, function and byte count; shorter replies such as exception
    // frames use the digit just before the LRC instead.
    const std::size_t digit = std::min<std::size_t>(7, end - 1);
    std::string r = reply;
    switch (fault) {
        case QuiroFault::None: break;
        case QuiroFault::Silence: return {};
        case QuiroFault::BadLrc: {
            const unsigned lrc = *ParseHex(r.substr(end, 2));
            // Hex2 keeps the low byte, so an LRC of FF becomes 00.
            r.replace(end, 2, Hex2(lrc + 1));
            break;
        }
        case QuiroFault::Blank: r[digit] = ' '; break;
        case QuiroFault::NonHex:
            r[digit] = 'G';
            // The LRC is recomputed with the 'G' counting as 0, so only the digit itself is bad.
            r.replace(end, 2, Hex2(LenientLrc(std::string_view(r).substr(1, end - 1))));
            break;
        // A '0' after the LRC, just before CR LF.
        case QuiroFault::ExtraChar: r.insert(r.size() - 2, "0"); break;
        // Removes the last digit before the LRC, shortening the data by one character.
        case QuiroFault::MissingChar: r.erase(end - 1, 1); break;
        case QuiroFault::Exception: r = ExceptionFrame(function, exceptionCode_); break;
        // 600 bytes in all: ':', 597 zeros, CR and LF.
        case QuiroFault::Oversize: r = ":" + std::string(597, '0') + "\r\n"; break;
        case QuiroFault::Garbage: r = std::string("\x07\xFF?#garbage!\r\n"); break;
        // The first half only, with no LF, so the program never sees the frame end.
        case QuiroFault::Partial: r = reply.substr(0, reply.size() / 2); break;
        case QuiroFault::NoiseBefore: r = "\x13\x7F" + reply; break;
    }
    return r;
}

// ---- readings -------------------------------------------------------------------------------

double QuiroSim::WaveValue() {
    // Seconds since construction drive the waveform.
    const double t = SignalSeconds(t0_);
    return WaveformValue(wave_, t, rng_);
}

std::uint32_t QuiroSim::MainFloat() {
    double x = WaveValue();
    // The float register follows the temperature unit but ignores ranges and SetOverRange, and
    // samples the waveform separately from the live reading.
    if (Reg(kRegFunction, kFnVoltage) == kFnTemperature) {
        const int unit = Reg(kRegTempUnit, 0);
        if (unit == 1) x = x * 9 / 5 + 32;
        if (unit == 2) x += 273.15;
    }
    return std::bit_cast<std::uint32_t>(static_cast<float>(x));
}

std::uint32_t QuiroSim::LiveReading(bool secondary) {
    // A forced over range applies to main and secondary readings alike.
    if (overRange_ > 0) return kOverPositive;
    if (overRange_ < 0) return kOverNegative;
    const int function = Reg(kRegFunction, kFnVoltage);
    const double x = OverRangeTurn(wave_, readings_, WaveValue());
    if (secondary) {
        switch (Reg(kRegSecondary, 0)) {
            case 3: {  // dBm into the reference of 0x7003
                // The reference spans two registers, high then low; the low word defaults to 600
                // so it is 600 ohm until written, and at least 1 ohm. Example: 1 V gives 1.667 mW,
                // 2.22 dBm, mantissa 222.
                const double ohms = std::max(1, (Reg(kRegRefDbm, 0) << 16) | Reg(kRegRefDbm + 1, 600));
                const double mw = x * x / ohms * 1e3;
                // No signal has no logarithm and shows as negative over range.
                if (mw <= 0) return OverRange(true, 0, 2);
                return Encode(kDbRanges.ranges[0], 10 * std::log10(mw));
            }
            case 5:    // resistive power into the reference of 0x7005
            case 6: {  // V x A
                const double ohms = std::max(1, (Reg(kRegRefPower, 0) << 16) | Reg(kRegRefPower + 1, 600));
                const double w = x * x / ohms;
                // Example: 10 V into 600 ohm is 0.1667 W; the 1 W range (four decimals) holds it
                // and gives 1667.
                return Encode(*PickRange(kPowerRanges, -1, w), w);
            }
            // Other secondary codes read zero.
            default: return EncodeReading(0, 0, 4);
        }
    }
    if (function == kFnTemperature) {
        // Units outside 0..2 are treated as the nearest end, keeping the limit arrays in bounds.
        const int unit = std::clamp(Reg(kRegTempUnit, 0), 0, 2);
        double t = x;
        if (unit == 1) t = x * 9 / 5 + 32;
        if (unit == 2) t = x + 273.15;
        if (t > kTempHigh[static_cast<std::size_t>(unit)]) return OverRange(false, 0, 1);
        if (t < kTempLow[static_cast<std::size_t>(unit)]) return OverRange(true, 0, 1);
        return EncodeReading(t, 0, 1);
    }
    // A function code outside the range tables is shown plainly with four decimals.
    if (function < 0 || function >= static_cast<int>(kRanges.size())) return EncodeReading(x, 0, 4);
    const int rangeReg = function == kFnFrequency ? kRegFrequencyRange : kRegRange;
    // 0xFFFF, the default until written, means automatic ranging; otherwise the register holds the
    // range index, and an index past the table also ranges automatically.
    const int raw = Reg(rangeReg, 0xFFFF);
    const RangeTable& table = kRanges[static_cast<std::size_t>(function)];
    return Encode(*PickRange(table, raw == 0xFFFF ? -1 : raw, x), x);
}

}  // namespace kelta::sim
