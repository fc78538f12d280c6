#pragma once
// Pure part of the ostra driver: set-up message texts, the status and reading decoders, and
// the rules that decide from a status whether a set-up is possible and which messages it
// needs. Bytes in, values out: nothing here touches a port or a global.
//
// Messages, ASCII, each ended by CR:
//   "35"  status request (a status text comes back)    "30"  reading request (a reading comes back)
//   set-ups "2" + group digit + code character, acknowledged with ACK (6):
//   "210" "214" "216"  voltage or current dc / ac / ac+dc   "218"  dB      "21:"  resistive power
//   "20:"  temperature   "20="  diode   "20>"  resistance   "20?"  capacitance   "229"  frequency
//   "22<" "22=" "22>"  duty cycle, mode 0 / 1 / 2     "22:" "22;" "22<"  pulse width, mode 0 / 1 / 2
//   "239"  toggle degC / degF    "23="  toggle the sensor type
//   "23;dddd"  reference resistance, the four digits least significant first
//   "24:n"  fixed range n (decimal)    "24::"  automatic ranging
//
// The status echoes the current function as 16 x (group digit - '0') + (code character - '0'):
// "218" 0x18, "229" 0x29, "20>" 0x0E. In the current positions of the switch (8 to 13) a code
// character below '7' reads 16 lower, so that "210" reads back as 0.
//
// Status (reply to "35", up to CR, at most 15 characters read):
//   R0 instrument type + '0'            R1 switch position + '0'
//   R2 R3 group digit and code character of the current function   R4 range + '0'
//   R5 bits 0-3 lrhd mem surv rel       R6 bits 0-2 ranging type zoom
//   R7 bits 0-3 Ze reject sensorpt degre (degre 1 = degF)
//   R8 bits 0-3 resol fuse1 fuse2 batt  R9-R12 battery, four decimal digits
//   10 characters: version 0 (no battery); 14 characters: version 1.
//
// Reading (reply to "30", up to CR, at most 16 characters read):
//   R0 sign (blank, '+' or '-')   R1-R6 digits and point as displayed, 'X' in R6 over range
//   R7 prefix (n u m k M or blank)   R8 unit character   R9-R11 unit qualifiers
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/results.h"

