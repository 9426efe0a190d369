// The Today item's registration as the setup library touches it: taken out
// of use while the package's files are replaced or removed.
#pragma once

#include "platform/registry.h"

namespace setup {

// Empties the item's "DLL" on the open registration key and closes the key
// (a failed close is told to the user), then refreshes the Today screen, so
// that the screen lets go of the item's library.
void BlankTodayItem(platform::HWND owner, platform::HKEY todayKey);
// Asks the Today screen to load its items again.
void RefreshTodayScreen();

}  // namespace setup
