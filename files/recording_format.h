#pragma once
// The recording files as text: the recording file (".dat"), the memory recording file (".mem")
// and the tab-separated text export, written from and read into one plain structure. Pure text
// in and out: no file, no window. files/recording_file.h moves the structure to and from the
// records and the screen.
//
// Layout (Windows-1252, CR LF line ends, fields separated by one blank, reals in fixed point
// with six decimals and a point):
//   .dat  timing line, start-date line, comment, 4 x (channel line + 5 text lines),
//         trigger delay, trigger state, time mode, point count, start time, data lines
//   .mem  instrument line, record line, record-date line, record-time line, comment,
//         4 x 5 text lines, data lines
// The comment record runs up to a single CR (no LF after it). Line breaks inside the comment
// are stored as bare LFs, so a comment of several lines still ends at its one CR, and the
// single-line comments of older files read as before.
// Text line: plot x y text (the text runs from after the blank that follows y to the line end).
// Data line: ptx, TAB, the data-list row text.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "acquisition/records.h"

namespace kelta {

enum class RecordingKind { Recording, Memory, Text };

// The kind a path asks for: ".dat" anywhere in it (any letter case) a recording file, else
// ".mem" anywhere a memory recording file, else a text export. A folder named x.dat makes
// every file under it a recording file: the rule looks at the whole path.
RecordingKind KindOfPath(std::string_view path);

// Factor of the unit-prefix letter of a reading column: T G M k m µ (0xB5) n p f; any other
// byte, a blank included, 1.
double PrefixFactor(char letter);

// Appends v as the C library's "%f" writes it in the C locale: fixed point, six decimals, the
// exact binary value rounded to nearest (ties to even), "-" for any negative value.
void AppendFixed6(std::string& out, double v);

// Appends a value of the text export: six decimals as AppendFixed6 writes them when they give
// the value back to 1e-9 of itself; otherwise (a value of a few microamperes or nanofarads that
// six decimals would cut) the shortest decimal that reads back as the same double, in exponent
// form ("1.23e-05"). Infinities and NaN as AppendFixed6 writes them.
void AppendExportValue(std::string& out, double v);

// Largest file the reader takes: the header records with room to spare, and 30000 data lines
// of up to 256 bytes each (a row of four channels is 70 characters). Anything larger is not
// a recording of this program.
inline constexpr std::size_t kRecordingFileMax = 64 * 1024 + static_cast<std::size_t>(kPointCapacity) * 256;

// Row columns: the j-th shown channel's reading text starts at 26 + 11 j; character 7 of it is
// the prefix letter.
inline constexpr std::size_t kRowFirstColumn = 26;
inline constexpr std::size_t kRowColumnWidth = 11;
inline constexpr std::size_t kRowPrefixAt = 7;

// Channel fields of the channel line of a recording file, in file order; the unit (exactly
// four characters) ends the line.
inline constexpr auto kRecordingChannelFields = std::make_tuple(
    &ChannelRecord::port, &ChannelRecord::measType, &ChannelRecord::range, &ChannelRecord::mode,
    &ChannelRecord::trigKind, &ChannelRecord::trigV1, &ChannelRecord::trigV2, &ChannelRecord::filterKind,
    &ChannelRecord::filterV1, &ChannelRecord::filterV2, &ChannelRecord::factorKind, &ChannelRecord::factorA,
    &ChannelRecord::factorB, &ChannelRecord::factorC, &ChannelRecord::unit);

// Everything one file holds. The writer takes it filled from the records; the reader gives it
// back with the channel use worked out.
struct RecordingData {
    // Recording file only.
    int interval = 1;
    int fastInterval = -1;
    int fastChannel = 0;
    double fastThreshold = 0.0;
    int startDay = 0;
    int startMonth = 0;
    int startYear = 0;
    std::array<ChannelRecord, kChannels> channels{};  // the fields of kRecordingChannelFields
    double trigDelay = 0.0;
    int trigState = 0;
    int relativeTime = 0;
    int startSecond = 0;
    // Memory recording file only (its record line holds the interval above as well).
    int port0 = 0;
    int family0 = 0;
    int memType = 0;
    int fileDay = 0;
    int fileMonth = 0;
    int fileYear = 0;
    int fileHour = 0;
    int fileMinute = 0;
    int fileSecond = 0;
    // Both.
    std::string comment;  // line breaks as '\n'
    std::array<std::array<Annotation, 5>, kChannels> texts{};
    int nbPoints = 0;
    std::vector<int> ptx;
    std::vector<std::string> rows;
    // The channels whose columns the rows hold, in channel order (the shown channels).
    std::array<bool, kChannels> shown{};
    // Values of the shown channels, one per row: for the text export the writer takes them
    // from the records; the reader computes them from the row texts.
    std::array<std::vector<double>, kChannels> values;
    // Memory recording file, as read: which channels hold the record's readings.
    std::array<int, kChannels> fromFile{};
};

// ---- reading columns ---------------------------------------------------------------------------
// A column of a row holds one of the reading texts the drivers and the entry factor make (the
// grammar is in recording_format.cpp). Its value is the number it shows times the factor of its
// prefix letter; a column whose digits are shown as X (over range) reads as the largest number
// the display could show there, each X a 9 ("+4.999X" 4.9999, " XXX.XX" 999.99).
struct ColumnReading {
    double value = 0.0;
    bool overRange = false;  // '>' at character 9 of the column (a live over-range reading) or X digits
};
// Reads the j-th column of a row (characters 26 + 11 j on; the row may end right after the
// column's prefix letter). False when the row is too short for it or the column is not a
// reading text.
bool ReadColumn(std::string_view row, std::size_t j, ColumnReading& out);

// The readings of a row's columns, one per shown channel in channel order (ReadColumn), and
// which of them are over range. False when the row is too short for its columns or a column is
// not a reading text.
bool ReadRowValues(std::string_view row, const std::array<bool, kChannels>& shown,
                   std::array<double, kChannels>& values, std::array<bool, kChannels>* overRange = nullptr);

// ---- exact values of over-range points -----------------------------------------------------------
// A row keeps an over-range reading as the instrument showed it ("-XXXX.X"), not the value the
// recording stored for it (the full scale of the range). Those values travel in a file beside
// the recording, named after it with ".values" added (run.dat.values), Windows-1252, CR LF:
//   "KELTA values 1 " + the recording file's size in bytes + " " + its FNV-1a 64-bit hash in 16
//   hexadecimal digits
//   one line per over-range point: its position among the data lines (from 1), its channel (1
//   to 4), the value (the shortest decimal that reads back as the same double; inf, -inf, nan)
// The first line ties the file to one recording file: a recording replaced without it (by an
// earlier version, by hand) leaves a file that no longer matches and is not used.
std::string ValuesFilePath(const std::string& recordingPath);
// The over-range points of d's rows, in row order, as (point index from 0, channel).
std::vector<std::pair<int, int>> OverRangePoints(const RecordingData& d);
// The text of the values file of the recording file whose bytes are file, holding d (its rows
// and values); "" when no column of d is over range.
std::string FormatValuesFile(std::string_view file, const RecordingData& d);
// Puts the values of a values file into d, read from the recording file whose bytes are file.
// False, d unchanged, unless the text is a values file of exactly that recording whose every
// line names a distinct over-range column of d.
bool ApplyValuesFile(std::string_view text, std::string_view file, RecordingData& d);
// Largest values file the reader takes.
inline constexpr std::size_t kValuesFileMax = 64 * 1024 + static_cast<std::size_t>(kPointCapacity) * kChannels * 48;

// The file's bytes. header is the data list's column-title line (text export only). progress,
// when given, hears the percentage (100 i + 100) / nbPoints as data line i is written.
std::string FormatRecording(RecordingKind kind, const RecordingData& d, const std::string& header = {},
                            const std::function<void(int)>& progress = {});

// Reads a recording file (memory false) or a memory recording file (memory true) into d.
// Returns false, d left as it was, for anything that is not a whole file of that kind: a field
// that is not a number of its type, a line with fields left over, a point count outside
// 0..30000 or other than the number of data lines, a row too short for the columns of its
// shown channels or whose column is not a reading text (ReadColumn), an annotation over 199 or
// a comment over 499 characters, anything but blank space after the last data line.
//
// A memory recording file uses channel 0 and, from the record's quantity code, channels 1 and 2
// (family 100: when memType modulo 10 is not 0) or channels 1 to 3 (other families: each when
// its byte of memType, bits 16-23, 8-15, 0-7, is not 0). Those have fromFile 1 and are the
// shown channels.
bool ParseRecording(std::string_view text, bool memory, RecordingData& d);

}  // namespace kelta
