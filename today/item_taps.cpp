// Slots start one pixel lower than the icons on either side, and the
// options icon's target starts one pixel in from the item's left edge:
// a tap on those edges does nothing.
#include "today/item_taps.h"

#include "common/calendar_switching.h"
#include "common/profile_state.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "today/companion.h"
#include "today/item_geometry.h"
#include "today/item_state.h"
#include "today/item_timers.h"
#include "today/quick_switch.h"
#include "today/quick_switch_dialog.h"
#include "today/resources/today_ids.h"

using namespace platform;

namespace {

struct Target {
    int left, top, right;
    bool Contains(int x, int y, int bottom) const { return left <= x && x < right && top <= y && y < bottom; }
};

constexpr int kSlotTop = 2;
constexpr int kIconTop = 1;
constexpr Target kOptionsTarget{item::kOptionsLeft + 1, kIconTop, item::kOptionsRight};
constexpr Target kAutoSwitchTarget{item::kAutoSwitchLeft, kIconTop, item::kAutoSwitchRight};

bool IsHold(int x, int y) {
    SHRGINFO gesture;
    gesture.hwndClient = Item().itemWindow;
    gesture.ptDown = POINT{x, y};
    gesture.dwFlags = SHRG_RETURNCMD;
    return Shell().SHRecognizeGesture(gesture) == GN_CONTEXTMENU;
}

void RunQuickSwitchChooser() {
    ResourceBytes dialog;
    if (!Resources().LoadResource(Item().moduleInstance, RT_DIALOG, IDD_QUICK_SWITCH, kAnyLanguage, &dialog)) return;
    Dialogs().DialogBoxIndirectParamW(Item().moduleInstance, dialog, kNoWindow, QuickSwitchDialog, 0);
}

void TapSlot(ItemKeys& keys, int slot, int x, int y) {
    if (IsHold(x, y)) RunQuickSwitchChooser();
    else CancelQuickSwitch();
    SwitchToSlot(keys, slot);
}

}  // namespace

void HandleTap(ItemKeys& keys, int x, int y) {
    const int bottom = Item().itemHeight;
    if (keys.root.ReadDword(store::kSelMode, NO_DEFAULT) == 0) {
        if (kAutoSwitchTarget.Contains(x, y, bottom)) ToggleAutoMode(keys, ToggleVariant::Strict);
        else StartCompanion(Companion::Popup);
        return;
    }
    for (int slot = 1; slot <= item::kSlots; ++slot) {
        int left = item::kSlotLeft[slot - 1];
        if (Target{left, kSlotTop, left + item::kSlotWidth}.Contains(x, y, bottom)) {
            TapSlot(keys, slot, x, y);
            return;
        }
    }
    if (kOptionsTarget.Contains(x, y, bottom)) StartCompanion(Companion::Options);
    else if (kAutoSwitchTarget.Contains(x, y, bottom)) ToggleAutoMode(keys, ToggleVariant::Lenient);
}

void SwitchToSlot(ItemKeys& keys, int slot) {
    if (slot < 1 || slot > item::kSlots) return;
    LaunchItemEngine(keys.root.ReadDword(store::kSlotNames[slot - 1], NO_DEFAULT));
    RememberPrevious();
    Windows().InvalidateRect(Item().itemWindow, nullptr, true);
}

void ToggleAutoMode(ItemKeys& keys, ToggleVariant variant) {
    std::uint32_t active = keys.autoState.ReadDword(store::kActive, NO_DEFAULT);
    if (active == 0) {
        keys.autoState.WriteDword(store::kActive, 1);
        RememberPrevious();
        StartAutoTimer();
        LoadItemTriggers();
    } else if (active == 1 || variant == ToggleVariant::Lenient) {
        keys.autoState.WriteDword(store::kActive, 0);
        StopAutoTimer();
        LaunchItemEngine(keys.autoState.ReadDword(store::kPrevious, NO_DEFAULT));
        ClearAutoRuns();
    }
}

void LoadItemTriggers() {
    TriggerSettings triggers = LoadTriggerSettings();
    Item().busy = triggers.busy ? 1 : 0;
    Item().meeting = triggers.meeting ? 1 : 0;
    Item().category = triggers.category;
}
