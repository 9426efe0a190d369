// The device's calendar model over calendar.ics, as calendar programs and
// servers write it: which occurrence a recurring event stands for at a given
// moment, what a cancelled event and its categories say, which texts are
// taken as a calendar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "device/calendar/device_calendar.h"
#include "device/clock/device_clock.h"
#include "platform/calendar.h"
#include "test_device.h"

namespace {

// A calendar of the given VEVENT bodies, one event each.
std::string Ics(std::initializer_list<std::string> events) {
    std::string text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//model test//EN\n";
    for (const std::string& body : events) text += "BEGIN:VEVENT\n" + body + "END:VEVENT\n";
    return text + "END:VCALENDAR\n";
}

std::unique_ptr<DeviceCalendar> Read(const std::string& text) {
    std::string error;
    auto calendar = DeviceCalendar::FromText(text, &error);
    EXPECT_TRUE(calendar) << error;
    return calendar;
}

// "START - END" of the occurrence the item stands for at `now`, "-" for none.
std::string Served(DeviceCalendar& calendar, int item, const char* now) {
    auto at = ParseDeviceTime(now);
    auto times = calendar.Times(item, *ToFileTime(*at));
    return times ? FormatDeviceTime(times->start) + " - " + FormatDeviceTime(times->end) : "-";
}

struct ServedCase {
    const char* name;
    const char* zone;
    std::string calendar;
    int item;
    const char* now;
    const char* expected;
};

void ExpectServed(const std::vector<ServedCase>& cases) {
    for (const ServedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv zone("TZ", c.zone);  // the host's time zone is the device's
        auto calendar = Read(c.calendar);
        ASSERT_TRUE(calendar);
        EXPECT_EQ(Served(*calendar, c.item, c.now), c.expected);
    }
}

}  // namespace

