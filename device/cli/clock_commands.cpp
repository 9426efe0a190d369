// clock show|set|follow|advance.
#include <cstdio>

#include "device/cli/cli.h"
#include "device/clock/device_clock.h"
#include "device/clock/clock_moves.h"
#include "device/clock/device_timers.h"

namespace {

// Sets the clock; moving it forward fires the runs and timer ticks that
// fall due on the way (see clock_moves.h).
void SetClockFiringRuns(Device& device, const platform::SYSTEMTIME& target) {
    // Tested before anything moves, so a time outside the FILETIME range ends the command with the
    // clock where it was.
    if (!ToFileTime(target)) Die(1, "the clock cannot go that far");
    ClockMoveLimits limits;
    ClockMoveResult result = MoveDeviceClock(device, target, limits);
    if (result.runLimitReached) {
        // Die ends the command before SetDeviceClock below, so the clock stays at the point the
        // move had reached and not at the target. The message reads the clock again to name that
        // point.
        Die(1, "more than " + std::to_string(limits.maxRuns) + " scheduled runs fell due; the clock stands at " +
                   FormatDeviceTime(DeviceLocalTime(device)));
    }
    // Comes after the move because the runs and ticks on the way are handled at their own times;
    // the target is set once they are done.
    if (!SetDeviceClock(device, target)) Die(1, "cannot set the clock");
}

int Clock(const std::string& folder, const CliArgs& args) {
    // Guards the reads of args[0] below, which an empty list does not have.
    Expect(!args.empty(), "clock show | set TIME | follow | advance DURATION");
    // Every subcommand shares this device, so show also needs a folder that can be written.
    auto device = OpenDevice(folder);
    if (args[0] == "show") {
        Expect(args.size() == 1, "clock show");
        std::printf("%s %s\n", FormatDeviceTime(DeviceLocalTime(*device)).c_str(),
                    DeviceClockFollowsHost(*device) ? "follow" : "set");
        return 0;
    }
    if (args[0] == "set") {
        // Date and time have to come as one argument, hence the quotes in the message: without
        // them the shell passes two words, args has three entries, and the command is refused.
        Expect(args.size() == 2, "clock set \"YYYY-MM-DD HH:MM[:SS]\"");
        auto time = ParseDeviceTime(args[1]);
        if (!time) Usage("bad time: " + args[1] + " (YYYY-MM-DD HH:MM[:SS])");
        // A target behind the present time goes the same way as one ahead; no order is checked
        // here.
        SetClockFiringRuns(*device, *time);
        return 0;
    }
    if (args[0] == "follow") {
        Expect(args.size() == 1, "clock follow");
        // Saved before the owners are woken, so that they find the clock already following the
        // host; woken earlier, they could still read the set clock. This branch does not go
        // through MoveDeviceClock, so it fires no runs itself for the time between the set clock
        // and the host's.
        if (!device->SetState("clock", "follow")) Die(1, "cannot set the clock");
        // Programs that wait for a tick of a set clock go back to real time.
        WakeTimerOwners(*device);
        return 0;
    }
    if (args[0] == "advance") {
        Expect(args.size() == 2, "clock advance DURATION");
        auto seconds = ParseDuration(args[1]);
        if (!seconds) Usage("bad duration: " + args[1] + " (e.g. 90s, 15m, 1h30m, 2d, 3w)");
        platform::SYSTEMTIME start = DeviceLocalTime(*device);
        // Dropping the milliseconds puts the target on a whole second: 10:00:00.700 advanced by
        // 90s gives 10:01:30.000, which is 89.3 s further on.
        start.wMilliseconds = 0;
        auto from = ToFileTime(start);
        // FILETIME counts units of 100 ns, 10000000 to the second, so 1h30m is 5400 seconds and
        // adds 54000000000. Adding on this scale leaves the carry into days, months and years to
        // ToSystemTime. A start that does not convert and a sum that does not convert back both
        // end as an empty target, caught by the one test below.
        auto target = from ? ToSystemTime(*from + static_cast<platform::FILETIME>(*seconds) * 10000000ULL)
                           : std::nullopt;
        if (!target) Die(1, "the clock cannot go that far");
        // From here advance is the same as set with a computed time, so both follow the same rules
        // for firing and for the run limit.
        SetClockFiringRuns(*device, *target);
        return 0;
    }
    Usage("unknown clock command: " + args[0]);
}

}  // namespace

// Clock appears twice: first as the id that makes the variable name kRegisteredClock, last as the
// function pointer for run. The arguments between fill CliCommand in the order of its fields, so a
// change to that struct has to be followed here. The raw string ends at the first closing
// parenthesis directly followed by a double quote, so the help text must not contain that pair.
TRILUNE_CLI_COMMAND(Clock, "clock", 40, R"(  clock show               YYYY-MM-DD HH:MM:SS (follow|set)
  clock set "YYYY-MM-DD HH:MM[:SS]"   stop the clock at that time; moving the
                           clock forward fires the runs and ticks that fall
                           due, as clock advance does; moving it back fires
                           nothing and keeps what is left of each timer's
                           period
  clock follow             let the clock follow the host's local time; the
                           programs' timers tick in real time again
  clock advance DURATION   move the clock on by DURATION (NUMBER UNIT pairs,
                           units w d h m s: 90s, 15m, 1h30m, 2d, 3w) and fire
                           every scheduled run and every timer tick of every
                           running program that falls due, in time order,
                           each handled, and every program it started ended,
                           before the next is looked at; the clock stands at
                           each one's time (to the millisecond) meanwhile. A
                           run is a real start of its program. At one instant
                           runs come first, then ticks by program, window and
                           timer number. A clock that follows the host stops
                           first. Runs already overdue fire at once. Exit 1
                           after 10000 runs in one move.
                           While the clock is set, timers tick only when it
                           is moved. A timer's next tick is due one period
                           after the instant of the tick it handled. A tick
                           is never queued twice: a tick that its program
                           does not take within 10 s stays pending, the move
                           goes on, and that timer gets no tick until its
                           program has taken the pending one. One move gives
                           each timer at most 100 ticks; a timer due again
                           after its 100th gets none more in that move, and
                           its next tick is the first instant of its period
                           after the target (so a 1 ms timer over an hour
                           costs 100 ticks, not 3600000).
)", Clock);
