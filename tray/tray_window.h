// The tray program's hidden window: its timers, the icon's taps and the
// close request of the settings program or the installer.
#pragma once

#include "platform/messages.h"

inline constexpr platform::UINT_PTR kCalendarTimer = 1;
inline constexpr platform::UINT_PTR kPollTimer = 2;
inline constexpr platform::UINT_PTR kBacklightTimer = 3;
inline constexpr platform::UINT kBacklightPeriod = 7000;

platform::LRESULT TrayWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam);
// A tap on the icon: the popup, or the settings program for a tap-and-hold.
void HandleIconTap(platform::WPARAM iconId);
// AutoDelay and SysDelay into TrayState.
void ReadTrayDelays();
