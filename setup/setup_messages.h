// The setup library's message boxes: what it tells and asks the user while
// the package installer runs.
#pragma once

#include "platform/types.h"

namespace setup {

enum class SetupMessage {
    KeepQuestion,         // keep the profile settings of the earlier installation? Yes or No
    NotificationsLost,    // the old layout's notification options were not carried over
    Installed,
    Removed,
    TodayKeyNotClosed,    // technical, in English in every language
    TodayKeyNotOpened,
};

// Shows the message in the user's language, owned by `owner`; the button chosen.
int ShowSetupMessage(platform::HWND owner, SetupMessage message);

}  // namespace setup
