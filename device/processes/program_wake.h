// A program's wake-up: a named pipe in the device folder (wake/PID) that
// another process writes a byte to when it has left something for the
// program (a posted message, a timer tick to deliver, the answer to a tick
// it asked for). The program sleeps in poll() on it, so nobody waits by
// polling the store.
#pragma once

#include <memory>
#include <string>

class Device;

class WakeUp {
public:
    // Makes this process's pipe; Ok() is false when the folder cannot hold it.
    explicit WakeUp(const Device& device);
    ~WakeUp();
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;

    bool Ok() const { return readFd_ >= 0; }
    // Waits until woken or `timeoutMs` passed (-1: no limit); true when
    // woken. Takes every wake-up byte waiting, so one wait answers many.
    bool Wait(int timeoutMs);
    int Fd() const { return readFd_; }
    // Takes the waiting wake-up bytes without waiting; true when there were any.
    bool Drain();

private:
    std::string path_;
    int readFd_ = -1;
    int writeFd_ = -1;  // held open so that the pipe never reads as closed
};

// The wake-up of this process on the device, made on first use and shared
// by whoever waits in it (the message queue, a mover of the clock): a
// wake-up is only a hint to look at the store again.
std::shared_ptr<WakeUp> ProgramWakeUp(const Device& device);

// Wakes the program `pid` of the device; false when it has no wake-up.
bool WakeProgram(const Device& device, long long pid);
