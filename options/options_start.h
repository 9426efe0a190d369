// The settings program's run: one page on the device at a time.
#pragma once

#include "platform/resources.h"

// Returns the program's exit code, 0 in every case.
int RunOptions(platform::HINSTANCE instance);
