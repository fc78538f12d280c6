#pragma once
// Program directory, resource look-up, file helpers, waits and the beep. Paths are the
// system's own bytes (UTF-8 here) everywhere: from the command line, the environment and the
// file dialogs to the file calls, never squeezed through Windows-1252 (which holds neither
// "łódź" nor "測定"). DisplayPath gives the Windows-1252 text that shows one.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kelta {

// ---- program directory ----
// Chooses the program directory from --home DIR in argv, else KELTA_HOME, else
// DefaultProgramDirectory of the executable's directory (created).
void InitProgramDirectory(int argc, char** argv);
// The program directory without --home or KELTA_HOME: exeDir when it is writable and not the
// bin/ directory of an installed tree (settings never go among the installed programs), else
// ~/.local/share/kelta.
std::string DefaultProgramDirectory(const std::string& exeDir);
// The share directory of the tree installed around exeDir (exeDir/../share/kelta, from the
// build's install layout) when it exists, else "".
std::string InstalledShareDir(const std::string& exeDir);
void SetProgramDirectory(const std::string& dir);   // tests
std::string GetProjectDir();                         // without a trailing '/'
std::string GetExecutableDir();
std::string GetExecutablePath();

// Read-only resource (kelta.uir, toolbar/..., help/...): the first of the program directory,
// the executable's directory, the installed share directory beside it (InstalledShareDir) and
// the share directory of the configured install prefix that holds it; the path in the program
// directory when none does.
std::string FindResource(const std::string& relative);
// Tests replace the search list (empty: back to the default list).
void SetResourceDirs(const std::vector<std::string>& dirs);

// ---- files ----
std::FILE* OpenFile(const std::string& path, const char* mode);  // nullptr on failure
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);  // replaces to
bool CopyFile(const std::string& from, const std::string& to);    // replaces to
bool ReadWholeFile(const std::string& path, std::string& contents);
// Writes contents to a temporary file beside path and renames it over path, so a crash
// never leaves a half-written file.
bool WriteFileAtomically(const std::string& path, const std::string& contents);
// Reads the regular file at path whole, refusing more than maxBytes. A path that names
// nothing gives FileRead::Missing; one that cannot be opened or read, or that names no regular
// file (a directory, a FIFO, a device: never waited on), FileRead::Unreadable; a longer file
// FileRead::TooLarge, after reading at most maxBytes + 1 bytes. contents is set on Ok only.
enum class FileRead { Ok, Missing, Unreadable, TooLarge };
FileRead ReadFileLimited(const std::string& path, std::size_t maxBytes, std::string& contents);
// Replaces the file at path by contents: they go to a new file of a name no other file has in
// the same folder, which is flushed to disk and then renamed over path; the new file takes the
// permissions of the one it replaces. Returns false when any step fails: the temporary file is
// removed and an earlier file at path stays as it was.
bool ReplaceFileContents(const std::string& path, const std::string& contents);
// Names of the entries of a directory (no "." or ".."); empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::string& dir);
// A name for a new file in dir: base + extension when nothing of that name exists there, else
// base + "-2" + extension, "-3", ... (the first free one).
std::string FreeFileName(const std::string& dir, const std::string& base, const std::string& extension);

// ---- files written a line at a time (the recording's journal, a live stream) ----
// Descriptors of the system's own. OpenAppendFile creates a file that must not exist yet
// (AppendNew) or empties or creates one (AppendReplace), for writing at its end; -1 on
// failure. The standard output is descriptor 1.
enum class AppendMode { AppendNew, AppendReplace };
int OpenAppendFile(const std::string& path, AppendMode mode);
// Writes all of bytes with as few write calls as the system allows (one for a short line),
// retried after an interruption. False when the file refuses them (full disk, closed pipe).
bool AppendToFile(int fd, std::string_view bytes);
// Puts what was written on the disk itself (fdatasync). False on failure.
bool SyncFile(int fd);
void CloseFile(int fd);
// An exclusive advisory lock (flock) on the open file, held until the descriptor closes.
// False when another open descriptor, of this process or another, holds it.
bool TryLockFile(int fd);
// Opens path for reading and locks it: the descriptor, or -1 when it cannot be opened or
// another one holds its lock (a running program writes it).
int OpenLockedForReading(const std::string& path);
// A closed pipe or socket gives the writer an error instead of ending the program.
void IgnoreBrokenPipe();

// Modification date of a file; returns 0, or -1 when the file does not exist.
int GetFileDate(const std::string& path, int& month, int& day, int& year);
std::string JoinPath(const std::string& dir, const std::string& name);
// Windows-1252 text of a path for showing it (in a message, a menu, a title); characters the
// code page lacks become '?'. Never for opening the file again.
std::string DisplayPath(const std::string& path);
std::string DirectoryPart(const std::string& path);   // everything before the last '/'

// ---- waits and sound ----
// Waits the given seconds; no callback runs meanwhile (the program is single-threaded and its
// exchanges rely on that). Tests scale every wait by SetDelayScale (0 skips them).
void Delay(double seconds);
void SetDelayScale(double scale);
double DelayScale();
void Beep();
int BeepCount();          // beeps since start (tests)
void ResetBeepCount();

}  // namespace kelta
