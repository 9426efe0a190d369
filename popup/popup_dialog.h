// The popup dialog: created from the English template, laid out in the
// device's language at each size change, painted over its own background.
#pragma once

#include "platform/resources.h"

// The title other programs find the running popup by.
inline constexpr const char16_t* kPopupTitle = u"TrilunePopup";

// Runs the popup as a modal dialog without owner until it closes.
void ShowPopup(platform::HINSTANCE instance);
