// The quick-switch chooser (dialog 197): four durations over the banner
// picture. It always ends with 0: the tap that opened it switches to the
// held button's profile afterwards, whatever was chosen, so a chosen
// duration records the profile in force before that switch as the one to
// return to.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

platform::INT_PTR QuickSwitchDialog(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);
