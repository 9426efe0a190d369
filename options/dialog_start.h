// What every smaller dialog of the settings program does to come up: run
// from its English portrait template, take the full screen with a Done
// button, and put up its menu bar.
#pragma once

#include "platform/dialogs.h"
#include "platform/message_box.h"

// Runs the dialog modally from template `englishPortrait` of the running
// program; the result given to EndDialog, -1 when there is no such template.
platform::INT_PTR RunOptionsDialog(platform::WORD englishPortrait, platform::HWND owner, platform::DLGPROC procedure);
// The Done button and the full screen; when the shell refuses, says so and
// ends the dialog with `endResult`, and the result is false.
bool StartFullScreenDialog(platform::HWND dialog, platform::INT_PTR endResult = platform::IDCANCEL);
// The menu bar from menu `menu`; says so when it cannot be made (the
// dialog still works through its controls) and returns no window.
platform::HWND MakeDialogMenuBar(platform::HWND dialog, platform::WORD menu);
