// The profile setup page: the settings program's one window, on which the
// user picks a profile and edits its sounds, radios and backlight; its
// menu bar opens the other settings.
#pragma once

#include "platform/resources.h"
#include "platform/types.h"

// The title by which other programs find the running page.
inline constexpr const char16_t* kOptionsTitle = u"TriluneOptions";

// Runs the page as a modal dialog without owner until it closes.
void ShowProfilePage(platform::HINSTANCE instance);

// The settings dialogs the page's menu opens, one place each. The page
// refreshes itself after them where their description asks it to.
void OpenNotificationSetup(platform::HWND page);
void OpenSelectionOptions(platform::HWND page);
void OpenSelectionOrder(platform::HWND page);
void OpenRingtoneLocation(platform::HWND page);
void OpenAutoSwitchTemplate(platform::HWND page);
void OpenSimPin(platform::HWND page);
