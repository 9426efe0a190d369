// A class left registered by an earlier load of the module is dropped
// before the class is registered again, so that a reload gets this
// module's procedure.
#include "today/module_entry.h"

#include "platform/dialog_styles.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "today/companion.h"
#include "today/item_state.h"
#include "today/item_timers.h"
#include "today/item_window.h"
#include "today/read_delays.h"
#include "today/resources/today_ids.h"
#include "today/state_poll.h"

using namespace platform;

namespace {

constexpr int kIconSize = 16;

}  // namespace

bool AttachItemModule(HINSTANCE module) {
    ItemState& state = Item();
    state.moduleInstance = module;
    state.optionsIcon = Drawing().LoadIconImage(module, IDI_OPTIONS, kIconSize, kIconSize);
    state.autoModeIcon = Drawing().LoadIconImage(module, IDI_AUTO_MODE_OFF, kIconSize, kIconSize);
    Windows().UnregisterClassW(kItemClassName, module);
    WNDCLASS itemClass;
    itemClass.style = CS_HREDRAW | CS_VREDRAW;
    itemClass.lpfnWndProc = ItemWindowProcedure;
    itemClass.hInstance = module;
    itemClass.hbrBackground = Drawing().GetStockObject(WHITE_BRUSH);
    itemClass.lpszClassName = kItemClassName;
    Windows().RegisterClassW(itemClass);
    state.itemWindow = kNoWindow;
    return true;
}

bool DetachItemModule() {
    ItemState& state = Item();
    Drawing().DestroyIcon(state.optionsIcon);
    Drawing().DestroyIcon(state.autoModeIcon);
    state.optionsIcon = 0;
    state.autoModeIcon = 0;
    Windows().UnregisterClassW(kItemClassName, state.moduleInstance);
    state.moduleInstance = kNoModule;
    return true;
}

HWND InitializeItem(TODAYLISTITEM* record, HWND todayWindow) {
    if (!record || !record->fEnabled) return kNoWindow;
    ItemState& state = Item();
    HWND window = Windows().CreateWindowExW(0, kItemClassName, kItemClassName, WS_VISIBLE, CW_USEDEFAULT,
                                            CW_USEDEFAULT, 0, 0, todayWindow, state.moduleInstance, 0);
    state.itemWindow = window;
    Dialogs().ShowWindow(window, SW_SHOWNORMAL);
    Windows().UpdateWindow(window);
    Delays delays = ReadDelays();
    state.autoDelay = delays.autoDelay;
    state.sysDelay = delays.sysDelay;
    state.indicatorState = 0;
    state.lastActiveForIcon = -1;
    state.lastActiveForTimer = -1;
    StartItemTimers();
    return window;
}

INT_PTR ItemOptionsDialog(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return 0;
    Shell().SHInitDialog(dialog, SHIDIM_FLAGS, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN);
    StartCompanion(Companion::Options);
    Dialogs().EndDialog(dialog, 0);
    return 1;
}
