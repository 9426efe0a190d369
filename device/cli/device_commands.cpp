// init, run, settle, state, log, answer.
#include <cstdio>
#include <filesystem>

#include "common/wstring.h"
#include "device/cli/cli.h"
#include "device/clock/device_clock.h"
#include "device/processes/device_processes.h"
#include "device/message_boxes/message_box_answers.h"
#include "device/core/new_device.h"
#include "device/core/sqlite_db.h"
#include "device/core/windowed_run.h"
#include "device/power/backlight.h"
#include "device/power/power_requests.h"

namespace {

// Makes a device, starts programs on it and waits for them, shows or changes its state, prints its
// journal and queues message box answers. Except in State, arguments are checked before the device
// is opened, so a bad command line leaves the folder alone. Failures end the process through Die
// or Usage, so a plain return means success; Run instead returns the program's own exit code. The
// commands share nothing in memory: what one leaves for the next, such as an answer queued for a
// later run, is kept in the device folder. The registrations at the end make each function known
// to the command table that Main searches.
int Init(const std::string& folder, const CliArgs& args) {
    NewDeviceOptions options;
    bool force = false;
    bool programs = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the value after the current option and moves i onto it, so the loop does not read
        // the value as an option and args[i] names it in later messages. An option that stands
        // last ends in a usage error before anything is read past the end.
        auto next = [&]() -> const std::string& {
            Expect(i + 1 < args.size(), arg + " needs a value");
            return args[++i];
        };
        if (arg == "--language") {
            unsigned long id = Number(next(), "language");
            // Number accepts any base strtoul knows, so 1033 and 0x409 give the same language. The
            // identifier must fit 16 bits, and 0 is refused.
            Expect(id > 0 && id <= 0xFFFF, "bad language: " + args[i]);
            options.language = static_cast<unsigned>(id);
        } else if (arg == "--screen") {
            int w = 0, h = 0;
            char tail = 0;
            // The %c catches trailing text: 240x320 fills two fields and passes, while 240x320x
            // fills three and is refused. Both sides must lie between 100 and 4000.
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
        } else if (arg == "--programs") {
            programs = true;
        } else {
            Usage("unknown option for init: " + arg);
        }
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    // All options have been parsed by now, so a mistyped one cannot cost an existing device its
    // data, even with --force. Without --force an existing device is left as it is and the command
    // exits with 1.
    if (Device::Exists(folder)) {
        if (!force) Die(1, "a device exists in " + folder + " (use --force to replace it)");
        // The -wal and -shm files are SQLite's companions of registry.db and have to go with it,
        // or the new database would meet a log that belongs to the old one. Only these named items
        // and the fs folder are removed; other files in the folder stay.
        for (const char* item : {"registry.db", "registry.db-wal", "registry.db-shm", "calendar.ics", "device.key"}) {
            // The overload with an error_code does not throw, and a file that is not there is no
            // error, so a device lacking some of these items is replaced just the same.
            fs::remove(fs::path(folder) / item, ec);
        }
        fs::remove_all(fs::path(folder) / "fs", ec);
    }
    std::string error;
    // Init hands over options here, where OpenDeviceToRead passes null for a device that must
    // already exist. A null result comes with its reason in error.
    auto device = Device::Open(folder, &options, &error);
    if (!device) Die(1, error);
    if (programs) PlaceBuiltPrograms(*device, ExecutableFolder());
    else PlacePlatformPrograms(*device, ExecutableFolder());
    std::printf("device %s\n", folder.c_str());
    return 0;
}

// Starts one program and hands its exit code on unchanged as the result of the command. Failures
// before the start, such as an unknown program, exit with 1 and a line on stderr.
int Run(const std::string& folder, const CliArgs& args) {
    const char* usage = "run [--windowed] PROGRAM [ARGS...]";
    Expect(!args.empty(), usage);
    // Index of the program's name in args: 0, or 1 after --windowed. Everything behind it belongs
    // to the program, so a --windowed placed later is passed on as an ordinary argument.
    std::size_t first = 0;
    if (args[0] == "--windowed") {
        Expect(args.size() > 1, usage);
        // Passed on through the environment to every program it starts.
        if (!CanShowWindows()) Die(1, "no display for a windowed run (set DISPLAY, or QT_QPA_PLATFORM=offscreen)");
        // Has to happen before StartProgram, because a child process gets the environment as it
        // stands when it is started. The last argument replaces a value that is already set.
        setenv(kWindowedVariable, "1", 1);
        first = 1;
    }
    auto device = OpenDevice(folder);
    auto program = FindProgram(*device, FromUtf8(args[first]), u"");
    if (!program) Die(1, "no program " + args[first] + " on the device");
    std::string line;
    // Joins the arguments with single blanks and none in front: for "run app a b" the line is "a
    // b". Nothing is quoted, so an argument that holds a blank looks like two in the joined line.
    for (std::size_t i = first + 1; i < args.size(); ++i) line += (i > first + 1 ? " " : "") + args[i];
    int exitCode = 0;
    if (!StartProgram(*device, *program, FromUtf8(line), true, &exitCode)) Die(1, "cannot start " + args[0]);
    return exitCode;
}

// Waits for the programs on the device to end and turns a time-out into exit code 1, so a script
// can tell a quiet device from a busy one.
int Settle(const std::string& folder, const CliArgs& args) {
    unsigned long seconds = 30;
    if (!args.empty()) {
        // The option and its value come together or not at all; a bare number such as "settle 10"
        // is a usage error.
        Expect(args.size() == 2 && args[0] == "--timeout", "settle [--timeout SEC]");
        seconds = Number(args[1], "timeout");
    }
    auto device = OpenDevice(folder);
    if (!SettlePrograms(*device, static_cast<int>(seconds * 1000))) Die(1, "programs still running");
    return 0;
}

// Without arguments prints the state, with "set" changes one item. The device is opened before the
// arguments are looked at, so a missing device is reported ahead of a wrong command line.
int State(const std::string& folder, const CliArgs& args) {
    auto device = OpenDevice(folder);
    if (args.empty()) {
        // The clock line is worked out from the device clock rather than copied from the stored
        // item, and ends in "follow" when the clock runs with the host's, or "set" when it was
        // given a time of its own.
        std::printf("clock: %s %s\n", FormatDeviceTime(DeviceLocalTime(*device)).c_str(),
                    DeviceClockFollowsHost(*device) ? "follow" : "set");
        std::printf("backlight: %s\n", BacklightOn(*device) ? "on" : "off");
        for (const PowerRequest& request : HeldPowerRequests(*device)) {
            std::printf("power.request: %u %s %s 0x%X %lld %s\n", request.handle, request.deviceName.c_str(),
                        PowerStateName(request.state).c_str(), request.flags, request.pid, request.program.c_str());
        }
        for (const auto& [name, value] : device->AllState()) {
            // The stored clock item is left out because the first line has already shown the clock
            // in readable form.
            if (name != "clock") std::printf("%s: %s\n", name.c_str(), value.c_str());
        }
        return 0;
    }
    Expect(args[0] == "set" && args.size() == 3, "state [set NAME VALUE]");
    // The clock has its own command, so a raw value is not written over its item here. This and an
    // empty name count as usage errors with exit code 2, while a failed SetState exits with 1.
    Expect(!args[1].empty() && args[1] != "clock", "use trilune-device clock for the clock");
    if (!device->SetState(args[1], args[2])) Die(1, "cannot set " + args[1]);
    return 0;
}

// Prints the journal in sequence order, one JSON object per line. The comparison is strict, so a
// caller can pass the last number it saw: --since 41 starts with the first entry above 41. Reading
// is enough here, so a folder that is not writable will do.
int Log(const std::string& folder, const CliArgs& args) {
    long long since = 0;
    if (!args.empty()) {
        Expect(args.size() == 2 && args[0] == "--since", "log [--since SEQ]");
        since = static_cast<long long>(Number(args[1], "sequence number"));
    }
    auto device = OpenDeviceToRead(folder);
    Statement query(device->Db(),
                    "SELECT seq, time, pid, program, kind, fields FROM journal WHERE seq > ? ORDER BY seq");
    query.Bind(1, since);
    while (query.Step()) {
        std::string fields = query.Text(5);
        // Splices the stored JSON object into the line being built, and brings the closing brace
        // with it. {"a":1} loses its first brace and becomes ,"a":1} while an empty {} has only
        // two characters and becomes a lone } so that no comma is left dangling.
        std::string rest = fields.size() > 2 ? "," + fields.substr(1) : "}";
        std::printf("{\"seq\":%lld,\"time\":%s,\"pid\":%lld,\"program\":%s,\"kind\":%s%s\n",
                    static_cast<long long>(query.Int(0)), JsonString(query.Text(1)).c_str(),
                    static_cast<long long>(query.Int(2)), JsonString(query.Text(3)).c_str(),
                    JsonString(query.Text(4)).c_str(), rest.c_str());
    }
    // The loop ends both after the last row and on a database error, so the two must be told apart
    // afterwards. Rows printed before an error stay printed; the exit code shows that the list is
    // incomplete.
    if (query.Failed()) Die(1, device->DbFailure());
    return 0;
}

// Checks every word before the device is opened, so one misspelt answer means that none is queued.
int Answer(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "answer (ok|cancel|yes|no)...");
    for (const auto& answer : args) Expect(IsAnswerName(answer), "unknown answer: " + answer);
    auto device = OpenDevice(folder);
    // Answers are queued in the order given. The first failure ends the process, and the answers
    // after it are not tried.
    for (const auto& answer : args) {
        if (!QueueAnswer(*device, answer)) Die(1, "cannot queue " + answer);
    }
    return 0;
}

}  // namespace

