// The device clock.
//
// The clock either follows the host's local time or stands at a time that
// was set (state "clock": "follow" or "YYYY-MM-DD HH:MM:SS"), and is moved on
// only when told. File times count 100 ns since 1601-01-01 in local time.
#pragma once

#include "device/clock/time_arithmetic.h"
#include "platform/types.h"

class Device;

platform::SYSTEMTIME DeviceLocalTime(const Device& device);
bool DeviceClockFollowsHost(const Device& device);
// Stops the clock at `time` (to the second).
bool SetDeviceClock(Device& device, const platform::SYSTEMTIME& time);
