// A quick switch: a profile in force for a fixed time, after which the
// profile in force before it comes back. Its end is a timed run of the
// engine with "qsoff"; the engine applies the earlier profile and leaves
// QSReset = 1, and the item's next state poll records that profile as
// Current through the item, so that the item shows it.
#pragma once

#include "platform/types.h"

// Records the profile in force as the one to return to and schedules the
// end at `end` (local time), replacing the run of an earlier quick switch.
void StartQuickSwitch(const platform::SYSTEMTIME& end);
// Clears the scheduled end; the profile in force stays.
void CancelQuickSwitch();
// State poll step: completes the return once the engine has ended a quick
// switch.
void CheckQuickSwitchReturn();
