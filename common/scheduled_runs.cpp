// Every automatic switch (timetable, calendar, end of a quick switch) is a
// run of TriluneAuto that the platform starts at a local time; the handle
// kept in the store is what lets the next registration clear it first.
#include "common/scheduled_runs.h"

using namespace platform;

HNOTIFICATION RegisterEngineRun(const WString& arguments, const SYSTEMTIME& start) {
    CE_NOTIFICATION_TRIGGER trigger;
    trigger.dwSize = kNotificationTriggerSize;
    trigger.dwType = CNT_TIME;
    trigger.dwEvent = kTimeTriggerEvent;
    trigger.lpszApplication = u"TriluneAuto";
    trigger.lpszArguments = arguments.Text();
    trigger.stStartTime = start;
    trigger.stEndTime = SYSTEMTIME{};
    return Notifications().CeSetUserNotificationEx(kNoNotification, trigger);
}

void ClearStoredRun(const SettingsKey& key, const char16_t* name) {
    HNOTIFICATION handle = kNoNotification;
    if (ReadBinaryValue(key, name, &handle, sizeof handle) != sizeof handle) return;
    // A null handle is what a failed registration left: there is no run.
    if (handle != kNoNotification) Notifications().CeClearUserNotification(handle);
}

void StoreRunHandle(const SettingsKey& key, const char16_t* name, HNOTIFICATION handle) {
    WriteBinaryValue(key, name, &handle, sizeof handle);
}

void StoreRunTime(const SettingsKey& key, const char16_t* name, const SYSTEMTIME& time) {
    WriteBinaryValue(key, name, &time, sizeof time);
}
