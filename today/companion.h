// The companion programs the item starts from its own folder, and the
// item's engine start.
#pragma once

#include "common/profile_number.h"
#include "common/wstring.h"

enum class Companion { Popup, Options };

// The folder of the loaded item module, without a trailing separator.
WString ItemDirectory();
// Starts TrilunePopup.exe or TriluneOptions.exe from that folder, without
// arguments; a failed start is silent.
void StartCompanion(Companion program);
// LaunchEngine, and the item remembers the profile it started, so that its
// refresh test does not take its own switch for another program's.
void LaunchItemEngine(ProfileNumber profile);
