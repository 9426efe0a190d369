// Calendar-driven switching: the automatic profile for the length of the
// appointments that the user marked as triggering.
#pragma once

#include "common/wstring.h"
#include "platform/message_box.h"
#include "platform/types.h"

struct TriggerSettings {
    bool meeting = false;
    bool busy = false;
    WString category;
};

TriggerSettings LoadTriggerSettings();

// Clears the pending "on" and "off" runs whose handles are stored.
void ClearAutoRuns();

// `kind` is u"on" or u"off".
void RegisterAutoRun(const char16_t* kind, const platform::SYSTEMTIME& time);

// How a caller puts the automatic profile in force at once when a
// triggering appointment is already in progress.
using SwitchToAutoProfile = void (*)();

// The plug-in's and the tray's way: start the engine with "999".
void StartAutoProfileEngine();

// Scans the calendar; failures are shown as "COM Error" message boxes
// owned by `owner`.
void ScanCalendar(const TriggerSettings& triggers, platform::HWND owner, SwitchToAutoProfile switchAtOnce);
