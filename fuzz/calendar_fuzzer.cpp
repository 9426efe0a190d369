// The device's calendar over an .ics text: the model is read, then every
// item is asked for its times, status and categories at a few moments, as
// the calendar port and the calendar scan ask for them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "device/calendar/device_calendar.h"
#include "device/clock/device_clock.h"

using platform::FILETIME;
using platform::SYSTEMTIME;

namespace {

// Year, month, day of week, day, hour, minute, second, milliseconds.
FILETIME At(const SYSTEMTIME& time) { return *ToFileTime(time); }

bool Valid(const SYSTEMTIME& time) {
    return time.wMonth >= 1 && time.wMonth <= 12 && time.wDay >= 1 && time.wDay <= 31 && time.wHour < 24 &&
           time.wMinute < 60 && time.wSecond < 61;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with summer time, so that zoned and UTC times are converted
    // across its changes.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FILETIME moments[] = {At({2026, 1, 0, 1, 0, 0, 0, 0}), At({2026, 3, 0, 29, 2, 30, 0, 0}),
                                       At({2026, 12, 0, 14, 9, 0, 0, 0}), At({2031, 7, 0, 1, 12, 0, 0, 0})};
    std::string error;
    auto calendar = DeviceCalendar::FromText(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!calendar) {
        if (error.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    volatile std::size_t seen = 0;
    for (int item = 0; item < calendar->Count(); ++item) {
        for (FILETIME now : moments) {
            auto times = calendar->Times(item, now);
            if (times && (!Valid(times->start) || !Valid(times->end))) __builtin_trap();
        }
        long busy = calendar->BusyStatus(item);
        long meeting = calendar->MeetingStatus(item);
        if (busy < 0 || busy > 3 || meeting < 0) __builtin_trap();
        seen = seen + calendar->Categories(item).size() + calendar->Summary(item).size();
    }
    DeviceCalendar::NewEvent event;
    event.start = {2026, 12, 1, 14, 9, 0, 0, 0};
    event.end = {2026, 12, 1, 14, 10, 0, 0, 0};
    event.summary = "Review";
    event.categories = {"Work"};
    seen = seen + calendar->WithEvent(event).size();
    return 0;
}
