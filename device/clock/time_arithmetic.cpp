/*
 * Converts between calendar fields, 100 ns file times, variant dates and text, mostly by way of
 * one number: the days since 1970-01-01. DaysFromCivil and CivilFromDays are each other's inverse,
 * and the two epoch constants shift their count to the start of file times or of variant dates.
 * The conversions and parsers check ranges and return nothing for a value outside them, while
 * FromFields and FormatDeviceTime take their fields as they come. ParseDuration stands apart and
 * adds up plain seconds.
 */
#include "device/clock/time_arithmetic.h"

#include <cmath>
#include <cstdio>

using platform::FILETIME;
using platform::SYSTEMTIME;
using platform::WORD;

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksPerMilli = 10000;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays1601 = 134774;
// Days from 1899-12-30 (day 0 of variant dates) to 1970-01-01.
constexpr std::int64_t kEpochDaysVariant = 25569;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day comes last in its year.
    y -= m <= 2;
    // Integer division rounds toward zero, so a negative year is moved down by 399 first: year -1
    // must land in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: April
    // is 1, and 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t* y, unsigned* m, unsigned* d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, or the last day of a leap year would spill
    // into the next one. Day 1460, a 29 February, gives (1460 - 1) / 365 = 3, still the fourth
    // year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table unchecked.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

SYSTEMTIME FromFields(std::int64_t y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, unsigned ms) {
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    t.wMilliseconds = static_cast<WORD>(ms);
    std::int64_t days = DaysFromCivil(y, mo, d);
    // The remainder is negative before 1970, hence the added 7: day -1 gives (-1 + 7 + 4) % 7 = 3,
    // a Wednesday, with Sunday as 0.
    t.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    return t;
}

std::optional<FILETIME> ToFileTime(const SYSTEMTIME& t) {
    // The month is tested before DaysInMonth uses it as an index, so keep this order. The limit on
    // the year also keeps the tick count within a signed 64-bit number. wDayOfWeek is not looked
    // at.
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
        t.wMilliseconds > 999) {
        return std::nullopt;
    }
    std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) + kEpochDays1601;
    std::int64_t seconds = days * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
    return static_cast<FILETIME>(seconds * kTicksPerSecond + t.wMilliseconds * kTicksPerMilli);
}

std::optional<SYSTEMTIME> ToSystemTime(FILETIME time) {
    if (time >= 0x8000000000000000ULL) return std::nullopt;
    std::int64_t ticks = static_cast<std::int64_t>(time);
    std::int64_t seconds = ticks / kTicksPerSecond;
    // What is left below a millisecond is dropped, not rounded.
    unsigned ms = static_cast<unsigned>((ticks % kTicksPerSecond) / kTicksPerMilli);
    std::int64_t days = seconds / 86400 - kEpochDays1601;
    std::int64_t rest = seconds % 86400;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, &y, &m, &d);
    // The largest tick counts reach into 30828, which ToFileTime would refuse on the way back.
    if (y > 30827) return std::nullopt;
    return FromFields(y, m, d, static_cast<unsigned>(rest / 3600), static_cast<unsigned>(rest / 60 % 60),
                      static_cast<unsigned>(rest % 60), ms);
}

std::string FormatDeviceTime(const SYSTEMTIME& t) {
    // Room for any values of the fields, not only those of a real time.
    char text[sizeof "65535-65535-65535 65535:65535:65535"];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
             t.wSecond);
    return text;
}

std::optional<SYSTEMTIME> ParseDeviceTime(const std::string& text) {
    unsigned y, mo, d, h, mi, s = 0;
    int used = 0;
    // %n stores how many characters were read but does not count as a conversion, so a full match
    // returns 5.
    if (std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u%n", &y, &mo, &d, &h, &mi, &used) != 5) return std::nullopt;
    if (text[used] == ':') {
        int more = 0;
        if (std::sscanf(text.c_str() + used, ":%2u%n", &s, &more) != 1) return std::nullopt;
        used += more;
    }
    // Text left over after the time makes the whole string invalid, as in "2024-01-02 03:04x".
    if (static_cast<std::size_t>(used) != text.size()) return std::nullopt;
    if (y < 1601 || y > 30827 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        s > 59) {
        return std::nullopt;
    }
    return FromFields(y, mo, d, h, mi, s, 0);
}

std::optional<SYSTEMTIME> FromVariantDate(double date) {
    // Dates before day 0 count their days backwards but the time of day
    // forwards: -1.25 is 1899-12-29 06:00.
    if (!std::isfinite(date) || date < -657435.0 || date >= 2958466.0) return std::nullopt;
    // Truncation goes toward zero, so -1.25 splits into day -1 and 0.25 of a day, which is 21600
    // seconds or 06:00.
    double whole = std::trunc(date);
    std::int64_t days = static_cast<std::int64_t>(whole);
    std::int64_t seconds = std::llround(std::fabs(date - whole) * 86400.0);
    // Rounding can fill up the day: 1.999999 gives 86400 seconds, which becomes day 2 at 00:00.
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days - kEpochDaysVariant, &y, &m, &d);
    // That carry can turn the last moment of 9999 into the year 10000, which the check on the date
    // itself lets through.
    if (y < 100 || y > 9999) return std::nullopt;
    return FromFields(y, m, d, static_cast<unsigned>(seconds / 3600), static_cast<unsigned>(seconds / 60 % 60),
                      static_cast<unsigned>(seconds % 60), 0);
}

std::optional<double> ToVariantDate(const SYSTEMTIME& t) {
    if (t.wYear < 100 || t.wYear > 9999 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59) {
        return std::nullopt;
    }
    std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) + kEpochDaysVariant;
    double fraction = (t.wHour * 3600 + t.wMinute * 60 + t.wSecond) / 86400.0;
    // Before day 0 the fraction is subtracted, to match FromVariantDate: 1899-12-29 06:00 is -1 -
    // 0.25 = -1.25.
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

std::optional<long long> ParseDuration(const std::string& text) {
    constexpr long long kLimit = 100LL * 366 * 86400;
    long long total = 0;
    std::size_t i = 0;
    if (text.empty()) return std::nullopt;
    while (i < text.size()) {
        long long number = 0;
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            number = number * 10 + (text[i++] - '0');
            // Stopping at the thirteenth digit keeps the number far from overflowing.
            if (++digits > 12) return std::nullopt;
        }
        // Refuses a unit without a number ("h") and a number without a unit ("90").
        if (digits == 0 || i == text.size()) return std::nullopt;
        long long unit = 0;
        switch (text[i++]) {
            case 'w': unit = 7 * 86400; break;
            case 'd': unit = 86400; break;
            case 'h': unit = 3600; break;
            case 'm': unit = 60; break;
            case 's': unit = 1; break;
            default: return std::nullopt;
        }
        // Dividing the limit instead of multiplying the number means the product below cannot
        // overflow. For "1h30m" the total goes from 3600 to 5400.
        if (number > kLimit / unit) return std::nullopt;
        total += number * unit;
        if (total > kLimit) return std::nullopt;
    }
    return total;
}
