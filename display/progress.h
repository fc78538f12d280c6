#pragma once
// The progress popup shown while a file is written or read, a sheet is exported or an
// instrument's memory is imported: a percentage bar and a "%i %" text, redrawn only when the
// percentage grows, with pending events processed so the interface stays alive.

namespace kelta {

void ProgressOpen(const char* title);
// Shows percent (0..100) when it is above the last one shown.
void ProgressUpdate(int percent);
void ProgressClose();

// For tests: how many times the popup was redrawn since it opened, and the last percentage.
int ProgressRedraws();
int ProgressLast();

}  // namespace kelta
