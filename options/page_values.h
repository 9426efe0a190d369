// The profile setup page's controls and the profile values they show: one
// profile's values into the page, and the page back into a profile.
#pragma once

#include "common/profile_number.h"
#include "platform/types.h"

// The ringer type and Bluetooth lists, filled once when the page opens.
// Without Bluetooth on the device its controls go for the whole run.
void FillFixedLists(platform::HWND page);
// Shows profile `profile`'s stored values; the trigger group (Busy,
// Meeting, Category) only for the automatic profile.
void LoadProfilePage(ProfileNumber profile, platform::HWND page);
// Stores what the page shows as profile `profile`'s values.
void SaveProfilePage(ProfileNumber profile, platform::HWND page);
