// The three layouts share the slot geometry and the focus frames. Every
// text goes through a buffer of 256 characters on its way to the screen, so
// at most 255 characters of it are drawn; names are drawn as they are,
// never used as a format.
#include "today/paint_item.h"

#include <array>
#include <optional>
#include <string_view>

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/screen.h"
#include "today/button_skin.h"
#include "today/item_geometry.h"
#include "today/item_height.h"
#include "today/item_skins.h"
#include "today/item_state.h"

using namespace platform;

namespace {

constexpr std::size_t kTextBuffer = 256;
constexpr UINT kNameFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
constexpr UINT kProfileTextFormat = DT_SINGLELINE | DT_VCENTER;

// SelMode 0 shows the profile as text that opens the popup; 1 shows the
// names as buttons; every other value shows skinned buttons.
constexpr std::uint32_t kPopupLayout = 0;
constexpr std::uint32_t kTextButtonLayout = 1;

struct Profiles {
    WString currentName;
    std::array<WString, item::kSlots> names;
    // 1 to 5, 0 when no slot holds the profile in force.
    int currentSlot = 0;
};

WideText Buffered(std::u16string_view text) { return WideText(text.substr(0, kTextBuffer - 1)); }

Profiles ReadProfiles(SettingsKey& root) {
    Profiles profiles;
    ProfileNumber current = ReadCurrentProfile();
    profiles.currentName = ReadProfileName(current);
    for (int k = 1; k <= item::kSlots; ++k) {
        ProfileNumber profile = root.ReadDword(store::kSlotNames[k - 1], NO_DEFAULT);
        profiles.names[k - 1] = ReadProfileName(profile);
        // A later slot wins: the highest slot holding the profile is marked.
        if (profile == current) profiles.currentSlot = k;
    }
    return profiles;
}

RECT SlotRect(int k, int top, int bottom) {
    int left = item::kSlotLeft[k - 1];
    return RECT{left, top, left + item::kSlotWidth, bottom};
}

void DrawText(HDC dc, std::u16string_view text, RECT rect, UINT format) {
    Drawing().DrawTextW(dc, Buffered(text), &rect, format);
}

// The element at the focus index, framed while the Today screen has
// selected the item. `slots` gives the columns of the slots; the popup
// layout passes none and frames its profile text and its switch instead.
void DrawFocusFrame(HDC dc, int height, const std::array<RECT, item::kSlots>* slots) {
    const ItemState& state = Item();
    if (!state.selected) return;
    int screenWidth = Screen().GetSystemMetrics(SM_CXSCREEN);
    int index = state.focusIndex;
    int switchIndex = slots ? item::kSlots + 1 : 2;
    std::optional<RECT> frame;
    if (index == 0) {
        frame = RECT{item::kOptionsLeft, 0, item::kOptionsRight, height};
    } else if (index == switchIndex) {
        frame = RECT{item::kAutoSwitchLeft, 0, screenWidth, height};
    } else if (!slots && index == 1) {
        // The profile text, to just past the left edge of the switch.
        frame = RECT{item::kOptionsRight, 0, item::kAutoSwitchLeft + 2, height};
    } else if (slots && index >= 1 && index <= item::kSlots) {
        const RECT& slot = (*slots)[index - 1];
        frame = RECT{slot.left, 0, slot.right, height};
    }
    if (frame) Drawing().DrawEdge(dc, &*frame, EDGE_SUNKEN, BF_RECT);
}

void DrawIcons(HDC dc, int height) {
    const ItemState& state = Item();
    DrawingPort& drawing = Drawing();
    int top = (height - item::kIconSize) / 2;
    drawing.DrawIconEx(dc, item::kOptionsLeft + 2, top, state.optionsIcon, item::kIconSize, item::kIconSize,
                       DI_NORMAL);
    drawing.DrawIconEx(dc, item::kAutoSwitchLeft + 2, top, state.autoModeIcon, item::kIconSize, item::kIconSize,
                       DI_NORMAL);
}

void PaintPopupLayout(HDC dc, const Profiles& profiles, int height) {
    WString text(u"Profile: ");
    text += profiles.currentName.View();
    WideText shown = Buffered(text.View());
    SIZE extent;
    Drawing().GetTextExtentExPointW(dc, shown, 0, nullptr, &extent);
    DrawFocusFrame(dc, height, nullptr);
    DrawText(dc, shown, RECT{30, 2, 30 + extent.cx, height}, kProfileTextFormat);
    DrawIcons(dc, height);
}

void PaintTextButtonLayout(HDC dc, const Profiles& profiles, int height) {
    const ItemState& state = Item();
    DrawingPort& drawing = Drawing();
    std::array<RECT, item::kSlots> slots;
    for (int k = 1; k <= item::kSlots; ++k) slots[k - 1] = SlotRect(k, 2, height);
    DrawFocusFrame(dc, height, &slots);
    for (int k = 1; k <= item::kSlots; ++k) {
        drawing.SelectObject(dc, k == profiles.currentSlot ? state.boldFont : state.normalFont);
        DrawText(dc, profiles.names[k - 1].View(), slots[k - 1], kNameFormat);
    }
    drawing.SelectObject(dc, state.normalFont);
    DrawIcons(dc, height);
}

void PaintIconButtonLayout(HDC dc, const Profiles& profiles, int height, std::uint32_t displayNames,
                           std::uint32_t textAlignment, const WString& pluginDirectory) {
    LoadSkins(pluginDirectory);
    const ItemState& state = Item();
    DrawingPort& drawing = Drawing();
    std::array<RECT, item::kSlots> slots;
    for (int k = 1; k <= item::kSlots; ++k) {
        slots[k - 1] = SlotRect(k, 2, height);
        drawing.ImageList_Draw(state.buttonList, SlotImage(k, k == profiles.currentSlot), dc, item::kSlotLeft[k - 1],
                               2, ILD_TRANSPARENT);
    }
    if (displayNames != 0) {
        bool marker = IsMarkerSkin(state.skinName);
        UINT format = NameFormat(marker, displayNames, textAlignment);
        bool drawn = marker || displayNames == 1 || displayNames == 2;
        for (int k = 1; k <= item::kSlots && drawn; ++k) {
            int left = item::kSlotLeft[k - 1];
            RECT& rect = slots[k - 1];
            if (marker) {
                // Marker skins leave a column inside each button for its name.
                rect = RECT{left + 12, 2, left + 36, 20};
            } else if (displayNames == 1) {
                rect = RECT{left, height - 22, left + item::kSlotWidth, height - 4};
            } else {
                rect = RECT{left, 4, left + item::kSlotWidth, height - 2};
            }
            drawing.SelectObject(dc, k == profiles.currentSlot ? state.boldFont : state.normalFont);
            DrawText(dc, profiles.names[k - 1].View(), rect, format);
        }
        drawing.SelectObject(dc, state.normalFont);
    }
    DrawFocusFrame(dc, height, &slots);
    drawing.ImageList_Draw(state.appList, state.indicatorIndex, dc, item::kOptionsLeft, 2, ILD_TRANSPARENT);
    drawing.ImageList_Draw(state.syncList, state.autoModeIndex, dc, item::kAutoSwitchLeft, 2, ILD_TRANSPARENT);
}

}  // namespace

void PaintItem(HDC dc, const WString& pluginDirectory) {
    ItemState& state = Item();
    DrawingPort& drawing = Drawing();
    drawing.SetTextColor(dc, state.textColour);
    drawing.SetBkMode(dc, TRANSPARENT);
    drawing.SelectObject(dc, state.normalFont);

    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    Profiles profiles = ReadProfiles(root);
    std::uint32_t selMode = root.ReadDword(store::kSelMode, NO_DEFAULT);
    std::uint32_t displayNames = root.ReadDword(store::kDisplayNames, NO_DEFAULT);
    std::uint32_t textAlignment = root.ReadDword(store::kTextAlignment, NO_DEFAULT);
    state.itemHeight = ReadItemHeight();

    if (selMode == kPopupLayout) {
        PaintPopupLayout(dc, profiles, state.itemHeight);
    } else if (selMode == kTextButtonLayout) {
        PaintTextButtonLayout(dc, profiles, state.itemHeight);
    } else {
        PaintIconButtonLayout(dc, profiles, state.itemHeight, displayNames, textAlignment, pluginDirectory);
    }
}
