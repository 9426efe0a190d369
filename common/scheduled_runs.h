// Timed runs of TriluneAuto through the platform's notification scheduler,
// and their handles as the store keeps them (4 bytes, REG_BINARY).
#pragma once

#include "common/settings_key.h"
#include "common/wstring.h"
#include "platform/notifications.h"

// Registers a run of TriluneAuto with `arguments` at the local time `start`;
// returns the scheduler's handle, null when the registration failed.
platform::HNOTIFICATION RegisterEngineRun(const WString& arguments, const platform::SYSTEMTIME& start);

// Clears the pending run whose handle is stored under `name`; nothing
// happens when no handle is stored there. The value itself stays.
void ClearStoredRun(const SettingsKey& key, const char16_t* name);

void StoreRunHandle(const SettingsKey& key, const char16_t* name, platform::HNOTIFICATION handle);
void StoreRunTime(const SettingsKey& key, const char16_t* name, const platform::SYSTEMTIME& time);
