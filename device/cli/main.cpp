// trilune-device: drives a simulated device from a shell, a test or a demo.
// The output formats below are part of the project's interface; keep them
// stable and keep --help in step with them.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/wstring.h"
#include "device/device.h"
#include "device/device_clock.h"
#include "device/device_processes.h"
#include "device/message_box_answers.h"
#include "device/new_device.h"
#include "device/registry_store.h"
#include "device/registry_text.h"
#include "device/sqlite_db.h"

namespace {

const char* const kHelp = R"(usage: trilune-device [--device DIR] COMMAND ...

The device is the folder DIR, else $TRILUNE_DEVICE, else
$XDG_DATA_HOME/trilune/device. Every command but init needs an existing device.

  init [--language N] [--screen WxH] [--dpi N] [--force]
        make a new device (with --force, replace the one there) and place the
        built programs in its \Windows. Prints: device DIR
  reg query KEY            the key's values as regedit lines ("Name"="Silent",
                           "Ring"=dword:00000004, "SimPin"=hex:00,00,00,00),
                           then one line per subkey: NAME\
  reg query KEY VALUE      one line: TYPE DATA, with TYPE dword (DATA decimal),
                           sz (the text), binary (hex digits) or hex(N) (hex)
  reg set KEY VALUE (dword|sz|binary) DATA
                           dword DATA: decimal or 0x hex; binary DATA: hex
                           digits, blanks and commas ignored
  reg delete KEY [VALUE]   a value, or a key with its whole subtree
  reg export [KEY]         regedit text ("Windows Registry Editor Version 5.00")
  reg import FILE          applies regedit text (UTF-8, or UTF-16 with BOM);
                           nothing is changed when any line is malformed
        KEY is HKEY_LOCAL_MACHINE\... or HKEY_CURRENT_USER\... (HKLM, HKCU).
  run PROGRAM [ARGS...]    start a device program as the platform would (a
                           bare name is looked for in \Windows), with ARGS
                           joined by blanks as its command line; wait for it.
                           Exit code: the program's.
  settle [--timeout SEC]   wait until every program started on the device has
                           ended (default 30 s); exit 1 on time-out
  clock show               YYYY-MM-DD HH:MM:SS (follow|set)
  clock set "YYYY-MM-DD HH:MM[:SS]"   stop the clock at that time
  clock follow             let the clock follow the host's local time
  state                    the device state, one "name: value" line each
  state set NAME VALUE     change one item of the device state
        wave.devices N     number of wave output devices
        wave.refuse LIST   comma-separated devices that refuse every format
        language N         the user's default language identifier (1033,
                           1031 German, 1040 Italian, 1053 Swedish)
  log [--since SEQ]        the journal as JSON lines:
                           {"seq","time","pid","program","kind",...fields}
  answer (ok|cancel|yes|no)...   queue answers for the next message boxes

Exit codes: 0 success; 1 failure, with a one-line error on stderr; 2 a bad
command line.
)";

struct Fail {
    int code;
};

[[noreturn]] void Die(int code, const std::string& message) {
    std::fprintf(stderr, "trilune-device: %s\n", message.c_str());
    throw Fail{code};
}

[[noreturn]] void Usage(const std::string& message) { Die(2, message + " (see trilune-device --help)"); }

std::unique_ptr<Device> OpenDevice(const std::string& folder) {
    std::string error;
    auto device = Device::Open(folder, nullptr, &error);
    if (!device) Die(1, error);
    return device;
}

void Expect(bool condition, const std::string& message) {
    if (!condition) Usage(message);
}

unsigned long Number(const std::string& text, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end || errno || text[0] == '-') Usage("bad " + what + ": " + text);
    return value;
}

