// Following automatic mode ("Active" of the automatic profile's key),
// whoever switches it: the Today item and the tray program each run this on
// their state poll, with their own window, timer and records.
#pragma once

#include <cstdint>

#include "common/profile_number.h"
#include "platform/messages.h"

// What differs between the programs that follow automatic mode.
struct AutoModeHost {
    platform::HWND window = platform::kNoWindow;  // owns the calendar-scan timer
    platform::UINT_PTR scanTimer = 1;
    platform::UINT scanPeriod = 0;  // AutoDelay, in milliseconds
    // Keeps Busy, Meeting and Category for the host's later scans.
    void (*loadTriggers)() = nullptr;
    // The host's way of switching profiles (LaunchEngine, or the item's own).
    void (*launch)(ProfileNumber profile) = nullptr;
};

// Acts when "Active" differs from `*lastActive` (which starts at -1, so
// the first poll after a start always acts), and remembers it. "Active" 1:
// Previous takes Current, the scan timer starts, the triggers are loaded.
// Any other value: the scan timer stops, the automatic runs are cleared and
// the profile in Previous is switched to.
void TrackAutoMode(std::int32_t* lastActive, const AutoModeHost& host);
