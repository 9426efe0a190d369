// The device's notification scheduler: the pending timed runs, kept in the
// table "notifications" of registry.db, and their firing as the device
// clock moves on.
//
// Handles count up from 1 and are never given out twice, so a stale handle
// kept in the store can never clear somebody else's run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

class Device;

struct PendingRun {
    std::uint32_t handle = 0;
    platform::FILETIME due = 0;
    std::string time;  // "YYYY-MM-DD HH:MM:SS"
    std::u16string application;
    std::u16string arguments;
};

// A new run (existing = 0) or a new time and command for a pending one;
// returns its handle, 0 when the time does not exist or the handle is not
// pending.
std::uint32_t SchedulePendingRun(Device& device, std::uint32_t existing, const platform::SYSTEMTIME& start,
                                 const std::u16string& application, const std::u16string& arguments);
// False when the handle names no pending run.
bool ClearPendingRun(Device& device, std::uint32_t handle);
// In time order (handle order within one time).
std::vector<PendingRun> PendingRuns(Device& device);

struct FiringResult {
    int fired = 0;
    bool limitReached = false;
};

// The earliest pending run due at or before `until`, left pending.
std::optional<PendingRun> NextDueRun(Device& device, platform::FILETIME until);
// Removes the run and fires it as a real start of its program, waited for;
// false when it was no longer pending.
bool FirePendingRun(Device& device, const PendingRun& run);

// Fires every pending run due at or before `until`, in time order, each as
// a real start of its program that ends before the next run is looked at;
// runs that these register are fired too when they fall due in time. With
// `moveClock`, the clock is first moved to each run's time (never back).
// Stops after `maxRuns` runs.
FiringResult FireDueRuns(Device& device, platform::FILETIME until, bool moveClock, int maxRuns);
