// TriluneAuto: one command per run, and the application of a profile.
#pragma once

#include <cstdint>

#include "common/timetable.h"
#include "common/wstring.h"
#include "platform/types.h"

// Performs the command given as the whole command-line text.
void RunCommand(const WString& argument);

// What a command line asks for, read without touching anything.
struct EngineCommand {
    enum Kind { kNothing, kAutomaticOn, kAutomaticOff, kQuickSwitchOff, kAbout, kTimetableRun, kApplyProfile };
    Kind kind = kNothing;
    WString profile;         // kApplyProfile
    TimetableRun timetable;  // kTimetableRun
};
EngineCommand ParseCommand(const WString& argument);

// Copies the profile named by its key name into the platform's settings.
void ApplyProfile(const WString& profile);

// Level 0..5 as the platform's volume word (level x 0x33333333); levels
// above 5 count as 5.
std::uint32_t VolumeWord(std::uint32_t level);
void SetWaveVolume(std::uint32_t volumeWord);

// The steps of applying a profile that act on the platform's notification
// events, radios and handset.
void ApplyNotificationOptions(const WString& profile);
void SetBluetoothMode(std::uint32_t mode);
void ApplyFlightMode(const WString& profile);
void ApplyInCallVolume(const WString& profile);
// The handset volume for a level: level x 13107, levels above 5 as 5.
std::uint32_t HandsetVolume(std::uint32_t level);

// The calendar rescan after an appointment has ended.
void RescanCalendar();
