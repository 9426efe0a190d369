#include "device/clock/device_clock.h"

#include <ctime>
#include <sys/time.h>

#include "device/core/device.h"

using platform::SYSTEMTIME;

bool DeviceClockFollowsHost(const Device& device) { return device.State("clock", "follow") == "follow"; }

SYSTEMTIME DeviceLocalTime(const Device& device) {
    if (!DeviceClockFollowsHost(device)) {
        if (auto set = ParseDeviceTime(device.State("clock"))) return *set;
    }
    timeval now;
    gettimeofday(&now, nullptr);
    tm local;
    localtime_r(&now.tv_sec, &local);
    return FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<unsigned>(now.tv_usec / 1000));
}

bool SetDeviceClock(Device& device, const SYSTEMTIME& time) { return device.SetState("clock", FormatDeviceTime(time)); }

