// Slots and null implementations of the user-interface ports: dialogs,
// top-level windows, shell, notification icons, drawing and the screen
// (the null drawing and shell ports are in null_ui_ports.h). Without a
// backend no dialog can be shown (its call returns -1 at once, as for a
// template that cannot be used) and every control call fails.
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/null_ui_ports.h"
#include "platform/notify_icons.h"
#include "platform/port_slot.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/windows.h"

namespace platform {
namespace {

class NullDialogs final : public DialogPort {
public:
    INT_PTR DialogBoxIndirectParamW(HINSTANCE, const ResourceBytes&, HWND, DLGPROC, LPARAM) override { return -1; }
    bool EndDialog(HWND, INT_PTR) override { return false; }
    INT_PTR SendDialogMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    HWND GetDlgItem(HWND, int) override { return kNoWindow; }
    int GetDlgCtrlID(HWND) override { return 0; }
    bool SetWindowTextW(HWND, const WideText&) override { return false; }
    WideText GetWindowTextW(HWND) override { return {}; }
    bool ShowWindow(HWND, int) override { return false; }
    bool EnableWindow(HWND, bool) override { return false; }
    bool IsWindowVisible(HWND) override { return false; }
    bool IsWindowEnabled(HWND) override { return false; }
    bool SetFocus(HWND) override { return false; }
    RECT GetWindowRect(HWND) override { return {}; }
    RECT GetClientRect(HWND) override { return {}; }
    bool MoveWindow(HWND, int, int, int, int) override { return false; }
    HDWP BeginDeferWindowPos(int) override { return 0; }
    HDWP DeferWindowPos(HDWP, HWND, int, int, int, int) override { return 0; }
    bool EndDeferWindowPos(HDWP) override { return false; }
    bool MapDialogRect(HWND, RECT*) override { return false; }
    bool MessageBeep(UINT) override { return false; }
    UINT GetCheck(HWND) override { return BST_UNCHECKED; }
    bool SetCheck(HWND, UINT) override { return false; }
    int AddString(HWND, const WideText&) override { return CB_ERR; }
    int InsertString(HWND, int, const WideText&) override { return CB_ERR; }
    int DeleteString(HWND, int) override { return CB_ERR; }
    bool ResetContent(HWND) override { return false; }
    int GetCount(HWND) override { return CB_ERR; }
    WideText GetItemText(HWND, int) override { return {}; }
    bool SetItemData(HWND, int, LPARAM) override { return false; }
    LPARAM GetItemData(HWND, int) override { return CB_ERR; }
    int FindStringExact(HWND, int, const WideText&) override { return CB_ERR; }
    int GetCurSel(HWND) override { return CB_ERR; }
    int SetCurSel(HWND, int) override { return CB_ERR; }
    bool SetRange(HWND, int, int) override { return false; }
    bool SetPos(HWND, int) override { return false; }
    int GetPos(HWND) override { return 0; }
    bool LimitText(HWND, int) override { return false; }
    bool GetSystemTime(HWND, SYSTEMTIME*) override { return false; }
    bool SetSystemTime(HWND, const SYSTEMTIME&) override { return false; }
    HGDIOBJ SetImage(HWND, UINT, HGDIOBJ) override { return 0; }
};

// A 240 x 320 portrait screen at 96 pixels per inch.
class NullScreen final : public ScreenPort {
public:
    int GetSystemMetrics(int metric) override {
        return metric == SM_CXSCREEN ? 240 : metric == SM_CYSCREEN ? 320 : 0;
    }
    int GetDeviceCaps(int capability) override {
        return capability == LOGPIXELSX || capability == LOGPIXELSY ? 96 : 0;
    }
};

class NullNotifyIcons final : public NotifyIconsPort {
public:
    bool Shell_NotifyIcon(DWORD, const NOTIFYICONDATA&) override { return false; }
};

// No windows: nothing is created, no message ever comes, and a message
// loop ends at once (GetMessageW answers WM_QUIT).
class NullWindows final : public WindowsPort {
public:
    ATOM RegisterClassW(const WNDCLASS&) override { return 0; }
    bool UnregisterClassW(const WideText&, HINSTANCE) override { return false; }
    HWND CreateWindowExW(DWORD, const WideText&, const WideText&, DWORD, int, int, int, int, HWND, HINSTANCE,
                         LPARAM) override {
        return kNoWindow;
    }
    bool DestroyWindow(HWND) override { return false; }
    bool IsWindow(HWND) override { return false; }
    HWND GetParent(HWND) override { return kNoWindow; }
    HWND GetDesktopWindow() override { return kNoWindow; }
    LRESULT DefWindowProcW(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    LRESULT SendMessageW(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    bool PostMessageW(HWND, UINT, WPARAM, LPARAM) override { return false; }
    int GetMessageW(MSG* message, HWND, UINT, UINT) override {
        if (!message) return -1;
        *message = MSG{kNoWindow, WM_QUIT, 0, 0, 0};
        return 0;
    }
    bool PeekMessageW(MSG*, HWND, UINT, UINT) override { return false; }
    LRESULT DispatchMessageW(const MSG&) override { return 0; }
    void PostQuitMessage(int) override {}
    UINT_PTR SetTimer(HWND, UINT_PTR, UINT) override { return 0; }
    bool KillTimer(HWND, UINT_PTR) override { return false; }
    bool InvalidateRect(HWND, const RECT*, bool) override { return false; }
    bool ValidateRect(HWND, const RECT*) override { return false; }
    bool UpdateWindow(HWND) override { return false; }
    HWND FindWindowW(const WideText&, const WideText&) override { return kNoWindow; }
    bool SetForegroundWindow(HWND) override { return false; }
};

PortSlot<DialogPort, NullDialogs> dialogSlot;
PortSlot<WindowsPort, NullWindows> windowsSlot;
PortSlot<ShellPort, NullShell> shellSlot;
PortSlot<DrawingPort, NullDrawing> drawingSlot;
PortSlot<ScreenPort, NullScreen> screenSlot;
PortSlot<NotifyIconsPort, NullNotifyIcons> notifyIconsSlot;

}  // namespace

DialogPort& Dialogs() { return dialogSlot.Get(); }
void InstallDialogs(DialogPort* port) { dialogSlot.Install(port); }
DrawingPort& Drawing() { return drawingSlot.Get(); }
void InstallDrawing(DrawingPort* port) { drawingSlot.Install(port); }
WindowsPort& Windows() { return windowsSlot.Get(); }
void InstallWindows(WindowsPort* port) { windowsSlot.Install(port); }
ShellPort& Shell() { return shellSlot.Get(); }
void InstallShell(ShellPort* port) { shellSlot.Install(port); }
ScreenPort& Screen() { return screenSlot.Get(); }
void InstallScreen(ScreenPort* port) { screenSlot.Install(port); }
NotifyIconsPort& NotifyIcons() { return notifyIconsSlot.Get(); }
void InstallNotifyIcons(NotifyIconsPort* port) { notifyIconsSlot.Install(port); }

}  // namespace platform