int Init(const std::string& folder, const std::vector<std::string>& args) {
    NewDeviceOptions options;
    bool force = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto next = [&]() -> const std::string& {
            Expect(i + 1 < args.size(), arg + " needs a value");
            return args[++i];
        };
        if (arg == "--language") {
            unsigned long id = Number(next(), "language");
            Expect(id > 0 && id <= 0xFFFF, "bad language: " + args[i]);
            options.language = static_cast<unsigned>(id);
        } else if (arg == "--screen") {
            int w = 0, h = 0;
            char tail = 0;
            Expect(std::sscanf(next().c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w >= 100 && h >= 100 && w <= 4000 &&
                       h <= 4000,
                   "bad screen size: " + args[i]);
            options.screenWidth = w;
            options.screenHeight = h;
        } else if (arg == "--dpi") {
            unsigned long dpi = Number(next(), "dpi");
            Expect(dpi >= 48 && dpi <= 480, "bad dpi: " + args[i]);
            options.dpi = static_cast<int>(dpi);
        } else if (arg == "--force") {
            force = true;
        } else {
            Usage("unknown option for init: " + arg);
        }
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    if (Device::Exists(folder)) {
        if (!force) Die(1, "a device exists in " + folder + " (use --force to replace it)");
        for (const char* item : {"registry.db", "registry.db-wal", "registry.db-shm", "calendar.ics", "device.key"}) {
            fs::remove(fs::path(folder) / item, ec);
        }
        fs::remove_all(fs::path(folder) / "fs", ec);
    }
    std::string error;
    auto device = Device::Open(folder, &options, &error);
    if (!device) Die(1, error);
    PlaceBuiltPrograms(*device, ExecutableFolder());
    std::printf("device %s\n", folder.c_str());
    return 0;
}

std::string ValueData(const platform::RegistryValue& value) {
    using namespace platform;
    std::string hex;
    for (auto byte : value.data) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number;
        std::memcpy(&number, value.data.data(), 4);
        return "dword " + std::to_string(number);
    }
    if (value.type == REG_SZ) {
        std::u16string text(value.data.size() / 2, u'\0');
        std::memcpy(text.data(), value.data.data(), text.size() * 2);
        return "sz " + ToUtf8(std::u16string_view(text.c_str()));
    }
    if (value.type == REG_BINARY) return "binary " + hex;
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x) ", value.type);
    return type + hex;
}

std::int64_t OpenKeyPath(RegistryStore& registry, const std::string& path) {
    std::u16string subPath;
    std::int64_t root = SplitRootPath(path, &subPath);
    if (!root) Usage("unknown root key in " + path);
    std::int64_t key = 0;
    if (registry.OpenKey(root, subPath, &key) != platform::kErrorSuccess) Die(1, "no such key: " + path);
    return key;
}

