#include "platform/serial.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "platform/keyfile.h"
#include "platform/system.h"
#include "platform/text.h"

namespace kelta {
namespace {

using Clock = std::chrono::steady_clock;

// Time-out of a port until SetComTime gives one.
constexpr double kDefaultTimeout = 10.0;
// Floor of a scaled time-out: an instant simulator still needs its thread to be scheduled.
constexpr double kMinTimeout = 0.010;
// Ceiling, so that the deadline stays within the clock's range.
constexpr double kMaxTimeout = 1e6;

struct Port {
    int fd = -1;
    double timeout = kDefaultTimeout;
    dev_t device = 0;   // st_rdev of the open device: two port numbers never share one
    // Bytes read from the device but not yet handed out: reads take whole chunks from the
    // kernel instead of one system call per byte. Part of the input queue for GetInQLen and
    // FlushInQ.
    std::string ahead;
    // DrainOutQ has seen every written byte leave and nothing was written since: the output
    // queue is empty, and a flush must not reach past it. (On a pseudo-terminal TCOFLUSH
    // drops what the other end has been sent but not yet taken in.)
    bool drained = false;
    // The line hung up (the cable was pulled): every later operation fails at once, as the
    // kernel may take a moment to fail them itself.
    bool hungUp = false;
};

std::array<Port, kMaxPortNumber + 1> g_ports;  // indexed by port number; entry 0 unused
thread_local int g_lastError = 0;
double g_timeScale = 1.0;

// Port map: run-time entries override the entries of kelta.ports.
std::map<int, std::string> g_runtimeMap;
std::optional<std::map<int, std::string>> g_fileMap;
std::string g_fileMapDir;   // program directory g_fileMap was read from

int Result(int code) {
    g_lastError = code < 0 ? code : 0;
    return code;
}

bool ValidPort(int port) { return port >= 1 && port <= kMaxPortNumber; }

// The open port, or nullptr with the last error set (invalid number, not open).
Port* OpenPort(int port) {
    if (!ValidPort(port)) {
        Result(kSerialInvalidPort);
        return nullptr;
    }
    Port& p = g_ports[static_cast<std::size_t>(port)];
    if (p.fd < 0) {
        Result(kSerialPortNotOpen);
        return nullptr;
    }
    return &p;
}

// ---- port map ---------------------------------------------------------------------------

// kelta.ports, read like kelta.conf (platform/keyfile.h): a key that is a decimal port number
// 1..1000 with a value maps that port to the value's device path; a later line for the same
// number replaces an earlier one; every other line is ignored.
std::map<int, std::string> ParsePortFile(const std::string& text) {
    std::map<int, std::string> map;
    for (const KeyEntry& e : ParseKeyFile(text)) {
        if (e.key.find_first_not_of("0123456789") != std::string::npos || e.value.empty()) continue;
        if (const auto n = KeyInteger(e.key, 1, kMaxPortNumber)) map[static_cast<int>(*n)] = e.value;
    }
    return map;
}

const std::map<int, std::string>& FileMap() {
    const std::string dir = GetProjectDir();
    if (!g_fileMap || g_fileMapDir != dir) {
        std::string text;
        g_fileMap = ReadWholeFile(JoinPath(dir, "kelta.ports"), text) ? ParsePortFile(text)
                                                                        : std::map<int, std::string>{};
        g_fileMapDir = dir;
    }
    return *g_fileMap;
}

// Every mapped port, run-time entries over file entries, in port order.
std::map<int, std::string> EffectiveMap() {
    std::map<int, std::string> map = FileMap();
    for (const auto& [n, path] : g_runtimeMap) map[n] = path;
    return map;
}

// A device path with symbolic links resolved, so that two names of one device compare equal;
// a path that does not resolve is only normalised.
std::string Canonical(const std::string& path) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string r(real);
        std::free(real);
        return r;
    }
    return std::filesystem::path(path).lexically_normal().string();
}

