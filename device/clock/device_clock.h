// The device clock and the platform's calendar arithmetic.
//
// The clock either follows the host's local time or stands at a time that
// was set (state "clock": "follow" or "YYYY-MM-DD HH:MM:SS"), and is moved on
// only when told. File times count 100 ns since 1601-01-01 in local time.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

class Device;

platform::SYSTEMTIME DeviceLocalTime(const Device& device);
bool DeviceClockFollowsHost(const Device& device);
// Stops the clock at `time` (to the second).
bool SetDeviceClock(Device& device, const platform::SYSTEMTIME& time);

std::optional<platform::FILETIME> ToFileTime(const platform::SYSTEMTIME& time);
std::optional<platform::SYSTEMTIME> ToSystemTime(platform::FILETIME time);

// Variant dates (days since 1899-12-30, the time of day as the fraction),
// to the second, for the years 100 to 9999.
std::optional<platform::SYSTEMTIME> FromVariantDate(double date);
std::optional<double> ToVariantDate(const platform::SYSTEMTIME& time);

// "YYYY-MM-DD HH:MM:SS"
std::string FormatDeviceTime(const platform::SYSTEMTIME& time);
// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS"; nothing for anything else or
// a date that does not exist.
std::optional<platform::SYSTEMTIME> ParseDeviceTime(const std::string& text);

// A duration as one or more NUMBER UNIT pairs, units w d h m s ("90s",
// "1h30m", "3w"), in seconds; nothing for anything else or more than 100
// years.
std::optional<long long> ParseDuration(const std::string& text);
