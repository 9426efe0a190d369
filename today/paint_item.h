// Drawing of the Today item into a prepared device context (transparent
// background, the Today screen's text colour, the two fonts of ItemState):
// the five selection slots in the layout that SelMode chooses, the profile
// in force marked, the options icon and the automatic-mode switch, and the
// focus frame while the item is selected.
#pragma once

#include "common/wstring.h"
#include "platform/drawing.h"

// `pluginDirectory` is where the skins of the icon-button layout are.
void PaintItem(platform::HDC dc, const WString& pluginDirectory);
