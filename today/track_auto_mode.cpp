#include "today/track_auto_mode.h"

#include "common/calendar_switching.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/windows.h"

using namespace platform;

void TrackAutoMode(std::int32_t* lastActive, const AutoModeHost& host) {
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    // Compared as the signed number it was always kept as: a stored
    // 0xFFFFFFFF looks like "never seen" and is not taken for a change.
    auto active = static_cast<std::int32_t>(autoState.ReadDword(store::kActive, NO_DEFAULT));
    if (active == *lastActive) return;
    *lastActive = active;
    if (active == 1) {
        RememberPrevious();
        Windows().SetTimer(host.window, host.scanTimer, host.scanPeriod);
        if (host.loadTriggers) host.loadTriggers();
        return;
    }
    Windows().KillTimer(host.window, host.scanTimer);
    ClearAutoRuns();
    ProfileNumber previous = autoState.ReadDword(store::kPrevious, NO_DEFAULT);
    if (host.launch) host.launch(previous);
}
