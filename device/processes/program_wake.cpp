#include "device/processes/program_wake.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "device/core/device.h"

namespace {

std::string WakePath(const Device& device, long long pid) {
    return device.Folder() + "/wake/" + std::to_string(pid);
}

}  // namespace

WakeUp::WakeUp(const Device& device) : path_(WakePath(device, getpid())) {
    mkdir((device.Folder() + "/wake").c_str(), 0700);
    // A pipe left by an earlier process of the same number is not ours.
    unlink(path_.c_str());
    if (mkfifo(path_.c_str(), 0600) != 0) return;
    readFd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (readFd_ >= 0) writeFd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

WakeUp::~WakeUp() {
    if (readFd_ >= 0) close(readFd_);
    if (writeFd_ >= 0) close(writeFd_);
    if (readFd_ >= 0) unlink(path_.c_str());
}

bool WakeUp::Drain() {
    if (readFd_ < 0) return false;
    char bytes[256];
    bool any = false;
    while (read(readFd_, bytes, sizeof bytes) > 0) any = true;
    return any;
}

bool WakeUp::Wait(int timeoutMs) {
    if (readFd_ < 0) {
        // A device folder that cannot hold the pipe: nobody can wake us, so
        // look again now and then rather than never.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs < 0 ? 50 : std::min(timeoutMs, 50)));
        return true;
    }
    pollfd wake{readFd_, POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&wake, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return Drain() || ready > 0;
}

std::shared_ptr<WakeUp> ProgramWakeUp(const Device& device) {
    static std::weak_ptr<WakeUp> current;
    static std::string folder;
    auto wake = current.lock();
    if (!wake || folder != device.Folder()) {
        wake.reset();  // the pipe of the old one goes before the new one is made
        wake = std::make_shared<WakeUp>(device);
        current = wake;
        folder = device.Folder();
    }
    return wake;
}

bool WakeProgram(const Device& device, long long pid) {
    int fd = open(WakePath(device, pid).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char byte = 1;
    // A full pipe already holds a wake-up: nothing is lost.
    ssize_t written = write(fd, &byte, 1);
    close(fd);
    return written == 1 || errno == EAGAIN;
}
