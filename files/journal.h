#pragma once
// The recording's journal and the points not yet saved.
//
// Every point stored goes at once to a journal file in the program directory, so that a
// recording outlives a crash, a kill or a power cut of the program. A clean Save, New, Open,
// Import MEM, a new Run or Exit retires the journal (the file goes); a journal found at
// start-up that no running program holds is offered as a recording.
//
// Journal file (kelta.journal; kelta-2.journal, ... when another running program writes that
// one), Windows-1252:
//   "KELTA journal 1 " + the header's length in bytes + LF
//   the header: a recording file's records up to its start time, with a point count of 0
//   one line per point: its tick, TAB, the values of the connected channels in channel order
//   (the shortest decimal that reads back as the same double, separated by one blank), TAB,
//   its data-list row, LF
// Each line goes to the file with one write to a descriptor opened for appending, and the file
// goes to the disk (fdatasync) at Stop: a crash or kill of the program loses nothing written;
// a power cut loses at most what the system had not yet written back; a line cut short loses
// that line alone.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "files/recording_format.h"

namespace kelta {

inline constexpr const char* kJournalMagic = "KELTA journal 1";
// Largest journal the reader takes: the header and 30000 lines of a row and four values.
inline constexpr std::size_t kJournalMax = 64 * 1024 + static_cast<std::size_t>(kPointCapacity) * 512;

// ---- the text -------------------------------------------------------------------------------
// The first line and the header of a recording's journal; setUp's points are not looked at.
std::string JournalHeader(const RecordingData& setUp);
// Appends the line of one point: its tick, the values of the channels connected, its row (a CR
// or LF in it becomes a blank).
void AppendJournalLine(std::string& out, int tick, const std::array<double, kChannels>& values,
                       const std::array<bool, kChannels>& connected, std::string_view row);
// Reads a journal into d as a recording file's contents (ParseRecording's result) with the
// values of the journal itself. A line cut short at the end of the text, or any line that is
// not a whole point (fields missing, a row too short for its columns or with a column that is no
// reading text, ReadColumn), is left out and counted in dropped; at most 30000 points are read. False, d untouched, when the text holds no journal
// header.
bool ParseJournal(std::string_view text, RecordingData& d, int& dropped);
// Whether a file name is a journal's: kelta.journal or kelta-N.journal.
bool IsJournalName(std::string_view name);

// ---- the writer, driven by the recording's hooks -----------------------------------------------
// A recording starts: the journal of the points it replaces is retired.
void JournalRecordingStarts();
// Point n was stored (its values in point[ch][n], its tick in ptx[n]); point 0 begins a new
// journal. A journal that cannot be written is reported once on standard error, and the
// recording goes on without it.
void JournalPoint(int n, const std::string& row);
// The recording ended: the journal goes to the disk.
void JournalRecordingStops();
// Path of the journal being written, "" when none.
std::string JournalPath();

// ---- points not yet saved -----------------------------------------------------------------------
// True when points were recorded since the recording was last saved or exported.
bool PointsUnsaved();
// A point was recorded.
void MarkPointsUnsaved();
// The points are kept elsewhere now: Save calls it, and so must an export once it has written
// them. Nothing is unsaved; the journal is retired.
void MarkPointsSaved();
// The points were given up (New, Open, Import MEM, Exit, a new Run): nothing is unsaved; the
// journal is retired.
void MarkPointsDiscarded();
// Before a command discards the points: when some were never saved, asks whether to go on
// (the measurement-change question, No the default for Escape). True to go on.
bool MayDiscardPoints();

// ---- recovery ---------------------------------------------------------------------------------
// The journals in the program directory that no running program holds.
std::vector<std::string> UnretiredJournals();
// Start-up: each unretired journal becomes a recording file recovered-<date>-<time>.dat in the
// program directory (the date and time of the recording's start), with the values file of its
// over-range points beside it (WriteRecordingFile), and the journal goes. With
// ask, the user is asked first ("Recover the recording of ...?"); Yes also shows the recording
// as Open does; No keeps the journal aside as <name>.bad. Without ask (no window), the file is
// named on standard error. A journal that holds no recording is kept aside as <name>.bad, with
// a message; one without points is kept aside quietly; one whose recording file cannot be
// written stays where it is for the next start, after message 24. Returns the number of
// recordings recovered.
int RecoverJournals(bool ask);

}  // namespace kelta
