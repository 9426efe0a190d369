// The timers of every running program, as the device sees them (table
// "timers" of registry.db): program, window, timer number, period and the
// device time of its next tick. While the clock is set, timers tick only
// when the clock is moved: the mover asks the owning program for one tick
// (pending, with the mover to wake when it is handled), the program hands
// WM_TIMER to its window and answers by clearing pending and writing the
// next tick's time. A pending tick is never asked for again.
//
// Rows of programs that ended without removing theirs are dropped as they
// are met.
#pragma once

#include <optional>
#include <vector>

#include "device/clock/device_clock.h"
#include "platform/types.h"

class Device;

struct DeviceTimer {
    long long pid = 0;
    platform::HWND window = 0;
    std::uint64_t id = 0;
    std::int64_t period = 0;  // milliseconds
    DeviceMs due = 0;
    bool pending = false;
    long long waiter = 0;  // the process to wake when the pending tick is handled
};

// This program's side.
bool SaveTimer(Device& device, platform::HWND window, std::uint64_t id, std::int64_t period, DeviceMs due);
// Removes the timer (all of a window's with `allOfWindow`); wakes whoever
// waits for a pending tick of theirs.
void DropTimers(Device& device, platform::HWND window, std::uint64_t id, bool allOfWindow);
// Removes every timer of this program (at its end).
void DropProgramTimers(Device& device);
// The ticks asked of this program and not yet handled.
std::vector<DeviceTimer> RequestedTicks(Device& device);
// The tick is handled: the next is due `next`; the waiter is woken.
void TickHandled(Device& device, platform::HWND window, std::uint64_t id, DeviceMs next);

// The mover's side.
// The earliest tick that is due at or before `until`, not pending, of a
// live program.
std::optional<DeviceTimer> NextDueTimer(Device& device, DeviceMs until);
// Asks the owner for the tick, to wake this process when handled; false
// when the timer is gone or already pending.
bool RequestTick(Device& device, const DeviceTimer& timer);
// True once the tick asked for is handled or the timer or its program is gone.
bool TickAnswered(Device& device, const DeviceTimer& timer);
// Sets the timer's next tick (no tick now).
void MoveTimerDue(Device& device, const DeviceTimer& timer, DeviceMs due);
// When a clock that followed the host stops at `now`: every timer's next
// tick becomes the first instant of its period's grid after `now`, as it
// would have come in real time.
void AlignTimersTo(Device& device, DeviceMs now);
// Moves every timer's next tick by `delta` milliseconds (the clock went back).
void ShiftTimers(Device& device, DeviceMs delta);
// Wakes every program that has a timer (the clock changed its kind).
void WakeTimerOwners(Device& device);
