#include "today/state_poll.h"

#include "today/item_state.h"

using namespace platform;

void CheckQuickSwitchReturn() {}
void UpdateIndicator() {}
void UpdateAutoModeIcon() {}
void TrackAutoMode() {}

// Offers no duration yet: the chooser closes without a choice.
INT_PTR QuickSwitchDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }

void CancelQuickSwitch() {}
