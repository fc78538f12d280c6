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

// The readings of a row's columns, one per shown channel in channel order, as the reader takes
// them (the number in the column times its prefix letter's factor). False when the row is too
// short for its columns or a column holds no number.
bool ReadRowValues(std::string_view row, const std::array<bool, kChannels>& shown,
                   std::array<double, kChannels>& values);

// The file's bytes. header is the data list's column-title line (text export only). progress,
// when given, hears the percentage (100 i + 100) / nbPoints as data line i is written.
std::string FormatRecording(RecordingKind kind, const RecordingData& d, const std::string& header = {},
                            const std::function<void(int)>& progress = {});

// Reads a recording file (memory false) or a memory recording file (memory true) into d.
// Returns false, d left as it was, for anything that is not a whole file of that kind: a field
// that is not a number of its type, a line with fields left over, a point count outside
// 0..30000 or other than the number of data lines, a row too short for the columns of its
// shown channels or whose column holds no number, an annotation over 199 or a comment over 499
// characters, anything but blank space after the last data line.
//
// A memory recording file uses channel 0 and, from the record's quantity code, channels 1 and 2
// (family 100: when memType modulo 10 is not 0) or channels 1 to 3 (other families: each when
// its byte of memType, bits 16-23, 8-15, 0-7, is not 0). Those have fromFile 1 and are the
// shown channels.
bool ParseRecording(std::string_view text, bool memory, RecordingData& d);

}  // namespace kelta
