// The skins of the icon-button layout: the button strip, the SYNC strip
// (automatic mode on, off) and the APP strip (normal, automatic profile,
// quick switch), loaded from the plug-in's folder into the image lists of
// ItemState, and the item height they need.
#pragma once

#include "common/wstring.h"
#include "today/button_skin.h"

void LoadSkins(const WString& pluginDirectory);
