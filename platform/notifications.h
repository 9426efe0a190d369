// Notification scheduler port: timed starts of a program.
//
// Calls: CeSetUserNotificationEx (register a run described by a trigger;
// returns its handle, or the null handle when it failed),
// CeClearUserNotification (drop a pending run by handle; false when the
// handle names no pending run, which is harmless).
//
// The product registers only runs at a time (CNT_TIME) and never passes a
// user-notification block, so none is modelled here. The application is a
// bare program name ("TriluneAuto"), which the platform finds in \Windows.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// A scheduled run's handle: four bytes, stored as they are in the registry.
using HNOTIFICATION = std::uint32_t;
static_assert(sizeof(HNOTIFICATION) == 4, "notification handles are stored as 4 bytes");
constexpr HNOTIFICATION kNoNotification = 0;

// Trigger types.
constexpr DWORD CNT_EVENT = 1;
constexpr DWORD CNT_TIME = 2;
constexpr DWORD CNT_PERIOD = 3;
constexpr DWORD CNT_CLASSICTIME = 4;

// The event field of a time trigger carries no meaning; the product fills
// in the number it always has.
constexpr DWORD kTimeTriggerEvent = 11;

// The trigger as the platform lays it out, 52 bytes on the device:
//   offset  0  dwSize            DWORD, always 52
//   offset  4  dwType            DWORD, CNT_TIME for a run at a time
//   offset  8  dwEvent           DWORD
//   offset 12  lpszApplication   32-bit reference to UTF-16 text
//   offset 16  lpszArguments     32-bit reference to UTF-16 text
//   offset 20  stStartTime       SYSTEMTIME, local time of the run
//   offset 36  stEndTime         SYSTEMTIME, all zero for a run at a time
// The two texts travel as values here; the references are a backend's
// business.
constexpr DWORD kNotificationTriggerSize = 52;
constexpr DWORD kTriggerStartTimeOffset = 20;
constexpr DWORD kTriggerEndTimeOffset = 36;
static_assert(kTriggerEndTimeOffset + sizeof(SYSTEMTIME) == kNotificationTriggerSize,
              "the trigger ends with its end time");

struct CE_NOTIFICATION_TRIGGER {
    DWORD dwSize = kNotificationTriggerSize;
    DWORD dwType = CNT_TIME;
    DWORD dwEvent = kTimeTriggerEvent;
    WideText lpszApplication;
    WideText lpszArguments;
    SYSTEMTIME stStartTime;
    SYSTEMTIME stEndTime;
};

class NotificationsPort {
public:
    virtual ~NotificationsPort() = default;
    // With `existing` a pending run's handle, that run is replaced and keeps
    // its handle; with kNoNotification a new run is made.
    virtual HNOTIFICATION CeSetUserNotificationEx(HNOTIFICATION existing, const CE_NOTIFICATION_TRIGGER& trigger) = 0;
    virtual bool CeClearUserNotification(HNOTIFICATION handle) = 0;
};

NotificationsPort& Notifications();
void InstallNotifications(NotificationsPort* port);

}  // namespace platform
