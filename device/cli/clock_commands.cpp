// clock show|set|follow|advance.
#include <cstdio>

#include "device/cli/cli.h"
#include "device/clock/device_clock.h"
#include "device/clock/device_scheduler.h"

namespace {

// More runs than this in one move of the clock is a chain that never ends.
constexpr int kMaxRunsPerMove = 10000;

// Sets the clock; moving it forward fires the runs that fall due on the
// way, with the clock standing at each run's time while it runs. A clock
// that follows the host stops where it stands first.
void SetClockFiringRuns(Device& device, const platform::SYSTEMTIME& target) {
    platform::SYSTEMTIME current = DeviceLocalTime(device);
    current.wMilliseconds = 0;
    auto now = ToFileTime(current);
    auto until = ToFileTime(target);
    if (!until) Die(1, "the clock cannot go that far");
    if (now && *until >= *now) {
        if (DeviceClockFollowsHost(device) && !SetDeviceClock(device, current)) Die(1, "cannot set the clock");
        FiringResult result = FireDueRuns(device, *until, true, kMaxRunsPerMove);
        if (result.limitReached) {
            Die(1, "more than " + std::to_string(kMaxRunsPerMove) +
                       " scheduled runs fell due; the clock stands at " + FormatDeviceTime(DeviceLocalTime(device)));
        }
    }
    if (!SetDeviceClock(device, target)) Die(1, "cannot set the clock");
}

int Clock(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "clock show | set TIME | follow | advance DURATION");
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
        SetClockFiringRuns(*device, *time);
        return 0;
    }
    if (args[0] == "follow") {
        Expect(args.size() == 1, "clock follow");
        if (!device->SetState("clock", "follow")) Die(1, "cannot set the clock");
        return 0;
    }
    if (args[0] == "advance") {
        Expect(args.size() == 2, "clock advance DURATION");
        auto seconds = ParseDuration(args[1]);
        if (!seconds) Usage("bad duration: " + args[1] + " (e.g. 90s, 15m, 1h30m, 2d, 3w)");
        platform::SYSTEMTIME start = DeviceLocalTime(*device);
        start.wMilliseconds = 0;
        auto from = ToFileTime(start);
        auto target = from ? ToSystemTime(*from + static_cast<platform::FILETIME>(*seconds) * 10000000ULL)
                           : std::nullopt;
        if (!target) Die(1, "the clock cannot go that far");
        SetClockFiringRuns(*device, *target);
        return 0;
    }
    Usage("unknown clock command: " + args[0]);
}

}  // namespace

TRILUNE_CLI_COMMAND(Clock, "clock", 40, R"(  clock show               YYYY-MM-DD HH:MM:SS (follow|set)
  clock set "YYYY-MM-DD HH:MM[:SS]"   stop the clock at that time; moving the
                           clock forward fires the runs that fall due, as
                           clock advance does; moving it back fires nothing
  clock follow             let the clock follow the host's local time
  clock advance DURATION   move the clock on by DURATION (NUMBER UNIT pairs,
                           units w d h m s: 90s, 15m, 1h30m, 2d, 3w) and fire
                           every scheduled run that falls due, in time order,
                           each as a real start of its program that ends
                           before the next is looked at; the clock stands at
                           each run's time while it runs. A clock that follows
                           the host stops first. Runs already overdue fire at
                           once. Exit 1 after 10000 runs in one move.
)", Clock);
