// The popup's run: one popup on the device at a time.
#pragma once

#include "platform/resources.h"

// Returns the program's exit code, 0 in every case.
int RunPopup(platform::HINSTANCE instance);
