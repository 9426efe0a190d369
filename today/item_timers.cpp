#include "today/item_timers.h"

#include "common/calendar_switching.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/windows.h"
#include "today/indicators.h"
#include "today/item_state.h"
#include "today/item_taps.h"
#include "today/quick_switch.h"
#include "today/state_poll.h"

using namespace platform;

void StartAutoTimer() { Windows().SetTimer(Item().itemWindow, kAutoTimer, Item().autoDelay); }

void StopAutoTimer() { Windows().KillTimer(Item().itemWindow, kAutoTimer); }

void StartItemTimers() {
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    if (autoState.ReadDword(store::kActive, NO_DEFAULT) == 1) {
        StartAutoTimer();
        LoadItemTriggers();
    } else {
        StopAutoTimer();
    }
    Windows().SetTimer(Item().itemWindow, kPollTimer, Item().sysDelay);
    Windows().SetTimer(Item().itemWindow, kBacklightTimer, kBacklightPeriod);
}

void OnItemTimer(UINT_PTR timer) {
    ItemState& state = Item();
    switch (timer) {
        case kAutoTimer: {
            ClearAutoRuns();
            TriggerSettings triggers{state.meeting != 0, state.busy != 0, state.category};
            ScanCalendar(triggers, state.itemWindow, StartAutoProfileEngine);
            break;
        }
        case kPollTimer:
            CheckQuickSwitchReturn();
            UpdateIndicator();
            UpdateAutoModeIcon();
            TrackAutoMode();
            break;
        case kBacklightTimer: CheckBacklight(); break;
        default: break;
    }
}