// k of prefix + k ("/dev/ttyS3" → 3) for k in 0..maxIndex written without leading zeros,
// else -1.
int DeviceIndex(const std::string& canonical, const std::string& prefix, int maxIndex) {
    if (canonical.size() <= prefix.size() || canonical.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = canonical.substr(prefix.size());
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    if (digits.size() > 1 && digits[0] == '0') return -1;
    const int k = std::atoi(digits.c_str());
    return k <= maxIndex ? k : -1;
}

// ---- line settings ------------------------------------------------------------------------

struct StandardSpeed {
    long baud;
    speed_t code;
};

constexpr StandardSpeed kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

const StandardSpeed& NearestSpeed(long baud) {
    const StandardSpeed* best = &kSpeeds[0];
    for (const auto& s : kSpeeds)
        if (std::labs(s.baud - baud) < std::labs(best->baud - baud)) best = &s;
    return *best;
}

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || \
                           defined(__arm__) || defined(__riscv))
// Linux's struct termios2 and its ioctls (generic layout of these architectures), declared
// here because <asm/termbits.h> cannot be included together with <termios.h>. termios2
// carries the speed as a number, which is how a rate without a Bnnn constant (57200) is set.
struct KernelTermios2 {
    unsigned int c_iflag, c_oflag, c_cflag, c_lflag;
    unsigned char c_line;
    unsigned char c_cc[19];
    unsigned int c_ispeed, c_ospeed;
};
constexpr unsigned long kTcGets2 = _IOR('T', 0x2A, KernelTermios2);
constexpr unsigned long kTcSets2 = _IOW('T', 0x2B, KernelTermios2);
constexpr unsigned int kCbaud = 0010017;
constexpr unsigned int kBother = 0010000;
constexpr unsigned int kIbshift = 16;

// Sets an arbitrary speed; true when the device reports that exact speed back.
bool SetExactSpeed(int fd, long baud) {
    KernelTermios2 t{};
    if (::ioctl(fd, kTcGets2, &t) != 0) return false;
    t.c_cflag &= ~(kCbaud | (kCbaud << kIbshift));   // input speed bits 0: same as output
    t.c_cflag |= kBother;
    t.c_ispeed = t.c_ospeed = static_cast<unsigned int>(baud);
    if (::ioctl(fd, kTcSets2, &t) != 0) return false;
    KernelTermios2 back{};
    return ::ioctl(fd, kTcGets2, &back) == 0 && back.c_ospeed == static_cast<unsigned int>(baud);
}
#else
bool SetExactSpeed(int, long) { return false; }
#endif

bool SetStandardSpeed(int fd, speed_t code) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    ::cfsetispeed(&t, code);
    ::cfsetospeed(&t, code);
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// Raw 8-bit line with the given framing and speed; flow control off.
bool Configure(int fd, long baud, int parity, int dataBits, int stopBits) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[dataBits - 5];
    if (parity == 1) t.c_cflag |= PARENB | PARODD;
    if (parity == 2) t.c_cflag |= PARENB;
    if (stopBits == 2) t.c_cflag |= CSTOPB;
    // One byte satisfies a read, so that a read of 0 bytes means the line hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    const StandardSpeed& nearest = NearestSpeed(baud);
    ::cfsetispeed(&t, nearest.code);
    ::cfsetospeed(&t, nearest.code);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;
    // A rate without a constant is set exactly where the device takes it, else the nearest
    // standard rate stays (57200 → 57600).
    if (nearest.baud != baud && !SetExactSpeed(fd, baud)) return SetStandardSpeed(fd, nearest.code);
    return true;
}

// ---- waiting ------------------------------------------------------------------------------

Clock::time_point Deadline(const Port& p) {
    const double s = std::clamp(p.timeout * g_timeScale, kMinTimeout, kMaxTimeout);
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Waits until fd is ready for events or the deadline passes: 1 ready, 0 time-out,
// kSerialIoError when the device hung up or failed.
int WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Round up so that a wait never ends before the deadline.
        const long ms = left.count() < 0 ? 0 : std::min<long>(left.count() + 1, INT_MAX);
        pollfd pfd{fd, events, 0};
        const int r = ::poll(&pfd, 1, static_cast<int>(ms));
        if (r < 0) {
            if (errno == EINTR) continue;
            return kSerialIoError;
        }
        if (r == 0) {
            if (Clock::now() >= deadline) return 0;
            continue;
        }
        if (pfd.revents & events) return 1;   // data (or room) before any hang-up
        return kSerialIoError;                // POLLHUP, POLLERR, POLLNVAL
    }
}

