// How the settings program runs one of its dialogs: modally, created from
// the dialog's English portrait template in the program's own resources;
// the dialog lays itself out for the device's language and orientation
// when the shell sizes it.
#pragma once

#include "platform/dialogs.h"

// The dialog's result, or -1 when the template cannot be loaded.
platform::INT_PTR RunOptionsDialog(platform::WORD templateNumber, platform::HWND owner,
                                   platform::DLGPROC procedure);
