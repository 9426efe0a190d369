#include "setup/setup_entries.h"

#include "common/store_layout.h"
#include "platform/messages.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/setup_library.h"
#include "platform/shortcuts.h"
#include "platform/windows.h"
#include "setup/default_store.h"
#include "setup/migrate_old_layout.h"
#include "setup/setup_messages.h"
#include "setup/store_steps.h"
#include "setup/today_item.h"

namespace setup {

using namespace platform;

namespace {

constexpr const char16_t* kTrayWindow = u"TriluneTray";
constexpr const char16_t* kTrayShortcut = u"\\Windows\\StartUp\\TriluneTray.lnk";

}  // namespace

int InstallInit(HWND parent) {
    HKEY today = kNoKey;
    if (Registry().RegOpenKeyExW(HKEY_LOCAL_MACHINE, store::kTodayItemKey, &today) != kErrorSuccess) {
        store::WriteDefaultStore();
        return kInstallInitContinue;
    }
    // An earlier installation: the Today screen lets go of its item before
    // the item's library is replaced.
    BlankTodayItem(parent, today);
    if (ShowSetupMessage(parent, SetupMessage::KeepQuestion) != IDYES) {
        RemoveStore();
        store::WriteDefaultStore();
        return kInstallInitContinue;
    }
    HKEY autoSwitch = kNoKey;
    if (Registry().RegOpenKeyExW(HKEY_LOCAL_MACHINE, store::kAutoSwitchKey, &autoSwitch) == kErrorSuccess) {
        ResetUpgradeValues();
        Registry().RegCloseKey(autoSwitch);
        return kInstallInitContinue;
    }
    MigrateOldLayout();
    ResetUpgradeValues();
    ShowSetupMessage(parent, SetupMessage::NotificationsLost);
    return kInstallInitContinue;
}

int InstallExit(HWND parent) {
    RefreshTodayScreen();
    ShowSetupMessage(parent, SetupMessage::Installed);
    return kInstallExitDone;
}

int UninstallInit(HWND parent) {
    HKEY today = kNoKey;
    if (Registry().RegOpenKeyExW(HKEY_LOCAL_MACHINE, store::kTodayItemKey, &today) != kErrorSuccess) {
        ShowSetupMessage(parent, SetupMessage::TodayKeyNotOpened);
        return kUninstallInitContinue;
    }
    BlankTodayItem(parent, today);
    // The tray program runs from the package's folder: it ends before its
    // files go, and no longer starts at the next device start.
    if (HWND tray = Windows().FindWindowW(u"", kTrayWindow)) Windows().SendMessageW(tray, WM_CLOSE, 0, 0);
    Shortcuts().DeleteFileW(kTrayShortcut);
    return kUninstallInitContinue;
}

int UninstallExit(HWND parent) {
    RemoveStore();
    HKEY items = kNoKey;
    if (Registry().RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Today\\Items", &items) == kErrorSuccess) {
        Registry().RegDeleteKeyW(items, u"Trilune");
        Registry().RegCloseKey(items);
    }
    ShowSetupMessage(parent, SetupMessage::Removed);
    return kUninstallExitDone;
}

}  // namespace setup
