#pragma once
// Simulated quiro instrument: a Modbus ASCII slave (address 01) on a pseudo-terminal with the
// family's register map. Function 03 reads and function 10 writes registers; a request with
// a bad LRC, another address or a malformed body gets no reply (as on a real bus); a read or
// write of a register outside the map gets exception 02, a count out of bounds exception 03.
//
// Registers served:
//   0x0002        model code
//   0x6000 0x7001 0x7002 0x7003-04 0x7005-06 0x7007 0x7008 0x7009 0x700A 0x7026
//                 set-up registers, remembered (and readable)
//   0x9006        samples of the selected recording      0x9007  select recording
//   0x901D        first sample of the next block read    0x9176  transfer mode
//   0x909A        catalogue, 10 entries of 10 registers
//   0x90FE        block of up to 60 values, 2 registers each
//   0xA000        main value as an IEEE float, high word first
//   0xA09D 0xA09F main and secondary reading in the reading format
//
// Live readings follow a waveform in the base unit of the function set in 0x7002 (volts,
// amperes, ohms, hertz, farads, degrees Celsius), shown with the powers of ten and decimals of
// the range in 0x7007 (0x7001 for frequency; automatic ranging picks the smallest range that
// holds the value). A value beyond the range is sent as over range.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "instrument/quiro/quiro_protocol.h"
#include "sim/pty_instrument.h"
#include "sim/waveform.h"

namespace kelta::sim {

// Faults that change the next replies (or every reply until cleared).
enum class QuiroFault {
    None,
    Silence,        // no reply at all
    BadLrc,         // LRC pair wrong
    Blank,          // a blank in place of a data digit
    NonHex,         // 'G' in place of a data digit (the LRC computed as if it were 0)
    ExtraChar,      // one character more, before CR LF
    MissingChar,    // the last data digit left out
    Exception,      // exception reply (function | 0x80)
    Oversize,       // a 600-byte frame
    Garbage,        // bytes that are no frame, ended by LF
    Partial,        // the first half of the reply, no CR LF
    NoiseBefore,    // two stray bytes before the ':'
};

// A recording held in the instrument's memory.
struct QuiroRecording {
    std::uint32_t start = 0;           // seconds since 1970-01-01 00:00:00
    std::uint32_t interval = 1;        // seconds between samples
    int function = quiro::kFnVoltage;  // main function code (register 0x7002)
    std::array<int, 3> secondary{};    // lower bytes of the type word, highest first
    int coupling = 1;                  // coupling digit: 0 ac, 1 dc, 2 ac+dc
    int tempUnit = 0;                  // 0 degC, 1 degF, 2 K
    // Values in the reading format, sample after sample: the main value, then one value per
    // non-zero secondary byte.
    std::vector<std::uint32_t> values;
    int ValuesPerSample() const;
    int Samples() const;
};

struct RegisterWrite {
    int reg = 0;
    std::string data;  // the data digits as received
    bool operator==(const RegisterWrite&) const = default;
};

class QuiroSim : public PtyInstrument {
public:
    static constexpr int kForever = -1;

    explicit QuiroSim(int modelCode = quiro::kDefaultFirstModelCode);
    ~QuiroSim() override;

    // ---- model and readings (any thread) ----
    void SetModelCode(int code);
    int ModelCode() const;
    void SetWaveform(const Waveform& w);
    // +1 every reading over range, -1 negative over range, 0 normal readings.
    void SetOverRange(int direction);
    // Replies arrive in two chunks a little apart.
    void SetChunkedReplies(bool on);

    // ---- faults ----
    // Applies fault to `replies` replies (kForever: until ClearFaults), from the reply that
    // follows the next `after` good ones.
    void SetFault(QuiroFault fault, int replies = kForever, int after = 0);
    void ClearFaults();
    void SetExceptionCode(int code);

    // ---- what the program did ----
    std::vector<RegisterWrite> Writes() const;  // every write frame received, in order
    void ClearWrites();
    int RegisterValue(int reg) const;           // a set-up register; -1 when never written
    int Requests() const;                       // well-formed requests received

    // ---- memory ----
    // Adds a recording in the first empty catalogue entry; returns its index or -1 when the
    // ten entries are taken.
    int AddRecording(const QuiroRecording& recording);
    int AddRecording(std::uint32_t start, std::uint32_t interval, int function, int coupling, int tempUnit,
                     const std::vector<double>& values, int power, int decimals);
    void ClearRecording(int index);
    void ClearRecordings();
    int Selected() const;
    int BlockStart() const;

    // Reading-format word of value shown with power of ten `power` and `decimals` decimals;
    // values beyond the 24-bit mantissa are sent as over range (mantissa +-0x7FFFFF).
    static std::uint32_t EncodeReading(double value, int power, int decimals);
    // Over range injected by SetOverRange: no prefix, no decimals.
    static constexpr std::uint32_t kOverPositive = 0x7FFFFF00u;
    static constexpr std::uint32_t kOverNegative = 0x80000100u;  // mantissa -0x7FFFFF

protected:
    void OnBytes(const char* data, std::size_t size) override;

private:
    struct Slot {
        bool used = false;
        QuiroRecording rec;
    };
    std::string HandleFrame(const std::string& frame);  // reply frame, "" for none
    std::string ReadReply(int reg, int count);
    std::string WriteReply(int reg, int count, const std::string& data);
    std::string ApplyFault(const std::string& reply, int function);
    bool Readable(int reg) const;
    bool Writable(int reg) const;
    int Reg(int reg, int fallback) const;
    double WaveValue();
    std::uint32_t LiveReading(bool secondary);
    std::uint32_t MainFloat();

    // Guarded by StateMutex().
    std::string input_;
    int model_;
    Waveform wave_;
    int overRange_ = 0;
    bool chunked_ = false;
    QuiroFault fault_ = QuiroFault::None;
    int faultReplies_ = 0;
    int faultAfter_ = 0;
    int exceptionCode_ = 4;
    std::vector<RegisterWrite> writes_;
    std::map<int, int> regs_;  // set-up registers written so far
    int requests_ = 0;
    std::array<Slot, quiro::kCatalogEntries> memory_{};
    std::mt19937 rng_{12345};
    long readings_ = 0;  // readings made, for Waveform::overRangeEvery
    std::chrono::steady_clock::time_point t0_;
};

}  // namespace kelta::sim
