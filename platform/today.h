// The Today screen's side of an item: the record it keeps of each item, the
// messages it sends the item's window and answers for it, and the two
// entry points an item's library exports (by ordinal 240 and 241 on the
// phone, under C names here).
//
// The screen calls entry point 240 with the item's record and its own
// window; the item answers with its window (or none for a disabled item)
// and the screen lays that window out at the record's height `cyp`. From
// time to time the screen asks WM_TODAYCUSTOM_QUERYREFRESHCACHE with the
// record as wParam: a TRUE answer makes it lay the item out again with the
// height the item put in `cyp`, and repaint it. Entry point 241 is the
// dialog procedure of the item's options dialog, which the screen runs.
#pragma once

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/messages.h"

namespace platform {

// Messages to the item's window.
constexpr UINT WM_TODAYCUSTOM_CLEARCACHE = WM_USER + 242;           // 1266
constexpr UINT WM_TODAYCUSTOM_QUERYREFRESHCACHE = WM_USER + 243;    // 1267, wParam the TODAYLISTITEM
constexpr UINT WM_TODAYCUSTOM_RECEIVEDSELECTION = WM_USER + 244;    // 1268
constexpr UINT WM_TODAYCUSTOM_LOSTSELECTION = WM_USER + 245;        // 1269
constexpr UINT WM_TODAYCUSTOM_USERNAVIGATION = WM_USER + 246;       // 1270, wParam the virtual key
constexpr UINT WM_TODAYCUSTOM_ACTION = WM_USER + 247;               // 1271

// Messages to the Today screen's window.
constexpr UINT TODAYM_GETCOLOR = WM_USER + 100;       // 1124, wParam a TODAYCOLOR_*; answers a COLORREF
constexpr UINT TODAYM_DRAWWATERMARK = WM_USER + 101;  // 1125, lParam a TODAYDRAWWATERMARKINFO*

constexpr WPARAM TODAYCOLOR_TEXT = 0x10000004;
constexpr WPARAM TODAYCOLOR_HIGHLIGHT = 0x10000022;

// Keys of WM_TODAYCUSTOM_USERNAVIGATION.
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;

// The kinds of item; only library items (TLIT_CUSTOM) have entry points.
enum TODAYLISTITEMTYPE : std::uint32_t { TLIT_TODAYITEM = 0, TLIT_CUSTOM = 1 };

// The screen's record of one item, as it hands it to the item.
struct TODAYLISTITEM {
    WideText szName;            // the item's key name under the Today items
    TODAYLISTITEMTYPE type = TLIT_CUSTOM;
    DWORD dwOrder = 0;          // the item's place in the list
    DWORD cyp = 0;              // height in pixels; the item sets it when asked to refresh
    bool fEnabled = true;
    bool fOptions = false;      // the item has an options dialog (entry point 241)
    DWORD grfFlags = 0;         // the "Flags" value of its registration
    WideText szDLLPath;         // the library's device path
    HINSTANCE hinstDLL = kNoModule;
    HWND hwndCustom = kNoWindow;  // the item's window, once made
    bool fSizeOnDraw = false;
};

// TODAYM_DRAWWATERMARK's record: where the screen draws its background
// picture behind an item.
struct TODAYDRAWWATERMARKINFO {
    HDC hdc = 0;
    RECT rc;
    HWND hwnd = kNoWindow;
};

// Entry point 240: the item's window for its record, made as a child of the
// screen's window; kNoWindow for a disabled item.
using InitializeCustomItemFn = HWND (*)(TODAYLISTITEM* item, HWND todayWindow);
// Entry point 241: the options dialog's procedure.
using CustomItemOptionsDlgProcFn = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A library's attach and detach, with its module handle.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
using DllMainFn = bool (*)(HINSTANCE module, DWORD reason);

// The C names a host looks the entry points up by.
inline constexpr const char* kInitializeCustomItemName = "InitializeCustomItem";
inline constexpr const char* kCustomItemOptionsDlgProcName = "CustomItemOptionsDlgProc";
inline constexpr const char* kDllMainName = "DllMain";

}  // namespace platform