TEST(CalendarModel, RulesStartedLongAgoServeTheOccurrenceOfTheMoment) {
    ExpectServed({
        {"every minute since weeks", "UTC",
         Ics({"UID:m\nDTSTART:20261101T000000\nDTEND:20261101T000100\nRRULE:FREQ=MINUTELY\n"}), 0,
         "2026-12-14 09:00:00", "2026-12-14 09:00:00 - 2026-12-14 09:01:00"},
        {"every minute since weeks, a moment", "UTC", Ics({"UID:m\nDTSTART:20261101T000000\nRRULE:FREQ=MINUTELY\n"}),
         0, "2026-12-14 09:00:00", "2026-12-14 09:01:00 - 2026-12-14 09:01:00"},
        {"every 7 seconds, in step", "UTC", Ics({"UID:s\nDTSTART:20261101T000000\nRRULE:FREQ=SECONDLY;INTERVAL=7\n"}),
         0, "2026-12-14 09:00:00", "2026-12-14 09:00:04 - 2026-12-14 09:00:04"},
        {"every 7 minutes, in step", "UTC",
         Ics({"UID:m\nDTSTART:20261101T000000\nDTEND:20261101T000500\nRRULE:FREQ=MINUTELY;INTERVAL=7\n"}), 0,
         "2026-12-14 09:00:00", "2026-12-14 09:01:00 - 2026-12-14 09:06:00"},
        {"every minute of nine o'clock", "UTC",
         Ics({"UID:m\nDTSTART:20261101T000000\nDTEND:20261101T000100\nRRULE:FREQ=MINUTELY;BYHOUR=9\n"}), 0,
         "2026-12-14 12:00:00", "2026-12-15 09:00:00 - 2026-12-15 09:01:00"},
        {"every 7th hour from 11:00, in step", "UTC",
         Ics({"UID:h\nDTSTART:20261201T110000\nDTEND:20261201T120000\nRRULE:FREQ=HOURLY;INTERVAL=7\n"}), 0,
         "2026-12-14 09:00:00", "2026-12-14 14:00:00 - 2026-12-14 15:00:00"},
        {"every 2nd hour from 11:00 today, before it", "UTC",
         Ics({"UID:h\nDTSTART:20261214T110000\nDTEND:20261214T113000\nRRULE:FREQ=HOURLY;INTERVAL=2\n"}), 0,
         "2026-12-14 09:00:00", "2026-12-14 11:00:00 - 2026-12-14 11:30:00"},
        {"every 2nd hour from 11:00 today, after it", "UTC",
         Ics({"UID:h\nDTSTART:20261214T110000\nDTEND:20261214T113000\nRRULE:FREQ=HOURLY;INTERVAL=2\n"}), 0,
         "2026-12-14 12:00:00", "2026-12-14 13:00:00 - 2026-12-14 13:30:00"},
        // New York's odd hours are Berlin's even ones in December.
        {"every 2nd hour in another zone", "Europe/Berlin",
         Ics({"UID:h\nDTSTART;TZID=America/New_York:20261101T110000\nDTEND;TZID=America/New_York:20261101T113000\n"
              "RRULE:FREQ=HOURLY;INTERVAL=2\n"}),
         0, "2026-12-14 16:00:00", "2026-12-14 17:00:00 - 2026-12-14 17:30:00"},
        {"every 3rd day since years", "UTC",
         Ics({"UID:d\nDTSTART:20200101T100000\nDTEND:20200101T110000\nRRULE:FREQ=DAILY;INTERVAL=3\n"}), 0,
         "2026-12-14 09:00:00", "2026-12-16 10:00:00 - 2026-12-16 11:00:00"},
        {"every other Monday and Wednesday", "UTC",
         Ics({"UID:w\nDTSTART:20250106T100000\nDTEND:20250106T110000\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE\n"}),
         0, "2026-12-14 09:00:00", "2026-12-21 10:00:00 - 2026-12-21 11:00:00"},
        {"monthly on the 31st", "UTC", Ics({"UID:mo\nDTSTART:20200131T100000\nRRULE:FREQ=MONTHLY\n"}), 0,
         "2026-11-14 09:00:00", "2026-12-31 10:00:00 - 2026-12-31 10:00:00"},
        {"yearly on the 29th of February", "UTC", Ics({"UID:y\nDTSTART:20000229T100000\nRRULE:FREQ=YEARLY\n"}), 0,
         "2026-12-14 09:00:00", "2028-02-29 10:00:00 - 2028-02-29 10:00:00"},
        {"until passed: its last", "UTC",
         Ics({"UID:u\nDTSTART:20261101T000000\nDTEND:20261101T000100\nRRULE:FREQ=MINUTELY;UNTIL=20261214T083000\n"}), 0,
         "2026-12-14 09:00:00", "2026-12-14 08:30:00 - 2026-12-14 08:31:00"},
        {"until passed long after the last", "UTC",
         Ics({"UID:u\nDTSTART:20200110T100000\nRRULE:FREQ=DAILY;BYMONTH=1;UNTIL=20261201T000000\n"}), 0,
         "2026-12-14 09:00:00", "2026-01-31 10:00:00 - 2026-01-31 10:00:00"},
        {"count ended: its last", "UTC",
         Ics({"UID:c\nDTSTART:20261214T080000\nDTEND:20261214T080100\nRRULE:FREQ=MINUTELY;COUNT=30\n"}), 0,
         "2026-12-14 09:00:00", "2026-12-14 08:29:00 - 2026-12-14 08:30:00"},
        {"count still running", "UTC",
         Ics({"UID:c\nDTSTART:20261201T100000\nDTEND:20261201T110000\nRRULE:FREQ=DAILY;COUNT=30\n"}), 0,
         "2026-12-14 12:00:00", "2026-12-15 10:00:00 - 2026-12-15 11:00:00"},
        // Weeks of minutes are more steps than a count is walked: no stale
        // occurrence stands for it.
        {"count too long to walk to now", "UTC",
         Ics({"UID:c\nDTSTART:20261101T000000\nDTEND:20261101T000100\nRRULE:FREQ=MINUTELY;COUNT=100000\n"}), 0,
         "2026-12-14 09:00:00", "-"},
    });
}

// An all-day event whose rule repeats within a day falls on the days its
// rule reaches, in step with its start however long ago that was (every 36
// hours: two days of three).
TEST(CalendarModel, AllDayRuleOfHoursServesTheDayOfTheMoment) {
    ExpectServed({
        {"every 3 hours from an all-day start", "UTC",
         Ics({"UID:a\nDTSTART;VALUE=DATE:20261224\nDTEND;VALUE=DATE:20261225\nRRULE:FREQ=HOURLY;INTERVAL=3\n"}), 0,
         "2031-07-01 12:00:00", "2031-07-01 00:00:00 - 2031-07-02 00:00:00"},
        {"every 36 hours from an all-day start", "UTC",
         Ics({"UID:a\nDTSTART;VALUE=DATE:20261224\nDTEND;VALUE=DATE:20261225\nRRULE:FREQ=HOURLY;INTERVAL=36\n"}), 0,
         "2031-07-03 12:00:00", "2031-07-04 00:00:00 - 2031-07-05 00:00:00"},
    });
}

