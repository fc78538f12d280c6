#include "sim/pty_instrument.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kelta::sim {
namespace {

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// No echo, no line editing, no CR/LF translation: bytes pass as they are.
bool MakeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

PtyInstrument::~PtyInstrument() {
    Stop();
    // Only when the instrument is destroyed from its own thread, which cannot join itself.
    if (thread_.joinable()) thread_.detach();
}

bool PtyInstrument::Start() {
    if (running_) return true;
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id()) return false;
        thread_.join();
    }
    Stop();   // descriptors left by an unplug from the instrument's own thread

    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return false;
    char name[128] = {};
    int slave = -1;
    const bool ok = ::grantpt(master) == 0 && ::unlockpt(master) == 0 &&
                    ::ptsname_r(master, name, sizeof name) == 0 &&
                    (slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) >= 0 && MakeRaw(master) &&
                    MakeRaw(slave) && ::fcntl(master, F_SETFL, O_NONBLOCK) == 0 &&
                    ::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) == 0;
    if (!ok) {
        CloseFd(slave);
        CloseFd(master);
        CloseFd(wakePipe_[0]);
        CloseFd(wakePipe_[1]);
        return false;
    }
    {
        std::lock_guard lock(write_);
        master_ = master;
        slave_ = slave;
    }
    slavePath_ = name;
    running_ = true;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void PtyInstrument::Stop() {
    const bool onThread = thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
    running_ = false;
    {
        std::lock_guard lock(write_);
        if (wakePipe_[1] >= 0) {
            const char b = 1;
            [[maybe_unused]] const ssize_t n = ::write(wakePipe_[1], &b, 1);
        }
        // From the instrument's own thread (OnBytes pulling the cable) the thread cannot be
        // joined; it touches none of these descriptors again once OnBytes returns, since
        // running_ is false. The wake pipe stays for whoever joins it.
        if (onThread) {
            CloseFd(master_);
            CloseFd(slave_);
            return;
        }
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(write_);
    // Closing the master hangs up the program's side: its reads fail and the device node
    // disappears.
    CloseFd(master_);
    CloseFd(slave_);
    CloseFd(wakePipe_[0]);
    CloseFd(wakePipe_[1]);
}

std::string PtyInstrument::DevicePath() const { return slavePath_; }

void PtyInstrument::Unplug() { Stop(); }

void PtyInstrument::Send(const std::string& bytes) {
    std::lock_guard lock(write_);
    std::size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && running_) {
            // The program's input queue is full: wait for it to read, in short steps so that
            // Stop is never held up by a program that does not read.
            pollfd pfd{master_, POLLOUT, 0};
            ::poll(&pfd, 1, 50);
            continue;
        }
        return;   // stopped, or the terminal failed: the rest is lost as on a pulled cable
    }
}

void PtyInstrument::Serve() {
    // Both descriptors stay open until this thread has ended (or, when it unplugs itself,
    // until it is past its last use of them).
    const int master = master_;
    const int wake = wakePipe_[0];
    char buffer[4096];
    while (running_) {
        pollfd fds[2] = {{master, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                OnBytes(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            break;
        }
        if (fds[0].revents) break;   // the terminal failed: nothing more can be served
    }
    running_ = false;
}

}  // namespace kelta::sim
