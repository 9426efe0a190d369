// shell and today: start, stop and look at the device's resident shell, and
// drive its Today screen. Every `today` command and `shell stop` is a
// request to the shell (see device/shell/shell_requests.h) that returns once
// the shell has handled it and every program it started meanwhile has ended.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "device/cli/cli.h"
#include "device/core/windowed_run.h"
#include "device/processes/device_processes.h"
#include "device/processes/program_wake.h"
#include "device/shell/resident_shell.h"
#include "device/shell/shell_requests.h"
#include "device/shell/startup_folder.h"

namespace {

// Long enough for a request whose programs run dialogs to the end.
constexpr int kAnswerMs = 120000;
constexpr int kStopMs = 10000;
// For the programs of the StartUp folder to reach their message loops.
constexpr int kStartUpSettleMs = 10000;

const char* const kNoShell = "no shell runs on this device (trilune-device shell start)";

// Starts `trilune-device shell run` as a process of its own, in a session of
// its own and without this command's output, and waits for it to be ready.
int Start(const std::string& folder, bool windowed) {
    auto device = OpenDevice(folder);
    if (auto shell = RunningShell(*device)) Die(1, "a shell runs on this device (pid " + std::to_string(shell->pid) + ")");
    auto wake = ProgramWakeUp(*device);  // there before the shell answers
    std::string starter = std::to_string(getpid());
    std::string deviceFolder = std::filesystem::absolute(device->Folder()).string();
    if (windowed) {
        // The shell and every program started from it run windowed.
        setenv(kWindowedVariable, "1", 1);
        if (!CanShowWindows()) Die(1, "no display to show the shell on (set DISPLAY or QT_QPA_PLATFORM)");
    }
    pid_t pid = fork();
    if (pid < 0) Die(1, "cannot start the shell");
    if (pid == 0) {
        setsid();
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execl("/proc/self/exe", "trilune-device", "--device", deviceFolder.c_str(), "shell", "run", starter.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    auto reply = AwaitShellReply(*device, pid, kAnswerMs);
    if (!reply) {
        int status = 0;
        waitpid(pid, &status, WNOHANG);
        Die(1, "the shell did not start");
    }
    if (reply->code != 0) Die(1, reply->text);
    std::fputs(reply->text.c_str(), stdout);
    return 0;
}

// The shell runs elsewhere: it is given the file by its full path.
std::string SnapFile(const CliArgs& args, const std::string& usage) {
    Expect(args.size() == 2 && !args[1].empty(), usage);
    std::string file = std::filesystem::absolute(args[1]).string();
    Expect(file.find('\n') == std::string::npos, "bad file name");
    return file;
}

ShellReply Ask(const std::string& folder, const std::vector<std::string>& words, WindowRow* shellRow = nullptr) {
    auto device = OpenDevice(folder);
    auto shell = RunningShell(*device);
    if (!shell) Die(1, kNoShell);
    if (shellRow) *shellRow = *shell;
    auto reply = AskShell(*device, *shell, words, kAnswerMs);
    if (!reply) Die(1, "the shell gave no answer");
    return *reply;
}

int Print(const ShellReply& reply) {
    if (reply.code != 0) {
        std::string line = reply.text;
        while (!line.empty() && line.back() == '\n') line.pop_back();
        Die(reply.code, line);
    }
    std::fputs(reply.text.c_str(), stdout);
    return 0;
}

int Shell(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "shell start [--windowed] | stop | status | snap FILE.png");
    if (args[0] == "start") {
        Expect(args.size() == 1 || (args.size() == 2 && args[1] == "--windowed"), "shell start [--windowed]");
        return Start(folder, args.size() == 2);
    }
    if (args[0] == "stop") {
        Expect(args.size() == 1, "shell stop takes no arguments");
        WindowRow shell;
        int code = Print(Ask(folder, {"stop"}, &shell));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopMs);
        while (ProcessAlive(shell.pid)) {
            if (std::chrono::steady_clock::now() >= deadline) Die(1, "the shell did not end");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return code;
    }
    if (args[0] == "status") {
        Expect(args.size() == 1, "shell status takes no arguments");
        auto device = OpenDevice(folder);
        auto shell = RunningShell(*device);
        if (shell) std::printf("shell runs (pid %lld)\n", shell->pid);
        else std::printf("no shell runs\n");
        return 0;
    }
    if (args[0] == "snap") return Print(Ask(folder, {"snap", SnapFile(args, "shell snap FILE.png")}));
    if (args[0] == "run") {
        Expect(args.size() == 2, "shell run STARTER-PID");
        return RunResidentShell(folder, static_cast<long long>(Number(args[1], "process number")));
    }
    Usage("unknown shell action: " + args[0]);
}

// A soft reset: every program of the device and the shell end at once, the
// shell starts again, then the StartUp folder's programs.
int Reset(const std::string& folder, const CliArgs& args) {
    Expect(args.empty() || (args.size() == 1 && args[0] == "--windowed"), "reset [--windowed]");
    {
        auto device = OpenDevice(folder);
        device->Journal("reset", {});
        std::vector<long long> ending;
        if (auto shell = RunningShell(*device)) ending.push_back(shell->pid);
        for (const auto& [pid, ticks] : ProgramsRunning(*device)) ending.push_back(pid);
        for (long long pid : ending) {
            if (!EndProcess(pid, kStopMs)) Die(1, "process " + std::to_string(pid) + " did not end");
            device->Journal("reset.end", {{"pid", std::to_string(pid)}});
        }
    }
    Start(folder, !args.empty());
    auto device = OpenDevice(folder);
    for (const std::string& line : RunStartUpFolder(*device, kStartUpSettleMs)) std::printf("%s\n", line.c_str());
    return 0;
}

int Today(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "today items | tap X Y | hold X Y | key KEY | refresh | snap FILE.png | options");
    const std::string& verb = args[0];
    std::vector<std::string> words = args;
    if (verb == "items" || verb == "refresh" || verb == "options") {
        Expect(args.size() == 1, "today " + verb + " takes no arguments");
    } else if (verb == "tap" || verb == "hold") {
        Expect(args.size() == 3, "today " + verb + " X Y");
        for (int i = 1; i <= 2; ++i) Expect(Number(args[i], "coordinate") <= 0xFFFF, "bad coordinate: " + args[i]);
    } else if (verb == "key") {
        Expect(args.size() == 2, "today key up|down|left|right|action");
        const std::string& key = args[1];
        Expect(key == "up" || key == "down" || key == "left" || key == "right" || key == "action",
               "unknown key: " + key + " (up, down, left, right or action)");
    } else if (verb == "snap") {
        words[1] = SnapFile(args, "today snap FILE.png");
    } else {
        Usage("unknown today action: " + verb);
    }
    return Print(Ask(folder, words));
}

}  // namespace

