// The rename dialog: a new name, of at most 10 characters, for the profile
// on the page.
#pragma once

#include "common/profile_number.h"
#include "platform/messages.h"
#include "platform/types.h"

// Runs the dialog (template 138) for `pageProfile`. IDOK when the typed
// name was stored as the profile's Name; the page then rebuilds its list
// (FillProfileList), selects the item of the new name and loads it
// (LoadSelectedProfile). IDCANCEL when it was closed without a change.
platform::INT_PTR ShowRename(platform::HWND owner, ProfileNumber pageProfile);
