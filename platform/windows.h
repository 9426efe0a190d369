// Windows port: the top-level windows of every program on the device.
//
// Calls: FindWindowW (a top-level window by title, and by class unless the
// class is empty; 0 when none), SetForegroundWindow (brings a window to
// the front; a handle with its lowest bit set brings its owned windows
// too), PostMessageW (queues a message for a window, which may belong to
// another program; that program takes it in its message loop; only
// WM_CLOSE crosses between programs).
// Failure: 0 or false.
#pragma once

#include "platform/dialogs.h"

namespace platform {

class WindowsPort {
public:
    virtual ~WindowsPort() = default;
    virtual HWND FindWindowW(const WideText& className, const WideText& windowName) = 0;
    virtual bool SetForegroundWindow(HWND window) = 0;
    virtual bool PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

WindowsPort& Windows();
void InstallWindows(WindowsPort* port);

}  // namespace platform
