// Windows port: window classes, windows, the program's message queue and
// its timers, and the top-level windows of every program on the device.
//
// Calls:
// - RegisterClassW (a class name with its window procedure, style and
//   background brush; returns a nonzero atom, 0 when the name is taken in
//   this program), UnregisterClassW (false while a window of the class
//   lives or when there is no such class).
// - CreateWindowExW: a window of a registered class, top-level or the child
//   of `parent`; CW_USEDEFAULT as x places it at 0,0 (and as width gives it
//   the screen's size); WM_CREATE is sent before it returns, and a
//   procedure answering -1 to it makes creation fail (0). A top-level
//   window is entered in the device's window table under its title and
//   class. DestroyWindow sends WM_DESTROY to the window, then to its
//   children, ends their timers and drops their queued messages.
// - DefWindowProcW (the default answers: 1 for WM_ERASEBKGND, validates the
//   window on WM_PAINT, destroys it on WM_CLOSE, 0 otherwise).
// - SendMessageW calls the window's procedure at once (windows of this
//   program); for another program's top-level window it waits until that
//   program has handled the message, and answers 0. PostMessageW queues a message: for a window
//   of this program in its own queue, for another program's top-level
//   window in that program's queue, which wakes it.
// - GetMessageW takes the next message, waiting when there is none: posted
//   messages first, in order; then WM_QUIT once PostQuitMessage was called
//   and nothing is posted; then WM_PAINT of a window that was invalidated;
//   then WM_TIMER of a timer that is due. Returns 0 for WM_QUIT. With
//   a window filter it takes only that window's messages. PeekMessageW
//   takes the same message without waiting (false when none is there).
//   DispatchMessageW gives a message to its window's procedure.
// - SetTimer (a timer of a window by number, period in milliseconds, 0
//   taken as 1; setting it again restarts it; returns the number, 0 for
//   no window), KillTimer. A timer that is due while its tick waits in the
//   queue gets no second tick. Timers run on the device clock.
// - InvalidateRect marks the window (or a part) for painting; WM_PAINT
//   comes once, when the queue holds nothing else; UpdateWindow paints at
//   once when something is marked. ValidateRect clears the mark.
// - GetDesktopWindow (the shell's desktop window, 0 when no shell runs),
//   GetParent, IsWindow, FindWindowW (a top-level window by title, and by
//   class unless the class is empty; 0 when none), SetForegroundWindow
//   (brings a window to the front; a handle with its lowest bit set brings
//   its owned windows too).
// Failure: 0 or false.
#pragma once

#include "platform/dialogs.h"
#include "platform/messages.h"

namespace platform {

// Class styles.
constexpr DWORD CS_VREDRAW = 0x0001;
constexpr DWORD CS_HREDRAW = 0x0002;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

using ATOM = WORD;

struct WNDCLASS {
    DWORD style = 0;
    WNDPROC lpfnWndProc;
    HINSTANCE hInstance = kNoModule;
    HGDIOBJ hbrBackground = 0;  // a brush of the drawing port
    WideText lpszClassName;
};

class WindowsPort {
public:
    virtual ~WindowsPort() = default;

    virtual ATOM RegisterClassW(const WNDCLASS& windowClass) = 0;
    virtual bool UnregisterClassW(const WideText& className, HINSTANCE module) = 0;
    virtual HWND CreateWindowExW(DWORD exStyle, const WideText& className, const WideText& windowName, DWORD style,
                                 int x, int y, int width, int height, HWND parent, HINSTANCE module,
                                 LPARAM createParam) = 0;
    virtual bool DestroyWindow(HWND window) = 0;
    virtual bool IsWindow(HWND window) = 0;
    virtual HWND GetParent(HWND window) = 0;
    virtual HWND GetDesktopWindow() = 0;

    virtual LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // 1 for a message, 0 for WM_QUIT, -1 when `message` is null.
    virtual int GetMessageW(MSG* message, HWND window, UINT first, UINT last) = 0;
    virtual bool PeekMessageW(MSG* message, HWND window, UINT first, UINT last) = 0;
    virtual LRESULT DispatchMessageW(const MSG& message) = 0;
    virtual void PostQuitMessage(int exitCode) = 0;

    virtual UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse) = 0;
    virtual bool KillTimer(HWND window, UINT_PTR id) = 0;

    // A null rectangle marks the whole client area.
    virtual bool InvalidateRect(HWND window, const RECT* rect, bool erase) = 0;
    virtual bool ValidateRect(HWND window, const RECT* rect) = 0;
    virtual bool UpdateWindow(HWND window) = 0;

    virtual HWND FindWindowW(const WideText& className, const WideText& windowName) = 0;
    virtual bool SetForegroundWindow(HWND window) = 0;
};

WindowsPort& Windows();
void InstallWindows(WindowsPort* port);

}  // namespace platform
