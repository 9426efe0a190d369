// The focus may move onto the automatic-mode switch of the button layouts
// (index 6) and still be answered FALSE there: the Today screen then takes
// the selection on, as it does for every later key while the index is 6.
#include "today/item_window.h"

#include "common/profile_state.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/windows.h"
#include "today/backlight_hold.h"
#include "today/companion.h"
#include "today/item_height.h"
#include "today/item_state.h"
#include "today/item_taps.h"
#include "today/item_timers.h"
#include "today/paint_frame.h"

using namespace platform;

namespace {

constexpr std::int32_t kLastPopupFocus = 2;
constexpr std::int32_t kLastButtonFocus = 6;
constexpr std::int32_t kLastTrueFocus = 5;

HWND TodayWindow(HWND window) { return Windows().GetParent(window); }

COLORREF TodayColour(HWND window, WPARAM which) {
    return static_cast<COLORREF>(Windows().SendMessageW(TodayWindow(window), TODAYM_GETCOLOR, which, 0));
}

void EraseBackground(HWND window, HDC dc) {
    RECT client = Dialogs().GetClientRect(window);
    if (Item().selected) {
        DrawingPort& drawing = Drawing();
        HBRUSH brush = drawing.CreateSolidBrush(TodayColour(window, TODAYCOLOR_HIGHLIGHT));
        drawing.FillRect(dc, client, brush);
        drawing.DeleteObject(brush);
        return;
    }
    TODAYDRAWWATERMARKINFO watermark{dc, client, window};
    Windows().SendMessageW(TodayWindow(window), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&watermark));
}

void Paint(HWND window) {
    PaintFrame(window, [window] { return TodayColour(window, TODAYCOLOR_TEXT); }, ItemDirectory());
}

}  // namespace

bool RefreshTest(TODAYLISTITEM* record) {
    ItemState& state = Item();
    std::int32_t height = ReadItemHeight();
    bool refresh = true;
    if (state.firstQuery) {
        state.firstQuery = false;
    } else if (record && record->cyp != 0 && record->cyp == static_cast<DWORD>(height)) {
        refresh = false;
    }
    if (record) record->cyp = static_cast<DWORD>(height);
    ProfileNumber current = ReadCurrentProfile();
    if (current != state.lastProfile) {
        state.lastProfile = current;
        refresh = true;
    }
    return refresh;
}

bool MoveFocus(ItemKeys& keys, WPARAM key) {
    ItemState& state = Item();
    std::uint32_t selMode = keys.root.ReadDword(store::kSelMode, NO_DEFAULT);
    Windows().InvalidateRect(state.itemWindow, nullptr, true);
    if (key == VK_UP || key == VK_DOWN) return false;
    std::int32_t last = selMode != 0 ? kLastButtonFocus : kLastPopupFocus;
    if (key == VK_LEFT && state.focusIndex > 0) --state.focusIndex;
    if (key == VK_RIGHT && state.focusIndex < last) ++state.focusIndex;
    return state.focusIndex >= 0 && state.focusIndex <= kLastTrueFocus;
}

void Activate(ItemKeys& keys) {
    std::int32_t focus = Item().focusIndex;
    bool popupLayout = keys.root.ReadDword(store::kSelMode, NO_DEFAULT) == 0;
    if (focus == 0) StartCompanion(Companion::Options);
    else if (popupLayout && focus == 1) StartCompanion(Companion::Popup);
    else if ((popupLayout && focus == 2) || focus == kLastButtonFocus) ToggleAutoMode(keys, ToggleVariant::Strict);
    else SwitchToSlot(keys, focus);
}

LRESULT ItemWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ItemKeys keys;
    ItemState& state = Item();
    switch (message) {
        case WM_CREATE:
            state.itemWindow = window;
            LaunchItemEngine(ReadCurrentProfile());
            break;
        case WM_DESTROY:
            ReleaseBacklight(state.backlightRequest);
            return 0;
        case WM_PAINT: Paint(window); return 0;
        case WM_ERASEBKGND: EraseBackground(window, static_cast<HDC>(wParam)); return 1;
        case WM_TIMER: OnItemTimer(wParam); break;
        case WM_LBUTTONDOWN: {
            auto point = static_cast<std::uintptr_t>(lParam);
            HandleTap(keys, LowWord(point), HighWord(point));
            break;
        }
        case WM_TODAYCUSTOM_QUERYREFRESHCACHE: return RefreshTest(reinterpret_cast<TODAYLISTITEM*>(wParam)) ? 1 : 0;
        case WM_TODAYCUSTOM_RECEIVEDSELECTION:
            state.selected = true;
            state.focusIndex = 0;
            return 1;
        case WM_TODAYCUSTOM_LOSTSELECTION:
            state.selected = false;
            state.focusIndex = 0;
            break;
        case WM_TODAYCUSTOM_USERNAVIGATION: return MoveFocus(keys, wParam) ? 1 : 0;
        case WM_TODAYCUSTOM_ACTION: Activate(keys); break;
        default: break;
    }
    return Windows().DefWindowProcW(window, message, wParam, lParam);
}
