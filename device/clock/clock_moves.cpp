/*
 * Steps a set clock from event to event until nothing more falls due by the target. Each pass asks
 * the scheduler for its next run and the timer table for its next tick, takes the earlier, sets
 * the clock to its time, handles it and waits for the programs it started. Nothing is cached
 * between passes, so runs and timers that those programs add or remove count at once. The clock
 * must stand still and the timers be aligned before the first pass.
 */
#include "device/clock/clock_moves.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <tuple>

#include "device/clock/device_scheduler.h"
#include "device/clock/device_timers.h"
#include "device/core/device.h"
#include "device/processes/device_processes.h"
#include "device/processes/program_wake.h"

namespace {

constexpr platform::FILETIME kFileTimeMillisecond = 10000;

// The clock moves on to `at`, never back (an overdue run or tick is handled
// where the clock stands).
void MoveClockTo(Device& device, DeviceMs at) {
    auto now = DeviceNowMs(device);
    if (now && at <= *now) return;
    if (auto time = DeviceMsToSystemTime(at)) SetDeviceClock(device, *time);
}

// Asks for the tick and waits for its answer: a wake-up of this process,
// looked at again every fifth of a second in case the program died.
void DeliverTick(Device& device, WakeUp& wake, const DeviceTimer& timer, const ClockMoveLimits& limits) {
    if (!RequestTick(device, timer)) return;
    // The steady clock keeps this deadline apart from changes to the host's wall clock.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.answerMs);
    while (!TickAnswered(device, timer)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            device.Journal("timer.unanswered", {{"pid", std::to_string(timer.pid)},
                                                {"window", std::to_string(timer.window)},
                                                {"id", std::to_string(timer.id)}});
            return;
        }
        wake.Wait(static_cast<int>(std::min<long long>(left.count(), 200)));
    }
}

}  // namespace

ClockMoveResult MoveDeviceClock(Device& device, const platform::SYSTEMTIME& target, const ClockMoveLimits& limits) {
    ClockMoveResult result;
    auto until = ToFileTime(target);
    if (!until) return result;
    DeviceMs untilMs = static_cast<DeviceMs>(*until / kFileTimeMillisecond);
    if (DeviceClockFollowsHost(device)) {
        auto stop = DeviceLocalTime(device);
        stop.wMilliseconds = 0;
        SetDeviceClock(device, stop);
    }
    auto now = DeviceNowMs(device);
    if (!now) return result;
    // One millisecond less keeps a tick due exactly now: with now 1000, due 700 and period 100,
    // the timer moves to 1000 and still ticks in this move.
    AlignTimersTo(device, *now - 1);
    if (untilMs < *now) {
        // A timer due at 10300 when 10000 goes back to 4000 is now due at 4300, still 300 ms away.
        ShiftTimers(device, untilMs - *now);
        SetDeviceClock(device, target);
        return result;
    }

    // Where the programs answer this mover, for the whole move.
    auto wake = ProgramWakeUp(device);
    std::map<std::tuple<long long, platform::HWND, std::uint64_t>, int> ticked;
    for (;;) {
        auto run = NextDueRun(device, *until);
        auto timer = NextDueTimer(device, untilMs);
        if (!run && !timer) break;
        if (run && (!timer || static_cast<DeviceMs>(run->due / kFileTimeMillisecond) <= timer->due)) {
            if (result.runs >= limits.maxRuns) {
                // The clock stays at the last handled instant, so what is left remains pending for
                // another move.
                result.runLimitReached = true;
                return result;
            }
            MoveClockTo(device, static_cast<DeviceMs>(run->due / kFileTimeMillisecond));
            RunningPrograms before = ProgramsRunning(device);
            if (FirePendingRun(device, *run)) ++result.runs;
            SettleProgramsStartedSince(device, before, limits.settleMs);
            continue;
        }
        int& count = ticked[{timer->pid, timer->window, timer->id}];
        if (count >= limits.ticksPerTimer) {
            DeviceMs period = std::max<std::int64_t>(1, timer->period);
            // With due 100, period 1 and target 1000 this gives 100 + 901 = 1001, past the target,
            // so NextDueTimer does not return it again.
            MoveTimerDue(device, *timer, timer->due + ((untilMs - timer->due) / period + 1) * period);
            continue;
        }
        ++count;
        MoveClockTo(device, timer->due);
        RunningPrograms before = ProgramsRunning(device);
        DeliverTick(device, *wake, *timer, limits);
        SettleProgramsStartedSince(device, before, limits.settleMs);
        ++result.ticks;
    }
    SetDeviceClock(device, target);
    return result;
}
