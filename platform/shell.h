// Shell port: what the phone's shell does for dialogs.
//
// Calls: SHInitDialog (the Done button in the title bar, which sends
// IDOK; sizing the dialog to the full screen, which sends WM_SIZE),
// SHInitExtraControls (registers the SIPPREF class), SHCreateMenuBar (a
// menu bar from a menu resource; returns its window or 0),
// the menu bar's toolbar messages as calls: TB_ADDBITMAP (one picture from
// a bitmap resource; returns its image index or -1), TB_INSERTBUTTON (an
// image button sending a command), TB_SETTOOLTIPS; SHHandleWMActivate and
// SHHandleWMSettingChange (the shell's share of those two messages),
// SHRecognizeGesture (whether the stylus that went down at a point is
// lifted as a tap or held long enough, 0.5 s or more, for a context menu;
// returns when one of the two is known), ShellExecuteEx (starts a program
// by its file name with parameters; with SEE_MASK_NOCLOSEPROCESS the
// started process's handle comes back in hProcess).
// Failure: false, 0 or -1.
#pragma once

#include <vector>

#include "platform/dialogs.h"

namespace platform {

constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;

constexpr DWORD SHCMBF_HMENU = 0x0010;  // the menu bar is built from a menu resource

// SHRecognizeGesture: with SHRG_RETURNCMD the answer is GN_CONTEXTMENU for
// a hold and 0 for a tap, and nothing else is done.
constexpr DWORD SHRG_RETURNCMD = 0x0001;
constexpr DWORD GN_CONTEXTMENU = 1000;

struct POINT {
    LONG x = 0, y = 0;
};

struct SHRGINFO {
    DWORD cbSize = 20;
    HWND hwndClient = kNoWindow;
    POINT ptDown;
    DWORD dwFlags = 0;
};

constexpr DWORD SEE_MASK_NOCLOSEPROCESS = 0x00000040;

struct SHELLEXECUTEINFO {
    DWORD cbSize = 60;
    DWORD fMask = 0;
    HWND hwnd = kNoWindow;
    WideText lpVerb;  // empty: the file's default action, for a program its start
    WideText lpFile;
    WideText lpParameters;
    WideText lpDirectory;
    int nShow = 0;
    DWORD hProcess = 0;  // out: nonzero for a started process when asked for
};

constexpr std::uint8_t TBSTATE_ENABLED = 0x04;
constexpr std::uint8_t TBSTYLE_BUTTON = 0x00;

class ShellPort {
public:
    virtual ~ShellPort() = default;
    virtual bool SHInitDialog(HWND dialog, DWORD mask, DWORD flags) = 0;
    virtual bool SHInitExtraControls() = 0;
    virtual HWND SHCreateMenuBar(HWND owner, DWORD flags, HINSTANCE module, WORD menuId) = 0;
    virtual int AddBitmap(HWND menuBar, HINSTANCE module, WORD bitmapId) = 0;
    virtual bool InsertButton(HWND menuBar, int position, int image, int command, std::uint8_t state,
                              std::uint8_t style) = 0;
    virtual bool SetToolTips(HWND menuBar, const std::vector<WideText>& tips) = 0;
    virtual bool SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam) = 0;
    virtual DWORD SHRecognizeGesture(const SHRGINFO& info) = 0;
    virtual bool ShellExecuteEx(SHELLEXECUTEINFO* info) = 0;
};

ShellPort& Shell();
void InstallShell(ShellPort* port);

}  // namespace platform
