/*
 * Implements the program directory, resource look-up, file, wait and beep helpers on top of
 * std::filesystem and POSIX calls. The program directory comes from --home, KELTA_HOME or the
 * executable's directory, and is cached in g_programDir, which GetProjectDir fills on first use;
 * FindResource searches it, the executable's directory and the share directories unless tests have
 * set their own list. Both file writers put the contents in a temporary file and rename it over
 * the target, so the target holds either the old or the new contents. The descriptor helpers retry
 * calls that a signal interrupts. Delay and Beep keep process-wide state, the delay scale and the
 * beep count, which tests read and reset.
 */
#include "platform/system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/text.h"

namespace kelta {
namespace fs = std::filesystem;
namespace {

// An absolute, normalized path without a trailing slash; it stays empty until SetProgramDirectory
// runs or GetProjectDir is first called.
std::string g_programDir;
std::vector<std::string> g_resourceDirs;
// True only when tests gave a non-empty list, so passing an empty list restores the default
// search.
bool g_resourceDirsSet = false;
// Multiplies every Delay; SetDelayScale keeps it at zero or above.
double g_delayScale = 1.0;
int g_beeps = 0;

// Paths are the system's bytes as they are: std::filesystem takes them unconverted.
fs::path Native(const std::string& path) { return fs::path(path); }
std::string FromNative(const fs::path& p) { return p.native(); }

// access checks with the real user and group IDs; a directory that does not exist also counts as
// not writable.
bool Writable(const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; }

// A lone "/" is kept so that the root stays a path; "/a//" becomes "/a".
std::string StripSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

std::string GetExecutablePath() {
    std::error_code ec;
    // /proc/self/exe is Linux's link to the running binary. On error the result is "", and
    // GetExecutableDir then gives "" too.
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : FromNative(p);
}

std::string GetExecutableDir() { return DirectoryPart(GetExecutablePath()); }

void InitProgramDirectory(int argc, char** argv) {
    std::string dir;
    // The last --home that has a value wins; a --home in the final position has no value and is
    // ignored, because the loop stops before argc - 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--home") == 0) dir = argv[i + 1];
    if (dir.empty()) {
        // An empty KELTA_HOME counts as unset.
        if (const char* env = std::getenv("KELTA_HOME"); env && *env) dir = env;
    }
    if (dir.empty()) dir = DefaultProgramDirectory(GetExecutableDir());
    std::error_code ec;
    // Errors are ignored: the directory is recorded even if it could not be created.
    fs::create_directories(Native(dir), ec);
    SetProgramDirectory(dir);
}

std::string DefaultProgramDirectory(const std::string& exeDir) {
    // An installed tree: its bin/ holds programs only, whoever may write there.
    const bool installed = !InstalledShareDir(exeDir).empty() && !FileExists(JoinPath(exeDir, "kelta.uir"));
    if (!exeDir.empty() && !installed && Writable(exeDir)) return exeDir;
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives /tmp/.local/share/kelta.
    return std::string(home && *home ? home : "/tmp") + "/.local/share/kelta";
}

std::string InstalledShareDir(const std::string& exeDir) {
#ifdef KELTA_SHARE_FROM_BIN
    if (exeDir.empty()) return "";
    std::error_code ec;
    // lexically_normal resolves ".." without touching the disk, so /opt/k/bin with ../share/kelta
    // gives /opt/k/share/kelta.
    const fs::path share = (Native(exeDir) / KELTA_SHARE_FROM_BIN).lexically_normal();
    if (!fs::is_directory(share, ec)) return "";
    return StripSlash(FromNative(share));
#else
    return "";
#endif
}

void SetProgramDirectory(const std::string& dir) {
    std::error_code ec;
    // A relative dir is resolved against the current working directory; if that fails, the text is
    // kept as given.
    const fs::path abs = fs::absolute(Native(dir), ec);
    g_programDir = StripSlash(ec ? dir : FromNative(abs.lexically_normal()));
}

std::string GetProjectDir() {
    // The lazy default is the executable's directory itself, not DefaultProgramDirectory, so
    // without InitProgramDirectory files go beside the binary.
    if (g_programDir.empty()) SetProgramDirectory(GetExecutableDir());
    return g_programDir;
}

void SetResourceDirs(const std::vector<std::string>& dirs) {
    g_resourceDirs = dirs;
    g_resourceDirsSet = !dirs.empty();
}

std::string FindResource(const std::string& relative) {
    std::vector<std::string> dirs;
    if (g_resourceDirsSet) {
        dirs = g_resourceDirs;
    } else {
        // When the program directory is the executable's directory, it is checked twice, which
        // only costs a second look-up.
        dirs = {GetProjectDir(), GetExecutableDir()};
        if (std::string share = InstalledShareDir(GetExecutableDir()); !share.empty()) dirs.push_back(share);
#ifdef KELTA_SHARE_DIR
        dirs.push_back(KELTA_SHARE_DIR);
#endif
    }
    for (const auto& d : dirs) {
        const std::string p = JoinPath(d, relative);
        if (FileExists(p) || DirectoryExists(p)) return p;
    }
    // When no directory holds the resource, the path under the first search directory is returned,
    // so callers still get a path to report.
    return JoinPath(dirs.empty() ? GetProjectDir() : dirs.front(), relative);
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(Native(path), ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(Native(path), ec);
}

bool DeleteFile(const std::string& path) {
    std::error_code ec;
    // Returns false when nothing was there, as well as on error.
    return fs::remove(Native(path), ec);
}

bool RenameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(Native(from), Native(to), ec);
    return !ec;
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    // copy_file gives false when nothing was copied; overwrite_existing makes an existing target
    // no obstacle.
    return fs::copy_file(Native(from), Native(to), fs::copy_options::overwrite_existing, ec) && !ec;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
    std::ifstream in(Native(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    contents = ss.str();
    // Only a read error fails; an empty file gives "" and true.
    return !in.bad();
}

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
    // The temporary name is fixed, so two writers of the same path use the same file;
    // ReplaceFileContents picks a unique name instead.
    const std::string tmp = path + ".tmp";
    std::FILE* f = OpenFile(tmp, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size() &&
                    std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    // fclose runs even after a failed write, so the FILE is always released; any failure removes
    // the temporary file.
    if (std::fclose(f) != 0 || !ok) {
        DeleteFile(tmp);
        return false;
    }
    if (!RenameFile(tmp, path)) {
        DeleteFile(tmp);
        return false;
    }
    return true;
}

FileRead ReadFileLimited(const std::string& path, std::size_t maxBytes, std::string& contents) {
    // O_NONBLOCK: opening a FIFO without a writer must not wait; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Only ENOENT and ENOTDIR mean the path names nothing; every other error, such as EACCES, is
    // Unreadable.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    struct stat st {};
    // Directories, FIFOs and devices, opened without blocking, are rejected here before any read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::Unreadable;
    }
    // A size of 0 is not trusted as a limit: files that report 0, such as those in /proc, are read
    // by growing the buffer.
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return FileRead::TooLarge;
    }
    std::string data;
    // One byte more than expected, so the end of file shows as a read of 0 without a resize. For
    // example, maxBytes 100 and a 40-byte file give a 41-byte buffer: 40 bytes are read, then 0.
    data.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            if (data.size() > maxBytes) break;  // the file grew past the limit
            // Doubling plus 4096, capped at maxBytes + 1, so at most one byte past the limit is
            // ever read; a size-0 file with maxBytes 100000 grows from 1 byte to 4098 bytes.
            data.resize(std::min(maxBytes + 1, data.size() * 2 + 4096));
        }
        const ssize_t r = ::read(fd, data.data() + got, data.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ::close(fd);
            return FileRead::Unreadable;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    if (got > maxBytes) return FileRead::TooLarge;
    data.resize(got);
    contents = std::move(data);
    return FileRead::Ok;
}

bool ReplaceFileContents(const std::string& path, const std::string& contents) {
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The base name is cut to 200 bytes so the temporary name, with its dot, pid and counter,
    // stays short.
    const std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1, 200);
    if (base.empty()) return false;
    // A hidden name beside the target, never one that exists (O_EXCL).
    static unsigned counter = 0;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        // A new file gets 0666 less the umask unless the fchmod below copies the old mode.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    struct stat st {};
    bool ok = true;
    if (::stat(path.c_str(), &st) == 0) {
        // Writing over a folder or the like fails at the rename; a file keeps its permissions.
        if (S_ISREG(st.st_mode)) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    std::size_t done = 0;
    while (ok && done < contents.size()) {
        const ssize_t w = ::write(fd, contents.data() + done, contents.size() - done);
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, so the loop cannot spin forever.
        if (w <= 0) ok = false;
        else done += static_cast<std::size_t>(w);
    }
    ok = ok && ::fsync(fd) == 0;
    // close runs even after a failure so the descriptor is released; a close error also fails the
    // call.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

std::vector<std::string> ListDirectory(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // Errors end the listing, so a read that fails part-way returns the names gathered so far.
    for (fs::directory_iterator it(Native(dir), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(FromNative(it->path().filename()));
    return names;
}

std::string FreeFileName(const std::string& dir, const std::string& base, const std::string& extension) {
    const auto taken = [&](const std::string& name) {
        std::error_code ec;
        // symlink_status counts a dangling symbolic link as taken.
        return fs::exists(fs::symlink_status(Native(JoinPath(dir, name)), ec));
    };
    std::string name = base + extension;
    // With report.csv and report-2.csv present, the result is report-3.csv.
    for (int k = 2; taken(name); ++k) name = base + "-" + std::to_string(k) + extension;
    return JoinPath(dir, name);
}

int OpenAppendFile(const std::string& path, AppendMode mode) {
    // O_APPEND makes every write land at the current end. AppendNew adds O_EXCL and fails with -1
    // when the file exists; AppendReplace adds O_TRUNC.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | (mode == AppendMode::AppendNew ? O_EXCL : O_TRUNC);
    int fd = -1;
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool AppendToFile(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a partial write, the remaining bytes are written again by the next pass of the
        // loop.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// fdatasync skips metadata that reading does not need, such as the modification time.
bool SyncFile(int fd) { return ::fdatasync(fd) == 0; }

void CloseFile(int fd) {
    if (fd >= 0) ::close(fd);
}

bool TryLockFile(int fd) {
    int r = -1;
    // LOCK_NB returns at once when the lock is held, instead of waiting.
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

int OpenLockedForReading(const std::string& path) {
    // O_NOFOLLOW makes a symbolic link at path fail to open, giving -1.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    if (!TryLockFile(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

int GetFileDate(const std::string& path, int& month, int& day, int& year) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    std::tm tm{};
    // Local time zone; tm_mon counts from 0 and tm_year from 1900, hence the adjustments.
    localtime_r(&st.st_mtime, &tm);
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    year = tm.tm_year + 1900;
    return 0;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    // An empty dir gives name alone; a dir already ending in '/' gets no second slash, so "a/" and
    // "b" give "a/b".
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string DisplayPath(const std::string& path) { return Cp1252FromUtf8(path); }

std::string DirectoryPart(const std::string& path) {
    const auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return std::string();
    // "/x" gives "/", "a/b/c" gives "a/b", and "name" gives "".
    return pos == 0 ? std::string("/") : path.substr(0, pos);
}

void Delay(double seconds) {
    const double s = seconds * g_delayScale;
    // A zero or negative scaled time returns at once, so scale 0 skips every wait.
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

void SetDelayScale(double scale) { g_delayScale = scale < 0 ? 0 : scale; }
double DelayScale() { return g_delayScale; }

void BeepSound();  // platform/event_loop.cpp: the desktop beep when a display exists

void Beep() {
    // Counted even when BeepSound makes no sound, so tests can check beeps without a display.
    ++g_beeps;
    BeepSound();
}

int BeepCount() { return g_beeps; }
void ResetBeepCount() { g_beeps = 0; }

}  // namespace kelta
