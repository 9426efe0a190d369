// A zone a calendar defines, its yearly observances started later by whole
// cycles of the calendar, converts every time of the year it was started
// later for, and after, as the zone as defined: zones of the shapes calendar
// programs export (from 1601, from 1970, with rules that changed since).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/calendar/zone_later_start.h"

namespace {

// One observance: its kind, start, rule ("" for none) and offsets.
struct ObservanceRow {
    const char* kind;
    const char* start;
    const char* rule;
    const char* from;
    const char* to;
};

std::string Zone(const char* tzid, std::initializer_list<ObservanceRow> observances) {
    std::string text = std::string("BEGIN:VTIMEZONE\r\nTZID:") + tzid + "\r\n";
    for (const ObservanceRow& o : observances) {
        text += std::string("BEGIN:") + o.kind + "\r\nDTSTART:" + o.start + "\r\n";
        if (*o.rule) text += std::string("RRULE:") + o.rule + "\r\n";
        text += std::string("TZOFFSETFROM:") + o.from + "\r\nTZOFFSETTO:" + o.to + "\r\nEND:" + o.kind + "\r\n";
    }
    return text + "END:VTIMEZONE\r\n";
}

struct ZoneCase {
    const char* name;
    std::string definition;
    int year;
    std::vector<int> starts;  // the observances' later starts, none when none moves
    // Whether the observances start on their rules' days, so that a moved
    // one converts as defined from the start of the year it moved to (a
    // move by anything but whole cycles lands off them).
    bool onRuleDays = false;
};

const std::string kWestEurope1601 = Zone(
    "W. Europe Standard Time",
    {{"STANDARD", "16010101T030000", "FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10", "+0200", "+0100"},
     {"DAYLIGHT", "16010101T020000", "FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3", "+0100", "+0200"}});
const std::string kEastern1601 = Zone(
    "Eastern Standard Time",
    {{"STANDARD", "16011104T020000", "FREQ=YEARLY;BYDAY=1SU;BYMONTH=11", "-0400", "-0500"},
     {"DAYLIGHT", "16010311T020000", "FREQ=YEARLY;BYDAY=2SU;BYMONTH=3", "-0500", "-0400"}});
// Summer time's first changes fall on the rule's days (the last Sundays of
// March and October 1970): a start moved by anything but whole cycles is a
// change of its own on another day.
const std::string kBerlin1970 = Zone(
    "Europe/Berlin",
    {{"DAYLIGHT", "19700329T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "+0100", "+0200"},
     {"STANDARD", "19701025T030000", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", "+0200", "+0100"}});
// Summer time moved from April to March in 2007: rules that end, one change
// of its own, and the rules of today.
const std::string kNewYork = Zone(
    "America/New_York",
    {{"DAYLIGHT", "19870405T020000", "FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z", "-0500", "-0400"},
     {"STANDARD", "19701025T020000", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z", "-0400", "-0500"},
     {"DAYLIGHT", "19740106T020000", "", "-0500", "-0400"},
     {"DAYLIGHT", "20070311T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "-0500", "-0400"},
     {"STANDARD", "20071104T020000", "FREQ=YEARLY;BYMONTH=11;BYDAY=1SU", "-0400", "-0500"}});
// Rules from 1601 that ended in 1995, new ones from 1996: those that ended
// cannot start in a year after their end.
const std::string kChangedIn1996 = Zone(
    "E. Europe Standard Time",
    {{"STANDARD", "16010101T030000", "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=9;UNTIL=19950924T010000Z", "+0300", "+0200"},
     {"DAYLIGHT", "16010101T020000", "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3;UNTIL=19950326T000000Z", "+0200", "+0300"},
     {"STANDARD", "19961027T040000", "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10", "+0300", "+0200"},
     {"DAYLIGHT", "19960331T030000", "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3", "+0200", "+0300"}});
// Summer time ended in 2011 for good: rules that end within the years a
// move would pass over.
const std::string kSummerTimeEnded = Zone(
    "Ended",
    {{"STANDARD", "19701025T030000", "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10;UNTIL=20101031T000000Z", "+0500", "+0400"},
     {"DAYLIGHT", "19700329T020000", "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3;UNTIL=20110327T000000Z", "+0400", "+0500"},
     {"STANDARD", "20111030T020000", "", "+0500", "+0400"}});
// Rules of another interval or with a count stay where they start.
const std::string kEveryThirdYear = Zone(
    "Every third year",
    {{"STANDARD", "19701025T030000", "FREQ=YEARLY;INTERVAL=3;BYMONTH=10;BYDAY=-1SU", "+0200", "+0100"},
     {"DAYLIGHT", "19700329T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;COUNT=100", "+0100", "+0200"}});

icaltimezone* ZoneOf(icalcomponent* definition) {
    icaltimezone* zone = icaltimezone_new();
    EXPECT_TRUE(icaltimezone_set_component(zone, definition));
    return zone;
}

// The year each observance starts in.
std::vector<int> OwnStarts(icalcomponent* definition) {
    std::vector<int> years;
    for (icalcomponent* c = icalcomponent_get_first_component(definition, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(definition, ICAL_ANY_COMPONENT)) {
        years.push_back(icalproperty_get_dtstart(icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)).year);
    }
    return years;
}

std::string Written(const icaltimetype& t) {
    return std::string(icaltime_as_ical_string(t)) + (t.is_daylight ? " summer" : "");
}

}  // namespace

TEST(ZoneLaterStart, ConvertsAsTheZoneAsDefined) {
    const std::vector<ZoneCase> cases = {
        {"from 1601, 2019", kWestEurope1601, 2019, {2007, 2007}},
        {"from 1601, 2040", kWestEurope1601, 2040, {2035, 2035}},
        {"from 1601, a century on", kWestEurope1601, 2150, {2142, 2142}},
        {"from 1601, 2026", kEastern1601, 2026, {2018, 2018}, true},
        {"from 1970, 2019", kBerlin1970, 2019, {2015, 2015}, true},
        {"from 1970, 2026", kBerlin1970, 2026, {2015, 2015}, true},
        {"from 1970, 2040", kBerlin1970, 2040, {2026, 2026}, true},
        {"rules that changed, 2040", kNewYork, 2040, {1987, 1970, 1974, 2035, 2035}, true},
        {"rules that ended before the years skipped", kChangedIn1996, 2026, {}},
        {"rules that ended before the years skipped, later", kChangedIn1996, 2030, {1601, 1601, 2024, 2024}, true},
        {"summer time ended", kSummerTimeEnded, 2040, {}, true},
        {"other intervals and counts", kEveryThirdYear, 2040, {}},
    };
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        icalcomponent* definition = icalcomponent_new_from_string(c.definition.c_str());
        ASSERT_TRUE(definition);
        std::vector<int> starts = LaterObservanceStarts(definition, c.year);
        EXPECT_EQ(starts, c.starts);
        // Where nothing moves, the zone is compared with its own copy: a move
        // where none belongs shows in the answers too.
        std::vector<int> own = OwnStarts(definition);
        icaltimezone* later = ZoneOf(ZoneWithObservanceStarts(definition, starts.empty() ? own : starts));
        icaltimezone* defined = ZoneOf(definition);
        // Every hour (at half past, when clocks go forward and back) of the
        // years around the year asked about and after each moved start.
        std::vector<int> years = {c.year - 1, c.year, c.year + 1};
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (starts[i] != own[i]) years.push_back(starts[i] + 1);
            if (starts[i] != own[i] && c.onRuleDays) years.push_back(starts[i]);
        }
        int differences = 0;
        for (int year : years) {
            icaltimetype t = icaltime_null_time();
            t.year = year;
            t.month = t.day = 1;
            t.minute = 30;
            for (; t.year == year && differences < 5; icaltime_adjust(&t, 0, 1, 0, 0)) {
            icaltimetype local = t, fromUtc = t;
            icaltimetype expectedLocal = t, expectedFromUtc = t;
            icaltimezone_convert_time(&local, later, utc);
            icaltimezone_convert_time(&expectedLocal, defined, utc);
            icaltimezone_convert_time(&fromUtc, utc, later);
            icaltimezone_convert_time(&expectedFromUtc, utc, defined);
            if (Written(local) != Written(expectedLocal) || Written(fromUtc) != Written(expectedFromUtc)) {
                ++differences;
                ADD_FAILURE() << icaltime_as_ical_string(t) << ": " << Written(local) << " / " << Written(fromUtc)
                              << ", as defined " << Written(expectedLocal) << " / " << Written(expectedFromUtc);
            }
            }
        }
        icaltimezone_free(defined, 1);
        icaltimezone_free(later, 1);
    }
}