// A rule whose days exist in none of the months it visits stands for its
// start alone (libical would search thousands of years for a day first);
// rules whose days are rare but do come are served at them.
TEST(CalendarModel, RulesOfDaysThatNeverComeServeTheirStart) {
    auto rule = [](const char* start, const char* rrule) {
        return Ics({std::string("UID:r\nDTSTART:") + start + "\nRRULE:" + rrule + "\n"});
    };
    const char* now = "2026-12-14 09:00:00";
    ExpectServed({
        {"yearly on the 30th of February", "UTC", rule("20260102T100000", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"), 0,
         now, "2026-01-02 10:00:00 - 2026-01-02 10:00:00"},
        {"monthly on the 31st of April", "UTC", rule("20260102T100000", "FREQ=MONTHLY;BYMONTH=4;BYMONTHDAY=-31"), 0,
         now, "2026-01-02 10:00:00 - 2026-01-02 10:00:00"},
        {"every minute of the 30th of February", "UTC",
         rule("20260102T100000", "FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30"), 0, now,
         "2026-01-02 10:00:00 - 2026-01-02 10:00:00"},
        {"the 29th of February every 4th year from 2025", "UTC",
         rule("20250102T100000", "FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29"), 0, now,
         "2025-01-02 10:00:00 - 2025-01-02 10:00:00"},
        {"February every 12th month from January", "UTC",
         rule("20260110T100000", "FREQ=MONTHLY;INTERVAL=12;BYMONTH=2"), 0, now,
         "2026-01-10 10:00:00 - 2026-01-10 10:00:00"},
        {"the 6th Monday of a month", "UTC", rule("20260102T100000", "FREQ=MONTHLY;BYDAY=6MO"), 0, now,
         "2026-01-02 10:00:00 - 2026-01-02 10:00:00"},
        {"the 6th of a month's Mondays", "UTC", rule("20260102T100000", "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6"), 0, now,
         "2026-01-02 10:00:00 - 2026-01-02 10:00:00"},
        {"the 2nd of its one day a year", "UTC", rule("20260102T100000", "FREQ=YEARLY;BYSETPOS=2"), 0, now,
         "2026-01-02 10:00:00 - 2026-01-02 10:00:00"},
        // A place among a month's weekdays means nothing to a rule of days
        // or hours: libical lets no day through.
        {"daily on the last Sunday of March", "UTC", rule("20260102T100000", "FREQ=DAILY;BYMONTH=3;BYDAY=-1SU"), 0,
         now, "2026-01-02 10:00:00 - 2026-01-02 10:00:00"},
        {"hourly on the first Monday", "UTC", rule("20260102T100000", "FREQ=HOURLY;BYDAY=1MO"), 0, now,
         "2026-01-02 10:00:00 - 2026-01-02 10:00:00"},
        // Rare days that do come.
        {"the 29th of February every 4th year from 2024", "UTC",
         rule("20240229T100000", "FREQ=YEARLY;INTERVAL=4"), 0, now, "2028-02-29 10:00:00 - 2028-02-29 10:00:00"},
        {"February every 12th month from February", "UTC",
         rule("20260210T100000", "FREQ=MONTHLY;INTERVAL=12;BYMONTH=2"), 0, now,
         "2027-02-10 10:00:00 - 2027-02-10 10:00:00"},
        {"the 5th Monday of a month", "UTC", rule("20260102T100000", "FREQ=MONTHLY;BYDAY=5MO"), 0, now,
         "2027-03-29 10:00:00 - 2027-03-29 10:00:00"},
        {"daily on the first Monday or on Tuesdays", "UTC", rule("20260102T100000", "FREQ=DAILY;BYDAY=1MO,TU"), 0,
         now, "2026-12-15 10:00:00 - 2026-12-15 10:00:00"},
        {"weekly on the last Sunday (libical takes every Sunday)", "UTC",
         rule("20260102T100000", "FREQ=WEEKLY;BYDAY=-1SU"), 0, now, "2026-12-20 10:00:00 - 2026-12-20 10:00:00"},
        {"the 2nd of the start's day in January and March", "UTC",
         rule("20260102T100000", "FREQ=YEARLY;BYMONTH=1,3;BYSETPOS=2"), 0, now,
         "2027-03-02 10:00:00 - 2027-03-02 10:00:00"},
        {"the last of a month's Mondays", "UTC", rule("20260102T100000", "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1"), 0,
         now, "2026-12-28 10:00:00 - 2026-12-28 10:00:00"},
        {"the 31st of the months that have one", "UTC",
         rule("20260102T100000", "FREQ=YEARLY;BYMONTH=2,4,12;BYMONTHDAY=31"), 0, now,
         "2026-12-31 10:00:00 - 2026-12-31 10:00:00"},
    });
}

// A walk looks for the next occurrence as many of the rule's periods ahead
// as it may take steps (20,000: two weeks of minutes, 55 years of days),
// and one calendar's walks pass so many periods together: libical tries
// every period of a rule whose filters let few through.
TEST(CalendarModel, WalkLooksAheadAsManyPeriodsAsItMayTakeSteps) {
    const std::string march = "UID:m\nDTSTART:20260101T000000\nDTEND:20260101T000100\nRRULE:FREQ=MINUTELY;BYMONTH=3\n";
    const std::string january = "UID:d\nDTSTART:20200101T100000\nRRULE:FREQ=DAILY;BYMONTH=1\n";
    ExpectServed({
        {"every minute of March, in March", "UTC", Ics({march}), 0, "2026-03-10 09:00:00",
         "2026-03-10 09:00:00 - 2026-03-10 09:01:00"},
        {"every minute of March, in April: eleven months of minutes ahead", "UTC", Ics({march}), 0,
         "2026-04-10 09:00:00", "-"},
        {"every day of January, in February", "UTC", Ics({january}), 0, "2026-02-10 09:00:00",
         "2027-01-01 10:00:00 - 2027-01-01 10:00:00"},
    });

    // Twenty walks of two weeks of minutes each spend the calendar's steps.
    ScopedEnv zone("TZ", "UTC");
    std::initializer_list<std::string> events = {march, march, march, march, march, march, march,
                                                 march, march, march, march, march, march, march,
                                                 march, march, march, march, march, march, january};
    auto calendar = Read(Ics(events));
    ASSERT_TRUE(calendar);
    for (int item = 0; item < 20; ++item) EXPECT_EQ(Served(*calendar, item, "2026-04-10 09:00:00"), "-");
    EXPECT_EQ(Served(*calendar, 20, "2026-04-10 09:00:00"), "-");
    EXPECT_EQ(Served(*Read(Ics({january})), 0, "2026-04-10 09:00:00"), "2027-01-01 10:00:00 - 2027-01-01 10:00:00");
}

TEST(CalendarModel, TakenOutFirstOccurrenceIsNotServed) {
    const std::string weekly = "UID:weekly\nDTSTART:20261214T100000\nDTEND:20261214T110000\nRRULE:FREQ=WEEKLY\n";
    const std::string moved = "UID:weekly\nRECURRENCE-ID:20261214T100000\nDTSTART:20261215T150000\n"
                              "DTEND:20261215T160000\n";
    const std::string zoned = "UID:ny\nDTSTART;TZID=America/New_York:20261214T100000\n"
                              "DTEND;TZID=America/New_York:20261214T110000\nRRULE:FREQ=WEEKLY\n";
    ExpectServed({
        {"deleted, still ahead", "UTC", Ics({weekly + "EXDATE:20261214T100000\n"}), 0, "2026-12-14 09:00:00",
         "2026-12-21 10:00:00 - 2026-12-21 11:00:00"},
        {"deleted, in its hour", "UTC", Ics({weekly + "EXDATE:20261214T100000\n"}), 0, "2026-12-14 10:30:00",
         "2026-12-21 10:00:00 - 2026-12-21 11:00:00"},
        {"deleted in the series' zone", "Europe/Berlin",
         Ics({zoned + "EXDATE;TZID=America/New_York:20261214T100000\n"}), 0, "2026-12-14 15:00:00",
         "2026-12-21 16:00:00 - 2026-12-21 17:00:00"},
        {"moved, still ahead", "UTC", Ics({weekly, moved}), 0, "2026-12-14 09:00:00",
         "2026-12-21 10:00:00 - 2026-12-21 11:00:00"},
        {"moved, in its hour", "UTC", Ics({weekly, moved}), 0, "2026-12-14 10:30:00",
         "2026-12-21 10:00:00 - 2026-12-21 11:00:00"},
        {"the moved one at its new time", "UTC", Ics({weekly, moved}), 1, "2026-12-14 09:00:00",
         "2026-12-15 15:00:00 - 2026-12-15 16:00:00"},
        {"every occurrence deleted", "UTC",
         Ics({"UID:once\nDTSTART:20261214T100000\nRRULE:FREQ=DAILY;COUNT=2\nEXDATE:20261214T100000,20261215T100000\n"}),
         0, "2026-12-14 09:00:00", "-"},
    });
}

TEST(CalendarModel, ReplacedDayOfAnAllDaySeriesMatchesInEveryZone) {
    // A server writes the replaced and the deleted day as midnight in its
    // own zone.
    std::string calendar = Ics({"UID:allday\nDTSTART;VALUE=DATE:20261207\nDTEND;VALUE=DATE:20261208\n"
                                "RRULE:FREQ=WEEKLY\nEXDATE;TZID=Europe/Berlin:20261221T000000\n",
                                "UID:allday\nRECURRENCE-ID;TZID=Europe/Berlin:20261214T000000\n"
                                "DTSTART;VALUE=DATE:20261215\nDTEND;VALUE=DATE:20261216\n"});
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Asia/Tokyo", "Pacific/Auckland"}) {
        ExpectServed({
            {zone, zone, calendar, 0, "2026-12-13 12:00:00", "2026-12-28 00:00:00 - 2026-12-29 00:00:00"},
            {zone, zone, calendar, 1, "2026-12-13 12:00:00", "2026-12-15 00:00:00 - 2026-12-16 00:00:00"},
        });
    }
}

