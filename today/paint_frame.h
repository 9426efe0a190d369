// One paint of the item window: the device context, the fonts and the text
// colour around PaintItem.
#pragma once

#include <functional>

#include "common/wstring.h"
#include "platform/drawing.h"
#include "platform/locale.h"

// The cell height of the item's text: 8 points, 9 for Chinese, Japanese and
// Korean, at `pixelsPerInch` (96 gives 11 and 12).
platform::LONG ItemFontHeight(platform::LANGID language, int pixelsPerInch);

// `todayTextColour` asks the Today screen for its text colour; it is asked
// once a paint, after painting has begun.
void PaintFrame(platform::HWND window, const std::function<platform::COLORREF()>& todayTextColour,
                const WString& pluginDirectory);