namespace kelta::ostra {

inline constexpr char kAck = 6;
inline constexpr char kNak = 21;
inline constexpr char kCr = '\r';

// Results (protocol/results.h) kept in ostra_err: kResultOk, kResultTransferFailed (also no ACK
// or a reply of the wrong shape), kResultNak, kResultNotAvailable (the instrument type lacks the
// function), kResultSwitchMoved (the switch does not allow it), kResultOverRange,
// kResultUnderRange, kResultCloseFailed.

// Read buffers: a reply is read up to CR, at most this many characters.
inline constexpr int kStatusMax = 15;
inline constexpr int kReadingMax = 16;
// Fewest characters of a status or reading: R0 to R8 hold every field that is always decoded.
inline constexpr int kStatusMinChars = 9;
inline constexpr int kReadingMinChars = 9;
inline constexpr int kStatusCharsV0 = 10;
inline constexpr int kStatusCharsV1 = 14;

inline constexpr std::string_view kStatusRequest = "35\r";
inline constexpr std::string_view kReadingRequest = "30\r";
inline constexpr std::string_view kMsgDb = "218\r";
inline constexpr std::string_view kMsgPower = "21:\r";
inline constexpr std::string_view kMsgTemperature = "20:\r";
inline constexpr std::string_view kMsgDiode = "20=\r";
inline constexpr std::string_view kMsgResistance = "20>\r";
inline constexpr std::string_view kMsgCapacitance = "20?\r";
inline constexpr std::string_view kMsgFrequency = "229\r";
inline constexpr std::string_view kMsgTempUnit = "239\r";
inline constexpr std::string_view kMsgSensor = "23=\r";
inline constexpr std::string_view kMsgAutoRange = "24::\r";

// Functions as the status gives them (ostra_ctrl_config).
inline constexpr int kFnCoupled = 0x10;      // + function code c of the coupling (voltage positions)
inline constexpr int kFnDb = 0x18;
inline constexpr int kFnPower = 0x1A;
inline constexpr int kFnTemperature = 0x0A;
inline constexpr int kFnDiode = 0x0D;
inline constexpr int kFnResistance = 0x0E;
inline constexpr int kFnCapacitance = 0x0F;
inline constexpr int kFnFrequency = 0x29;
inline constexpr int kFnDuty = 0x2C;         // + mode
inline constexpr int kFnPulse = 0x2A;        // + mode

// Function code c of set-up mode 0 dc, 1 ac, 2 ac+dc (the digit of "21c").
inline constexpr std::array<int, 3> kCoupling = {0, 4, 6};
inline constexpr int kModes = 3;

inline constexpr int kTypeWide = 14;  // the instrument type with rules of its own

// Reference resistance limits, in ohms.
inline constexpr long kRefOhmMax = 9999;
inline constexpr long kRefOhmMin = 0;

// ---- message texts ----------------------------------------------------------------------
std::string CouplingMessage(int c);  // "21" + c, CR
std::string DutyMessage(int mode);   // "22" + (0x3C + mode), CR
std::string PulseMessage(int mode);  // "22" + (0x3A + mode), CR
std::string RangeMessage(int range); // -1: "24::" automatic; else "24:" + range in decimal; CR
// "23;" + the four digits of ohms (limited to 0..9999), least significant first, CR.
std::string RefOhmMessage(long ohms);
// The function a set-up message selects, as the status echoes it outside the current
// positions: 16 x (group digit - '0') + (code character - '0'); -1 for a text of another shape.
int FunctionOf(std::string_view message);

// ---- status ------------------------------------------------------------------------------
struct Status {
    int instrument = 0, commut = 0, ctrlConfig = 0, range = 0;
    int lrhd = 0, mem = 0, surv = 0, rel = 0;
    int ranging = 0, type = 0, zoom = 0;
    int ze = 0, reject = 0, sensorpt = 0, degre = 0;
    int resol = 0, fuse1 = 0, fuse2 = 0, batt = 0;
    int version = 0, sbat = 0;
};

// Decodes a status text (without its CR). version and sbat are the values left by earlier
// statuses: a count other than 10 or 14 keeps the version, and the battery value is read only
// under version 1 and when R9-R12 are four digits, else kept. Empty when the text is too short
// to hold R0-R8 or fills the read buffer (no CR within 15 characters).
std::optional<Status> DecodeStatus(std::string_view reply, int version, int sbat);

// ---- reading -----------------------------------------------------------------------------
struct Reading {
    int result = kResultOk;      // kResultOk, kResultOverRange or kResultUnderRange
    std::string smeasure;  // the displayed value in 8 characters, micro as byte 0xB5
    double value = 0.0;    // in base units
    double coef = 1.0;     // multiplier of the prefix
    int unit = 0;          // measurement code
};

// Multiplier of a prefix character: n 1e-9, u 1e-6, m 1e-3, k 1e3, M 1e6, else 1.
double PrefixMultiplier(char prefix);
// Measurement code from R7-R11 of a reading (r7_11 holds at least 5 characters); previous
// when the unit character is none of the family's.
int UnitCode(std::string_view r7_11, int previous);
// Decodes a reading (without its CR); unit is the measurement code of the previous reading.
// Empty when it cannot be a reading: too short to hold R0-R8, filling the read buffer, or a
// value that is not a number (over range excepted).
std::optional<Reading> DecodeReading(std::string_view reply, int unit);

// ---- set-up rules ------------------------------------------------------------------------
// What a set-up operation does after its status: refuse with result, or send messages in
// order and then, with changeRange, change to range (which reads the status again).
struct Plan {
    int result = kResultOk;
    std::vector<std::string> messages;
    bool changeRange = false;
    int range = 0;
    bool operator==(const Plan&) const = default;
};

Plan PlanVoltage(const Status& s, int mode, int range);
Plan PlanCurrent(const Status& s, int mode, int range);
Plan PlanResistance(const Status& s, int range);
Plan PlanCapacitance(const Status& s, int range);
Plan PlanDiode(const Status& s);
Plan PlanTemperature(const Status& s, int unit, int sensor);
Plan PlanDb(const Status& s);
Plan PlanPower(const Status& s);
Plan PlanFrequency(const Status& s);
Plan PlanCycle(const Status& s, int mode);
Plan PlanPulseWidth(const Status& s, int mode);

}  // namespace kelta::ostra
