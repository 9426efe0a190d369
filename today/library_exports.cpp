// The Trilune library's exports, under the C names its host looks up.
#include <type_traits>

#include "platform/today.h"
#include "today/module_entry.h"

using namespace platform;

extern "C" {

__attribute__((visibility("default"))) bool DllMain(HINSTANCE module, DWORD reason) {
    return reason == DLL_PROCESS_ATTACH ? AttachItemModule(module) : DetachItemModule();
}

__attribute__((visibility("default"))) HWND InitializeCustomItem(TODAYLISTITEM* record, HWND todayWindow) {
    return InitializeItem(record, todayWindow);
}

__attribute__((visibility("default"))) INT_PTR CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                                                        LPARAM lParam) {
    return ItemOptionsDialog(dialog, message, wParam, lParam);
}

}  // extern "C"

// The host's calls go through these pointer types; a change of a signature
// shows here.
static_assert(std::is_same_v<decltype(&InitializeCustomItem), InitializeCustomItemFn>);
static_assert(std::is_same_v<decltype(&CustomItemOptionsDlgProc), CustomItemOptionsDlgProcFn>);
static_assert(std::is_same_v<decltype(&DllMain), DllMainFn>);
