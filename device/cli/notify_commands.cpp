// notify list|watch: the device's pending scheduled runs.
#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstdio>

#include "common/wstring.h"
#include "device/cli/cli.h"
#include "device/clock/device_clock.h"
#include "device/clock/device_scheduler.h"

namespace {

// Lists the device's pending scheduled runs, or plays the scheduler for a limited time and fires
// runs as they fall due. Notify checks the arguments, opens the device and keeps it open while
// List or Watch works on it. Watch loops until its time is up, a signal arrives or too many runs
// fire in one pass. The signal handler only sets a flag that the loop tests, so an interrupted
// watch finishes its pass and still returns 0.
constexpr long long kLongestWatchSeconds = 24 * 3600;
// Bounds one pass of the loop: runs that keep falling due at once would otherwise hold it forever.
// Reaching the limit ends the command with exit code 1.
constexpr int kMaxRunsPerTick = 10000;

volatile sig_atomic_t stopWatching = 0;

// Does nothing but set the flag, since stdio and most library calls are not allowed in a signal
// handler.
void StopWatching(int) { stopWatching = 1; }

int List(Device& device) {
    for (const PendingRun& run : PendingRuns(device)) {
        std::printf("%u\t%s\t%s\t%s\n", run.handle, run.time.c_str(), ToUtf8(run.application).c_str(),
                    ToUtf8(run.arguments).c_str());
    }
    return 0;
}

// Runs the scheduler as the device would: a run fires when the device clock
// reaches it. A set clock ticks along with real time while this watches.
int Watch(Device& device, long long seconds) {
    struct sigaction action {};
    action.sa_handler = StopWatching;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // The steady clock measures the watch, so a change of the host's wall clock neither shortens
    // nor stretches it.
    auto began = std::chrono::steady_clock::now();
    auto ends = began + std::chrono::seconds(seconds);
    bool follows = DeviceClockFollowsHost(device);
    platform::SYSTEMTIME start = DeviceLocalTime(device);
    start.wMilliseconds = 0;
    auto startTime = ToFileTime(start);
    if (!startTime) Die(1, "the device clock stands at a time that does not exist");
    // FILETIME counts in units of 100 ns, 10,000,000 to the second: a watch of 90 s adds
    // 900,000,000.
    std::printf("watching until %s\n",
                FormatDeviceTime(*ToSystemTime(*startTime + static_cast<platform::FILETIME>(seconds) * 10000000ULL))
                    .c_str());
    std::fflush(stdout);
    while (!stopWatching) {
        auto now = std::chrono::steady_clock::now();
        // A late wake-up is cut back to the deadline, so the last pass of a 90 s watch puts a set
        // clock exactly 90 s after its start.
        if (now > ends) now = ends;
        platform::FILETIME deviceNow = *startTime;
        if (follows) {
            deviceNow = ToFileTime(DeviceLocalTime(device)).value_or(deviceNow);
        } else {
            // Counted from the start each time rather than summed over the pauses, so time spent
            // firing runs causes no drift. Only whole seconds count: 2.9 s gives 2.
            auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - began).count();
            deviceNow += static_cast<platform::FILETIME>(elapsed) * 10000000ULL;
        }
        FiringResult result = FireDueRuns(device, deviceNow, !follows, kMaxRunsPerTick);
        if (result.fired > 0) {
            std::printf("%s fired %d run(s)\n", FormatDeviceTime(DeviceLocalTime(device)).c_str(), result.fired);
            std::fflush(stdout);
        }
        // Tested after the printing above, so the runs that did fire are still reported.
        if (result.limitReached) Die(1, "scheduled runs keep falling due at once; stopped");
        if (!follows) {
            if (auto at = ToSystemTime(deviceNow)) SetDeviceClock(device, *at);
        }
        // Tested after firing, so a run due exactly at the deadline still gets its turn.
        if (now >= ends) break;
        timespec pause{0, 200 * 1000 * 1000};
        // A signal cuts the sleep short, and the loop then sees the flag without waiting out the
        // 200 ms.
        nanosleep(&pause, nullptr);
    }
    return 0;
}

int Notify(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "notify list | watch DURATION");
    if (args[0] == "list") {
        Expect(args.size() == 1, "notify list");
        auto device = OpenDevice(folder);
        return List(*device);
    }
    if (args[0] == "watch") {
        Expect(args.size() == 2, "notify watch DURATION");
        auto seconds = ParseDuration(args[1]);
        // An unreadable duration and one out of range get the same message; 86400 seconds is the
        // longest accepted.
        if (!seconds || *seconds < 1 || *seconds > kLongestWatchSeconds) {
            Usage("bad duration: " + args[1] + " (1s to 24h, e.g. 90s, 15m, 1h30m)");
        }
        auto device = OpenDevice(folder);
        return Watch(*device, *seconds);
    }
    Usage("unknown notify command: " + args[0]);
}

}  // namespace

TRILUNE_CLI_COMMAND(Notify, "notify", 45, R"help(  notify list              the pending scheduled runs in time order, one per
                           line: HANDLE<TAB>YYYY-MM-DD HH:MM:SS<TAB>APPLICATION
                           <TAB>ARGUMENTS
  notify watch DURATION    run the scheduler in real time for DURATION (1s to
                           24h) or until interrupted (Ctrl-C): a run fires when
                           the device clock reaches it (a set clock ticks with
                           real time meanwhile). Prints "watching until TIME",
                           then "TIME fired N run(s)" as runs fire.
        The journal keeps every run set ("notify.set": handle, at (the run's
        time), application, arguments), cleared ("notify.clear": handle,
        result "cleared" or "not pending") and fired ("notify.fire"; result "not
        found" when the program is not on the device).
)help", Notify);
