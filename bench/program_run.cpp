#include "bench/program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double Millis(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

}  // namespace

RunSample RunProgram(const std::string& binary, const std::vector<std::string>& arguments, const std::string& device) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("TRILUNE_DEVICE", device.c_str(), 1);
        // What a program prints is no figure; its errors still show.
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: %s failed\n", binary.c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            Millis(usage.ru_utime) + Millis(usage.ru_stime), usage.ru_maxrss};
}