TEST(CalendarModel, RdateOccurrencesAreServed) {
    const std::string single = "UID:r\nDTSTART:20261201T100000\nDTEND:20261201T110000\n";
    const std::string mondays = "UID:r\nDTSTART:20261207T100000\nDTEND:20261207T110000\nRRULE:FREQ=WEEKLY\n";
    ExpectServed({
        {"the next one", "UTC", Ics({single + "RDATE:20261215T100000,20261220T100000\n"}), 0, "2026-12-14 12:00:00",
         "2026-12-15 10:00:00 - 2026-12-15 11:00:00"},
        {"after all: the last", "UTC", Ics({single + "RDATE:20261215T100000,20261220T100000\n"}), 0,
         "2026-12-21 12:00:00", "2026-12-20 10:00:00 - 2026-12-20 11:00:00"},
        {"before the rule's next", "UTC", Ics({mondays + "RDATE:20261216T140000\n"}), 0, "2026-12-14 12:00:00",
         "2026-12-16 14:00:00 - 2026-12-16 15:00:00"},
        {"the rule's next before it", "UTC", Ics({mondays + "RDATE:20261223T140000\n"}), 0, "2026-12-14 12:00:00",
         "2026-12-21 10:00:00 - 2026-12-21 11:00:00"},
        {"a period, of its own length", "UTC", Ics({single + "RDATE;VALUE=PERIOD:20261215T140000/PT30M\n"}), 0,
         "2026-12-14 12:00:00", "2026-12-15 14:00:00 - 2026-12-15 14:30:00"},
        {"in a named zone", "UTC", Ics({single + "RDATE;TZID=America/New_York:20261215T090000\n"}), 0,
         "2026-12-14 12:00:00", "2026-12-15 14:00:00 - 2026-12-15 15:00:00"},
        {"deleted", "UTC", Ics({single + "RDATE:20261215T100000\nEXDATE:20261215T100000\n"}), 0,
         "2026-12-14 12:00:00", "2026-12-01 10:00:00 - 2026-12-01 11:00:00"},
    });
}

