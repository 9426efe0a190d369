// The templates of the options program's dialogs, from the resource-number
// header the resource script's dialog table is built from (English portrait
// first: the one each dialog is created from).
#pragma once

#include "options/dialog_layout.h"
#include "options/resources/options_ids.h"

namespace templates {

constexpr DialogTemplateSet kProfileSetup{TEMPLATES_PROFILE_PAGE};
constexpr DialogTemplateSet kRename{TEMPLATES_RENAME};
constexpr DialogTemplateSet kNotifications{TEMPLATES_NOTIFICATIONS};
constexpr DialogTemplateSet kSelectionOptions{TEMPLATES_SELECTION_OPTIONS};
constexpr DialogTemplateSet kRingtoneLocation{TEMPLATES_RINGTONE_LOCATION};
constexpr DialogTemplateSet kSelectionOrder{TEMPLATES_SELECTION_ORDER};
constexpr DialogTemplateSet kAutoSwitch{TEMPLATES_AUTO_SWITCH};
constexpr DialogTemplateSet kSimPin{TEMPLATES_SIM_PIN};

constexpr DialogTemplateSet kOptionsDialogs[] = {kProfileSetup,    kRename,         kNotifications, kSelectionOptions,
                                                 kRingtoneLocation, kSelectionOrder, kAutoSwitch,    kSimPin};

}  // namespace templates
