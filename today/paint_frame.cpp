// Fonts are made for each paint from the system font's description, so a
// change of the display's resolution or of the user's language shows at the
// next paint; both are deleted before painting ends.
#include "today/paint_frame.h"

#include <cmath>

#include "platform/screen.h"
#include "today/item_state.h"
#include "today/paint_item.h"

using namespace platform;

namespace {

constexpr LANGID kLangChinese = 4;
constexpr LANGID kLangJapanese = 17;
constexpr LANGID kLangKorean = 18;

}  // namespace

LONG ItemFontHeight(LANGID language, int pixelsPerInch) {
    LANGID primary = PrimaryLanguage(language);
    int points = primary == kLangChinese || primary == kLangJapanese || primary == kLangKorean ? 9 : 8;
    return static_cast<LONG>(std::floor(pixelsPerInch * points / 72.0 + 0.5));
}

void PaintFrame(HWND window, const std::function<COLORREF()>& todayTextColour, const WString& pluginDirectory) {
    ItemState& state = Item();
    DrawingPort& drawing = Drawing();
    RECT paintRect;
    HDC dc = drawing.BeginPaint(window, &paintRect);
    drawing.SetBkMode(dc, TRANSPARENT);

    LOGFONT font = drawing.SystemFont();
    font.height = ItemFontHeight(Locale().GetUserDefaultLangID(), Screen().GetDeviceCaps(LOGPIXELSY));

    state.textColour = todayTextColour ? todayTextColour() : 0;
    drawing.SetTextColor(dc, state.textColour);

    font.weight = 400;
    state.normalFont = drawing.CreateFontIndirectW(font);
    font.weight = 700;
    state.boldFont = drawing.CreateFontIndirectW(font);

    HGDIOBJ previous = drawing.SelectObject(dc, state.normalFont);
    PaintItem(dc, pluginDirectory);
    drawing.SelectObject(dc, previous);

    drawing.DeleteObject(state.normalFont);
    drawing.DeleteObject(state.boldFont);
    state.normalFont = 0;
    state.boldFont = 0;
    drawing.EndPaint(window, dc);
}
