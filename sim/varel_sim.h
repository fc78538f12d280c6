#pragma once
// Simulated varel instrument: a bench multimeter taking SCPI-like command lines ended by CR on
// a pseudo-terminal. Bytes before a CR form one command line; empty lines (the CR that clears
// a partial line) are ignored; a line that is no command of the instrument goes to the error
// queue (-113 "Undefined header") and gets no reply. Set-up commands are remembered; queries
// are answered with one line ended by CR:
//
//   *IDN?              the identification, "KELTA LABS, VX-5, SN000001, V1.0" by default
//   MEAS?              a reading: columns 0-6 the main value, 7 its prefix letter ("X" in
//                      column 6 when over range); with a secondary display (SENS:SEC not 0) or
//                      in three-value mode also 8-15 blanks, 16-22 the second value and 23 its
//                      prefix, 24-28 blanks, 29-35 the third value and 36 its prefix. SENS:SEC
//                      1: period, frequency; 2: dB re 1 V, frequency; 3: the dBm reference
//                      (MENU:DBM:IMP, 600 ohms), the level in dBm; 4: peak, crest factor; 5:
//                      negative and positive peak; 6: the power reference (MENU:WATT:IMP, 600
//                      ohms), the resistive power in W; none: the line frequency and the main
//                      value again
//   SYST:ERR?          the oldest queued error, or 0,"No error"; the text ends with LF
//   TRAC:CAT?          one line per recording, separated by LF:
//                        columns 0-4   "MEM<n>" and blanks
//                        columns 5-29  "<d>.<m>.<yy> <hh>:<mm>:<ss>  (<samples>", blanks after
//                        column 30 on  "<interval with six decimals> <type word>"
//   TRAC:VAL? MEM<n>   one line per sample of recording n:
//                        columns 0-4 the sample number (from 0; "%4d " below 10000,
//                        "%5d" from there), 5-12 dd/mm/yy, 14-21
//                        hh:mm:ss, 24-30 the main value with its sign next to the digits,
//                        31 its prefix; in three-value recordings also 40-46 the second value
//                        and 47 its prefix, 53-59 the third value and 60 its prefix (sign in
//                        the field's first column)
//
// A value field is a sign ("-" or a blank) and six characters of digits: the main value of a
// reading with the decimals of its range (a leading blank when the value is short, a second
// one written as "0"), every other value with the prefix that brings it to 1..999 and 4, 3 or
// 2 decimals. Readings follow a waveform in the base unit of the function (volts, amperes,
// hertz, ohms, farads, degrees Celsius converted to the unit of UNIT:TEMP); automatic ranging
// picks the smallest range that holds the value, a value above 1.2 times its range is over
// range.
#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sim/pty_instrument.h"
#include "sim/waveform.h"

namespace kelta::sim {

// Faults that change the replies to queries.
enum class VarelFault {
    None,
    Silence,        // no reply at all
    Empty,          // a lone CR
    Garbage,        // a line of characters that are no reading, no identification
    Short,          // the first three characters of the reply
    Long,           // the reply padded with "*" to 200 bytes before its CR
    Unterminated,   // the reply without its CR
};

// A recording held in the instrument's memory.
struct VarelRecording {
    int day = 1, month = 1, year = 2024, hour = 0, minute = 0, second = 0;   // start
    double interval = 1.0;   // seconds between samples
    // Type word: type / 10 is the quantity (0 Vdc, 1 Vac, ... 9 degC ...); type % 10 not 0
    // means three values per sample.
    int type = 0;
    std::vector<double> values1, values2, values3;   // main, second, third (the last two with
                                                      // three values), in base units
    bool ThreeValues() const { return type % 10 != 0; }
    int Samples() const { return static_cast<int>(values1.size()); }
};

struct VarelSimOptions {
    std::string identification;   // empty: DefaultIdentification()
    Waveform waveform;
    bool threeValues = false;     // every reading with three values, whatever SENS:SEC says
    int recordings = 0;           // demonstration recordings loaded into the memory (0..10)
};

class VarelSim : public PtyInstrument {
public:
    static constexpr int kForever = -1;
    static constexpr int kMaxRecordings = 10;
    static constexpr int kMaxSamples = 60000;
    static constexpr double kLineFrequency = 50.0;

