#include "options/skin_pictures.h"

#include <iterator>

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/dialog_layout.h"
#include "platform/screen.h"
#include "today/button_skin.h"
#include "today/item_geometry.h"

using namespace platform;

namespace {

constexpr int kSlots = item::kSlots;
constexpr int kImageWidth = item::kButtonImageWidth;

// The preview's buttons: their left edges, and the top of the row, which
// the templates leave free in each orientation.
constexpr int kPreviewLeft[kSlots] = {15, 55, 95, 135, 175};
constexpr int kPreviewTop = 120;
constexpr int kPreviewTopLandscape = 65;
constexpr int kBandInset = 2;

// The selection order's pictures: at x 10, level with the lists of the
// portrait and the landscape templates (screens of 320 pixels height or
// more, and lower ones), each cut to the room it has.
constexpr int kSlotPictureLeft = 10;
constexpr int kSlotTops[kSlots] = {25, 67, 109, 151, 193};
constexpr int kSlotTopsLow[kSlots] = {25, 52, 79, 106, 133};
constexpr int kTallScreen = 320;
constexpr int kRoomHigh = 40;
constexpr int kRoomLow = 25;
constexpr int kWholeUpToLow = 20;

constexpr std::uint32_t kNamesBelow = 1;
constexpr std::uint32_t kNamesOver = 2;

// The strip and its image list, released together.
class SkinStrip {
public:
    SkinStrip(const WString& directory, const WString& name)
        : bitmap_(LoadSkinFile(directory, name)), list_(MakeSkinList(kImageWidth, bitmap_, 2)) {}
    ~SkinStrip() {
        if (list_) Drawing().ImageList_Destroy(list_);
        if (bitmap_) Drawing().DeleteObject(bitmap_);
    }
    SkinStrip(const SkinStrip&) = delete;
    SkinStrip& operator=(const SkinStrip&) = delete;

    HBITMAP Bitmap() const { return bitmap_; }
    HIMAGELIST List() const { return list_; }

private:
    HBITMAP bitmap_;
    HIMAGELIST list_;
};

void DrawSlotNames(HDC dc, const WString& skinName, int namePosition, int top, int height) {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    std::uint32_t alignment = root.ReadDword(store::kTextAlignment, NO_DEFAULT);
    bool marker = IsMarkerSkin(skinName);
    auto position = static_cast<std::uint32_t>(namePosition);
    UINT format = NameFormat(marker, position, alignment);
    for (int k = 1; k <= kSlots; ++k) {
        WString name = ReadProfileName(root.ReadDword(store::kSlotNames[k - 1], NO_DEFAULT));
        int left = kPreviewLeft[k - 1];
        RECT rect;
        if (marker) {
            // Marker skins keep a column inside each button for its name.
            rect = RECT{left + 12, top, left + 36, top + 18};
        } else if (position == kNamesBelow) {
            rect = RECT{left, top + height + 2, left + kImageWidth, top + height + 20};
        } else if (position == kNamesOver) {
            rect = RECT{left, top + 2, left + kImageWidth, top + height - 2};
        } else {
            continue;
        }
        Drawing().DrawTextW(dc, name.Text(), &rect, format);
    }
}

}  // namespace

std::int32_t PaintSkinPreview(HDC dc, const WString& directory, const WString& skinName, int namePosition) {
    DrawingPort& drawing = Drawing();
    drawing.SetBkMode(dc, TRANSPARENT);
    SkinStrip strip(directory, skinName);
    std::int32_t height = ButtonsHeight(strip.Bitmap());
    int top = IsLandscape() ? kPreviewTopLandscape : kPreviewTop;
    // Slot 1 shows the look of the profile in force, the others their own.
    for (int k = 1; k <= kSlots; ++k) {
        drawing.ImageList_Draw(strip.List(), SlotImage(k, k == 1), dc, kPreviewLeft[k - 1], top, ILD_TRANSPARENT);
    }
    if (namePosition != 0) DrawSlotNames(dc, skinName, namePosition, top, height);
    // The band the Today item will take.
    int screenWidth = Screen().GetSystemMetrics(SM_CXSCREEN);
    RECT band{kBandInset, top - kBandInset, screenWidth - kBandInset,
              top + HeightWithNames(height, static_cast<std::uint32_t>(namePosition))};
    drawing.DrawEdge(dc, &band, EDGE_ETCHED, BF_TOP);
    drawing.DrawEdge(dc, &band, EDGE_ETCHED, BF_BOTTOM);
    return height;
}

std::int32_t MeasureSkin(const WString& directory, const WString& skinName) {
    HBITMAP bitmap = LoadSkinFile(directory, skinName);
    std::int32_t height = ButtonsHeight(bitmap);
    if (bitmap) Drawing().DeleteObject(bitmap);
    return height;
}

void PaintSlotPictures(HDC dc, const WString& directory, const WString& skinName) {
    DrawingPort& drawing = Drawing();
    SkinStrip strip(directory, skinName);
    if (!strip.Bitmap()) return;
    int height = drawing.BitmapSize(strip.Bitmap()).cy;
    bool tall = Screen().GetSystemMetrics(SM_CYSCREEN) >= kTallScreen;
    const int* tops = tall ? kSlotTops : kSlotTopsLow;
    int room = tall ? kRoomHigh : kRoomLow;
    int wholeUpTo = tall ? kRoomHigh : kWholeUpToLow;
    for (int k = 1; k <= kSlots; ++k) {
        int image = SlotImage(k, false);
        if (height <= wholeUpTo) {
            drawing.ImageList_Draw(strip.List(), image, dc, kSlotPictureLeft, tops[k - 1], ILD_TRANSPARENT);
        } else {
            drawing.ImageList_DrawEx(strip.List(), image, dc, kSlotPictureLeft, tops[k - 1], kImageWidth, room,
                                     CLR_NONE, CLR_NONE, ILD_NORMAL);
        }
    }
}