// Reads up to count bytes that are available or arrive before the deadline: the number read
// (> 0), 0 at the deadline, or kSerialIoError.
int ReadSome(int fd, char* buffer, int count, Clock::time_point deadline) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(count));
        if (n > 0) return static_cast<int>(n);
        if (n == 0) return kSerialIoError;   // end of file: the line hung up
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return kSerialIoError;
        const int w = WaitFor(fd, POLLIN, deadline);
        if (w <= 0) return w;
    }
}

// Makes sure the port has bytes ahead: > 0 when it has, 0 at the deadline, or an error.
int FillAhead(Port& p, Clock::time_point deadline) {
    if (!p.ahead.empty()) return static_cast<int>(p.ahead.size());
    if (p.hungUp) return kSerialIoError;
    char chunk[1024];
    const int n = ReadSome(p.fd, chunk, sizeof chunk, deadline);
    if (n > 0) p.ahead.assign(chunk, static_cast<std::size_t>(n));
    if (n == kSerialIoError) p.hungUp = true;
    return n;
}

}  // namespace

// ---- opening and settings -----------------------------------------------------------------

int OpenComConfig(int port, const std::string& deviceName, long baud, int parity, int dataBits, int stopBits,
                  int inputQueueSize, int outputQueueSize) {
    if (!ValidPort(port)) return Result(kSerialInvalidPort);
    if (baud <= 0 || parity < 0 || parity > 2 || dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2))
        return Result(kSerialInvalidParameter);
    Port& p = g_ports[static_cast<std::size_t>(port)];
    if (p.fd >= 0) {
        ::close(p.fd);
        p = Port{};
    }
    const std::string native = deviceName.empty() ? SerialDevicePath(port) : deviceName;
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return Result(errno == ENOENT || errno == ENOTDIR ? kSerialInvalidPort : kSerialCannotOpen);
    if (!S_ISCHR(st.st_mode)) return Result(kSerialInvalidPort);
    for (const Port& other : g_ports)
        if (other.fd >= 0 && other.device == st.st_rdev) return Result(kSerialCannotOpen);

    const int fd = ::open(native.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No device behind the name (a COM number that does not exist) versus a device that
        // is there but refuses us (busy, no access).
        const int e = errno;
        return Result(e == ENOENT || e == ENXIO || e == ENODEV || e == EIO ? kSerialInvalidPort : kSerialCannotOpen);
    }
    if (!::isatty(fd)) {
        ::close(fd);
        return Result(kSerialInvalidPort);
    }
    // The lock keeps a second program (or a second open here) off the port; the kernel
    // drops it with the descriptor, even when the program is killed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !Configure(fd, baud, parity, dataBits, stopBits)) {
        ::close(fd);
        return Result(kSerialCannotOpen);
    }
    p.fd = fd;
    p.timeout = kDefaultTimeout;
    p.device = st.st_rdev;
    return Result(0);
}

int CloseCom(int port) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    ::close(p->fd);   // releases the lock; the descriptor is gone whatever close reports
    *p = Port{};
    return Result(0);
}

int SetComTime(int port, double seconds) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    if (!(seconds >= 0) || !std::isfinite(seconds)) return Result(kSerialInvalidParameter);
    p->timeout = seconds;
    return Result(0);
}

namespace {

int SetFlags(int port, tcflag_t termios::*field, tcflag_t bits, int on) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    termios t{};
    if (::tcgetattr(p->fd, &t) != 0) return Result(kSerialIoError);
    if (on)
        t.*field |= bits;
    else
        t.*field &= ~bits;
    if (::tcsetattr(p->fd, TCSANOW, &t) != 0) return Result(kSerialIoError);
    return Result(0);
}

