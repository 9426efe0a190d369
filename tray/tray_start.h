// The tray program's run: start, message loop, end.
#pragma once

#include "platform/resources.h"

// The start: the hidden window, the icon with the card picture and the
// timers. False when a tray runs already or the window cannot be made.
bool OpenTray(platform::HINSTANCE instance);
// The start, then the message loop until the window is closed. Returns the
// program's exit code (0).
int RunTray(platform::HINSTANCE instance);