TEST(CalendarModel, CancelledEventIsAFreeCancelledMeeting) {
    const std::string meeting = "DTSTART:20261214T100000\nDTEND:20261214T110000\nORGANIZER:mailto:boss@example.org\n"
                                "TRANSP:OPAQUE\nX-MICROSOFT-CDO-BUSYSTATUS:BUSY\n";
    auto calendar = Read(Ics({"UID:a\n" + meeting + "STATUS:CANCELLED\n", "UID:b\n" + meeting + "STATUS:CONFIRMED\n",
                              "UID:c\nDTSTART:20261214T100000\nSTATUS:CANCELLED\n"}));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->MeetingStatus(0), platform::olMeetingCanceled);
    EXPECT_EQ(calendar->BusyStatus(0), platform::olFree);
    EXPECT_EQ(calendar->MeetingStatus(1), platform::olMeeting);
    EXPECT_EQ(calendar->BusyStatus(1), platform::olBusy);
    EXPECT_EQ(calendar->MeetingStatus(2), platform::olMeetingCanceled);
    EXPECT_EQ(calendar->BusyStatus(2), platform::olFree);
}

TEST(CalendarModel, TextAfterTheCalendarsEnd) {
    const std::string calendar = Ics({"UID:a\nDTSTART:20261214T100000\nSUMMARY:Plan\n"});
    struct Case {
        const char* name;
        std::string text;
        bool taken;
    } cases[] = {
        {"a line after it", calendar + "X-WRITTEN-BY:some program\n", true},
        {"lines and blanks after it", calendar + "\n  \nsomething\r\n\r\n", true},
        {"in other case", "begin:vcalendar\nversion:2.0\nbegin:vevent\nuid:a\ndtstart:20261214T100000\n"
                          "summary:Plan\nend:vevent\nend:vcalendar\ntrailer\n", true},
        {"another calendar, cut short", calendar + "BEGIN:VCALENDAR\nVERSION:2.0\n", false},
        {"no end at all", calendar.substr(0, calendar.size() - 14), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto read = DeviceCalendar::FromText(c.text, &error);
        ASSERT_EQ(read != nullptr, c.taken) << error;
        if (c.taken) {
            ASSERT_EQ(read->Count(), 1);
            EXPECT_EQ(read->Summary(0), "Plan");
        } else {
            EXPECT_NE(error.find("cut short"), std::string::npos) << error;
        }
    }
}

TEST(CalendarModel, EscapedCommaStaysInItsCategory) {
    auto calendar = Read(Ics({"UID:a\nDTSTART:20261214T100000\nCATEGORIES:Work\\, Home,Travel\nCATEGORIES:Errands\n"}));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->Categories(0), "Work, Home, Travel, Errands");
    // Written back with one more event, it is still one category.
    DeviceCalendar::NewEvent added;
    added.start = *ParseDeviceTime("2026-12-15 10:00");
    added.end = *ParseDeviceTime("2026-12-15 11:00");
    std::string written = calendar->WithEvent(added);
    EXPECT_NE(written.find("Work\\, Home"), std::string::npos) << written;
    auto reread = Read(written);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Categories(0), "Work, Home, Travel, Errands");
}

