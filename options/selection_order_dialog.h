// Selection order: which profile sits in each of the five selection slots
// (Profile1 to Profile5), that is what the Today item, the popup and the
// tray icon offer, and in which order.
#pragma once

#include "common/wstring.h"
#include "platform/messages.h"
#include "platform/types.h"

// Runs the dialog until OK, Cancel or close. OK stores the five choices
// (the current profile follows its slot); Cancel and close store nothing.
// Beside each list goes that slot's button from `pendingSkin`, the skin the
// selection options dialog has chosen but not stored yet, or from the
// stored Button Skin when that is empty (as when the setup page opens it).
// Returns 0, or 1 when a slot's list is missing from the template.
//
// The setup page has nothing to refresh afterwards: its profile list does
// not show the slots.
platform::INT_PTR ShowSelectionOrder(platform::HWND owner, const WString& pendingSkin = WString());
