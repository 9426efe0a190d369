// The program's windows and its one message queue (the windows port on the
// device). Window classes and windows are plain records of this process;
// top-level windows and dialogs are entered in the device's window table,
// so that other programs find them and post to them. The queue holds the
// messages posted here and those other programs posted (taken from the
// table when the program's wake-up fires); timer ticks and paints are
// marks that the loop turns into messages when nothing is posted, as the
// platform does. The dialog manager's modal loops pump this same queue, so
// a program's timers and posted messages go on while a dialog is open.
//
// The dialog port's calls on windows (ShowWindow, GetClientRect,
// SetWindowTextW, MoveWindow, ...) work on these windows too.
//
// Simulated: WM_PAINT's window counts as painted once the message is
// taken (BeginPaint belongs to the drawing port); children are destroyed
// after their parent's WM_DESTROY; a message sent to another program's
// window waits until that program's procedure has handled it (at most ten
// seconds, less when the program ends) and answers 0, since only the fact
// of handling crosses programs; WM_CREATE's lParam is the creation
// parameter itself.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/ui/dialog_manager.h"
#include "device/ui/dialog_windows.h"
#include "device/ui/program_timers.h"
#include "device/ui/window_table.h"
#include "platform/screen.h"
#include "platform/windows.h"

class Device;
class WakeUp;

class WindowManager final : public platform::WindowsPort {
public:
    WindowManager(Device& device, DialogWindows& dialogs, platform::ScreenPort& screen);
    ~WindowManager() override;

    platform::ATOM RegisterClassW(const platform::WNDCLASS& windowClass) override;
    bool UnregisterClassW(const platform::WideText& className, platform::HINSTANCE module) override;
    platform::HWND CreateWindowExW(platform::DWORD exStyle, const platform::WideText& className,
                                   const platform::WideText& windowName, platform::DWORD style, int x, int y,
                                   int width, int height, platform::HWND parent, platform::HINSTANCE module,
                                   platform::LPARAM createParam) override;
    bool DestroyWindow(platform::HWND window) override;
    bool IsWindow(platform::HWND window) override;
    platform::HWND GetParent(platform::HWND window) override;
    platform::HWND GetDesktopWindow() override;
    platform::LRESULT DefWindowProcW(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam) override;
    platform::LRESULT SendMessageW(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam) override;
    bool PostMessageW(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                      platform::LPARAM lParam) override;
    int GetMessageW(platform::MSG* message, platform::HWND window, platform::UINT first, platform::UINT last) override;
    bool PeekMessageW(platform::MSG* message, platform::HWND window, platform::UINT first, platform::UINT last) override;
    platform::LRESULT DispatchMessageW(const platform::MSG& message) override;
    void PostQuitMessage(int exitCode) override;
    platform::UINT_PTR SetTimer(platform::HWND window, platform::UINT_PTR id, platform::UINT elapse) override;
    bool KillTimer(platform::HWND window, platform::UINT_PTR id) override;
    bool InvalidateRect(platform::HWND window, const platform::RECT* rect, bool erase) override;
    bool ValidateRect(platform::HWND window, const platform::RECT* rect) override;
    bool UpdateWindow(platform::HWND window) override;
    platform::HWND FindWindowW(const platform::WideText& className, const platform::WideText& windowName) override;
    bool SetForegroundWindow(platform::HWND window) override;

    // For the dialog manager's modal loops: dispatches what is there now
    // (each waiting tick and paint once), without waiting. Returns how many
    // messages went out, -1 when WM_QUIT came (it stays for the outer loop).
    int DispatchWaiting();
    // Sleeps until something may have come for the queue, at most
    // `timeoutMs` (-1: no limit) and no longer than the next timer tick.
    void WaitForMessages(int timeoutMs);
    // The wake-up to watch from another event loop, and how long until the
    // next real-time tick (-1: none by itself).
    int WakeFd() const;
    int NextTickMs() { return timers_.WaitMs(); }

    // A window's record, for the shell and the tests.
    struct Window {
        std::u16string classKey;  // the class name, upper case
        // Title, styles, place, visibility: what the dialog port's window
        // calls (ShowWindow, GetClientRect, SetWindowTextW, ...) act on.
        Control shape;
        platform::HWND parent = platform::kNoWindow;
        std::vector<platform::HWND> children;
        platform::WNDPROC procedure;
        bool global = false;  // entered in the device's window table
        bool invalid = false;
        bool destroying = false;
    };
    const Window* Find(platform::HWND window) const;

private:
    struct WindowClass {
        platform::WNDCLASS spec;
        int windows = 0;
    };

    void Collect();
    bool Take(platform::MSG* message, platform::HWND window, platform::UINT first, platform::UINT last);
    bool Ours(platform::HWND window) const;
    // The handle inside this program of a window of the device's table that
    // is ours; 0 when it is not.
    platform::HWND LocalOf(platform::HWND window);
    // SendMessageW to a window of another program of the device.
    platform::LRESULT SendToProgram(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);
    platform::LRESULT Deliver(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);

    Device& device_;
    DialogWindows& dialogs_;
    platform::ScreenPort& screen_;
    WindowTable table_;
    std::shared_ptr<WakeUp> wake_;
    ProgramTimers timers_;
    std::map<std::u16string, WindowClass> classes_;
    std::map<platform::HWND, Window> windows_;
    std::map<platform::HWND, platform::HWND> dialogHandles_;  // dialog of this program -> its handle in the table
    struct Queued {
        platform::MSG message;
        long long answer = 0;  // a post whose poster waits until it is handled
    };
    std::deque<Queued> queue_;
    // Posts taken from the queue whose posters wait for their handling.
    std::vector<Queued> toAnswer_;
    bool look_ = true;  // the store may hold posts or tick requests for us
    bool quit_ = false;
    int exitCode_ = 0;
    platform::HWND nextChild_ = 0x01000000;
};
