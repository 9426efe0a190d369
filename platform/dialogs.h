// Dialogs port: the dialog manager and the platform's controls.
//
// Calls: DialogBoxIndirectParamW (run a modal dialog built from a binary
// template with a dialog procedure; returns the result given to EndDialog,
// -1 when the template is no template), EndDialog, GetDlgItem,
// GetDlgCtrlID, SetWindowTextW, GetWindowTextW, ShowWindow, EnableWindow,
// IsWindowVisible, IsWindowEnabled, GetWindowRect, GetClientRect,
// MoveWindow, SetFocus, BeginDeferWindowPos / DeferWindowPos /
// EndDeferWindowPos (controls move together at the end), MapDialogRect
// (dialog units to pixels with the dialog's own font), SendMessageW of the
// dialog manager (SendDialogMessage: a message to a dialog procedure, as
// the shell sends WM_SIZE), MessageBeep; and the controls' messages as
// calls: button check state (BM_GETCHECK/BM_SETCHECK), combo and list boxes
// (add with sorted insertion when the control has the sort style, insert,
// delete, reset, count, text, item data, exact-text search, selection),
// trackbars (range, position), edits (text limit), date-and-time pickers
// (get and set the time) and static pictures (STM_SETIMAGE).
//
// Failure: a call on a window that does not exist, or is not of the
// control's kind, does nothing and returns false, -1 (CB_ERR) or 0.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/messages.h"
#include "platform/resources.h"
#include "platform/types.h"

namespace platform {

// A dialog procedure: true when it handled the message.
using DLGPROC = std::function<INT_PTR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)>;

// Notification codes carried in the high word of WM_COMMAND's wParam.
constexpr WORD BN_CLICKED = 0;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD EN_CHANGE = 0x0300;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

constexpr int CB_ERR = -1;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;

struct RECT {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// A batch of deferred moves. Zero is "no batch".
using HDWP = std::uint32_t;
// A bitmap or icon that a static control shows (handles of the drawing port).
using HGDIOBJ = std::uint32_t;

class DialogPort {
public:
    virtual ~DialogPort() = default;

    virtual INT_PTR DialogBoxIndirectParamW(HINSTANCE module, const ResourceBytes& dialogTemplate, HWND owner,
                                            DLGPROC procedure, LPARAM initParam) = 0;
    virtual bool EndDialog(HWND dialog, INT_PTR result) = 0;
    // Sends a message to the dialog's procedure; its answer.
    virtual INT_PTR SendDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;

    virtual HWND GetDlgItem(HWND dialog, int id) = 0;
    virtual int GetDlgCtrlID(HWND control) = 0;
    virtual bool SetWindowTextW(HWND window, const WideText& text) = 0;
    virtual WideText GetWindowTextW(HWND window) = 0;
    virtual bool ShowWindow(HWND window, int command) = 0;
    virtual bool EnableWindow(HWND window, bool enable) = 0;
    virtual bool IsWindowVisible(HWND window) = 0;
    virtual bool IsWindowEnabled(HWND window) = 0;
    virtual bool SetFocus(HWND window) = 0;
    // Screen coordinates for a dialog, dialog client coordinates for a control.
    virtual RECT GetWindowRect(HWND window) = 0;
    virtual RECT GetClientRect(HWND window) = 0;
    virtual bool MoveWindow(HWND window, int x, int y, int width, int height) = 0;

    virtual HDWP BeginDeferWindowPos(int count) = 0;
    // Adds a move that keeps the Z order; returns the batch, 0 on failure.
    virtual HDWP DeferWindowPos(HDWP batch, HWND window, int x, int y, int width, int height) = 0;
    virtual bool EndDeferWindowPos(HDWP batch) = 0;
    virtual bool MapDialogRect(HWND dialog, RECT* rect) = 0;

    virtual bool MessageBeep(UINT type) = 0;

    // Buttons.
    virtual UINT GetCheck(HWND button) = 0;
    virtual bool SetCheck(HWND button, UINT state) = 0;

    // Combo and list boxes. Positions count from 0.
    virtual int AddString(HWND list, const WideText& text) = 0;
    virtual int InsertString(HWND list, int index, const WideText& text) = 0;
    virtual int DeleteString(HWND list, int index) = 0;
    virtual bool ResetContent(HWND list) = 0;
    virtual int GetCount(HWND list) = 0;
    virtual WideText GetItemText(HWND list, int index) = 0;
    virtual bool SetItemData(HWND list, int index, LPARAM data) = 0;
    virtual LPARAM GetItemData(HWND list, int index) = 0;
    // The first item after `startAfter` whose text equals `text` without
    // regard to case, wrapping round to the start; -1 searches from the
    // start. CB_ERR when none does.
    virtual int FindStringExact(HWND list, int startAfter, const WideText& text) = 0;
    virtual int GetCurSel(HWND list) = 0;
    // -1 clears the selection; returns CB_ERR for a position out of range.
    virtual int SetCurSel(HWND list, int index) = 0;

    // Trackbars.
    virtual bool SetRange(HWND trackbar, int minimum, int maximum) = 0;
    virtual bool SetPos(HWND trackbar, int position) = 0;
    virtual int GetPos(HWND trackbar) = 0;

    // Edits: at most `limit` characters typed (0: the platform's maximum).
    virtual bool LimitText(HWND edit, int limit) = 0;

    // Date-and-time pickers.
    virtual bool GetSystemTime(HWND picker, SYSTEMTIME* time) = 0;
    virtual bool SetSystemTime(HWND picker, const SYSTEMTIME& time) = 0;

    // Static pictures: shows `image` (IMAGE_BITMAP or IMAGE_ICON) and
    // returns the one shown before, which the caller then owns.
    virtual HGDIOBJ SetImage(HWND control, UINT type, HGDIOBJ image) = 0;
};

DialogPort& Dialogs();
void InstallDialogs(DialogPort* port);

}  // namespace platform