const char kShellHelp[] = R"help(  shell start [--windowed]  start the device's resident shell: the desktop
                           window and the Today screen, which loads the enabled
                           items of HKLM\Software\Microsoft\Today\Items in their
                           "Order" (journal "today.load", "today.skip" with the
                           reason, "shell.start"); returns once it is ready and
                           the programs it started (the items' engine runs)
                           have ended; prints "shell started (pid N)". Fails
                           when a shell runs. The shell is not among the
                           programs that settle waits for; clock moves deliver
                           its timers (the Today screen's refresh query every
                           2 s of device time, the items' timers) like any
                           program's. --windowed: the phone's screen as a
                           window of the device's screen size; a click taps
                           the item under it, a press of 0.5 s or more holds,
                           the arrow keys and Return are the phone's keys, and
                           programs started from it run windowed
  shell stop               unload the Today items (detach; "today.unload"),
                           end the shell and wait for it
  shell status             "shell runs (pid N)" or "no shell runs"
  shell snap FILE.png      the whole screen as a PNG: the top bar with the time
                           and the notification area (the icons of tray list,
                           16 x 16 at the device's scale, left of the time),
                           the Today screen below; in the windowed shell a tap
                           or hold on an icon is tray tap or tray hold
  shell run STARTER        (internal) the shell itself, telling process
                           STARTER when it is ready
)help";
TRILUNE_CLI_COMMAND(Shell, "shell", 85, kShellHelp, Shell);

const char kResetHelp[] = R"help(  reset [--windowed]       soft reset: ends every program of the device and the
                           shell at once ("reset", "reset.end" per process),
                           starts the shell (prints "shell started (pid N)"),
                           then starts the target of each shortcut in
                           \Windows\StartUp in name order ("startup.start";
                           a shortcut that is empty, not one, or names a
                           missing program: "startup.skip" with the reason),
                           printing "started NAME: PROGRAM" or "skipped NAME:
                           REASON"; returns once each started program ended
                           or its window took its first messages (at most
                           10 s). A shortcut file holds the target's length,
                           '#', the target: 26#"\Windows\TriluneTray.exe"
)help";
TRILUNE_CLI_COMMAND(Reset, "reset", 87, kResetHelp, Reset);

const char kTodayHelp[] = R"help(  today items              the Today screen's rows, top down, one a line:
                           NAME library=PATH height=N selected=yes|no (the
                           shell's date line first, library "-")
  today tap X Y            a tap on the Trilune item at X,Y of its window
                           (journal "today.tap"); today hold X Y: the same
                           held, the platform's context-menu gesture
  today key KEY            up, down, left, right or action: arrows go to the
                           selected item first, and an arrow it answers FALSE
                           moves the selection (up/left to the row above,
                           down/right below); action goes to the selected item.
                           Prints "selected: NAME" (journal "today.key")
  today refresh            ask every item whether it needs refreshing now;
                           prints NAME TRUE|FALSE HEIGHT a line (journal
                           "today.refresh"; the 2-second queries journal only
                           their TRUE answers)
  today snap FILE.png      the screen as shown: top bar, date line, items over
                           the background picture, at the device's screen size
  today options            run the Trilune item's options dialog (entry 241)
                           Each today command asks the shell (a request in the
                           device state, a message posted to the desktop
                           window) and returns once the shell has handled it,
                           its repaints are done ("today.paint") and every
                           program it started has ended. Without a shell: one
                           line on stderr, exit 1.
)help";
TRILUNE_CLI_COMMAND(Today, "today", 86, kTodayHelp, Today);
