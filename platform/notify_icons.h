// Notification-area port: the icons that programs put in the shell's
// notification area, each owned by a window and named by that window and a
// number of the program's choosing.
//
// Calls: Shell_NotifyIcon with NIM_ADD (a new icon; fails when the window
// already has one of that number), NIM_MODIFY (changes the fields that
// uFlags names of an existing icon), NIM_DELETE (removes it). uFlags names
// the fields that count: NIF_MESSAGE the callback message, NIF_ICON the
// picture, NIF_TIP the tip text. A tap on an icon posts its callback
// message to the owner window with the icon's number as wParam and
// WM_LBUTTONDOWN as lParam; the owner asks SHRecognizeGesture whether the
// stylus was held. An icon goes with the program that owns it.
// Failure: false.
#pragma once

#include "platform/drawing.h"
#include "platform/messages.h"

namespace platform {

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x0001;
constexpr UINT NIF_ICON = 0x0002;
constexpr UINT NIF_TIP = 0x0004;

struct NOTIFYICONDATA {
    DWORD cbSize = 152;
    HWND hWnd = kNoWindow;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = 0;
    WideText szTip;  // up to 63 characters are kept
};

class NotifyIconsPort {
public:
    virtual ~NotifyIconsPort() = default;
    virtual bool Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA& data) = 0;
};

NotifyIconsPort& NotifyIcons();
void InstallNotifyIcons(NotifyIconsPort* port);

}  // namespace platform
