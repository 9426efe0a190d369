// The tray program's run: start, message loop, end.
#pragma once

#include "platform/resources.h"

// Returns the program's exit code (0).
int RunTray(platform::HINSTANCE instance);
