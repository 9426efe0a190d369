// The weekly timetable: three entries, each switching to its profile on the
// weekdays it names at its switch time. The settings program schedules an
// entry when it is saved, the engine when a run of it has been serviced.
#pragma once

#include "common/profile_number.h"
#include "common/wstring.h"
#include "platform/types.h"

// "Software\Trilune\AutoSwitch\<entry>" for a timetable entry's number.
WString TimetableEntryPath(const WString& entry);

// A timetable run's argument: "AS", the profile number in decimal (1 to 998,
// no leading zero), then the entry digit 1 to 3 as the last character, so
// AS42 is profile 4 of entry 2 and AS123 is profile 12 of entry 3.
struct TimetableRun {
    WString profile;
    WString entry;
};
bool ParseTimetableArgument(const WString& argument, TimetableRun* run);
WString FormatTimetableArgument(ProfileNumber profile, int entry);

// Registers the entry's run at its next occurrence, replacing the pending
// one; an entry without a weekday or a switch time gets none.
void ScheduleEntry(const WString& entry);

// Replaces timetable entry `entry`'s pending run with one at `time`.
void RegisterEntryRun(const platform::SYSTEMTIME& time, const WString& entry);

// Drops the entry's pending run and records that it has none.
void ClearEntryRun(const WString& entry);
