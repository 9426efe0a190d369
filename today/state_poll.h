// The steps of the item's state poll (timer 2) and of the quick switch that
// the taps start or cancel. They keep the item's indicators in step with
// the store; until they are written they leave everything as it is.
#pragma once

#include "platform/messages.h"

void CheckQuickSwitchReturn();
void UpdateIndicator();
void UpdateAutoModeIcon();
void TrackAutoMode();
// The quick-switch chooser's procedure (dialog 197).
platform::INT_PTR QuickSwitchDialog(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);
void CancelQuickSwitch();
