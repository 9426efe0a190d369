// Programs started on the device: found as the platform finds them, run as
// the built binaries with the device passed on (TRILUNE_DEVICE) and their
// device path as their module name (TRILUNE_MODULE), the whole command line
// as their one argument. Every start is journaled and remembered, so that
// "settle" can wait for all of them to end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Device;

struct ProgramStart {
    std::u16string devicePath;  // resolved, as the program's module name
    std::string hostBinary;
};

// The device paths of the libraries this process loaded, by module handle,
// for GetModuleFileNameW; a loader names a module when it loads it and
// forgets it (an empty path) when it unloads it.
void NameModule(std::uint32_t module, std::u16string devicePath);
std::optional<std::u16string> ModuleName(std::uint32_t module);

// Looks a program up: a full device path as given; a bare name in \Windows
// first, then in `starterFolder` (a device folder; may be empty).
std::optional<ProgramStart> FindProgram(const Device& device, std::u16string_view name,
                                        std::u16string_view starterFolder);

// Starts the program; with `wait`, waits for it and fills `exitCode`.
bool StartProgram(Device& device, const ProgramStart& program, std::u16string_view commandLine, bool wait,
                  int* exitCode);

// Whether the process `pid` (a program of the device, or this one) lives:
// what the device's tables of windows and timers check their rows by.
bool ProcessAlive(long long pid);

// Ends the process `pid` at once, telling it nothing (as a device's reset
// does), and waits until it is gone; true when it is.
bool EndProcess(long long pid, int timeoutMs);

// The programs started on the device that still run (pid, start ticks).
using RunningPrograms = std::vector<std::pair<long long, long long>>;
RunningPrograms ProgramsRunning(Device& device);

// Waits until every program started on the device has ended, or the time
// runs out; true when none is left.
bool SettlePrograms(Device& device, int timeoutMs);
// ... every program but those of `before` (started earlier).
bool SettleProgramsStartedSince(Device& device, const RunningPrograms& before, int timeoutMs);
