// The notification dialog's opening, which copies every event into every
// profile, against writing the same copies straight; in this process, on
// the device in `folder` (its events and profiles are replaced).
#pragma once

#include <string>

void CompareNotificationOpening(const std::string& folder, int rounds);