int Reg(const std::string& folder, const std::vector<std::string>& args) {
    using namespace platform;
    Expect(!args.empty(), "reg needs query, set, delete, export or import");
    const std::string& verb = args[0];
    if (verb == "import") {
        Expect(args.size() == 2, "reg import FILE");
        std::ifstream in(args[1], std::ios::binary);
        if (!in) Die(1, "cannot read " + args[1]);
        std::stringstream text;
        text << in.rdbuf();
        auto device = OpenDevice(folder);
        RegistryStore registry(*device);
        std::string error;
        if (!ImportRegistry(registry, text.str(), &error)) Die(1, args[1] + ": " + error);
        return 0;
    }
    auto device = OpenDevice(folder);
    RegistryStore registry(*device);
    if (verb == "export") {
        Expect(args.size() <= 2, "reg export [KEY]");
        std::string text, error;
        std::u16string subPath;
        if (args.size() == 2) Expect(SplitRootPath(args[1], &subPath) != 0, "unknown root key in " + args[1]);
        if (!ExportRegistry(registry, args.size() == 2 ? args[1] : "", &text, &error)) Die(1, error);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    Expect(args.size() >= 2, "reg " + verb + " needs a KEY");
    if (verb == "query") {
        Expect(args.size() <= 3, "reg query KEY [VALUE]");
        std::int64_t key = OpenKeyPath(registry, args[1]);
        if (args.size() == 3) {
            RegistryValue value;
            if (registry.Query(key, FromUtf8(args[2]), &value) != kErrorSuccess) Die(1, "no such value: " + args[2]);
            std::printf("%s\n", ValueData(value).c_str());
            return 0;
        }
        for (const auto& value : registry.Values(key)) {
            std::printf("%s\n", FormatRegistryValue(value.name, value.value.type, value.value.data).c_str());
        }
        for (const auto& subkey : registry.Subkeys(key)) std::printf("%s\\\n", ToUtf8(subkey.name).c_str());
        return 0;
    }
    if (verb == "set") {
        Expect(args.size() == 5, "reg set KEY VALUE (dword|sz|binary) DATA");
        std::u16string subPath;
        std::int64_t root = SplitRootPath(args[1], &subPath);
        if (!root) Usage("unknown root key in " + args[1]);
        const std::string& type = args[3];
        const std::string& data = args[4];
        std::vector<std::uint8_t> bytes;
        DWORD regType;
        if (type == "dword") {
            unsigned long number = Number(data, "dword");
            Expect(number <= 0xFFFFFFFFul, "dword out of range: " + data);
            DWORD value = static_cast<DWORD>(number);
            bytes.resize(4);
            std::memcpy(bytes.data(), &value, 4);
            regType = REG_DWORD;
        } else if (type == "sz") {
            std::u16string text = FromUtf8(data);
            bytes.assign((text.size() + 1) * 2, 0);
            std::memcpy(bytes.data(), text.data(), text.size() * 2);
            regType = REG_SZ;
        } else if (type == "binary") {
            std::string digits;
            for (char c : data) {
                if (c == ' ' || c == ',') continue;
                Expect(std::isxdigit(static_cast<unsigned char>(c)), "bad hex data: " + data);
                digits += c;
            }
            Expect(digits.size() % 2 == 0, "odd number of hex digits: " + data);
            for (std::size_t i = 0; i < digits.size(); i += 2) {
                bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
            }
            regType = REG_BINARY;
        } else {
            Usage("unknown type " + type + " (dword, sz or binary)");
        }
        std::int64_t key = 0;
        if (registry.CreateKey(root, subPath, &key) != kErrorSuccess ||
            registry.Set(key, FromUtf8(args[2]), regType, bytes.data(), bytes.size()) != kErrorSuccess) {
            Die(1, "cannot set " + args[2] + " in " + args[1]);
        }
        return 0;
    }
    if (verb == "delete") {
        Expect(args.size() <= 3, "reg delete KEY [VALUE]");
        std::int64_t key = OpenKeyPath(registry, args[1]);
        if (args.size() == 3) {
            if (registry.DeleteValue(key, FromUtf8(args[2])) != kErrorSuccess) Die(1, "no such value: " + args[2]);
            return 0;
        }
        std::u16string subPath;
        std::int64_t root = SplitRootPath(args[1], &subPath);
        if (registry.DeleteKey(root, subPath) != kErrorSuccess) Die(1, "cannot delete " + args[1]);
        return 0;
    }
    Usage("unknown reg command: " + verb);
}

int Run(const std::string& folder, const std::vector<std::string>& args) {
    Expect(!args.empty(), "run PROGRAM [ARGS...]");
    auto device = OpenDevice(folder);
    auto program = FindProgram(*device, FromUtf8(args[0]), u"");
    if (!program) Die(1, "no program " + args[0] + " on the device");
    std::string line;
    for (std::size_t i = 1; i < args.size(); ++i) line += (i > 1 ? " " : "") + args[i];
    int exitCode = 0;
    if (!StartProgram(*device, *program, FromUtf8(line), true, &exitCode)) Die(1, "cannot start " + args[0]);
    return exitCode;
}

int Settle(const std::string& folder, const std::vector<std::string>& args) {
    unsigned long seconds = 30;
    if (!args.empty()) {
        Expect(args.size() == 2 && args[0] == "--timeout", "settle [--timeout SEC]");
        seconds = Number(args[1], "timeout");
    }
    auto device = OpenDevice(folder);
    if (!SettlePrograms(*device, static_cast<int>(seconds * 1000))) Die(1, "programs still running");
    return 0;
}

int Clock(const std::string& folder, const std::vector<std::string>& args) {
    Expect(!args.empty(), "clock show | set TIME | follow");
    auto device = OpenDevice(folder);
    if (args[0] == "show") {
        Expect(args.size() == 1, "clock show");
        std::printf("%s %s\n", FormatDeviceTime(DeviceLocalTime(*device)).c_str(),
                    DeviceClockFollowsHost(*device) ? "follow" : "set");
        return 0;
    }
    if (args[0] == "set") {
        Expect(args.size() == 2, "clock set \"YYYY-MM-DD HH:MM[:SS]\"");
        auto time = ParseDeviceTime(args[1]);
        if (!time) Usage("bad time: " + args[1] + " (YYYY-MM-DD HH:MM[:SS])");
        if (!device->SetState("clock", FormatDeviceTime(*time))) Die(1, "cannot set the clock");
        return 0;
    }
    if (args[0] == "follow") {
        Expect(args.size() == 1, "clock follow");
        if (!device->SetState("clock", "follow")) Die(1, "cannot set the clock");
        return 0;
    }
    Usage("unknown clock command: " + args[0]);
}

int State(const std::string& folder, const std::vector<std::string>& args) {
    auto device = OpenDevice(folder);
    if (args.empty()) {
        std::printf("clock: %s %s\n", FormatDeviceTime(DeviceLocalTime(*device)).c_str(),
                    DeviceClockFollowsHost(*device) ? "follow" : "set");
        for (const auto& [name, value] : device->AllState()) {
            if (name != "clock") std::printf("%s: %s\n", name.c_str(), value.c_str());
        }
        return 0;
    }
    Expect(args[0] == "set" && args.size() == 3, "state [set NAME VALUE]");
    Expect(!args[1].empty() && args[1] != "clock", "use trilune-device clock for the clock");
    if (!device->SetState(args[1], args[2])) Die(1, "cannot set " + args[1]);
    return 0;
}

int Log(const std::string& folder, const std::vector<std::string>& args) {
    long long since = 0;
    if (!args.empty()) {
        Expect(args.size() == 2 && args[0] == "--since", "log [--since SEQ]");
        since = static_cast<long long>(Number(args[1], "sequence number"));
    }
    auto device = OpenDevice(folder);
    Statement query(device->Db(),
                    "SELECT seq, time, pid, program, kind, fields FROM journal WHERE seq > ? ORDER BY seq");
    query.Bind(1, since);
    while (query.Step()) {
        std::string fields = query.Text(5);
        std::string rest = fields.size() > 2 ? "," + fields.substr(1) : "}";
        std::printf("{\"seq\":%lld,\"time\":%s,\"pid\":%lld,\"program\":%s,\"kind\":%s%s\n",
                    static_cast<long long>(query.Int(0)), JsonString(query.Text(1)).c_str(),
                    static_cast<long long>(query.Int(2)), JsonString(query.Text(3)).c_str(),
                    JsonString(query.Text(4)).c_str(), rest.c_str());
    }
    return 0;
}

int Answer(const std::string& folder, const std::vector<std::string>& args) {
    Expect(!args.empty(), "answer (ok|cancel|yes|no)...");
    for (const auto& answer : args) Expect(IsAnswerName(answer), "unknown answer: " + answer);
    auto device = OpenDevice(folder);
    for (const auto& answer : args) {
        if (!QueueAnswer(*device, answer)) Die(1, "cannot queue " + answer);
    }
    return 0;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string folder = Device::DefaultFolder();
    while (!args.empty() && args[0].rfind("--", 0) == 0) {
        if (args[0] == "--help" || args[0] == "-h") {
            std::fputs(kHelp, stdout);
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
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    struct Entry {
        const char* name;
        int (*run)(const std::string&, const std::vector<std::string>&);
    };
    static const Entry kCommands[] = {{"init", Init},   {"reg", Reg},     {"run", Run},
                                      {"settle", Settle}, {"clock", Clock}, {"state", State},
                                      {"log", Log},     {"answer", Answer}};
    for (const Entry& entry : kCommands) {
        if (command == entry.name) return entry.run(folder, args);
    }
    Usage("unknown command: " + command);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const Fail& fail) {
        return fail.code;
    }
}
