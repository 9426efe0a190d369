// The device clock's arithmetic: the calendar's dates as the platform's
// variant dates, and the durations the command line takes.
#include <gtest/gtest.h>

#include "device/clock/device_clock.h"

// Day 0 is 1899-12-30. For negative dates the sign belongs to the whole days only and the fraction
// still counts forward, so -1.25 is the day before at 06:00, and -0.25 is the same moment as 0.25.
// The way back is therefore compared as text and not as a number.
TEST(DeviceClockMath, VariantDatesAndDurations) {
    struct Date {
        double date;
        const char* text;  // null: refused
    } dates[] = {{0.0, "1899-12-30 00:00:00"},   {1.5, "1899-12-31 12:00:00"},  {-1.25, "1899-12-29 06:00:00"},
                 {-0.25, "1899-12-30 06:00:00"}, {46370.4375, "2026-12-14 10:30:00"},
                 {46370.999999999, "2026-12-15 00:00:00"}, {2958465.0, "9999-12-31 00:00:00"},
                 {2958466.0, nullptr},           {-700000.0, nullptr}};
    for (const Date& d : dates) {
        auto time = FromVariantDate(d.date);
        ASSERT_EQ(time.has_value(), d.text != nullptr) << d.date;
        if (!time) continue;
        EXPECT_EQ(FormatDeviceTime(*time), d.text) << d.date;
        auto back = ToVariantDate(*time);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(FormatDeviceTime(*FromVariantDate(*back)), d.text);
    }
    EXPECT_EQ(FromVariantDate(46370.4375)->wDayOfWeek, 1);  // a Monday

    struct Duration {
        const char* text;
        // Zero cannot mark a refusal, since "0s" is a valid duration. The row of 5300 weeks is
        // about 3.2 billion seconds, which fits the type, so a limit on the range refuses it and
        // not an overflow.
        long long seconds;  // -1: refused
    } durations[] = {{"90s", 90},   {"15m", 900},  {"1h30m", 5400}, {"2d", 172800}, {"3w", 1814400},
                     {"0s", 0},     {"", -1},      {"5", -1},       {"h", -1},      {"1x", -1},
                     {"-1h", -1},   {"1h 2m", -1}, {"99999999999999w", -1},          {"5300w", -1}};
    for (const Duration& d : durations) {
        auto seconds = ParseDuration(d.text);
        EXPECT_EQ(seconds.value_or(-1), d.seconds) << d.text;
    }
}
