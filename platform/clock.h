// Clock port: the device's local time and the platform's time conversions.
//
// Calls: GetLocalTime, SystemTimeToFileTime (false for a date that does not
// exist), FileTimeToSystemTime (fills the day of the week).
// File times count 100-nanosecond units of local time; there are no time
// zones on this side of the port.
#pragma once

#include "platform/types.h"

namespace platform {

class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual SYSTEMTIME GetLocalTime() = 0;
    virtual bool SystemTimeToFileTime(const SYSTEMTIME& time, FILETIME* result) = 0;
    virtual bool FileTimeToSystemTime(FILETIME time, SYSTEMTIME* result) = 0;
};

ClockPort& Clock();
void InstallClock(ClockPort* port);

}  // namespace platform
