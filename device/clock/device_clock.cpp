/*
 * Keeps the device's time as text in its "clock" state and converts between that text, calendar
 * fields and device milliseconds. Reading goes through DeviceLocalTime, which takes the set time
 * or the host's; DeviceNowMs builds on it. SetDeviceClock writes the form that ParseClockState
 * reads back, so the two must change together.
 */
#include "device/clock/device_clock.h"

#include <cstdio>
#include <ctime>
#include <sys/time.h>

#include "device/core/device.h"

using platform::FILETIME;
using platform::SYSTEMTIME;

namespace {

constexpr FILETIME kFileTimeMillisecond = 10000;

// "YYYY-MM-DD HH:MM:SS", with ".mmm" after it when a timer tick left the
// clock between two seconds.
std::optional<SYSTEMTIME> ParseClockState(const std::string& text) {
    std::size_t dot = text.find('.');
    auto time = ParseDeviceTime(text.substr(0, dot));
    if (!time || dot == std::string::npos) return time;
    unsigned ms = 0;
    int used = 0;
    // Exactly three characters must follow the dot and all be consumed: ".070" gives 70, while
    // ".07" and ".07x" are refused.
    if (text.size() != dot + 4 || std::sscanf(text.c_str() + dot, ".%3u%n", &ms, &used) != 1 || used != 4) {
        return std::nullopt;
    }
    time->wMilliseconds = static_cast<platform::WORD>(ms);
    return time;
}

}  // namespace

bool DeviceClockFollowsHost(const Device& device) { return device.State("clock", "follow") == "follow"; }

SYSTEMTIME DeviceLocalTime(const Device& device) {
    if (!DeviceClockFollowsHost(device)) {
        // A set time that does not parse falls through to the host's time.
        if (auto set = ParseClockState(device.State("clock"))) return *set;
    }
    timeval now;
    gettimeofday(&now, nullptr);
    tm local;
    localtime_r(&now.tv_sec, &local);
    // The host may report second 60 for a leap second; it is held at 59.
    return FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<unsigned>(now.tv_usec / 1000));
}

bool SetDeviceClock(Device& device, const SYSTEMTIME& time) {
    std::string text = FormatDeviceTime(time);
    // Whole seconds get no suffix; 7 ms becomes ".007".
    if (time.wMilliseconds) {
        char ms[8];
        std::snprintf(ms, sizeof ms, ".%03u", static_cast<unsigned>(time.wMilliseconds % 1000));
        text += ms;
    }
    return device.SetState("clock", text);
}

std::optional<DeviceMs> DeviceNowMs(const Device& device) {
    auto now = ToFileTime(DeviceLocalTime(device));
    if (!now) return std::nullopt;
    return static_cast<DeviceMs>(*now / kFileTimeMillisecond);
}

std::optional<SYSTEMTIME> DeviceMsToSystemTime(DeviceMs ms) {
    if (ms < 0) return std::nullopt;
    return ToSystemTime(static_cast<FILETIME>(ms) * kFileTimeMillisecond);
}
