// Selection options: how the user picks profiles outside the settings
// program (a popup, text or icon buttons on the Today item, or the tray
// icon in the item's stead), the button skin with a preview of it, where
// the names go on the buttons, and the popup's one-tap choice.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// Runs the dialog until OK, Cancel or close. OK stores the choices and, by
// the selection mode, sets the Today item's height and shows the item,
// closing the tray program and removing its StartUp shortcut, or, for tray
// selection, hides the item and installs and starts the tray program; then
// the Today screen reloads its items. A name placement chosen in the grid
// is stored at once and stays after Cancel. Returns IDOK after OK,
// IDCANCEL otherwise.
//
// The setup page has nothing to refresh afterwards: it shows none of these
// values.
platform::INT_PTR ShowSelectionOptions(platform::HWND owner);
