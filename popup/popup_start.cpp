#include "popup/popup_start.h"

#include "platform/windows.h"
#include "popup/popup_dialog.h"

using namespace platform;

int RunPopup(HINSTANCE instance) {
    // A popup already shown is the one the user wants: it comes to the
    // front, with whatever it owns, and this start ends.
    HWND running = Windows().FindWindowW(u"", kPopupTitle);
    if (running != kNoWindow) {
        Windows().SetForegroundWindow(running | 1);
        return 0;
    }
    ShowPopup(instance);
    return 0;
}
