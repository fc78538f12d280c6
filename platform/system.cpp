#include "platform/system.h"

#include <sys/stat.h>
#include <unistd.h>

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

std::string g_programDir;
std::vector<std::string> g_resourceDirs;
bool g_resourceDirsSet = false;
double g_delayScale = 1.0;
int g_beeps = 0;

// Paths are the system's bytes as they are: std::filesystem takes them unconverted.
fs::path Native(const std::string& path) { return fs::path(path); }
std::string FromNative(const fs::path& p) { return p.native(); }

bool Writable(const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; }

std::string StripSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

std::string GetExecutablePath() {
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : FromNative(p);
}

std::string GetExecutableDir() { return DirectoryPart(GetExecutablePath()); }

void InitProgramDirectory(int argc, char** argv) {
    std::string dir;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--home") == 0) dir = argv[i + 1];
    if (dir.empty()) {
        if (const char* env = std::getenv("KELTA_HOME"); env && *env) dir = env;
    }
    if (dir.empty()) {
        const std::string exeDir = GetExecutableDir();
        if (!exeDir.empty() && Writable(exeDir)) dir = exeDir;
    }
    if (dir.empty()) {
        const char* home = std::getenv("HOME");
        dir = std::string(home ? home : "/tmp") + "/.local/share/kelta";
    }
    std::error_code ec;
    fs::create_directories(Native(dir), ec);
    SetProgramDirectory(dir);
}

void SetProgramDirectory(const std::string& dir) {
    std::error_code ec;
    const fs::path abs = fs::absolute(Native(dir), ec);
    g_programDir = StripSlash(ec ? dir : FromNative(abs.lexically_normal()));
}

std::string GetProjectDir() {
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
        dirs = {GetProjectDir(), GetExecutableDir()};
#ifdef KELTA_SHARE_DIR
        dirs.push_back(KELTA_SHARE_DIR);
#endif
    }
    for (const auto& d : dirs) {
        const std::string p = JoinPath(d, relative);
        if (FileExists(p) || DirectoryExists(p)) return p;
    }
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
    return fs::remove(Native(path), ec);
}

bool RenameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(Native(from), Native(to), ec);
    return !ec;
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    return fs::copy_file(Native(from), Native(to), fs::copy_options::overwrite_existing, ec) && !ec;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
    std::ifstream in(Native(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    contents = ss.str();
    return !in.bad();
}

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = OpenFile(tmp, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size() &&
                    std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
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

int GetFileDate(const std::string& path, int& month, int& day, int& year) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    year = tm.tm_year + 1900;
    return 0;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string DisplayPath(const std::string& path) { return Cp1252FromUtf8(path); }

std::string DirectoryPart(const std::string& path) {
    const auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return std::string();
    return pos == 0 ? std::string("/") : path.substr(0, pos);
}

void Delay(double seconds) {
    const double s = seconds * g_delayScale;
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

void SetDelayScale(double scale) { g_delayScale = scale < 0 ? 0 : scale; }
double DelayScale() { return g_delayScale; }

void BeepSound();  // platform/event_loop.cpp: the desktop beep when a display exists

void Beep() {
    ++g_beeps;
    BeepSound();
}

int BeepCount() { return g_beeps; }
void ResetBeepCount() { g_beeps = 0; }

}  // namespace kelta
