// The settings program's pictures of a button skin, painted into a
// dialog's paint context with the Today item's image lists: the selection
// options' preview of the five buttons with the names on them, and the
// selection order's button beside each slot's list. Each paint loads the
// skin file anew, so it shows the file as it is now; a skin that does not
// load draws no buttons.
#pragma once

#include <cstdint>

#include "common/wstring.h"
#include "platform/drawing.h"

// The preview of `skinName` (a file in `directory`) as the icon-button
// layout will show it: slot 1 in force, the names of the five slot
// profiles placed as the name list's position `namePosition` (0 none,
// 1 below, 2 over, -1 no selection) and TextAlignment say, between two
// etched lines around the height the item will take. Returns the skin
// height the preview used.
std::int32_t PaintSkinPreview(platform::HDC dc, const WString& directory, const WString& skinName, int namePosition);

// The skin height the preview uses, without painting: the buttons' height,
// at least 20, as the item counts them.
std::int32_t MeasureSkin(const WString& directory, const WString& skinName);

// Each slot's button in its normal look at the left of its list, cut to
// the room between the lists when the pictures are taller than that.
void PaintSlotPictures(platform::HDC dc, const WString& directory, const WString& skinName);
