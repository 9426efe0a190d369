#include "today/state_poll.h"

#include "today/companion.h"
#include "today/item_state.h"
#include "today/item_taps.h"
#include "today/item_timers.h"
#include "today/track_auto_mode.h"

using namespace platform;

void TrackAutoMode() {
    ItemState& item = Item();
    TrackAutoMode(&item.lastActiveForTimer,
                  AutoModeHost{item.itemWindow, kAutoTimer, item.autoDelay, LoadItemTriggers, LaunchItemEngine});
}
