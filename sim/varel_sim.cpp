/*
 * Simulates a varel instrument that takes text commands ended by CR on a pseudo-terminal. OnBytes
 * buffers bytes under the state mutex, splits them at each CR and passes each line to HandleLine.
 * HandleLine answers queries through Reply, remembers set-up commands, and queues errors for
 * SYST:ERR?. The replies are collected and sent only after the lock is released. MEAS? builds a
 * reading from the waveform through MainField and ValueField, and TRAC:VAL? queues a memory
 * transfer that is written as record lines in blocks; faults, chunked replies and a cut transfer
 * change what goes out.
 */
#include "sim/varel_sim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <thread>

#include "instrument/varel/varel_protocol.h"

namespace kelta::sim {
namespace {

using namespace varel;

// If input grows beyond this with no CR, OnBytes throws it away.
constexpr std::size_t kMaxPending = 4096;   // bytes kept while waiting for a CR
// QueueError keeps at most this many; later errors are lost until SYST:ERR? reads some out.
constexpr std::size_t kMaxErrors = 10;
// Under the Long fault a reply is padded with '*' to this length; a reply that is already longer
// stays as it is.
constexpr std::size_t kLongReply = 200;
constexpr int kTransferBlock = 64;           // record lines per write of a memory transfer
// A reading is over range above 1.2 times the range's full scale, e.g. above 12 on a range of 10.
constexpr double kOverRangeFactor = 1.2;
// The letter used for power -6 in kPrefixes.
constexpr char kMicro = static_cast<char>(0xB5);

// Fixed ranges of the functions without a range table.
constexpr std::array<double, 2> kContinuityRange = {0, 1000};
// As in the range tables, entry 0 is the automatic slot, so continuity and diode each have a
// single real range.
constexpr std::array<double, 2> kDiodeRange = {0, 10};

// Range table of each function (index 0 automatic), in varel::Function order.
const std::array<std::span<const double>, 8> kRanges = {
    std::span<const double>(kVoltageRange), std::span<const double>(kCurrentRange),
    std::span<const double>(kFrequencyRange), std::span<const double>(kResistanceRange),
    std::span<const double>(kContinuityRange), std::span<const double>(kDiodeRange),
    std::span<const double>(kCapacitanceRange), std::span<const double>()};

struct Prefix {
    int power;
    char letter;
};
// Prefixes from nano to giga; ValueField and MainField clamp power to -9..9 in steps of three, so
// every power they produce has a letter here.
constexpr std::array<Prefix, 7> kPrefixes = {
    {{-9, 'n'}, {-6, kMicro}, {-3, 'm'}, {0, ' '}, {3, 'k'}, {6, 'M'}, {9, 'G'}}};

// Any power not in the table gets a blank, as power 0 does.
char PrefixLetter(int power) {
    for (const Prefix& p : kPrefixes)
        if (p.power == power) return p.letter;
    return ' ';
}

std::string FixedText(double v, int decimals) {
    char buffer[64];
    // Fixed notation with exactly `decimals` digits after the point; if the conversion fails, the
    // text is "0".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Only blanks, tabs and LF are trimmed; the CR was already removed as the line end.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\n");
    return s.substr(b, e - b + 1);
}

std::string Unquote(const std::string& s) {
    // Quotes are removed only when a pair encloses the whole string, so "\"VOLT" is left as it is.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

bool ToNumber(const std::string& s, double& v) {
    // A leading '+' is skipped first, since from_chars does not take one; the whole text must
    // parse, so "1.5V", "+" and "" fail.
    const std::size_t skip = !s.empty() && s[0] == '+' ? 1 : 0;
    const auto r = std::from_chars(s.data() + skip, s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ToInt(const std::string& s, long& v) {
    const std::size_t skip = !s.empty() && s[0] == '+' ? 1 : 0;
    const auto r = std::from_chars(s.data() + skip, s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Six characters of |value| with `decimals` decimals, right-aligned; of two or more leading
// blanks only the first stays (the others become "0"), so that the sign joins the digits.
std::string Magnitude(double a, int decimals) {
    std::string m = FixedText(a, decimals);
    if (m.size() < 6) m.insert(0, 6 - m.size(), ' ');
    // Example: 0.5 with 1 decimal gives "0.5", padded to "   0.5", then " 000.5"; 25.3 gives "
    // 025.3".
    for (std::size_t i = 1; i + 1 < m.size() && m[i] == ' '; ++i) m[i] = '0';
    return m;
}

// Two digits of v.
std::string Two(int v) {
    char b[8];
    // The last two digits, made non-negative: 2024 gives "24" and -3 gives "97".
    std::snprintf(b, sizeof b, "%02d", ((v % 100) + 100) % 100);
    return b;
}

std::string Pad(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

struct Stamp {
    int day, month, year, hour, minute, second;
};

// Start of the recording plus `offset` seconds.
Stamp StampAt(const VarelRecording& r, long long offset) {
    using namespace std::chrono;
    // Only the date part becomes a day count; the time of day plus the offset is kept as seconds,
    // so it can carry over into later or earlier days.
    const sys_days start{year_month_day{year{r.year}, month{static_cast<unsigned>(r.month)}, day{static_cast<unsigned>(r.day)}}};
    const long long s = r.hour * 3600LL + r.minute * 60LL + r.second + offset;
    // Floor division, so a negative total moves to the previous day: s = -1 gives days = -1 and a
    // second of day of 86399.
    const long long days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    const long long sod = s - days * 86400;
    const year_month_day d{start + std::chrono::days{days}};
    return {static_cast<int>(static_cast<unsigned>(d.day())), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(d.year()), static_cast<int>(sod / 3600), static_cast<int>(sod / 60 % 60),
            static_cast<int>(sod % 60)};
}

}  // namespace

// ---- construction and settings ------------------------------------------------------------

VarelSim::VarelSim(const VarelSimOptions& options)
    : identification_(options.identification.empty() ? DefaultIdentification() : options.identification),
      wave_(options.waveform),
      threeValues_(options.threeValues),
      t0_(std::chrono::steady_clock::now()) {
    // Reset sets the default function, ranges and settings; the demonstration recordings go in
    // through AddRecording afterwards.
    Reset();
    LoadVarelDemoRecordings(*this, options.recordings);
}

// Calls Stop while the members that OnBytes uses still exist.
VarelSim::~VarelSim() { Stop(); }

std::string VarelSim::DefaultIdentification() { return std::string(kDefaultIdentPrefix) + "SN000001, V1.0"; }

void VarelSim::SetIdentification(const std::string& text) {
    std::lock_guard lock(StateMutex());
    identification_ = text;
}

void VarelSim::SetWaveform(const Waveform& w) {
    std::lock_guard lock(StateMutex());
    wave_ = w;
}

void VarelSim::SetThreeValues(bool on) {
    std::lock_guard lock(StateMutex());
    threeValues_ = on;
}

void VarelSim::SetOverRange(int direction) {
    std::lock_guard lock(StateMutex());
    overRange_ = direction;
}

void VarelSim::SetChunkedReplies(bool on) {
    std::lock_guard lock(StateMutex());
    chunked_ = on;
}

// A positive reply count is used up one per reply in Reply; a negative count lasts until cleared;
// 0 turns the fault off.
void VarelSim::SetFault(VarelFault fault, int replies) {
    std::lock_guard lock(StateMutex());
    fault_ = fault;
    faultReplies_ = replies;
}

void VarelSim::ClearFaults() { SetFault(VarelFault::None, 0); }

// A count of 0 or more limits every later memory transfer to that many record lines, and with
// unplug the simulator unplugs once they are sent; a negative count sends whole recordings.
void VarelSim::SetTransferCut(int records, bool unplug) {
    std::lock_guard lock(StateMutex());
    cutRecords_ = records;
    cutUnplug_ = unplug;
}

std::vector<std::string> VarelSim::Commands() const {
    std::lock_guard lock(StateMutex());
    return commands_;
}

std::string VarelSim::Received() const {
    std::lock_guard lock(StateMutex());
    return received_;
}

void VarelSim::ClearLog() {
    std::lock_guard lock(StateMutex());
    commands_.clear();
    received_.clear();
}

std::string VarelSim::Setting(const std::string& header) const {
    std::lock_guard lock(StateMutex());
    const auto it = settings_.find(header);
    return it == settings_.end() ? std::string() : it->second;
}

std::string VarelSim::Function() const {
    std::lock_guard lock(StateMutex());
    // function_ indexes kFunctionName directly; it is set only by Reset or from a position found
    // in kFunctionName.
    return std::string(kFunctionName[static_cast<std::size_t>(function_)]);
}

int VarelSim::RangeIndex() const {
    std::lock_guard lock(StateMutex());
    return range_;
}

int VarelSim::Secondary() const {
    std::lock_guard lock(StateMutex());
    return secondary_;
}

// ---- memory --------------------------------------------------------------------------------

int VarelSim::AddRecording(const VarelRecording& recording) {
    std::lock_guard lock(StateMutex());
    const std::size_t n = recording.values1.size();
    // A recording is refused once kMaxRecordings are held, or when values1 has more than
    // kMaxSamples entries; the index returned is the n used in MEM<n>.
    if (memory_.size() >= kMaxRecordings || n > static_cast<std::size_t>(kMaxSamples)) return -1;
    // With three values, values2 and values3 need at least as many entries as values1, because
    // RecordLine indexes all three by sample.
    if (recording.ThreeValues() && (recording.values2.size() < n || recording.values3.size() < n)) return -1;
    memory_.push_back(recording);
    return static_cast<int>(memory_.size()) - 1;
}

void VarelSim::ClearRecordings() {
    std::lock_guard lock(StateMutex());
    memory_.clear();
}

int VarelSim::RecordingCount() const {
    std::lock_guard lock(StateMutex());
    return static_cast<int>(memory_.size());
}

std::string VarelSim::CatalogLine(int index, const VarelRecording& r) {
    // The line is "MEM<index>" padded to five columns, then the start date and time and "("
    // followed by the sample count, then padding to column 30, then the interval with six decimals
    // and the type number.
    std::string line = Pad("MEM" + std::to_string(index), 5);
    line += std::to_string(r.day) + "." + std::to_string(r.month) + "." + Two(r.year) + " " + Two(r.hour) + ":" +
            Two(r.minute) + ":" + Two(r.second) + "  (" + std::to_string(r.Samples());
    // Pad only lengthens, so a line already past 30 columns is not cut.
    line = Pad(line, 30);
    line += FixedText(r.interval, 6) + " " + std::to_string(r.type);
    return line;
}

std::string VarelSim::ValueField(double value) {
    const double a = std::fabs(value);
    int power = 0;
    // The engineering power of |value| is log10 divided by three, floored, times three, and
    // clamped to -9..9: 0.0123 gives -1.91/3, floored to -1, so power -3. Zero, infinity and NaN
    // keep power 0.
    if (a > 0 && std::isfinite(a)) power = std::clamp(3 * static_cast<int>(std::floor(std::log10(a) / 3)), -9, 9);
    for (;;) {
        const double s = a / std::pow(10.0, power);
        // The decimals keep the mantissa at six characters: below 10 it gets four (1.2300), below
        // 100 three (12.300), otherwise two (123.00).
        const int decimals = s < 10 ? 4 : s < 100 ? 3 : 2;
        std::string m = FixedText(s, decimals);
        if (m.size() > 6) m = FixedText(s, std::max(0, decimals - 1));   // 9.99996 rounds to 10.000
        if (m.size() > 6 && power < 9) {
            power += 3;   // 999.996 rounds to 1000.0
            continue;
        }
        // This is reached only at power 9, so a thousand giga or more is shown as 999999.
        if (m.size() > 6) m = "999999";   // beyond the largest prefix
        // Shorter text is right-aligned to six characters; the min keeps the count of blanks from
        // going negative.
        m.insert(0, 6 - std::min<std::size_t>(6, m.size()), ' ');
        // The minus sign is kept only when some digit is non-zero, so a negative value that rounds
        // to 0.0000 is shown with a blank sign.
        return std::string(1, value < 0 && m.find_first_not_of("0. ") != std::string::npos ? '-' : ' ') + m +
               PrefixLetter(power);
    }
}

std::string VarelSim::RecordLine(int sample, const VarelRecording& r) {
    // The time stamp is the start plus sample times interval, floored to whole seconds: with an
    // interval of 2, sample 3 is 6 seconds in.
    const Stamp t = StampAt(r, static_cast<long long>(std::floor(sample * r.interval)));
    // Sample number in columns 0-4, set off from the date by a blank while it has four digits.
    char head[32];
    // Example: 42 gives "  42 " and 12345 gives "12345"; numbers wrap at 100000.
    std::snprintf(head, sizeof head, sample < 10000 ? "%4d " : "%5d", sample % 100000);
    std::string line = head;
    line += Two(t.day) + "/" + Two(t.month) + "/" + Two(t.year) + " " + Two(t.hour) + ":" + Two(t.minute) + ":" +
            Two(t.second) + "  ";
    // sample must be below the size of values1, and of values2 and values3 when there are three
    // values.
    const auto i = static_cast<std::size_t>(sample);
    // Main value: the sign next to the digits (ValueField has no leading blank in its digits).
    line += ValueField(r.values1[i]);
    if (r.ThreeValues()) {
        line += std::string(8, ' ') + ValueField(r.values2[i]) + std::string(5, ' ') + ValueField(r.values3[i]);
    }
    return line;
}

// ---- readings ------------------------------------------------------------------------------

double VarelSim::WaveValue() {
    // Seconds elapsed since t0_, which is set when the simulator is constructed.
    const double t = SignalSeconds(t0_);
    return WaveformValue(wave_, t, rng_);
}

std::string VarelSim::MainField(double x) {
    // Temperature: one decimal, no prefix, over range beyond -200 .. 1200 degC.
    if (function_ == kTemp) {
        const double c = x;
        double t = x;
        if (tempUnit_ == 1) t = x * 9 / 5 + 32;
        if (tempUnit_ == 2) t = x + 273.15;
        // SetOverRange forces over range in either direction; otherwise only the Celsius limits
        // cause it, and the digits become XXXX.X.
        const bool over = overRange_ != 0 || c < -200 || c > 1200;
        const char sign = (overRange_ < 0 || (overRange_ == 0 && t < 0)) ? '-' : ' ';
        return std::string(1, sign) + (over ? std::string("XXXX.X") : Magnitude(std::fabs(t), 1)) + ' ';
    }
    const auto table = kRanges[static_cast<std::size_t>(function_)];
    const double a = std::fabs(x);
    // A fixed range index is clamped to the table's real entries, 1 to size - 1.
    std::size_t r = static_cast<std::size_t>(std::clamp(range_, 1, static_cast<int>(table.size()) - 1));
    // If no entry holds the value, the largest range is kept.
    if (range_ <= 0) {   // automatic: the smallest range that holds the value
        r = table.size() - 1;
        for (std::size_t i = 1; i < table.size(); ++i) {
            if (a <= table[i]) {
                r = i;
                break;
            }
        }
    }
    const double full = table[r];
    // The full scale's power, as a multiple of three; the 1e-9 nudge keeps an exact 1000 at power
    // 3 if log10 falls just below 3. A full scale of 400 gives power 0.
    const int power = std::clamp(3 * static_cast<int>(std::floor(std::log10(full * (1 + 1e-9)) / 3)), -9, 9);
    const double scaled = full / std::pow(10.0, power);
    const int intDigits = scaled < 10 ? 1 : scaled < 100 ? 2 : 3;
    // Five digits in all: a scaled full scale of 400 gets 2 decimals (400.00), and one of 4 gets 4
    // (4.0000).
    const int decimals = 5 - intDigits;
    const bool over = overRange_ != 0 || a > kOverRangeFactor * full;
    const char sign = (overRange_ < 0 || (overRange_ == 0 && x < 0)) ? '-' : ' ';
    std::string digits;
    if (over) {
        digits = std::string(6, 'X');
        // The point stays where the range puts it: with 2 decimals the text is XXX.XX.
        digits[static_cast<std::size_t>(5 - decimals)] = '.';
    } else {
        digits = Magnitude(a / std::pow(10.0, power), decimals);
    }
    return std::string(1, sign) + digits + PrefixLetter(power);
}

std::string VarelSim::ReadingReply() {
    const double x = OverRangeTurn(wave_, readings_, WaveValue());
    std::string reply = MainField(x);
    // With neither three values nor a secondary display, only the main field is sent; otherwise
    // two ValueFields follow, after eight and then five blanks.
    if (!threeValues_ && secondary_ == 0) return reply;
    // Second and third values of each secondary display (the pairs the catalogue names: s Hz,
    // dB Hz, Ohm dBm, Pk CF, PkMin PkMax, Ohm W); without one, the line frequency and the main
    // value again.
    const double peak = std::fabs(x) * std::numbers::sqrt2;
    const double f = kLineFrequency;
    double second = f, third = x;
    switch (secondary_) {
        case 1: second = 1 / f; third = f; break;
        // Decibels of |x| relative to 1, floored at 1e-15, so zero gives -300 rather than minus
        // infinity.
        case 2: second = 20 * std::log10(std::max(std::fabs(x), 1e-15)); third = f; break;
        case 3: {
            // An impedance setting below 1, including 0 and negative values, is taken as 1, so the
            // division stays defined.
            const double ohms = static_cast<double>(std::max(1L, dbmOhms_));
            second = ohms;
            // Example: x = 1 V into 600 ohms gives 10 log10(1/600*1000) = 2.22.
            third = 10 * std::log10(std::max(x * x / ohms * 1e3, 1e-15));
            break;
        }
        // peak is |x| times sqrt 2, and the third value is that factor itself.
        case 4: second = peak; third = std::numbers::sqrt2; break;
        case 5: second = -peak; third = peak; break;
        case 6: {
            const double ohms = static_cast<double>(std::max(1L, wattOhms_));
            second = ohms;
            // For current the power is x squared times R, otherwise x squared over R: 2 V into 600
            // ohms gives 0.00667.
            third = function_ == kCurr ? x * x * ohms : x * x / ohms;
            break;
        }
        default: break;
    }
    reply += std::string(8, ' ') + ValueField(second) + std::string(5, ' ') + ValueField(third);
    return reply;
}

// ---- commands ------------------------------------------------------------------------------

void VarelSim::Reset() {
    function_ = kVolt;
    range_ = 0;
    secondary_ = 0;
    tempUnit_ = 0;
    // Both impedances start at 600 until MENU:DBM:IMP or MENU:WATT:IMP sets them.
    dbmOhms_ = 600;
    wattOhms_ = 600;
    settings_.clear();
}

void VarelSim::QueueError(const std::string& error) {
    // Errors beyond kMaxErrors are dropped without notice.
    if (errors_.size() < kMaxErrors) errors_.push_back(error);
}

void VarelSim::Reply(std::string text, std::vector<Outgoing>& out) {
    VarelFault fault = VarelFault::None;
    // A fault applies only while its count is non-zero; a positive count is used up here and
    // clears the fault when it reaches zero.
    if (fault_ != VarelFault::None && faultReplies_ != 0) {
        fault = fault_;
        if (faultReplies_ > 0 && --faultReplies_ == 0) fault_ = VarelFault::None;
    }
    switch (fault) {
        case VarelFault::None: text += '\r'; break;
        case VarelFault::Silence: return;
        case VarelFault::Empty: text = "\r"; break;
        case VarelFault::Garbage: text = "#?*@!abc&%\x01\xFE\r"; break;
        // Keeps at most the first three characters of the reply.
        case VarelFault::Short: text = text.substr(0, 3) + '\r'; break;
        case VarelFault::Long:
            if (text.size() < kLongReply) text.append(kLongReply - text.size(), '*');
            text += '\r';
            break;
        // The text is sent with no CR.
        case VarelFault::Unterminated: break;
    }
    // A plain reply: no unplug, no transfer and no record count.
    out.push_back({std::move(text), false, nullptr, 0});
}

void VarelSim::HandleLine(const std::string& raw, std::vector<Outgoing>& out) {
    // Blank lines are ignored and are not logged as commands.
    const std::string line = Trim(raw);
    if (line.empty()) return;
    commands_.push_back(line);
    const auto blank = line.find(' ');
    // Upper-casing only the header lets commands match in any case; the argument keeps its case,
    // and FUNC and UNIT:TEMP upper-case it themselves.
    const std::string header = Upper(line.substr(0, blank));
    const std::string argument = blank == std::string::npos ? std::string() : Trim(line.substr(blank + 1));

    if (header == "*IDN?") return Reply(identification_, out);
    if (header == "MEAS?") return Reply(ReadingReply(), out);
    if (header == "SYST:ERR?") {
        std::string e = "0,\"No error\"";
        if (!errors_.empty()) {
            e = errors_.front();
            errors_.pop_front();
        }
        // The oldest queued error is answered first; the newline goes before the CR that Reply
        // adds.
        return Reply(e + '\n', out);
    }
    if (header == "TRAC:CAT?") {
        std::string text;
        for (std::size_t i = 0; i < memory_.size(); ++i) {
            // Entries are joined by LF, and only the whole catalogue ends in CR; an empty memory
            // sends a lone CR.
            if (i > 0) text += '\n';
            text += CatalogLine(static_cast<int>(i), memory_[i]);
        }
        return Reply(text, out);
    }
    if (header == "TRAC:VAL?") {
        long n = -1;
        const std::string arg = Upper(argument);
        // The argument must be MEM followed by the index of a held recording, e.g. MEM0 or mem2;
        // anything else queues -222 and sends nothing.
        if (arg.rfind("MEM", 0) != 0 || !ToInt(arg.substr(3), n) || n < 0 ||
            n >= static_cast<long>(memory_.size())) {
            QueueError("-222,\"Data out of range\"");
            return;
        }
        const VarelRecording& r = memory_[static_cast<std::size_t>(n)];
        const int samples = cutRecords_ >= 0 ? std::min(cutRecords_, r.Samples()) : r.Samples();
        // A copy of the recording goes into a shared pointer, so it can be written after the lock
        // is released even if memory changes meanwhile.
        out.push_back({std::string(), cutRecords_ >= 0 && cutUnplug_, std::make_shared<const VarelRecording>(r), samples});
        return;
    }
    // *RST restores the function, ranges and settings, but keeps memory, queued errors and logs.
    if (header == "*RST") return Reset();
    if (header == "TRAC:DEL:ALL") {
        memory_.clear();
        return;
    }

    // Set-up commands: remembered with their argument.
    static const std::vector<std::string> kSetup = {
        "FUNC", "INP:COUP", "RANG:AUTO", "RANG:AUTO:PEAK", "RANG", "SENS:SEC", "FREQ:THR:VOLT:RANG",
        "UNIT:TEMP", "TEMP:TRAN", "MENU:WATT:IMP", "MENU:DBM:IMP", "MENU:REJEC", "FILT", "INP:IMP",
        "SYST:DATE", "SYST:TIME", "SYST:BEEP:STAT", "DISP:CONT", "HCOPY:RATE", "HCOPY:STAT",
        "CALC:MATH:MFUNC", "CALC:MATH:RANG", "CALC:MATH:MAF", "CALC:MATH:MBF", "CALC:MATH:MCOEFF",
        "CALC:MATH:MUN", "CALC:MATH:STAT", "TRAC:RATE", "TRAC:POIN", "TRAC:STO:STAT", "SYST:LOC"};
    // An unknown header queues -113 and is not stored.
    if (std::find(kSetup.begin(), kSetup.end(), header) == kSetup.end()) {
        QueueError("-113,\"Undefined header\"");
        return;
    }
    // The raw argument is stored before it is checked, so a rejected value is still reported by
    // Setting.
    settings_[header] = argument;

    double number = 0;
    long integer = 0;
    if (header == "FUNC") {
        const std::string name = Upper(Unquote(argument));
        const auto it = std::find(kFunctionName.begin(), kFunctionName.end(), name);
        if (it == kFunctionName.end()) return QueueError("-224,\"Illegal parameter value\"");
        function_ = static_cast<int>(it - kFunctionName.begin());
        // A new function returns to automatic ranging, since range indexes differ from table to
        // table.
        range_ = 0;
    } else if (header == "RANG:AUTO" || header == "RANG:AUTO:PEAK") {
        range_ = 0;
    } else if (header == "RANG") {
        const auto table = kRanges[static_cast<std::size_t>(function_)];
        if (!ToNumber(argument, number)) return QueueError("-224,\"Illegal parameter value\"");
        for (std::size_t i = 1; i < table.size(); ++i) {
            // A relative match within one part per million, so "10", "1e1" and "10.0000001" all
            // select a range whose full scale is 10.
            if (std::fabs(table[i] - number) <= table[i] * 1e-6) {
                range_ = static_cast<int>(i);
                // Returns here, so a match does not reach the out-of-range error below.
                return;
            }
        }
        QueueError("-222,\"Data out of range\"");
    } else if (header == "SENS:SEC") {
        // An argument that does not parse leaves secondary_ as it was and queues no error, as with
        // UNIT:TEMP and the impedances.
        if (ToInt(argument, integer)) secondary_ = static_cast<int>(integer);
    } else if (header == "UNIT:TEMP") {
        const auto it = std::find(kTempUnit.begin(), kTempUnit.end(), Upper(argument));
        if (it != kTempUnit.end()) tempUnit_ = static_cast<int>(it - kTempUnit.begin());
    } else if (header == "MENU:DBM:IMP") {
        if (ToInt(argument, integer)) dbmOhms_ = integer;
    } else if (header == "MENU:WATT:IMP") {
        if (ToInt(argument, integer)) wattOhms_ = integer;
    }
}

void VarelSim::OnBytes(const char* data, std::size_t size) {
    std::vector<Outgoing> out;
    bool chunked = false;
    {
        std::lock_guard lock(StateMutex());
        received_.append(data, size);
        input_.append(data, size);
        // Each complete line is handled in arrival order; the text after the last CR stays in
        // input_ for the next call.
        for (auto cr = input_.find('\r'); cr != std::string::npos; cr = input_.find('\r')) {
            HandleLine(input_.substr(0, cr), out);
            input_.erase(0, cr + 1);
        }
        if (input_.size() > kMaxPending) input_.clear();   // no line ever ends: line noise
        // The flag is copied under the lock, so sending uses the value that was in force when the
        // bytes arrived.
        chunked = chunked_;
    }
    // Sending happens outside the lock, so a long transfer does not hold the state mutex.
    for (const Outgoing& o : out) {
        if (o.transfer) {
            // Each Send carries kTransferBlock record lines, so 200 records go out as 64, 64, 64
            // and 8 lines; the loop stops between blocks once the simulator is no longer running.
            for (int first = 0; first < o.records && Running(); first += kTransferBlock) {
                std::string block;
                for (int i = first; i < std::min(first + kTransferBlock, o.records); ++i)
                    block += RecordLine(i, *o.transfer) + '\r';
                Send(block);
            }
        } else if (chunked && o.bytes.size() > 1) {
            // An 11-byte reply goes out as 5 bytes, a 2 ms pause, then the other 6.
            Send(o.bytes.substr(0, o.bytes.size() / 2));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Send(o.bytes.substr(o.bytes.size() / 2));
        } else {
            Send(o.bytes);
        }
        // After an unplugging transfer, any replies still in out are never sent.
        if (o.unplugAfter) {
            Unplug();
            return;
        }
    }
}

// ---- factory and demonstration -------------------------------------------------------------

std::unique_ptr<PtyInstrument> MakeVarelSim(const VarelSimOptions& options) {
    return std::make_unique<VarelSim>(options);
}

void LoadVarelDemoRecordings(VarelSim& sim, int count) {
    // Clamped so a negative count loads nothing and no more than kMaxRecordings recordings are
    // added.
    count = std::clamp(count, 0, VarelSim::kMaxRecordings);
    for (int i = 0; i < count; ++i) {
        // Recording i: starts on 1 + i March 2024 at 09:00:00, one sample every 1 + i seconds.
        VarelRecording r;
        r.day = 1 + i;
        r.month = 3;
        r.year = 2024;
        r.hour = 9;
        r.interval = 1 + i;
        // Recording i has 200 + 100 i samples, with one sine period every 50 samples.
        const int samples = 200 + 100 * i;
        const double w = 2 * std::numbers::pi / 50;
        for (int s = 0; s < samples; ++s) {
            switch (i % 3) {
                case 0:   // dc voltage around 0.2 i volts
                    r.type = 0;
                    r.values1.push_back(0.2 * i + 1.5 * std::sin(w * s));
                    break;
                case 1: {   // ac voltage with its dBm reference and level (three values)
                    r.type = 13;
                    const double v = 1.0 + 0.5 * std::sin(w * s);
                    r.values1.push_back(v);
                    r.values2.push_back(600);
                    // The third value is the dBm level of v into 600 ohms, computed as
                    // ReadingReply does for secondary 3: v = 1 gives 2.22.
                    r.values3.push_back(10 * std::log10(v * v / 600 * 1e3));
                    break;
                }
                default:   // temperature in degrees Celsius
                    r.type = 90;
                    r.values1.push_back(20 + 5 * std::sin(w * s));
                    break;
            }
        }
        sim.AddRecording(r);
    }
}

}  // namespace kelta::sim
