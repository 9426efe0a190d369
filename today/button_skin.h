// Button skins: .bmp strips of 40-pixel button pictures kept beside the
// programs, two pictures a selection slot (the profile in force, the
// others), magenta transparent. The Today item draws its buttons from them
// and the settings program previews them the same way, so both take the
// strip, its height and the names' placement from here.
#pragma once

#include <cstdint>

#include "common/wstring.h"
#include "platform/drawing.h"

// The marker in a button skin's name that puts the profile names inside
// the buttons.
inline constexpr const char16_t* kMarkerSkin = u"Pellwick";

// The skin file `name` in `directory` ("%s\%s"); 0 when the name is empty
// or the file does not load (missing, not a bitmap, damaged, too large).
platform::HBITMAP LoadSkinFile(const WString& directory, const WString& name);

// A masked image list of `width`-pixel pictures as high as `strip`, holding
// the strip's pictures with magenta transparent. A strip that did not load
// gives an empty list, which draws nothing.
platform::HIMAGELIST MakeSkinList(int width, platform::HBITMAP strip, int initialImages);

// The picture of slot `slot` (1 to 5): the first of its pair while it holds
// the profile in force, the second otherwise.
int SlotImage(int slot, bool inForce);

// How high the buttons of `strip` stand: its height, at least 20; a strip
// that did not load counts as 20.
std::int32_t ButtonsHeight(platform::HBITMAP strip);

// The item's height over buttons `buttonsHeight` high: room for the names
// below them when DisplayNames is 1, a small margin otherwise.
std::int32_t HeightWithNames(std::int32_t buttonsHeight, std::uint32_t displayNames);

bool IsMarkerSkin(const WString& skinName);

// How the names are drawn: centred on one line, except over the buttons
// (DisplayNames 2) of a skin without the marker, where TextAlignment (0 to
// 8: top, middle, bottom rows, each left, centre, right) places them.
platform::UINT NameFormat(bool markerSkin, std::uint32_t displayNames, std::uint32_t textAlignment);