int Flush(int port, int queue) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    if (queue == TCIFLUSH) p->ahead.clear();
    if (queue == TCOFLUSH && p->drained) return Result(0);  // nothing left to drop
    return Result(::tcflush(p->fd, queue) == 0 ? 0 : kSerialIoError);
}

}  // namespace

int DrainOutQ(int port) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    // tcdrain could wait for ever (output held by flow control, a stuck USB bridge): the
    // queue is watched instead, until the port's time-out.
    const auto deadline = Deadline(*p);
    for (;;) {
        int queued = 0;
        if (::ioctl(p->fd, TIOCOUTQ, &queued) != 0) return Result(kSerialIoError);
        if (queued == 0) {
            // The driver's queue is empty; a UART may still be shifting out its last bytes.
            // Devices without a line status register (pseudo-terminals, most USB bridges)
            // have nothing more to wait for.
            int lsr = 0;
            if (::ioctl(p->fd, TIOCSERGETLSR, &lsr) != 0 || (lsr & TIOCSER_TEMT)) {
                p->drained = true;
                return Result(0);
            }
        }
        if (Clock::now() >= deadline) return Result(kSerialTimeout);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int SetXMode(int port, int on) { return SetFlags(port, &termios::c_iflag, IXON | IXOFF, on); }
int SetCTSMode(int port, int on) { return SetFlags(port, &termios::c_cflag, CRTSCTS, on); }
int FlushInQ(int port) { return Flush(port, TCIFLUSH); }
int FlushOutQ(int port) { return Flush(port, TCOFLUSH); }

// ---- transfers ----------------------------------------------------------------------------

int ComWrt(int port, const char* bytes, int count) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    if (count < 0 || (count > 0 && !bytes)) return Result(kSerialInvalidParameter);
    if (p->hungUp) return Result(kSerialIoError);
    if (count > 0) p->drained = false;
    const auto deadline = Deadline(*p);
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(p->fd, bytes + done, static_cast<std::size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            p->hungUp = true;
            return Result(kSerialIoError);
        }
        const int w = WaitFor(p->fd, POLLOUT, deadline);
        if (w < 0) {
            p->hungUp = true;
            return Result(w);
        }
        if (w == 0) {
            g_lastError = kSerialTimeout;
            return done;
        }
    }
    return Result(done);
}

int ComRdTerm(int port, char* buffer, int maxCount, int terminator) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    if (maxCount < 0 || (maxCount > 0 && !buffer)) return Result(kSerialInvalidParameter);
    const auto deadline = Deadline(*p);
    int stored = 0;
    while (stored < maxCount) {
        const int n = FillAhead(*p, deadline);
        if (n < 0) return Result(n);
        if (n == 0) {
            g_lastError = kSerialTimeout;
            return stored;
        }
        // Hand out bytes up to the terminator (consumed, not stored) or the maximum; the rest
        // stays ahead for the next read.
        std::size_t used = 0;
        bool ended = false;
        while (used < p->ahead.size() && stored < maxCount) {
            const char c = p->ahead[used++];
            if (static_cast<unsigned char>(c) == static_cast<unsigned>(terminator)) {
                ended = true;
                break;
            }
            buffer[stored++] = c;
        }
        p->ahead.erase(0, used);
        if (ended) break;
    }
    return Result(stored);
}

int ComRd(int port, char* buffer, int count) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    if (count < 0 || (count > 0 && !buffer)) return Result(kSerialInvalidParameter);
    const auto deadline = Deadline(*p);
    int stored = 0;
    while (stored < count) {
        const int n = FillAhead(*p, deadline);
        if (n < 0) return Result(n);
        if (n == 0) {
            g_lastError = kSerialTimeout;
            return stored;
        }
        const auto take = std::min<std::size_t>(p->ahead.size(), static_cast<std::size_t>(count - stored));
        std::memcpy(buffer + stored, p->ahead.data(), take);
        p->ahead.erase(0, take);
        stored += static_cast<int>(take);
    }
    return Result(stored);
}

int ComRdByte(int port) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    const int n = FillAhead(*p, Deadline(*p));
    if (n < 0) return Result(n);
    if (n == 0) return Result(kSerialTimeout);
    const auto c = static_cast<unsigned char>(p->ahead.front());
    p->ahead.erase(0, 1);
    return Result(c);
}

