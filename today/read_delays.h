// The periods of the two polling timers of a resident component (the Today
// item, the tray program): the calendar scan while automatic mode is on and
// the state poll.
#pragma once

#include <cstdint>

struct Delays {
    std::uint32_t autoDelay = 0;  // milliseconds
    std::uint32_t sysDelay = 0;   // milliseconds
};

Delays ReadDelays();