    explicit VarelSim(const VarelSimOptions& options = {});
    ~VarelSim() override;

    static std::string DefaultIdentification();

    // ---- behaviour (any thread) ----
    void SetIdentification(const std::string& text);
    void SetWaveform(const Waveform& w);
    void SetThreeValues(bool on);
    // +1 every reading over range, -1 over range negative, 0 normal readings.
    void SetOverRange(int direction);
    // Replies arrive in two chunks a little apart.
    void SetChunkedReplies(bool on);
    // Applies fault to the next `replies` replies to queries (kForever: until ClearFaults).
    void SetFault(VarelFault fault, int replies = kForever);
    void ClearFaults();
    // A memory transfer stops after `records` lines (-1: never); with unplug the cable is
    // pulled there, else the instrument falls silent.
    void SetTransferCut(int records, bool unplug = false);

    // ---- what the program did ----
    std::vector<std::string> Commands() const;   // every non-empty line received, without CR
    std::string Received() const;                // every byte received
    void ClearLog();
    // The argument of the last command with this header ("INP:COUP" -> "AC"); "" when none.
    std::string Setting(const std::string& header) const;
    std::string Function() const;                // "VOLT", "CURR", ...
    int RangeIndex() const;                      // 0 automatic, else the index in its table
    int Secondary() const;

    // ---- memory ----
    // Adds a recording; returns its index, or -1 when the memory holds ten or the recording
    // has more than kMaxSamples samples (or second/third values missing).
    int AddRecording(const VarelRecording& recording);
    void ClearRecordings();
    int RecordingCount() const;

    // The lines the instrument sends (without CR).
    static std::string CatalogLine(int index, const VarelRecording& recording);
    static std::string RecordLine(int sample, const VarelRecording& recording);
    // A value field of 8 characters with the prefix that brings it to 1..999.
    static std::string ValueField(double value);

protected:
    void OnBytes(const char* data, std::size_t size) override;

private:
    struct Outgoing {
        std::string bytes;
        bool unplugAfter = false;
        // A memory transfer: the first `records` lines of this recording, made and written a
        // block at a time, so that the first ones are on the line before the last are made.
        std::shared_ptr<const VarelRecording> transfer;
        int records = 0;
    };
    void HandleLine(const std::string& line, std::vector<Outgoing>& out);
    void Reply(std::string text, std::vector<Outgoing>& out);
    void Reset();
    std::string ReadingReply();
    std::string MainField(double value);
    double WaveValue();
    void QueueError(const std::string& error);

    // Guarded by StateMutex().
    std::string input_;
    std::string received_;
    std::vector<std::string> commands_;
    std::map<std::string, std::string> settings_;
    std::string identification_;
    Waveform wave_;
    bool threeValues_ = false;
    int overRange_ = 0;
    bool chunked_ = false;
    VarelFault fault_ = VarelFault::None;
    int faultReplies_ = 0;
    int cutRecords_ = -1;
    bool cutUnplug_ = false;
    int function_ = 0;     // varel::Function
    int range_ = 0;
    int secondary_ = 0;
    int tempUnit_ = 0;     // 0 degC, 1 degF, 2 K
    long dbmOhms_ = 600;
    long wattOhms_ = 600;
    std::deque<std::string> errors_;
    std::vector<VarelRecording> memory_;
    std::mt19937 rng_{4242};
    long readings_ = 0;  // readings made, for Waveform::overRangeEvery
    std::chrono::steady_clock::time_point t0_;
};

// A simulator of the family (not started), for kelta-sim and the demo mode.
std::unique_ptr<PtyInstrument> MakeVarelSim(const VarelSimOptions& options);

// Loads up to count (at most 10) demonstration recordings.
void LoadVarelDemoRecordings(VarelSim& sim, int count);

}  // namespace kelta::sim
