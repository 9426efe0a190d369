// The templates of the options program's dialogs (English portrait first:
// the one each dialog is created from).
#pragma once

#include "options/dialog_layout.h"

namespace templates {

constexpr DialogTemplateSet kProfileSetup{135, 202, 242, 243, 275, 276, 256, 257};
constexpr DialogTemplateSet kRename{138, 203, 238, 239, 271, 273, 252, 253};
constexpr DialogTemplateSet kNotifications{143, 204, 240, 241, 272, 274, 254, 255};
constexpr DialogTemplateSet kSelectionOptions{170, 213, 248, 249, 281, 282, 262, 263};
constexpr DialogTemplateSet kRingtoneLocation{210, 211, 244, 245, 277, 278, 258, 259};
constexpr DialogTemplateSet kSelectionOrder{214, 217, 246, 247, 279, 280, 260, 261};
constexpr DialogTemplateSet kAutoSwitch{218, 218, 224, 224, 270, 270, 251, 251};
constexpr DialogTemplateSet kSimPin{220, 220, 250, 250, 283, 283, 264, 264};

constexpr DialogTemplateSet kOptionsDialogs[] = {kProfileSetup,    kRename,         kNotifications, kSelectionOptions,
                                                 kRingtoneLocation, kSelectionOrder, kAutoSwitch,    kSimPin};

}  // namespace templates
