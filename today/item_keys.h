// The two keys every message of the item window works on, opened (and so
// created when missing) for the length of one message.
#pragma once

#include "common/settings_key.h"
#include "common/store_layout.h"

struct ItemKeys {
    SettingsKey root{platform::HKEY_LOCAL_MACHINE, store::kRoot};
    SettingsKey autoState{platform::HKEY_LOCAL_MACHINE, store::kAutoStateKey};
};
