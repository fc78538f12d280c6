#pragma once
// Saving the recording in memory to a file and opening one again (files/recording_format.h
// has the layouts).
#include <functional>
#include <string>

#include "files/recording_format.h"

namespace kelta {

// Writes the recording to path; the kind from the path: ".dat" in any letter case a recording
// file, else ".mem" a memory recording file, else a text export (WriteRecordingFile). Returns
// true when it was written whole; otherwise shows message 24, the points stay unsaved, and an
// earlier file of that name stays as it was (unless only its values file failed: then the
// recording file is new and its over-range points read as their rows show them).
bool Sauvegarde_fichier(const std::string& path);
// Writes d to path as a file of the kind given, and for a recording or memory recording file
// the values file of its over-range points beside it (ValuesFilePath; an earlier one is
// removed when there are none). Each file is written whole or not at all. False when a file
// could not be written; nothing is shown.
bool WriteRecordingFile(const std::string& path, RecordingKind kind, const RecordingData& d,
                        const std::function<void(int)>& progress = {});
// Replaces the current recording by the file at path (isMem 0 a recording file, 1 a memory
// recording file), its over-range points with the values of the values file beside it when
// that file belongs to it (ApplyValuesFile). Returns true when it was read; otherwise shows
// message 18 (no such file), 23 (cannot be opened) or 7 (damaged or foreign) and leaves the
// recording, the windows and the recent list as they were.
bool Ouverture_fichier(const std::string& path, int isMem);

// The recording's set-up as a recording file's header holds it (the records, the windows'
// annotations, the channels in use), without points.
RecordingData RecordingSetUp();
// Replaces the current recording by d, a recording file's contents read and checked whole
// (ParseRecording's result, or a recovered journal), rebuilding the windows as Open does and
// naming path in the title and the recent-file list.
void ShowRecording(const std::string& path, RecordingData& d);

}  // namespace kelta
