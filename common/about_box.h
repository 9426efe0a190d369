// The product's about box: title, version and an invitation to the user
// community, in the device's language.
#pragma once

#include "platform/types.h"

// A message box owned by `owner` (kNoWindow for none) with the information
// icon and one OK button.
void ShowAbout(platform::HWND owner, const char16_t* caption);
