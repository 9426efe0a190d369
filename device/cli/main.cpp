// trilune-device: drives a simulated device from a shell, a test or a demo.
// Each command lives in the file of its topic and registers itself; the
// output formats are part of the project's interface: keep them stable and
// keep each command's --help text in step with them.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "device/cli/cli.h"

namespace {

std::vector<CliCommand>& Commands() {
    static std::vector<CliCommand> commands;
    return commands;
}

const char* const kIntro = R"(usage: trilune-device [--device DIR] COMMAND ...

The device is the folder DIR, else $TRILUNE_DEVICE, else
$XDG_DATA_HOME/trilune/device. Every command but init needs an existing device.

)";

const char* const kOutro = R"(
Exit codes: 0 success; 1 failure, with a one-line error on stderr; 2 a bad
command line.
)";

void PrintHelp() {
    std::fputs(kIntro, stdout);
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(), [](const CliCommand& a, const CliCommand& b) { return a.order < b.order; });
    for (const CliCommand& command : commands) std::fputs(command.help, stdout);
    std::fputs(kOutro, stdout);
}

int Main(int argc, char** argv) {
    CliArgs args(argv + 1, argv + argc);
    std::string folder = Device::DefaultFolder();
    while (!args.empty() && args[0].rfind("--", 0) == 0) {
        if (args[0] == "--help") {
            PrintHelp();
            return 0;
        }
        if (args[0] == "--device" && args.size() >= 2) {
            folder = args[1];
            Expect(!folder.empty(), "empty device folder");
            args.erase(args.begin(), args.begin() + 2);
            continue;
        }
        Usage("unknown option " + args[0]);
    }
    Expect(!args.empty(), "no command");
    std::string name = args[0];
    args.erase(args.begin());
    if (name == "help" || name == "-h") {
        PrintHelp();
        return 0;
    }
    for (const CliCommand& command : Commands()) {
        if (name != command.name) continue;
        // "COMMAND --help": that command's part of the help.
        if (args.size() == 1 && args[0] == "--help") {
            std::fputs(command.help, stdout);
            return 0;
        }
        return command.run(folder, args);
    }
    Usage("unknown command: " + name);
}

}  // namespace

bool RegisterCliCommand(const CliCommand& command) {
    Commands().push_back(command);
    return true;
}

// A command fails by ending the process: nothing it holds needs undoing by
// hand. The store keeps whole transactions only (SQLite rolls back one left
// open), files are replaced by renaming a finished copy, and the ports'
// records of a process are checked against the living processes. std::exit
// flushes stdout and stderr.
[[noreturn]] void Die(int code, const std::string& message) {
    std::fprintf(stderr, "trilune-device: %s\n", message.c_str());
    std::exit(code);
}

[[noreturn]] void Usage(const std::string& message) { Die(2, message + " (see trilune-device --help)"); }

void Expect(bool condition, const std::string& usage) {
    if (!condition) Usage(usage);
}

unsigned long Number(const std::string& text, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end || errno || text[0] == '-') Usage("bad " + what + ": " + text);
    return value;
}

std::unique_ptr<Device> OpenDeviceToRead(const std::string& folder) {
    std::string error;
    auto device = Device::Open(folder, nullptr, &error);
    if (!device) Die(1, error);
    return device;
}

std::unique_ptr<Device> OpenDevice(const std::string& folder) {
    auto device = OpenDeviceToRead(folder);
    if (device->ReadOnly()) Die(1, "device folder " + folder + " is not writable");
    return device;
}

int main(int argc, char** argv) { return Main(argc, argv); }
