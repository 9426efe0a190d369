#include "device/ui/program_timers.h"

#include <algorithm>

#include "device/clock/device_clock.h"
#include "device/clock/device_timers.h"
#include "device/core/device.h"

using namespace platform;

ProgramTimers::ProgramTimers(Device& device) : device_(device) {
    // Rows under this process number are an earlier process's that ended
    // without removing them: none of them is ours.
    DropProgramTimers(device_);
}

ProgramTimers::~ProgramTimers() {
    if (!timers_.empty()) DropProgramTimers(device_);
}

void ProgramTimers::Set(HWND window, UINT_PTR id, UINT period) {
    period = std::max<UINT>(1, period);
    timers_[{window, id}] = Timer{period, Clock::now() + std::chrono::milliseconds(period), false, false};
    SaveTimer(device_, window, id, period, DeviceNowMs(device_).value_or(0) + period);
}

bool ProgramTimers::Kill(HWND window, UINT_PTR id) {
    if (!timers_.erase({window, id})) return false;
    DropTimers(device_, window, id, false);
    return true;
}

void ProgramTimers::KillAll(HWND window) {
    bool had = false;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->first.first == window) {
            it = timers_.erase(it);
            had = true;
        } else {
            ++it;
        }
    }
    if (had) DropTimers(device_, window, 0, true);
}

void ProgramTimers::CollectRequests() {
    if (timers_.empty()) return;
    for (const DeviceTimer& tick : RequestedTicks(device_)) {
        auto found = timers_.find({tick.window, static_cast<UINT_PTR>(tick.id)});
        if (found != timers_.end()) found->second.requested = true;
    }
}

std::optional<std::pair<HWND, UINT_PTR>> ProgramTimers::TakeDue(HWND window) {
    if (timers_.empty()) return std::nullopt;
    bool follows = DeviceClockFollowsHost(device_);
    auto now = Clock::now();
    // The earliest due of the real-time ticks; requested ones in the order asked.
    auto chosen = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        const Timer& t = it->second;
        if ((window && it->first.first != window) || t.out) continue;
        bool due = t.requested || (follows && t.due <= now);
        if (due && (chosen == timers_.end() || t.due < chosen->second.due)) chosen = it;
    }
    if (chosen == timers_.end()) return std::nullopt;
    Timer& t = chosen->second;
    if (t.requested) {
        t.out = true;
    } else {
        t.due = now + std::chrono::milliseconds(t.period);
    }
    return chosen->first;
}

void ProgramTimers::Handled(HWND window, UINT_PTR id) {
    auto found = timers_.find({window, id});
    if (found == timers_.end() || !found->second.requested) return;
    Timer& t = found->second;
    t.requested = false;
    t.out = false;
    t.due = Clock::now() + std::chrono::milliseconds(t.period);
    TickHandled(device_, window, id, DeviceNowMs(device_).value_or(0) + t.period);
}

int ProgramTimers::WaitMs() {
    if (timers_.empty() || !DeviceClockFollowsHost(device_)) return -1;
    auto now = Clock::now();
    auto next = Clock::time_point::max();
    for (const auto& [key, t] : timers_) {
        if (!t.out) next = std::min(next, t.due);
    }
    if (next == Clock::time_point::max()) return -1;
    if (next <= now) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
}
