#pragma once
// Simulated ostra instrument: a handheld multimeter with a rotary switch, speaking the
// family's coded messages on a pseudo-terminal (requests ended by CR).
//
//   "35"  status: type, switch position, current function, range, flags, battery; 10
//         characters (status version 0) or 14 (version 1), then CR
//   "30"  reading: sign, six display characters ('X' last when over range), prefix, unit
//         character and three qualifiers, then CR
//   set-ups ("21c", "20x", "22x", "218", "229", "239", "23=", "23;dddd", "24:n", "24::")
//         are applied and answered with ACK (6) when the switch position and the type allow
//         them, else refused with NAK (21) and not applied
//
// Switch positions (the function each selects; set-ups pick among what the position offers):
//    0 resistance          1 capacitance, diode      2 continuity (ohms, no set-up)
//    3 temperature (type 1 only by message)          4 volts ac, dB (not types 0, 14)
//    5 millivolts dc / ac+dc   6 volts dc / ac+dc, resistive power (type 2)     7 off: silent
//    8 current, ranges 0..3 or automatic     9 current, 10 A (range 5)
//   10 11 12 13 current, fixed ranges 1, 2, 3 and 0          14 frequency (type 14)
//   Frequency and duty cycle: type 0 and 3 at position 4; types 1 and 2 at 4, 5, 6, 8, 9;
//   type 14 frequency at 14 and no duty cycle; other types anywhere. Pulse width: type 2 at
//   4, 5, 6, 8, 9. Type 14 selects resistance, capacitance, diode and (outside position 5) dc
//   or ac+dc only with its buttons (SetFunction), not by message. "22<" selects duty cycle
//   mode 0 and pulse width mode 2 alike: the instrument shows it as duty cycle (%).
//
// Readings follow the waveform x, shown as: volts x; millivolt position 0.1 x V; current
// 0.01 x A (10 A position: x A); resistance 1000 |x| ohm; capacitance 1e-6 |x| F; diode
// 0.6 |x| V; temperature 25 x degC (or its degF); dB 10 log10(x^2 / Rref / 1 mW); resistive
// power x^2 / Rref VA (Rref from "23;", 600 ohm until set); frequency 1000 |x| Hz; duty
// cycle 50 |x| %; pulse width 0.001 |x| s. Automatic ranging picks the smallest range that
// holds the value; a value beyond a fixed range, or the top range, is shown over range.
// Volts and amperes have five digits, four on type 14 and on type 0 outside dc. A positive
// value has a blank sign.
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sim/pty_instrument.h"
#include "sim/waveform.h"

namespace kelta::sim {

// Faults that change the next replies (or every reply until cleared).
enum class OstraFault {
    None,
    Silence,       // no reply to anything
    Nak,           // NAK alone in place of every reply; set-ups not applied
    NakThenReply,  // NAK, then the status or reading it stands for; set-ups NAK and not applied
    NoAck,         // set-ups applied but never acknowledged
    Garbage,       // line noise without a CR in place of every reply; set-ups not applied
    ShortStatus,   // statuses of 3 characters
    Oversize,      // statuses and readings padded to 200 bytes before their CR
    NonDigits,     // a letter among the digits of readings and of the battery value
};

struct OstraSimOptions {
    int type = 0;           // instrument type: 0, 1, 2, 3 or 14 (others: 0..15 as they come)
    int position = 6;       // rotary switch, 0..14
    int statusVersion = 1;  // 0: 10-character status; 1: 14 characters with the battery value
    int battery = 456;      // 0..9999
    Waveform waveform;
};

class OstraSim : public PtyInstrument {
public:
    static constexpr int kForever = -1;
    static constexpr char kAck = 6;
    static constexpr char kNak = 21;

    explicit OstraSim(const OstraSimOptions& options = {});
    ~OstraSim() override;

    // ---- the instrument (any thread) ----
    void SetType(int type);
    int Type() const;
    // Turns the switch: the position's own function, automatic ranging.
    void SetPosition(int position);
    int Position() const;
    // Presses the function buttons: function as the status echoes it outside the current
    // positions, 16 x group digit + code character - '0' (0x16 volts ac+dc); automatic ranging.
    void SetFunction(int function);
    int Function() const;
    int Range() const;
    bool AutoRange() const;
    // Presses the degC / degF and sensor buttons.
    void SetTemperature(bool fahrenheit, int sensor);
    bool Fahrenheit() const;
    int Sensor() const;
    long RefOhm() const;
    void SetStatusVersion(int version);
    void SetBattery(int value);
    void SetWaveform(const Waveform& w);
    // +1 every reading over range, -1 negative over range, 0 normal readings.
    void SetOverRange(int direction);

    // ---- faults ----
    // Applies fault to the next `replies` replies it concerns (kForever: until ClearFaults).
    void SetFault(OstraFault fault, int replies = kForever);
    void ClearFaults();

    // ---- what the program sent ----
    std::vector<std::string> Messages() const;  // every message received, each with its CR
    void ClearMessages();

    // The status and reading the instrument would send now, without CR (no faults applied).
    std::string StatusText() const;
    std::string ReadingText();

protected:
    void OnBytes(const char* data, std::size_t size) override;

private:
    enum class Reply { Status, Reading, SetUp };
    std::string Handle(const std::string& message);  // reply bytes, "" for none
    bool Apply(const std::string& body);             // a set-up message: applied?
    bool SelectFunction(char group, char code);
    bool SelectRange(const std::string& digits);
    std::string Status() const;
    std::string Reading();
    std::string Faulted(Reply kind, std::string reply);
    double WaveValue();
    void ResetFunction();

    // Guarded by StateMutex().
    std::string input_;
    std::vector<std::string> messages_;
    int type_;
    int position_;
    char group_ = '1';
    char code_ = '0';
    int range_ = 0;
    bool auto_ = true;
    bool fahrenheit_ = false;
    int sensor_ = 0;
    long refOhm_ = 600;
    int version_;
    int battery_;
    Waveform wave_;
    int overRange_ = 0;
    OstraFault fault_ = OstraFault::None;
    int faultReplies_ = 0;
    std::mt19937 rng_{2400};
    long readings_ = 0;  // readings made, for Waveform::overRangeEvery
    std::chrono::steady_clock::time_point t0_;
};

// An ostra simulator (not started) for kelta-sim and the demo.
std::unique_ptr<PtyInstrument> MakeOstraSim(const OstraSimOptions& options);

}  // namespace kelta::sim
