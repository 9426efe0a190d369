// This program's timers on the device clock. While the clock follows the
// host a timer ticks in real time: its tick is made when the message loop
// looks for work and the timer is due, and its next tick is due one period
// later. While the clock is set a timer ticks only when a mover of the
// clock asks for its tick (see device/clock/device_timers.h); the answer
// goes back once the window's procedure has handled it. Either way a timer
// has at most one tick waiting: it is a mark, not a queued message.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <utility>

#include "platform/messages.h"

class Device;

class ProgramTimers {
public:
    explicit ProgramTimers(Device& device);
    ~ProgramTimers();
    ProgramTimers(const ProgramTimers&) = delete;
    ProgramTimers& operator=(const ProgramTimers&) = delete;

    void Set(platform::HWND window, platform::UINT_PTR id, platform::UINT period);
    bool Kill(platform::HWND window, platform::UINT_PTR id);
    void KillAll(platform::HWND window);
    std::size_t Count() const { return timers_.size(); }

    // Takes the ticks that movers of the clock asked for.
    void CollectRequests();
    // The timer (of `window`, unless 0) whose tick comes now; its tick is
    // then out, so it is not made again until handled (set clock) or until
    // its next period (real time).
    std::optional<std::pair<platform::HWND, platform::UINT_PTR>> TakeDue(platform::HWND window);
    // The window's procedure has handled the tick.
    void Handled(platform::HWND window, platform::UINT_PTR id);
    // Milliseconds until the next real-time tick; -1 when none comes by
    // itself (no timers, or the clock is set).
    int WaitMs();

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        platform::UINT period = 1;
        Clock::time_point due;
        bool requested = false;  // asked for by a mover of the set clock
        bool out = false;        // taken by the loop, not yet handled
    };
    Device& device_;
    std::map<std::pair<platform::HWND, platform::UINT_PTR>, Timer> timers_;
};
