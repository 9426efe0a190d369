// The image buttons that the settings program's dialogs put on their menu
// bar.
#pragma once

#include <span>

#include "platform/types.h"

// One image button: the picture it shows and the command it sends.
struct BarButton {
    platform::WORD picture;
    int command;
};

// Adds `buttons` to `menuBar`, each picture as one image of the bar, the
// buttons in order from `firstPosition`. The pictures come from the running
// program's resources.
void AddBarButtons(platform::HWND menuBar, int firstPosition, std::span<const BarButton> buttons);

// The smaller dialogs' three: OK sends command 1, Cancel 2 and help 119.
void DialogButtonBar(platform::HWND menuBar);

// The five image buttons that the setup page and the notification dialog
// put after the menu bar's own item (position 0), each with its tooltip:
// save and exit, save and go to the previous, save and go to the next,
// cancel and exit, help. Each dialog has its own commands for them.
struct PageButtonCommands {
    int saveAndExit, previous, next, cancel, help;
};
void PageButtonBar(platform::HWND menuBar, const PageButtonCommands& commands);
