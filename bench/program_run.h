// One run of a program on a device, as a benchmark times it.
#pragma once

#include <string>
#include <vector>

struct RunSample {
    double millis;
    double cpuMillis;  // user and system time of the program
    long maxRssKb;
};

// Runs `binary` with `arguments` on the device in `device` (TRILUNE_DEVICE),
// its output put away,
// and waits for it; a run that fails ends the benchmark with a message.
RunSample RunProgram(const std::string& binary, const std::vector<std::string>& arguments, const std::string& device);
