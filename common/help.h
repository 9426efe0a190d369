// The product's help: the file, the places in it that the settings
// program opens, and how it opens them.
#pragma once

#include "common/wstring.h"
#include "platform/types.h"

// The platform's help viewer and our help file, which the package puts
// beside the programs where the viewer looks for it.
inline constexpr const char16_t* kHelpViewer = u"peghelp.exe";
inline constexpr const char16_t* kHelpFile = u"Trilune-Pro.htm";

// The anchors of the help file, by what opens them.
inline constexpr const char16_t* kHelpMainContents = u"Main_Contents";                              // menu Help
inline constexpr const char16_t* kHelpBasicSetup = u"BasicSetupOptions";                            // the setup page
inline constexpr const char16_t* kHelpProfileName = u"AdvancedSetupOptionsName";                    // rename
inline constexpr const char16_t* kHelpRingLocations = u"AdvancedSetupOptionsLocations";             // ringtone location
inline constexpr const char16_t* kHelpNotifications = u"AdvancedSetupOptionsNotifications";         // notifications
inline constexpr const char16_t* kHelpSelections = u"AdvancedSetupOptionsSelections";               // selection options
inline constexpr const char16_t* kHelpSelectionOrder = u"AdvancedSetupOptionsOrder";                // selection order
inline constexpr const char16_t* kHelpAutoSwitchTemplate = u"AdvancedAutoSwitchTemplate";           // timetable
inline constexpr const char16_t* kHelpSimPin = u"AdvancedSetupOptionsSIMPIN";                       // SIM PIN

inline constexpr const char16_t* kHelpAnchors[] = {
    kHelpMainContents, kHelpBasicSetup,     kHelpProfileName,        kHelpRingLocations, kHelpNotifications,
    kHelpSelections,   kHelpSelectionOrder, kHelpAutoSwitchTemplate, kHelpSimPin,
};

// The viewer's parameter for an anchor: "file:Trilune-Pro.htm#" and the anchor.
WString HelpParameter(const WString& anchor);
// Starts the help viewer at `anchor` on behalf of `owner`. A viewer that
// does not start is not reported.
void ShowHelp(platform::HWND owner, const WString& anchor);
