// The skins of the icon-button layout: the button strip, the SYNC strip
// (automatic mode on, off) and the APP strip (normal, automatic profile,
// quick switch), loaded from the plug-in's folder into the image lists of
// ItemState, and the item height they need.
#pragma once

#include "common/wstring.h"

// The marker in a button skin's name that puts the profile names inside
// the buttons.
inline constexpr const char16_t* kMarkerSkin = u"Pellwick";

void LoadSkins(const WString& pluginDirectory);
