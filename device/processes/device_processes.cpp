#include "device/processes/device_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/files/device_files.h"
#include "device/core/sqlite_db.h"

extern char** environ;

namespace {

// Start time of a process in clock ticks since boot, or -1 when it is gone
// or a zombie; tells a live process from a later one that got its pid.
long long ProcessStartTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X") return -1;
    std::string skip;
    for (int i = 0; i < 18; ++i) fields >> skip;  // fields 4..21
    long long start = -1;
    fields >> start;
    return start;
}

std::vector<std::string> ChildEnvironment(const Device& device, const ProgramStart& program) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "TRILUNE_DEVICE=", 15) != 0 && std::strncmp(*e, "TRILUNE_MODULE=", 15) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("TRILUNE_DEVICE=" + device.Folder());
    env.push_back("TRILUNE_MODULE=" + ToUtf8(program.devicePath));
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void Remember(Device& device, pid_t pid, const ProgramStart& program) {
    Statement insert(device.Db(), "INSERT OR REPLACE INTO processes(pid, start_ticks, program) VALUES(?, ?, ?)");
    insert.Bind(1, pid).Bind(2, ProcessStartTicks(pid)).Bind(3, ToUtf8(program.devicePath)).Run();
}

// How long a settle waits at most before it looks at the programs again:
// a program may start others, and a pid may be reused.
constexpr int kSettlePollMs = 20;

// Waits until `pid` ends or `ms` pass. Through a process descriptor, which
// wakes at the end at once (a settle then returns as soon as the last
// program ends, not at its next look); where the kernel has none, sleeps.
void AwaitEnd(pid_t pid, int ms) {
#ifdef SYS_pidfd_open
    int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (descriptor >= 0) {
        pollfd ended{descriptor, POLLIN, 0};
        poll(&ended, 1, ms);
        close(descriptor);
        return;
    }
#endif
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

std::optional<ProgramStart> FindProgram(const Device& device, std::u16string_view name,
                                        std::u16string_view starterFolder) {
    std::vector<std::u16string> candidates;
    if (name.find(u'\\') != std::u16string_view::npos) {
        candidates.emplace_back(name);
    } else {
        candidates.push_back(u"\\Windows\\" + std::u16string(name));
        if (!starterFolder.empty()) candidates.push_back(std::u16string(starterFolder) + u"\\" + std::u16string(name));
    }
    for (const auto& candidate : candidates) {
        auto file = FindDeviceFile(device, candidate);
        if (!file) continue;
        auto target = ProgramStubTarget(*file);
        if (!target || access(target->c_str(), X_OK) != 0) continue;
        return ProgramStart{candidate, *target};
    }
    return std::nullopt;
}

bool StartProgram(Device& device, const ProgramStart& program, std::u16string_view commandLine, bool wait,
                  int* exitCode) {
    std::vector<std::string> args = {program.hostBinary, ToUtf8(commandLine)};
    std::vector<std::string> env = ChildEnvironment(device, program);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    device.Journal("process.start", {{"application", JsonString(ToUtf8(program.devicePath))},
                                     {"arguments", JsonString(ToUtf8(commandLine))}});
    if (wait) {
        pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        Remember(device, pid, program);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    // Not waited for: started through an intermediate process that ends at
    // once, so the program never lingers as a zombie of its starter.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    pid_t middle = fork();
    if (middle < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (middle == 0) {
        pid_t pid = fork();
        if (pid == 0) {
            setsid();
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ssize_t ignored = write(pipeFds[1], &pid, sizeof pid);
        (void)ignored;
        _exit(pid > 0 ? 0 : 1);
    }
    close(pipeFds[1]);
    pid_t pid = -1;
    ssize_t got = read(pipeFds[0], &pid, sizeof pid);
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (got != sizeof pid || pid <= 0) return false;
    Remember(device, pid, program);
    return true;
}

bool ProcessAlive(long long pid) {
    if (pid == getpid()) return true;
    if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) return false;
    // A program that ended and that no one has waited for yet (its parent
    // gone, a container's first process that reaps nothing) still answers
    // kill; it has ended all the same.
    return ProcessStartTicks(static_cast<pid_t>(pid)) >= 0;
}

bool EndProcess(long long pid, int timeoutMs) {
    if (pid <= 0 || pid == getpid()) return false;
    kill(static_cast<pid_t>(pid), SIGKILL);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (ProcessAlive(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

RunningPrograms ProgramsRunning(Device& device) {
    RunningPrograms running;
    RunningPrograms ended;
    {
        Statement query(device.Db(), "SELECT pid, start_ticks FROM processes");
        while (query.Step()) {
            long long pid = query.Int(0), ticks = query.Int(1);
            if (ProcessStartTicks(static_cast<pid_t>(pid)) == ticks && ticks >= 0) {
                running.emplace_back(pid, ticks);
            } else {
                ended.emplace_back(pid, ticks);
            }
        }
    }
    for (auto [pid, ticks] : ended) {
        Statement remove(device.Db(), "DELETE FROM processes WHERE pid = ? AND start_ticks = ?");
        remove.Bind(1, pid).Bind(2, ticks).Run();
    }
    return running;
}

bool SettlePrograms(Device& device, int timeoutMs) { return SettleProgramsStartedSince(device, {}, timeoutMs); }

bool SettleProgramsStartedSince(Device& device, const RunningPrograms& before, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool running = false;
        pid_t newest = 0;
        for (const auto& program : ProgramsRunning(device)) {
            if (std::find(before.begin(), before.end(), program) != before.end()) continue;
            running = true;
            newest = static_cast<pid_t>(program.first);
        }
        if (!running) return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        AwaitEnd(newest, static_cast<int>(std::min<long long>(left, kSettlePollMs)));
    }
}