// Values outside a property's list, of events and of the calendar alike,
// are written back as they were read: an empty value would lose them.
TEST(CalendarModel, ValuesOutsideTheirListAreWrittenBackAsRead) {
    std::string text = Ics({"UID:a\nDTSTART:20261214T100000\nCLASS:X-INTERNAL\nSTATUS:X-ON-HOLD\nTRANSP:X-SEMI\n"
                            "X-CUSTOM;X-PARAM=1:kept\nBEGIN:VALARM\nACTION:X-BLINK\nTRIGGER:-PT5M\nEND:VALARM\n",
                            "UID:b\nDTSTART:20261214T120000\nCLASS:PRIVATE\nSTATUS:X-MOVED\n"});
    text.insert(text.find("BEGIN:VEVENT"), "METHOD:X-SHARE\n");
    auto calendar = Read(text);
    ASSERT_TRUE(calendar);
    DeviceCalendar::NewEvent added;
    added.start = *ParseDeviceTime("2026-12-15 10:00");
    added.end = *ParseDeviceTime("2026-12-15 11:00");
    std::string written = calendar->WithEvent(added);
    for (const char* line : {"METHOD:X-SHARE\r\n", "CLASS:X-INTERNAL\r\n", "STATUS:X-ON-HOLD\r\n", "TRANSP:X-SEMI\r\n",
                             "X-CUSTOM;X-PARAM=1:kept\r\n", "ACTION:X-BLINK\r\n", "CLASS:PRIVATE\r\n",
                             "STATUS:X-MOVED\r\n"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
    }
    auto reread = Read(written);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->Count(), 3);
    EXPECT_EQ(reread->BusyStatus(0), calendar->BusyStatus(0));
    EXPECT_EQ(reread->MeetingStatus(1), calendar->MeetingStatus(1));
}

