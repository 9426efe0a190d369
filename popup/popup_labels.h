// What the popup shows from the store: the status line, the names of the
// slots' profiles on their buttons, and which slot holds the profile in
// force.
#pragma once

#include "common/settings_key.h"
#include "platform/types.h"

// "Profile: <name>", with " (Sync Enabled)" while calendar-driven
// switching is on.
void UpdateStatusLine(platform::HWND popup);
// Each slot button carries the name of the profile its slot holds.
void UpdateSlotLabels(SettingsKey& root, platform::HWND popup);
// Checks the first slot holding the current profile (slot 1 when none
// does) and gives it the focus.
void MarkCurrentSlot(SettingsKey& root, platform::HWND popup);
