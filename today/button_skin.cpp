#include "today/button_skin.h"

#include <algorithm>
#include <iterator>

#include "today/contains_text.h"
#include "today/item_geometry.h"

using namespace platform;

namespace {

constexpr COLORREF kTransparentColour = RGB(255, 0, 255);
constexpr int kListGrowth = 10;
constexpr UINT kCentredName = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
constexpr UINT kAlignments[9] = {32, 33, 34, 36, 37, 38, 40, 41, 42};
constexpr std::uint32_t kNamesBelow = 1;
constexpr std::uint32_t kNamesOver = 2;
// Names below the buttons need a line of their own; otherwise two pixels
// above and below the buttons.
constexpr std::int32_t kRoomForNamesBelow = 28;
constexpr std::int32_t kMargin = 4;

}  // namespace

HBITMAP LoadSkinFile(const WString& directory, const WString& name) {
    if (name.IsEmpty()) return 0;
    WString path = directory;
    path += u"\\";
    path += name.View();
    return Drawing().SHLoadDIBitmap(path.Text());
}

HIMAGELIST MakeSkinList(int width, HBITMAP strip, int initialImages) {
    DrawingPort& drawing = Drawing();
    HIMAGELIST list = drawing.ImageList_Create(width, drawing.BitmapSize(strip).cy, ILC_MASK, initialImages,
                                               kListGrowth);
    drawing.ImageList_AddMasked(list, strip, kTransparentColour);
    return list;
}

int SlotImage(int slot, bool inForce) { return 2 * (slot - 1) + (inForce ? 0 : 1); }

std::int32_t ButtonsHeight(HBITMAP strip) {
    return std::max<std::int32_t>(Drawing().BitmapSize(strip).cy, item::kLowestHeight);
}

std::int32_t HeightWithNames(std::int32_t buttonsHeight, std::uint32_t displayNames) {
    return buttonsHeight + (displayNames == kNamesBelow ? kRoomForNamesBelow : kMargin);
}

bool IsMarkerSkin(const WString& skinName) { return ContainsText(skinName, kMarkerSkin); }

UINT NameFormat(bool markerSkin, std::uint32_t displayNames, std::uint32_t textAlignment) {
    if (markerSkin || displayNames != kNamesOver) return kCentredName;
    return textAlignment < std::size(kAlignments) ? kAlignments[textAlignment] : kCentredName;
}
