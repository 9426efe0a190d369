#include "today/state_poll.h"

#include "today/item_state.h"

using namespace platform;

namespace {

constexpr std::uint32_t kDefaultAutoDelay = 15000;
constexpr std::uint32_t kDefaultSysDelay = 1000;

}  // namespace

void CheckQuickSwitchReturn() {}
void UpdateIndicator() {}
void UpdateAutoModeIcon() {}
void TrackAutoMode() {}

void ReadDelays() {
    Item().autoDelay = kDefaultAutoDelay;
    Item().sysDelay = kDefaultSysDelay;
}

void CheckBacklight() {}

// Offers no duration yet: the chooser closes without a choice.
INT_PTR QuickSwitchDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }

void CancelQuickSwitch() {}
