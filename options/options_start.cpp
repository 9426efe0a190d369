#include "options/options_start.h"

#include "options/profile_page.h"
#include "platform/windows.h"

using namespace platform;

int RunOptions(HINSTANCE instance) {
    // A page already open is the one the user wants: it comes to the front
    // with the dialog it has open, and this start ends.
    HWND running = Windows().FindWindowW(u"", kOptionsTitle);
    if (running != kNoWindow) {
        Windows().SetForegroundWindow(running | 1);
        return 0;
    }
    ShowProfilePage(instance);
    return 0;
}
