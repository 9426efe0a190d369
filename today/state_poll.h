// The steps of the item's state poll (timer 2), of its backlight timer
// (timer 4) and of the quick switch that the taps start or cancel. They
// keep the item's indicators in step with the store; TrackAutoMode runs the
// step the item shares with the tray (today/track_auto_mode.h). Those not
// yet written leave everything as it is, and ReadDelays gives the default
// periods.
#pragma once

#include "platform/messages.h"

void CheckQuickSwitchReturn();
void UpdateIndicator();
void UpdateAutoModeIcon();
void TrackAutoMode();
// AutoDelay and SysDelay of ItemState, in milliseconds.
void ReadDelays();
void CheckBacklight();
// The quick-switch chooser's procedure (dialog 197).
platform::INT_PTR QuickSwitchDialog(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);
void CancelQuickSwitch();
