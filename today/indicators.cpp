// Another program (the engine, the popup, the tray) changes the values
// these steps read at any time; the item shows a change at its next poll.
#include "today/indicators.h"

#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/drawing.h"
#include "platform/windows.h"
#include "today/item_geometry.h"
#include "today/item_state.h"
#include "today/resources/today_ids.h"

using namespace platform;

namespace {

struct Look {
    WORD icon;
    std::int32_t image;  // of the APP or SYNC skin
};

// By indicator state: 0 normal, 1 quick switch running, 2 automatic
// profile in force.
constexpr Look kIndicatorLooks[] = {{IDI_OPTIONS, 0}, {IDI_QUICK_SWITCH, 2}, {IDI_AUTO_PROFILE, 1}};
constexpr Look kAutoModeOn{IDI_AUTO_MODE_ON, 0};
constexpr Look kAutoModeOff{IDI_AUTO_MODE_OFF, 1};

HICON ReplaceIcon(HICON old, WORD icon) {
    DrawingPort& drawing = Drawing();
    if (old) drawing.DestroyIcon(old);
    return drawing.LoadIconImage(Item().moduleInstance, icon, item::kIconSize, item::kIconSize);
}

std::int32_t WantedIndicatorState() {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    if (root.ReadDword(store::kQSActive, NO_DEFAULT) == 1) return 1;
    if (root.ReadDword(store::kAutoActive, NO_DEFAULT) == 1) return 2;
    return 0;
}

}  // namespace

void UpdateIndicator() {
    ItemState& state = Item();
    std::int32_t wanted = WantedIndicatorState();
    if (wanted == state.indicatorState) return;
    const Look& look = kIndicatorLooks[wanted];
    state.optionsIcon = ReplaceIcon(state.optionsIcon, look.icon);
    state.indicatorIndex = look.image;
    state.indicatorState = wanted;
    Windows().InvalidateRect(state.itemWindow, nullptr, true);
}

void UpdateAutoModeIcon() {
    ItemState& state = Item();
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    std::uint32_t active = autoState.ReadDword(store::kActive, NO_DEFAULT);
    if (active == state.lastActiveForIcon) return;
    state.lastActiveForIcon = active;
    const Look& look = active == 1 ? kAutoModeOn : kAutoModeOff;
    state.autoModeIcon = ReplaceIcon(state.autoModeIcon, look.icon);
    state.autoModeIndex = look.image;
    Windows().InvalidateRect(state.itemWindow, nullptr, true);
}
