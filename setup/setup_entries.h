// What the setup library does at each of the package installer's four
// calls. Every one answers "go on": the library never stops the installer.
#pragma once

#include "platform/types.h"

namespace setup {

// Before the files are copied: a first installation gets the default store;
// an earlier one has its Today item blanked and the user chooses to keep
// the settings (reset, or migrated from the old layout) or start afresh.
int InstallInit(platform::HWND parent);
// After the files are copied: the Today screen loads the item; the user is told.
int InstallExit(platform::HWND parent);
// Before the files are removed: the Today item blanked, the tray program
// closed and its start-up shortcut deleted.
int UninstallInit(platform::HWND parent);
// After the files are removed: the store and the Today item's registration
// deleted; the user is told.
int UninstallExit(platform::HWND parent);

}  // namespace setup
