#include "common/single_instance.h"

#include "platform/windows.h"

using namespace platform;

bool BringShownToFront(const char16_t* title) {
    HWND shown = Windows().FindWindowW(u"", title);
    if (shown == kNoWindow) return false;
    // The lowest bit asks for the owned windows to come forward too.
    Windows().SetForegroundWindow(shown | 1);
    return true;
}