// A zone whose summer time "starts" every minute is no zone: its rule is not
// expanded (which would take gigabytes), the change happens once, at its start.
TEST(CalendarModel, ZoneRuleOfEveryMinuteIsTakenAsOneChange) {
    const std::string zone =
        "BEGIN:VTIMEZONE\nTZID:Zone\n"
        "BEGIN:STANDARD\nDTSTART:19701025T030000\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\n"
        "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
        "BEGIN:DAYLIGHT\nDTSTART:19700329T020000\nRRULE:FREQ=MINUTELY\n"
        "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n"
        "END:VTIMEZONE\n";
    const std::string event = "UID:a@x\nDTSTAMP:20261101T000000Z\n"
                              "DTSTART;TZID=Zone:20260701T100000\nDTEND;TZID=Zone:20260701T110000\n";
    std::string text = Ics({event});
    std::string nested = text;
    text.insert(text.find("BEGIN:VEVENT"), zone);
    // A zone inside the event, where libical finds it too: winter time
    // "starts" every day of 2026, so taken as it stands, 1 July would be
    // winter time (+01:00); taken as the one change on 1 January, summer
    // time from March holds (+02:00).
    const std::string daily = "BEGIN:VTIMEZONE\nTZID:Zone\n"
                              "BEGIN:STANDARD\nDTSTART:20260101T030000\nRRULE:FREQ=DAILY\n"
                              "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
                              "BEGIN:DAYLIGHT\nDTSTART:19700329T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\n"
                              "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n"
                              "END:VTIMEZONE\n";
    nested.insert(nested.find("END:VEVENT"), daily);
    // The same zone before the calendar: libical reads the file as a list
    // of both and finds the zone there too.
    std::string outside = daily + Ics({event});
    ExpectServed({{"summer time once, in 1970", "UTC", text, 0, "2026-07-01 08:00",
                   "2026-07-01 09:00:00 - 2026-07-01 10:00:00"},
                  {"winter time once, in 2026, the zone inside the event", "UTC", nested, 0, "2026-07-01 07:00",
                   "2026-07-01 08:00:00 - 2026-07-01 09:00:00"},
                  {"winter time once, in 2026, the zone before the calendar", "UTC", outside, 0, "2026-07-01 07:00",
                   "2026-07-01 08:00:00 - 2026-07-01 09:00:00"}});
}

// Calendars that give one zone name different definitions each convert
// their times by their own, read one after the other or open together (a
// zone's changes are worked out once per definition, not once per name).
TEST(CalendarModel, ZoneTimesFollowTheirCalendarsOwnDefinition) {
    auto withZone = [](const std::string& observances) {
        std::string text = Ics({"UID:a@x\nDTSTART;TZID=Office:20270701T100000\nDTEND;TZID=Office:20270701T110000\n"});
        text.insert(text.find("BEGIN:VEVENT"), "BEGIN:VTIMEZONE\nTZID:Office\n" + observances + "END:VTIMEZONE\n");
        return text;
    };
    auto fixed = [](const char* offset) {
        return std::string("BEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:") + offset +
               "\nTZOFFSETTO:" + offset + "\nEND:STANDARD\n";
    };
    const std::string summer = "BEGIN:DAYLIGHT\nDTSTART:20270328T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\n"
                               "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n"
                               "BEGIN:STANDARD\nDTSTART:20271031T030000\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\n"
                               "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n";
    ScopedEnv zone("TZ", "UTC");
    const char* now = "2027-06-01 00:00:00";
    auto west = Read(withZone(fixed("+0100")));
    auto east = Read(withZone(fixed("+0500")));
    auto summerFromThen = Read(withZone(fixed("+0100") + summer));
    ASSERT_TRUE(west && east && summerFromThen);
    EXPECT_EQ(Served(*west, 0, now), "2027-07-01 09:00:00 - 2027-07-01 10:00:00");
    EXPECT_EQ(Served(*east, 0, now), "2027-07-01 05:00:00 - 2027-07-01 06:00:00");
    EXPECT_EQ(Served(*summerFromThen, 0, now), "2027-07-01 08:00:00 - 2027-07-01 09:00:00");
    west.reset();
    for (const auto& [offset, expected] : {std::pair{"+0500", "2027-07-01 05:00:00 - 2027-07-01 06:00:00"},
                                           std::pair{"+0100", "2027-07-01 09:00:00 - 2027-07-01 10:00:00"}}) {
        SCOPED_TRACE(offset);
        auto again = Read(withZone(fixed(offset)));
        ASSERT_TRUE(again);
        EXPECT_EQ(Served(*again, 0, now), expected);
    }
}
