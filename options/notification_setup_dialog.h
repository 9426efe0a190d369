// Notification setup: how each notification event of the device notifies
// the user in the profile on the setup page, with a try of the sound. Each
// opening first gives every profile a copy of every event it lacks.
#pragma once

#include "common/profile_number.h"
#include "platform/messages.h"
#include "platform/types.h"

// Runs the dialog over `pageProfile`'s copies. Returns IDOK after "Save and
// exit" (OK, the Done button or command 109) and IDCANCEL otherwise.
//
// After IDOK the page selects in its profile list the item whose text is
// `pageProfile`'s Name and loads the selected profile (LoadSelectedProfile),
// as the page's own profile list choice would; after IDCANCEL it does
// nothing.
platform::INT_PTR ShowNotificationSetup(platform::HWND owner, ProfileNumber pageProfile);
