#pragma once
// The live stream of a recording: each point as it is stored, one tab-separated line written at
// once, so that another program can follow the recording (tail -f, a plotting script). The
// lines have the text export's columns: number, date and time, then the value of each connected
// channel as the shortest decimal that reads back as the same double ("1.2345", "1.23e-05",
// "inf"); each recording begins with the column titles. UTF-8, LF line ends.
#include <array>
#include <string>
#include <string_view>

#include "acquisition/records.h"

namespace kelta {

// Opens the stream: "-" the standard output, else the file at path, emptied or created.
// False when it cannot be opened.
bool OpenLiveStream(const std::string& path);
// Closes the stream (the standard output stays open).
void CloseLiveStream();
// Point n was stored (its values in point[ch][n]); point 0 writes the column titles first. A
// reader that went away or a full disk ends the stream, reported once on standard error; the
// recording goes on.
void StreamPoint(int n, const std::string& row);
// The line of one point, without its LF.
std::string StreamLine(std::string_view row, const std::array<double, kChannels>& values,
                       const std::array<bool, kChannels>& connected);

}  // namespace kelta
