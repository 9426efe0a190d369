// The page's profile list (control 1021): item text the profile's name,
// item data its number; and the profile the page shows.
#pragma once

#include "common/profile_number.h"
#include "common/wstring.h"
#include "platform/types.h"

// The profile last loaded into the page; 0 while the page shows none.
// The rename, notification and selection order dialogs act on it.
ProfileNumber PageProfile();

// Rebuilds the list from the store's profile keys and selects its first item.
void FillProfileList(platform::HWND page);
// Loads the selected item's profile into the page and makes it PageProfile.
void LoadSelectedProfile(platform::HWND page);
// Saves the page into the selected item's profile.
void SaveSelectedProfile(platform::HWND page);

// Selects the first item with that profile number; false when none has it.
bool SelectProfileNumber(platform::HWND page, ProfileNumber profile);
// Selects an item whose text is `name`; false when none is.
bool SelectProfileNamed(platform::HWND page, const WString& name);
// Selects the next item (+1) or the previous one (-1), wrapping round.
void StepProfile(platform::HWND page, int step);
// Adds profile `profile` named `name` to the list and selects it.
void AddProfileItem(platform::HWND page, const WString& name, ProfileNumber profile);