int GetInQLen(int port) {
    Port* p = OpenPort(port);
    if (!p) return ReturnRS232Err();
    int n = 0;
    if (p->hungUp || ::ioctl(p->fd, FIONREAD, &n) != 0) return Result(kSerialIoError);
    return Result(n + static_cast<int>(p->ahead.size()));
}

int ReturnRS232Err() { return g_lastError; }

const char* GetRS232ErrorString(int error) {
    switch (error) {
        case 0: return "No error";
        case kSerialUnknownSystemError: return "Unknown system error";
        case kSerialInvalidPort: return "Invalid port number";
        case kSerialPortNotOpen: return "Port is not open";
        case kSerialIoError: return "Input/output error (device unplugged or hung up)";
        case kSerialCannotOpen: return "Cannot open port (busy or no access)";
        case kSerialInvalidParameter: return "Invalid parameter";
        case kSerialTimeout: return "Timeout error";
        default: return "Unknown serial error";
    }
}

// ---- port map -----------------------------------------------------------------------------

std::string SerialDevicePath(int port) {
    if (!ValidPort(port)) return {};
    if (const auto it = g_runtimeMap.find(port); it != g_runtimeMap.end()) return it->second;
    const auto& file = FileMap();
    if (const auto it = file.find(port); it != file.end()) return it->second;
    return "/dev/ttyS" + std::to_string(port - 1);
}

SerialPortStatus DescribeSerialPort(int port) {
    SerialPortStatus status;
    status.device = SerialDevicePath(port);
    if (status.device.empty()) return status;
    struct stat st {};
    if (::stat(status.device.c_str(), &st) != 0) {
        status.state = errno == EACCES ? SerialPortStatus::NoPermission : SerialPortStatus::Missing;
        return status;
    }
    if (!S_ISCHR(st.st_mode)) {
        status.state = SerialPortStatus::NotSerial;
        return status;
    }
    if (::access(status.device.c_str(), R_OK | W_OK) != 0) {
        status.state = SerialPortStatus::NoPermission;
        // Membership of the owning group fixes it when that group may read and write.
        if ((st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
            if (const struct group* g = ::getgrgid(st.st_gid)) status.group = g->gr_name;
        return status;
    }
    status.state = SerialPortStatus::Available;
    return status;
}

int SerialPortOfDevice(const std::string& devicePath) {
    if (devicePath.empty()) return -1;
    const std::string key = Canonical(devicePath);
    const auto map = EffectiveMap();
    for (const auto& [n, path] : map)
        if (Canonical(path) == key) return n;
    // /dev/ttyS{k} is port k+1 unless the map gives that number to another device.
    const int k = DeviceIndex(key, "/dev/ttyS", kMaxPortNumber - 1);
    if (k < 0 || map.count(k + 1)) return -1;
    return k + 1;
}

int SerialPortForUsbDevice(const std::string& devicePath) {
    if (const int n = SerialPortOfDevice(devicePath); n > 0) return n;
    if (devicePath.empty()) return -1;
    const std::string key = Canonical(devicePath);
    // 101..200 for ttyUSB0..99 and 201..1000 for ttyACM0..799: the two ranges never overlap.
    int n = -1;
    if (const int k = DeviceIndex(key, "/dev/ttyUSB", 99); k >= 0) n = 101 + k;
    if (const int k = DeviceIndex(key, "/dev/ttyACM", kMaxPortNumber - 201); k >= 0) n = 201 + k;
    // A number that the map already gives to another device is not taken over.
    if (n < 0 || EffectiveMap().count(n)) return -1;
    MapSerialPort(n, devicePath);
    return n;
}

void MapSerialPort(int port, const std::string& devicePath) {
    if (ValidPort(port)) g_runtimeMap[port] = devicePath;
}

void ClearSerialPortMap() {
    g_runtimeMap.clear();
    g_fileMap.reset();
}

void SetSerialTimeScale(double scale) { g_timeScale = scale > 0 ? scale : 0.0; }

}  // namespace kelta
