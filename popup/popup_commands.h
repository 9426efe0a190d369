// What the popup's buttons do to the store and the device.
#pragma once

#include "common/settings_key.h"
#include "platform/types.h"

// Applies the profile of slot 1 to 5 through the engine, and remembers it
// as the profile that automatic switching returns to.
void SwitchToSlot(SettingsKey& root, int slot);
// Turns calendar-driven switching on or off; a flag that is neither stays.
void ToggleSync();
// Starts the settings program from the popup's own folder.
void StartOptions(platform::HWND popup);
