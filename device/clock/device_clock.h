// The device clock.
//
// The clock either follows the host's local time or stands at a time that
// was set (state "clock": "follow" or "YYYY-MM-DD HH:MM:SS", with ".mmm"
// when a timer tick left it between two seconds), and is moved on only
// when told. File times count 100 ns since 1601-01-01 in local time; timers
// count device milliseconds since then.
#pragma once

#include <cstdint>
#include <optional>

#include "device/clock/time_arithmetic.h"
#include "platform/types.h"

class Device;

// Milliseconds since 1601-01-01 00:00 of the device's local time.
using DeviceMs = std::int64_t;

platform::SYSTEMTIME DeviceLocalTime(const Device& device);
bool DeviceClockFollowsHost(const Device& device);
// Stops the clock at `time` (to the millisecond).
bool SetDeviceClock(Device& device, const platform::SYSTEMTIME& time);
std::optional<DeviceMs> DeviceNowMs(const Device& device);
std::optional<platform::SYSTEMTIME> DeviceMsToSystemTime(DeviceMs ms);
