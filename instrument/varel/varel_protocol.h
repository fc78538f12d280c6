#pragma once
// Pure part of the varel driver: the command texts, the argument tables and the refused
// argument combinations, the reading reply and the memory record lines. Text in, text and
// values out: nothing here touches a port or a global record; the prefix multipliers and the
// previous reading text come in as parameters.
//
// Every command is one ASCII line ended by CR. Numbers are written independently of the
// user's locale: integers in decimal, reals in fixed notation with six decimals ("RANG
// 0.100000"), the input impedance in exponent notation with one decimal and a two-digit
// exponent ("INP:IMP 1.0e+07").
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/results.h"

namespace kelta::varel {

// Identification prefix of our own simulated instrument, used when kelta.conf has no
// varelIdentPrefix: the maker's name in capitals, a comma, a blank, the model designation,
// a comma and a blank. kelta.conf trims values, so a prefix whose trailing blank matters is
// written there in double quotes: varelIdentPrefix = "ACME, DM-9, ".
inline constexpr std::string_view kDefaultIdentPrefix = "KELTA LABS, VX-5, ";

// Buffer sizes of the exchanges.
inline constexpr int kReadingBuffer = 200;   // reading reply buffer (readData stores at most 50)
inline constexpr int kCatalogMax = 450;      // catalogue reply, read up to CR
inline constexpr int kRecordMax = 100;       // one memory record line, read up to CR
inline constexpr std::size_t kFieldChars = 8;    // a reading text: 7 characters and the prefix

// ---- argument tables (index -> value sent) -------------------------------------------------
// Index 0 of a range table is automatic ranging; its value is never sent.
inline constexpr std::array<std::string_view, 3> kCoupling = {"DC", "AC", "ACDC"};
inline constexpr std::array<double, 6> kVoltageRange = {0, 0.1, 1, 10, 100, 550};
inline constexpr std::array<double, 6> kCurrentRange = {0, 0.0001, 0.001, 0.01, 0.1, 1};
inline constexpr std::array<double, 8> kFrequencyRange = {0, 1, 10, 100, 1000, 10000, 100000, 1000000};
inline constexpr std::array<double, 6> kThresholdRange = {0, 0.1, 1, 10, 100, 550};   // index 0 is sent as 0
inline constexpr std::array<double, 7> kResistanceRange = {0, 100, 1000, 10000, 100000, 1000000, 10000000};
inline constexpr std::array<double, 8> kCapacitanceRange = {0, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2};
inline constexpr std::array<std::string_view, 3> kTempUnit = {"C", "F", "K"};
inline constexpr std::array<std::string_view, 2> kTempSensor = {"PT1000", "PT100"};
inline constexpr std::array<double, 2> kImpedance = {1e7, 1e9};
inline constexpr std::array<std::string_view, 4> kMathSource = {"VOLT", "CURR", "RES", "FREQ"};
// Math ranges of each math source, from index 0: the source's range table without its
// automatic entry.
inline constexpr std::array<std::span<const double>, 4> kMathRange = {
    std::span<const double>(kVoltageRange).subspan(1), std::span<const double>(kCurrentRange).subspan(1),
    std::span<const double>(kResistanceRange).subspan(1), std::span<const double>(kFrequencyRange).subspan(1)};

// Functions of "FUNC", in the order of the command table.
enum Function : int { kVolt, kCurr, kFreq, kRes, kCont, kDiod, kCapa, kTemp };
inline constexpr std::array<std::string_view, 8> kFunctionName = {"VOLT", "CURR", "FREQ", "RES",
                                                                 "CONT", "DIOD", "CAPA", "TEMP"};

// Secondary display codes that dc coupling refuses.
inline constexpr std::array<int, 3> kAcOnlySecondary = {1, 4, 5};

// ---- fixed commands ------------------------------------------------------------------------
// The leading CR of the identification query clears a partial line in the instrument.
inline constexpr std::string_view kIdentifyQuery = "\r*IDN?\r";
inline constexpr std::string_view kResetCommand = "*RST\r";
inline constexpr std::string_view kClearStoreCommand = "TRAC:DEL:ALL\r";
inline constexpr std::string_view kCatalogQuery = "TRAC:CAT?\r";
inline constexpr std::string_view kMeasureQuery = "MEAS?\r";
inline constexpr std::string_view kErrorQuery = "SYST:ERR?\r";
inline constexpr std::string_view kLocalCommand = "SYST:LOC\r";

// ---- number texts --------------------------------------------------------------------------
// Fixed notation with six decimals ("%f"). A non-zero value below 0.0005 whose six-decimal
// text would be off by more than 0.1 % gets the decimals it needs ("0.00000001" for 1e-8)
// rather than reading as another value, or as zero, on the instrument's side.
std::string Fixed(double v);
// Exponent notation with one decimal and at least two exponent digits ("1.0e+07").
std::string Exponent(double v);

// ---- command sequences ---------------------------------------------------------------------
// Each builder gives the lines of one operation in the order they are sent, or nullopt when
// the arguments are refused (result kResultRefused, nothing sent). Indices outside their table are
// refused as well.
using Commands = std::vector<std::string>;

std::string FunctionCommand(Function f);        // FUNC "VOLT"\r
std::string MeasureMemoryQuery(int index);      // TRAC:VAL? MEM<index>\r

// Coupling 0..2; range < 0 automatic on peak, 0 automatic, else the voltage (current) table;
// dc coupling with secondary code 1, 4 or 5 is refused.
std::optional<Commands> VoltageCommands(int coupling, int range, int secondary);
std::optional<Commands> CurrentCommands(int coupling, int range, int secondary);
// Range 0 automatic, else the frequency table; threshold from the threshold table.
std::optional<Commands> FrequencyCommands(int range, int threshold, int secondary);
// Kind 1 continuity, 2 diode test (range unused); otherwise resistance with range 0
// automatic, else the resistance table.
std::optional<Commands> ResistanceCommands(int kind, int range);
std::optional<Commands> CapacitanceCommands(int range);
std::optional<Commands> TemperatureCommands(int unit, int sensor);
// Flag 0: reference of the resistive power (MENU:WATT:IMP); any other flag: of dBm.
Commands RefOhmCommands(int flag, long ohms);
Commands RejectionCommands(int value);
Commands FilterCommands(int value);
std::optional<Commands> InputImpedanceCommands(int index);
// Each value is sent as a signed 8-bit number (the year with two digits: 24 for 2024).
Commands DateTimeCommands(int day, int month, int year, int hour, int minute, int second);
Commands BeepContrastCommands(int beep, double contrast);
Commands PrintCommands(int on, double rate);
// Refused when the source is 0 or 1 and the range index is above 4, or the source is 2 and
// the range index is above 5; with math on, also a source or range outside the tables and
// a unit text holding CR, LF or a double quote (it would end the command or its quotes).
std::optional<Commands> MathCommands(int on, int source, int range, double a, double b, double c,
                                     std::string_view unit);
Commands StoreCommands(int on, double rate, int points);

// ---- numbers in replies --------------------------------------------------------------------
// The real at the start of text after leading white space, as the run-time's scan reads it:
// an optional sign, digits with an optional decimal point, an optional exponent; whatever
// follows is ignored. nullopt when no digit is there, or the number is beyond a double's range.
std::optional<double> ScanReal(std::string_view text);

// Multiplier of a unit-prefix letter (CoeffMesure of the instrument layer).
using PrefixScale = double (*)(char);

// ---- reading reply -------------------------------------------------------------------------
// Reply to "MEAS?" (CR not stored), handled as the zeroed buffer it is read into: its text
// ends at the first NUL, columns past it read as NUL. At most kReadingBuffer - 1 bytes count.
//   columns  0-6  main value (sign in column 0), 7  its prefix letter; "X" in column 6: over range
//   columns 16-22 second value, 23 its prefix     (only in replies longer than 20 characters)
//   columns 29-35 third value,  36 its prefix
struct Reading {
    int result = 0;               // 0, kResultOverRange, kResultUnderRange, or kResultNoReply (no number where
                                  // one belongs: nothing of the reading may be used)
    bool mainValue = false;       // value1 holds a number (an over-range field may have none)
    bool secondary = false;       // the reply was longer than 20 characters: value2, value3,
                                  // text2 and text3 are set
    double value1 = 0.0, value2 = 0.0, value3 = 0.0;
    std::string text1, text2, text3;  // the 8 columns of each field, up to a NUL
};
// previousMain: the main reading text of the family's previous reading, whose sign an
// over-range reading takes (305 when it starts with "-").
Reading ParseReading(std::string_view reply, std::string_view previousMain, PrefixScale scale);

// ---- memory record line --------------------------------------------------------------------
// One line of the reply to "TRAC:VAL? MEM<n>" (CR not stored; the text ends at a NUL):
//   columns 0-4 sample number, 5-12 date dd/mm/yy, 14-21 time hh:mm:ss,
//   24-30 main value, 31 its prefix, 40-46 second value, 47 its prefix,
//   53-59 third value, 60 its prefix (the last two only in three-value recordings).
// Data-list row built from it:
//   0 blank, 1-11 line 0-10 (8 and 11 become "-"), 12-13 "20", 14-25 line 11-22,
//   26-33 line 24-31, 34-36 blanks: number, date dd-mm-20yy, time, main value;
//   three values: 37-44 line 40-47, 45-47 blanks, 48-55 line 53-60, with blanks at 38, 39
//   and 49 made "0" so that the sign in the field's first column joins the digits.
// Values: row 26-32 x prefix at 33; row 37-43 x prefix at 44; row 48-54 x prefix at 55.
inline constexpr std::size_t kRecordMainEnd = 31;    // a line must reach the main value's last digit
inline constexpr std::size_t kRecordThirdEnd = 60;   // and, with three values, the third's
struct RecordRow {
    bool ok = false;              // false: the line is too short to hold its values
    std::string row;
    std::array<double, 3> value{};  // a field without a number gives 0.0
};
RecordRow ParseRecordLine(std::string_view line, bool threeValues, PrefixScale scale);

// ---- memory catalogue -------------------------------------------------------------------
// Reply to "TRAC:CAT?": one line per recording, lines separated by LF (a CR may end each).
// A reply shorter than this is no catalogue.
inline constexpr std::size_t kCatalogMin = 16;

// The lines of a catalogue reply, in order: split at LF, each without a CR that ends it; empty
// lines are skipped. Views into reply.
std::vector<std::string_view> CatalogueLines(std::string_view reply);

// One catalogue line (a CR at its end is ignored):
//   columns 0-4   "MEM<n>" and blanks, not read
//   columns 5-29  "<d>.<m>.<yy> <hh>:<mm>:<ss>  (<points>"; nothing past column 29 is read
//   column 30 on  "<interval> <type>"; whatever follows the type is ignored
// Fields are read as the C library's "%d.%d.%d %d:%d:%d (%d" and "%lf %d" scans read them,
// but independently of the locale: every number may have white space and a sign before it;
// a blank stands for any run of white space, none included; '.', ':' and '(' must come
// exactly where they stand. The interval is a decimal real (digits with an optional point,
// an optional exponent) kept as whole seconds, fraction dropped; beyond +-2e9 it is 0. A NUL
// ends the text of either column group.
struct CatalogueRecord {
    int day = 0, month = 0;
    int year = 0;       // four digits: 2000 + the two-digit year
    int hour = 0, minute = 0, second = 0;
    int points = 0;
    int interval = 0;   // seconds between samples
    int type = 0;       // type / 10 the quantity; type % 10 not 0: three values per sample
    friend bool operator==(const CatalogueRecord&, const CatalogueRecord&) = default;
};
// nullopt when a field is missing, not a number that fits an int, or out of range: day
// 1..31, month 1..12, two-digit year 0..99, hour 0..23, minute and second 0..59, points >= 0.
std::optional<CatalogueRecord> ParseCatalogueLine(std::string_view line);

// Case-insensitive (ASCII letters) search of needle in text; an empty needle is found.
bool ContainsNoCase(std::string_view text, std::string_view needle);

}  // namespace kelta::varel
