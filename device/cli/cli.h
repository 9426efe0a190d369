// The frame of trilune-device: a table of commands that each file adds to,
// and the helpers every command uses to fail with one line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/core/device.h"

using CliArgs = std::vector<std::string>;

struct CliCommand {
    const char* name;
    int order;         // place in --help
    const char* help;  // lines for --help, each starting with two blanks
    int (*run)(const std::string& folder, const CliArgs& args);
};

// Adds a command; used through TRILUNE_CLI_COMMAND at file scope.
bool RegisterCliCommand(const CliCommand& command);
#define TRILUNE_CLI_COMMAND(id, ...) \
    [[maybe_unused]] static const bool kRegistered##id = RegisterCliCommand(CliCommand{__VA_ARGS__})

// Each ends the command with exit code 1 (a failure) or 2 (a bad command
// line) and one line on stderr.
[[noreturn]] void Die(int code, const std::string& message);
[[noreturn]] void Usage(const std::string& message);
void Expect(bool condition, const std::string& usage);
unsigned long Number(const std::string& text, const std::string& what);
// The device, to change it: a folder that cannot be written fails.
std::unique_ptr<Device> OpenDevice(const std::string& folder);
// The device, to read it: a folder that cannot be written is read as it is.
std::unique_ptr<Device> OpenDeviceToRead(const std::string& folder);
