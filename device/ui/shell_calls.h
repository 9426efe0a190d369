// The shell's calls that need no window toolkit: the stylus gesture and
// the shell's start of a program. Every shell port of the device (the full
// one of programs with dialogs, the one of background programs) answers
// them through these.
#pragma once

#include "platform/shell.h"

class Device;

// The device state that makes the next stylus gesture a hold ("1").
inline constexpr const char* kStylusHold = "stylus.hold";

// A simulated stylus is down only for the instant of a tap, so whether it
// is held is what the device's input says: the state "stylus.hold" at 1 (set
// by whoever scripts a hold) makes this gesture a hold, and the stylus is
// lifted with it (the state goes back to 0). Journaled.
platform::DWORD RecognizeStylusGesture(Device& device, const platform::SHRGINFO& info);

// Starts the program as CreateProcessW would (found the same way, the
// parameters as its command line), journaled as the shell's start; with
// SEE_MASK_NOCLOSEPROCESS a started program's handle is set (nonzero).
bool ShellStartProgram(Device& device, platform::SHELLEXECUTEINFO* info);