// The number is the command's place in the help, which PrintHelp sorts by it: init at 10 comes
// before reg at 20 and run at 30. The text is printed as it stands, both there and for "init
// --help", so its layout is what the user sees.
TRILUNE_CLI_COMMAND(Init, "init", 10, R"(  init [--language N] [--screen WxH] [--dpi N] [--force] [--programs]
        make a new device (with --force, replace the one there): the platform
        alone, ready for `install build/bin/Trilune-Pro.cab`. --programs
        (for development) also places the built programs, the help, the
        skins and the Today item in its \Windows, as tests do, without the
        package. Prints: device DIR
)", Init);
TRILUNE_CLI_COMMAND(Run, "run", 30, R"(  run [--windowed] PROGRAM [ARGS...]
                           start a device program as the platform would (a
                           bare name is looked for in \Windows), with ARGS
                           joined by blanks as its command line; wait for it.
                           Exit code: the program's. Programs run headless
                           (message boxes answered from the queue, dialogs
                           driven by ui actions). --windowed runs it, and every
                           program it starts, on the display: it sets
                           TRILUNE_WINDOWED=1, which programs pass on; message
                           boxes are real dialogs a person answers, dialogs are
                           windows a person clicks (journaled as with the
                           queues; TRILUNE_MESSAGEBOX_PRESS, see ui messagebox,
                           answers the boxes). Needs DISPLAY (or QT_QPA_PLATFORM).
)", Run);
TRILUNE_CLI_COMMAND(Settle, "settle", 31, R"(  settle [--timeout SEC]   wait until every program started on the device has
                           ended (default 30 s); exit 1 on time-out
)", Settle);
TRILUNE_CLI_COMMAND(State, "state", 50, R"(  state                    the device state, one "name: value" line each
  state set NAME VALUE     change one item of the device state
        wave.devices N     number of wave output devices
        wave.refuse LIST   comma-separated devices that refuse every format
        language N         the user's default language identifier (1033,
                           1031 German, 1040 Italian, 1053 Swedish)
        screen WxH         the screen in pixels (240x320 portrait, 320x240
                           landscape); programs see it at their next size change
        dpi N              the screen's pixels per inch
        backlight.timeout SEC  how long the backlight stays on after the
                           last tap, key or idle-timer reset (default 30)
                           The state also shows:
        backlight: on|off  on while a program holds BKL1: at D0, or within
                           the timeout after the last input (the device
                           clock's; backlight.input keeps its milliseconds)
        power.request: HANDLE DEVICE STATE FLAGS PID PROGRAM
                           one line per power requirement held by a running
                           program (journal: power.request, power.release,
                           power.idlereset)
)", State);
TRILUNE_CLI_COMMAND(Log, "log", 60, R"(  log [--since SEQ]        the journal as JSON lines:
                           {"seq","time","pid","program","kind",...fields}
)", Log);
TRILUNE_CLI_COMMAND(Answer, "answer", 70, R"(  answer (ok|cancel|yes|no)...   queue answers for the next message boxes of
                           headless runs (a box without the button queued, or
                           with the queue empty, gets its default button).
                           Every box, headless or windowed, is journaled as
                           "messagebox" with "text","caption","flags","owner",
                           "answer"
)", Answer);
