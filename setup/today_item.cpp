#include "setup/today_item.h"

#include "platform/messages.h"
#include "platform/windows.h"
#include "setup/setup_messages.h"

namespace setup {

using namespace platform;

// WM_WININICHANGE's first parameter that makes the Today screen reload.
constexpr WPARAM kTodayReload = 0xF2;

void BlankTodayItem(HWND owner, HKEY todayKey) {
    // The empty text: its terminating null only.
    const std::uint8_t empty[2] = {0, 0};
    Registry().RegSetValueExW(todayKey, u"DLL", REG_SZ, empty, sizeof empty);
    if (Registry().RegCloseKey(todayKey) != kErrorSuccess) ShowSetupMessage(owner, SetupMessage::TodayKeyNotClosed);
    RefreshTodayScreen();
}

void RefreshTodayScreen() { Windows().SendMessageW(Windows().GetDesktopWindow(), WM_WININICHANGE, kTodayReload, 0); }

}  // namespace setup
