#pragma once
// A simulated instrument on a pseudo-terminal. The program opens the slave device like a
// serial port; the instrument reads the requests from the master side on its own thread and
// answers them, like a real instrument on the other end of a cable. Subclasses implement
// OnBytes (the family's protocol) and answer with Send.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace kelta::sim {

class PtyInstrument {
public:
    PtyInstrument() = default;
    virtual ~PtyInstrument();
    PtyInstrument(const PtyInstrument&) = delete;
    PtyInstrument& operator=(const PtyInstrument&) = delete;

    // Opens a pseudo-terminal and starts serving it. Returns false when no pty is available.
    bool Start();
    // Stops serving and closes the pseudo-terminal.
    void Stop();
    // The device the program opens ("/dev/pts/7"); a stable link to it when one was asked.
    std::string DevicePath() const;
    // Simulates pulling the cable: the device disappears and reads on it fail.
    void Unplug();
    bool Running() const { return running_; }

protected:
    // Called on the instrument's thread with every chunk of bytes the program wrote.
    virtual void OnBytes(const char* data, std::size_t size) = 0;
    // Sends bytes to the program (from OnBytes or from any thread).
    void Send(const std::string& bytes);
    // Serialises access to the subclass's state between its thread and the caller's.
    std::mutex& StateMutex() const { return state_; }

private:
    void Serve();
    int master_ = -1;
    int slave_ = -1;   // kept open so the master never sees a hang-up between connections
    std::string slavePath_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    int wakePipe_[2] = {-1, -1};
    mutable std::mutex state_;
    std::mutex write_;
};

}  // namespace kelta::sim
