// The OK, Cancel and help image buttons that the settings program's smaller
// dialogs put on their menu bar.
#pragma once

#include "platform/types.h"

// Adds the three buttons to `menuBar`: OK sends command 1, Cancel 2 and
// help 119. Their pictures come from the running program's resources.
void DialogButtonBar(platform::HWND menuBar);

// The five image buttons that the setup page and the notification dialog
// put after the menu bar's own item (position 0), each with its tooltip:
// save and exit, save and go to the previous, save and go to the next,
// cancel and exit, help. Each dialog has its own commands for them.
struct PageButtonCommands {
    int saveAndExit, previous, next, cancel, help;
};
void PageButtonBar(platform::HWND menuBar, const PageButtonCommands& commands);
