// Clock port: the device's local time and the platform's time conversions.
//
// Calls: GetLocalTime, SystemTimeToFileTime (false for a date that does not
// exist), FileTimeToSystemTime (fills the day of the week),
// VariantTimeToSystemTime (a variant date, as the calendar hands out, to
// the second; false outside the years 100 to 9999).
// File times count 100-nanosecond units of local time; there are no time
// zones on this side of the port.
#pragma once

#include "platform/types.h"

namespace platform {

// A variant date: days since 1899-12-30 00:00 with the time of day as the
// fraction (of the day after, for dates before that one).
using DATE = double;

class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual SYSTEMTIME GetLocalTime() = 0;
    virtual bool SystemTimeToFileTime(const SYSTEMTIME& time, FILETIME* result) = 0;
    virtual bool FileTimeToSystemTime(FILETIME time, SYSTEMTIME* result) = 0;
    virtual bool VariantTimeToSystemTime(DATE date, SYSTEMTIME* result) = 0;
};

ClockPort& Clock();
void InstallClock(ClockPort* port);

}  // namespace platform
