// The platform's calendar arithmetic: system times, file times (100 ns since
// 1601-01-01), variant dates and the device's text forms of times. Plain
// arithmetic on no device, so that the calendar module carries it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/types.h"

std::optional<platform::FILETIME> ToFileTime(const platform::SYSTEMTIME& time);
std::optional<platform::SYSTEMTIME> ToSystemTime(platform::FILETIME time);
// A system time of fields already checked, with its day of the week.
platform::SYSTEMTIME FromFields(std::int64_t year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                                unsigned second, unsigned milliseconds);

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
