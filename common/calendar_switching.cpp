// The scan keeps nothing between runs: what it found is the pair of
// registered runs ("on" at the start, "off" at the end of the first
// triggering appointment) and their handles and times in key 999. The
// engine's "off" run scans again, so one appointment leads to the next.
#include "common/calendar_switching.h"

#include "common/scheduled_runs.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/processes.h"

using namespace platform;

TriggerSettings LoadTriggerSettings() {
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    TriggerSettings triggers;
    triggers.meeting = autoState.ReadDword(store::kMeeting, NO_DEFAULT) != 0;
    triggers.busy = autoState.ReadDword(store::kBusy, NO_DEFAULT) != 0;
    triggers.category = autoState.ReadString(store::kCategory, nullptr);
    return triggers;
}

void ClearAutoRuns() {
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    ClearStoredRun(autoState, store::kAutoOn);
    ClearStoredRun(autoState, store::kAutoOff);
}

void RegisterAutoRun(const char16_t* kind, const SYSTEMTIME& time) {
    bool on = WString(kind) == u"on";
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    ClearStoredRun(autoState, on ? store::kAutoOn : store::kAutoOff);
    HNOTIFICATION handle = RegisterEngineRun(kind, time);
    StoreRunHandle(autoState, on ? store::kAutoOn : store::kAutoOff, handle);
    StoreRunTime(autoState, on ? store::kAutoOnTime : store::kAutoOffTime, time);
}

void StartAutoProfileEngine() {
    // Current stays as it is: the automatic profile is not a choice of the user.
    Processes().CreateProcessW(u"TriluneAuto.exe", store::kAutoProfileName);
}

namespace {

struct PoomSession {
    bool initialized = false;
    PoomObject application = kNoObject;
    bool loggedOn = false;
    PoomObject folder = kNoObject;
    PoomObject items = kNoObject;
};

void ComError(HWND owner, const char16_t* text) { MessageBoxes().MessageBoxW(owner, text, u"COM Error", MB_OK); }

void EndSession(const PoomSession& session) {
    CalendarPort& poom = Calendar();
    if (session.items != kNoObject) poom.Release(session.items);
    if (session.folder != kNoObject) poom.Release(session.folder);
    if (session.loggedOn) poom.Logoff(session.application);
    if (session.application != kNoObject) poom.Release(session.application);
    if (session.initialized) poom.CoUninitialize();
}

bool StartSession(PoomSession* session) {
    CalendarPort& poom = Calendar();
    session->initialized = SUCCEEDED(poom.CoInitializeEx(COINIT_MULTITHREADED));
    if (!session->initialized) return false;
    if (FAILED(poom.CoCreateInstance(CLSID_Application, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                     &session->application))) {
        session->application = kNoObject;
        return false;
    }
    session->loggedOn = SUCCEEDED(poom.Logon(session->application, kNoWindow));
    return session->loggedOn;
}

// The local time of a variant date to the minute, as a SYSTEMTIME and a
// file time.
bool ToMinute(DATE date, SYSTEMTIME* time, FILETIME* fileTime) {
    if (!Clock().VariantTimeToSystemTime(date, time)) return false;
    time->wSecond = 0;
    time->wMilliseconds = 0;
    return Clock().SystemTimeToFileTime(*time, fileTime);
}

bool Triggers(const TriggerSettings& triggers, PoomObject appointment) {
    CalendarPort& poom = Calendar();
    long status = 0;
    if (triggers.meeting && SUCCEEDED(poom.MeetingStatus(appointment, &status)) && status == olMeeting) return true;
    if (triggers.busy && SUCCEEDED(poom.BusyStatus(appointment, &status)) && status == olBusy) return true;
    if (!triggers.category.IsEmpty()) {
        WideText categories;
        if (SUCCEEDED(poom.Categories(appointment, &categories)) &&
            categories.find(triggers.category.View()) != WideText::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ScanCalendar(const TriggerSettings& triggers, HWND owner, SwitchToAutoProfile switchAtOnce) {
    SYSTEMTIME nowTime = Clock().GetLocalTime();
    nowTime.wSecond = 0;
    nowTime.wMilliseconds = 0;
    FILETIME now = 0;
    Clock().SystemTimeToFileTime(nowTime, &now);

    CalendarPort& poom = Calendar();
    PoomSession session;
    if (!StartSession(&session)) {
        ComError(owner, u"Cannot start POOM session");
        EndSession(session);
        return;
    }
    if (FAILED(poom.GetDefaultFolder(session.application, olFolderCalendar, &session.folder))) {
        session.folder = kNoObject;
        ComError(owner, u"Cannot initialise calendar folder object");
        EndSession(session);
        return;
    }
    if (FAILED(poom.Items(session.folder, &session.items))) {
        session.items = kNoObject;
        ComError(owner, u"Cannot get poom items");
        EndSession(session);
        return;
    }
    if (session.items == kNoObject) {
        ComError(owner, u"Cannot get poom item contents");
        EndSession(session);
        return;
    }

    int count = 0;
    poom.Count(session.items, &count);
    for (int i = 1; i <= count; ++i) {
        PoomObject appointment = kNoObject;
        if (FAILED(poom.Item(session.items, i, &appointment)) || appointment == kNoObject) continue;
        DATE startDate = 0, endDate = 0;
        SYSTEMTIME start, end;
        FILETIME startTime = 0, endTime = 0;
        bool dated = SUCCEEDED(poom.Start(appointment, &startDate)) && SUCCEEDED(poom.End(appointment, &endDate)) &&
                     ToMinute(startDate, &start, &startTime) && ToMinute(endDate, &end, &endTime);
        if (dated && startTime > now && Triggers(triggers, appointment)) {
            // Still to come.
            RegisterAutoRun(u"on", start);
            RegisterAutoRun(u"off", end);
            poom.Release(appointment);
            break;
        }
        if (dated && startTime <= now && endTime > now && Triggers(triggers, appointment)) {
            // In progress.
            switchAtOnce();
            RegisterAutoRun(u"off", end);
            poom.Release(appointment);
            break;
        }
        poom.Release(appointment);
    }
    EndSession(session);
}
