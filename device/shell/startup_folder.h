// The StartUp folder at a device start: every shortcut in \Windows\StartUp,
// in the order of the files' names, has its target started (journal
// "startup.start": shortcut, program, arguments). A shortcut that is
// empty, not a shortcut, or names a program the device does not have is
// passed over (journal "startup.skip": shortcut, reason).
//
// Returns once every program started has settled: it ended, or its first
// window has handled the messages that were waiting for it (a resident
// program such as the tray runs on), or `settleMs` ran out.
#pragma once

#include <string>
#include <vector>

class Device;

inline constexpr char16_t kStartUpFolder[] = u"\\Windows\\StartUp";

// One line per shortcut: "started NAME: PROGRAM" or "skipped NAME: REASON".
std::vector<std::string> RunStartUpFolder(Device& device, int settleMs);
