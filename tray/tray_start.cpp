#include "tray/tray_start.h"

#include "common/wstring.h"
#include "platform/dialog_styles.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/windows.h"
#include "tray/resources/tray_ids.h"
#include "tray/tray_icon.h"
#include "tray/tray_state.h"
#include "tray/tray_window.h"

using namespace platform;

namespace {

// Class and title alike: the settings program and the installer find the
// running tray by them.
constexpr const char16_t* kTrayName = u"TriluneTray";

}  // namespace

bool OpenTray(HINSTANCE instance) {
    TrayState& tray = Tray();
    tray.instance = instance;
    WString className(kTrayName);
    WString title(kTrayName);
    // One tray at a time; the running one stays as it is.
    if (Windows().FindWindowW(className.Text(), title.Text())) return false;

    WNDCLASS windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = TrayWindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = Drawing().GetStockObject(WHITE_BRUSH);
    windowClass.lpszClassName = className.Text();
    Windows().RegisterClassW(windowClass);

    tray.window = Windows().CreateWindowExW(0, className.Text(), title.Text(), WS_VISIBLE, CW_USEDEFAULT,
                                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, kNoWindow, instance, 0);
    if (!tray.window) return false;
    // Shown as the program was started, then hidden: the window is never seen.
    Dialogs().ShowWindow(tray.window, SW_SHOWNORMAL);
    Windows().UpdateWindow(tray.window);
    Dialogs().ShowWindow(tray.window, SW_HIDE);

    AddTrayIcon();
    ReadTrayDelays();
    Windows().SetTimer(tray.window, kPollTimer, tray.sysDelay);
    Windows().SetTimer(tray.window, kBacklightTimer, kBacklightPeriod);
    tray.autoIconShown = false;
    return true;
}

int RunTray(HINSTANCE instance) {
    if (!OpenTray(instance)) return 0;
    MSG message;
    while (Windows().GetMessageW(&message, kNoWindow, 0, 0) > 0) Windows().DispatchMessageW(message);
    return static_cast<int>(message.wParam);
}
