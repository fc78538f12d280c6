#pragma once
// A recording run from the command line (--duration): the channels connected and set up from
// the program directory's own settings and port map (or the demo's simulators), Run at once,
// each row printed or streamed as it is stored, ended by the duration, a full buffer, a lost
// instrument or SIGINT/SIGTERM, then saved.
#include <string>

namespace kelta {

// Exit status of a recording run.
inline constexpr int kExitRecorded = 0;        // recorded and saved
inline constexpr int kExitFileError = 1;       // the recording (or the stream) could not be written
inline constexpr int kExitSetUpFailed = 2;     // no usable settings, or a channel could not be set up
inline constexpr int kExitInstrumentLost = 3;  // an instrument stopped answering; the points so far saved

struct TimedRun {
    double duration = 0;     // seconds; infinity: until a signal or a full buffer
    std::string save;        // "": recording-<date>-<time>.dat in the program directory
    bool autoSave = true;    // without save: false keeps the points unsaved (the demo's own directory)
    std::string stream;      // "": none; "-": the standard output (rows are then not printed)
    std::string screenshot;  // a picture of the main window at the end, "" none
};

// Before start-up: whether the program directory's kelta.ini can be read and sets a channel
// up. When not, the numbered message (0: no settings file, or 29: no channel) and what to do
// are written to standard error and the result is false; nothing is written to the directory.
bool SettingsReadyForRecording();

// Connects (Init_DMM) and sets up (Config_DMM) every channel that has a port, as the
// communication and measurement dialogs do, then rebuilds the channel windows. Returns 0, or
// kExitSetUpFailed after the numbered message naming the channel and a line naming its device.
// A Manual reading interval is refused too: nothing would be read.
int SetUpConfiguredChannels();

// Runs the recording up to its end and saves it (the program started, the channels set up).
// Returns the exit status.
int RunTimedRecording(const TimedRun& run);

}  // namespace kelta
