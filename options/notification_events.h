// The device's notification events as the settings program sees them, and
// each profile's own copy of an event's settings.
#pragma once

#include <cstdint>
#include <vector>

#include "common/profile_number.h"
#include "common/wstring.h"

struct NotificationEvent {
    WString key;          // the event's key name under \ControlPanel\Notifications
    WString displayName;  // its "Default"
};

// An event's settings, from the platform or from a profile's copy. Options
// holds NO_DEFAULT when there is no number of four bytes.
struct EventSettings {
    std::uint32_t options = 0;
    WString wave;
    WString displayName;
};

// Set on the options of every event whose display name names reminders.
constexpr std::uint32_t kReminderBit = 0x40000000;

bool IsReminders(const WString& displayName);
// Options count when they hold no bit beyond the five boxes, once the
// reminders' own bit is taken off a reminders event.
bool AreValidOptions(std::uint32_t options, const WString& displayName);

// The events the settings program lists, in the platform's order, with a
// valid copy of each made in every profile that lacks one (the whole copy
// one change of the store, none when nothing is missing).
std::vector<NotificationEvent> ListEventsCopyingIntoProfiles();

EventSettings ReadPlatformEvent(const WString& event);
EventSettings ReadProfileEvent(ProfileNumber profile, const WString& event);
// Options and Wave, as the dialog saves the event it shows.
void WriteProfileEvent(ProfileNumber profile, const WString& event, const EventSettings& settings);
// The three values, the display name too: a copy of the platform's settings.
void CopyIntoProfile(ProfileNumber profile, const WString& event, const EventSettings& settings);
