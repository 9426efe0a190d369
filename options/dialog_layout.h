// Localised, orientation-aware dialog layout: every dialog is created from
// its English portrait template and, at each size change, takes the
// positions, texts and pictures of the template for the device's language
// and the screen's orientation.
#pragma once

#include "common/language.h"
#include "platform/dialogs.h"

// True when the screen is less than 320 pixels high.
bool IsLandscape();

// The templates of one dialog: portrait and landscape per language. A
// dialog with a single layout has the same number in both.
struct DialogTemplateSet {
    platform::WORD english, englishLandscape;
    platform::WORD german, germanLandscape;
    platform::WORD italian, italianLandscape;
    platform::WORD swedish, swedishLandscape;
};
platform::WORD ChooseTemplate(const DialogTemplateSet& set, platform::DWORD language, bool landscape);
// The choice for the device as it is now.
platform::WORD ChooseTemplate(const DialogTemplateSet& set);

void RelayoutDialog(platform::HINSTANCE module, platform::HWND dialog, platform::WORD templateNumber);
