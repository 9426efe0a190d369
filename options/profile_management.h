// New and Delete Profile, the page's commands that add a profile to the
// store and take one out of it.
#pragma once

#include "common/profile_number.h"
#include "platform/types.h"

// Writes a profile of default settings named "New<n>" into the first free
// slot n (1 to 998) and shows it on the page; with every slot taken it
// says so and changes nothing.
void NewProfile(platform::HWND page);
// Asks, then deletes the selected profile with its notification settings,
// unless a selection slot offers it.
void DeleteSelectedProfile(platform::HWND page);
// Deletes profile `profile`'s key and refreshes the page; the automatic
// profile 999 is refused.
void DeleteProfile(ProfileNumber profile, platform::HWND page);
