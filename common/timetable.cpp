// The weekly timetable: each entry has at most one pending run, at its next
// occurrence; the run itself registers the one after it, so the chain goes
// on week after week without anything running in between.
//
// Times are local file times; a day is kFileTimeDay units, and no time zone
// or daylight-saving change is looked at.
#include "common/timetable.h"

#include "common/profile_state.h"
#include "common/scheduled_runs.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/clock.h"

using namespace platform;

WString TimetableEntryPath(const WString& entry) {
    WString path(store::kAutoSwitchKey);
    path += u"\\";
    path += entry.View();
    return path;
}

bool ParseTimetableArgument(const WString& argument, TimetableRun* run) {
    std::u16string_view text = argument.View();
    if (text.size() < 4 || text.substr(0, 2) != u"AS") return false;
    std::u16string_view number = text.substr(2, text.size() - 3);
    char16_t entry = text.back();
    if (entry < u'1' || entry > u'3' || number.size() > 3 || number.front() == u'0') return false;
    ProfileNumber profile = 0;
    for (char16_t c : number) {
        if (c < u'0' || c > u'9') return false;
        profile = profile * 10 + static_cast<ProfileNumber>(c - u'0');
    }
    if (profile > store::kLastUserProfile) return false;
    run->profile = WString(number);
    run->entry = WString(text.substr(text.size() - 1));
    return true;
}

WString FormatTimetableArgument(ProfileNumber profile, int entry) {
    WString argument(u"AS");
    argument += ProfileKeyName(profile).View();
    argument += WString::Decimal(entry).View();
    return argument;
}

void ScheduleEntry(const WString& entry) {
    SYSTEMTIME now = Clock().GetLocalTime();
    now.wSecond = 0;
    now.wMilliseconds = 0;

    bool enabled[7];
    bool anyEnabled = false;
    SYSTEMTIME switchTime{};
    long switchTimeSize;
    {
        SettingsKey settings(HKEY_LOCAL_MACHINE, TimetableEntryPath(entry));
        for (int day = 0; day < 7; ++day) {
            enabled[day] = settings.ReadDword(store::kWeekdays[day], NO_DEFAULT) == 1;
            anyEnabled = anyEnabled || enabled[day];
        }
        switchTimeSize = ReadBinaryValue(settings, store::kSwitchTime, &switchTime, sizeof switchTime);
    }
    // Without a weekday the run would be today at a time that may have
    // passed, and each run would register itself again at once; without a
    // whole switch time there is no time of day. Neither gets a run.
    if (!anyEnabled || switchTimeSize != static_cast<long>(sizeof switchTime)) {
        ClearEntryRun(entry);
        return;
    }

    // Only the hour and the minute are the switch time: seconds left in the
    // stored time would put the next run later on the very minute that the
    // run being serviced started, and it would fire again at once.
    SYSTEMTIME candidate = now;
    candidate.wHour = switchTime.wHour;
    candidate.wMinute = switchTime.wMinute;

    FILETIME nowTime = 0, candidateTime = 0;
    if (!Clock().SystemTimeToFileTime(now, &nowTime) || !Clock().SystemTimeToFileTime(candidate, &candidateTime)) {
        ClearEntryRun(entry);
        return;
    }

    int today = now.wDayOfWeek % 7;
    int daysAhead = -1;
    if (enabled[today] && candidateTime > nowTime) {
        daysAhead = 0;
    } else {
        for (int j = 1; j <= 6; ++j) {
            if (enabled[(today + j) % 7]) {
                daysAhead = j;
                break;
            }
        }
        if (daysAhead < 0) daysAhead = 7;  // only today is enabled, and its time has passed
    }
    if (daysAhead > 0) {
        candidateTime += static_cast<FILETIME>(daysAhead) * kFileTimeDay;
        if (!Clock().FileTimeToSystemTime(candidateTime, &candidate)) {
            ClearEntryRun(entry);
            return;
        }
    }
    RegisterEntryRun(candidate, entry);
}

// The null handle goes in place of the cleared one: a handle kept after its
// run was cleared could name another program's run once the scheduler
// hands the number out again, and the next clearing would cancel that.
void ClearEntryRun(const WString& entry) {
    SettingsKey settings(HKEY_LOCAL_MACHINE, TimetableEntryPath(entry));
    ClearStoredRun(settings, store::kSwitchHandle);
    StoreRunHandle(settings, store::kSwitchHandle, kNoNotification);
}

void RegisterEntryRun(const SYSTEMTIME& time, const WString& entry) {
    SettingsKey settings(HKEY_LOCAL_MACHINE, TimetableEntryPath(entry));
    ClearStoredRun(settings, store::kSwitchHandle);
    ProfileNumber profile = settings.ReadDword(store::kEntryProfile, NO_DEFAULT);
    std::uint32_t entryNumber = DecimalFromText(entry);
    // A run whose argument the engine would refuse (no profile chosen: 0 or
    // -1, a missing value, the automatic profile) would fire once and do
    // nothing; it is not registered.
    HNOTIFICATION handle = kNoNotification;
    if (profile >= 1 && profile <= store::kLastUserProfile && entryNumber >= 1 &&
        entryNumber <= static_cast<std::uint32_t>(store::kTimetableEntries)) {
        handle = RegisterEngineRun(FormatTimetableArgument(profile, static_cast<int>(entryNumber)), time);
    }
    StoreRunHandle(settings, store::kSwitchHandle, handle);
}
