#pragma once
// The main window's status line: what the recording does — it waits for its trigger (what is
// awaited, and for a delay or a date the time still to wait), it records, or it is stopped —
// and the points stored against the recording's capacity.

namespace kelta {

// Writes the status line from the records. Called wherever the recording's state or its number
// of points changes (Run, Stop, every reading and trigger tick, a recording emptied, opened or
// imported) and at every language change.
void ShowRecordingStatus();
// Shows the status line in the window (the default) or leaves it out of it, for a program
// without a screen: its text is still kept up to date, and nothing of it is painted.
void ShowStatusLine(bool shown);

}  // namespace kelta
