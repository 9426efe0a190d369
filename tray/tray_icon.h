// The tray program's notification-area icon: which picture it shows (the
// slot that holds the current profile, the automatic profile, or the
// product's card) and its place in the notification area.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

inline constexpr platform::UINT kTrayIconId = 5000;
inline constexpr platform::UINT kTrayIconMessage = 3025;

// Adds the icon with the card picture.
bool AddTrayIcon();
bool RemoveTrayIcon();
// One poll: the picture follows "Auto Active", "Current" and the slots.
void UpdateTrayIcon();
