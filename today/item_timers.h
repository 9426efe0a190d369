// The item window's three timers: 1 runs the calendar scan of automatic
// mode (only while it is on), 2 the state poll, 4 the backlight hold.
#pragma once

#include "platform/messages.h"

inline constexpr platform::UINT_PTR kAutoTimer = 1;
inline constexpr platform::UINT_PTR kPollTimer = 2;
inline constexpr platform::UINT_PTR kBacklightTimer = 4;
inline constexpr platform::UINT kBacklightPeriod = 7000;

// Timer 1 with the period AutoDelay, and its end.
void StartAutoTimer();
void StopAutoTimer();
// At the window's creation: timer 1 as Active says (with the calendar
// triggers when it runs), timers 2 and 4.
void StartItemTimers();
void OnItemTimer(platform::UINT_PTR timer);
