// The OK, Cancel and help image buttons that the settings program's smaller
// dialogs put on their menu bar.
#pragma once

#include "platform/types.h"

// Adds the three buttons to `menuBar`: OK sends command 1, Cancel 2 and
// help 119. Their pictures come from the running program's resources.
void DialogButtonBar(platform::HWND menuBar);
