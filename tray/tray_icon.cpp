#include "tray/tray_icon.h"

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/notify_icons.h"
#include "tray/resources/tray_ids.h"
#include "tray/tray_state.h"

using namespace platform;

namespace {

// The record size the platform of this program knows.
constexpr DWORD kTrayIconRecordSize = 152;

HICON LoadTrayIcon(WORD id) {
    TrayState& tray = Tray();
    auto found = tray.icons.find(id);
    if (found != tray.icons.end()) return found->second;
    HICON icon = Drawing().LoadIconImage(tray.instance, id, 16, 16);
    if (icon) tray.icons[id] = icon;
    return icon;
}

// TrayIcon: owned by the tray window, number 5000, a callback message and a
// picture, no tip.
NOTIFYICONDATA TrayIcon(WORD iconId) {
    NOTIFYICONDATA data;
    data.cbSize = kTrayIconRecordSize;
    data.hWnd = Tray().window;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = kTrayIconMessage;
    data.hIcon = LoadTrayIcon(iconId);
    return data;
}

void ShowIcon(WORD iconId) { NotifyIcons().Shell_NotifyIcon(NIM_MODIFY, TrayIcon(iconId)); }

}  // namespace

bool AddTrayIcon() { return NotifyIcons().Shell_NotifyIcon(NIM_ADD, TrayIcon(IDI_TRAY_PRODUCT)); }

bool RemoveTrayIcon() {
    NOTIFYICONDATA data;
    data.cbSize = kTrayIconRecordSize;
    data.hWnd = Tray().window;
    data.uID = kTrayIconId;
    return NotifyIcons().Shell_NotifyIcon(NIM_DELETE, data);
}

void UpdateTrayIcon() {
    TrayState& tray = Tray();
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    if (root.ReadDword(store::kAutoActive, NO_DEFAULT) == 1) {
        if (!tray.autoIconShown) {
            ShowIcon(IDI_TRAY_AUTO_PROFILE);
            tray.shownSlot = -1;
            tray.autoIconShown = true;
        }
        return;
    }
    ProfileNumber current = ReadCurrentProfile();
    std::int32_t slot = 0;
    // A later slot wins when two hold the current profile.
    for (std::int32_t k = 1; k <= 5; ++k) {
        if (root.ReadDword(store::kSlotNames[k - 1], NO_DEFAULT) == current) slot = k;
    }
    if (slot != tray.shownSlot) {
        tray.shownSlot = slot;
        ShowIcon(slot == 0 ? IDI_TRAY_PRODUCT : static_cast<WORD>(IDI_TRAY_SLOT_1 + slot - 1));
    }
    tray.autoIconShown = false;
}
