#include "device/calendar/zone_later_start.h"

#include <algorithm>

// libical works a zone's changes out from the start of each observance to a
// few years beyond the time converted, a step through its recurrence rule
// (and ICU) for each year, and looks up a time among the changes around it.
// An observance of one yearly rule (no count, no other interval) falls on
// the same days in every year whatever year it started in; started in a
// later year whose days fall on the same weekdays, it gives the same changes
// from there on, only those before missing. A time is then converted the
// same as long as the changes around it, and the last one before them, lie
// after the latest moved start: the moved starts lie at least kLead years
// before the year asked about, and an observance moves only when its rule
// gives a change within about a year of its moved start (so that a time
// after it has a change of the moved rules before it, not one of the years
// left out). Observances that cannot move (a single change, RDATEs only, a
// count, another interval, a rule that ended) keep their changes as they
// are.

namespace {

// Years before the year asked about that a moved start lies at least: a
// time of the year before that year (a time of the day after New Year in
// UTC) is converted among changes that are at most a year and a few days
// (the greatest offset) after the moved start, with one change of the moved
// observances before them.
constexpr int kLead = 4;

// The most days from a moved start to the first change after it: the
// changes of the year after it (kLead) come later still.
constexpr int kNextChangeDays = 400;

// The Gregorian calendar repeats itself every 400 years; a year of the same
// weekdays (the same New Year's weekday and leap or not) comes within them,
// every 28 years or sooner between century years that are not leap years.
constexpr int kCycle = 400;

// libical's recurrence rules go no further than this year.
constexpr int kLastRuleYear = 2582;

bool IsLeapYear(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// 0 to 6, the same for years whose New Year falls on the same weekday.
int NewYearWeekday(long long year) {
    long long before = year - 1;
    return static_cast<int>((before * 365 + before / 4 - before / 100 + before / 400) % 7);
}

// The latest year no later than `latest` whose days fall on the weekdays
// of those of `from`: a whole number of cycles of the calendar later.
int LaterStart(int from, int latest) {
    if (from < 1) return from;
    for (int year = latest; year > from && year > latest - kCycle; --year) {
        if (IsLeapYear(year) == IsLeapYear(from) && NewYearWeekday(year) == NewYearWeekday(from)) return year;
    }
    return from;
}

bool IsObservance(icalcomponent* c) {
    icalcomponent_kind kind = icalcomponent_isa(c);
    return kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT;
}

// The observance's one property of `kind`; null when it has none or more.
icalproperty* OnlyProperty(icalcomponent* observance, icalproperty_kind kind) {
    icalproperty* first = icalcomponent_get_first_property(observance, kind);
    if (!first || icalcomponent_get_next_property(observance, kind)) return nullptr;
    return first;
}

// The offset libical takes an observance's UTC end of rule in: its
// TZOFFSETFROM (the last one), else its TZOFFSETTO.
int OffsetFrom(icalcomponent* observance) {
    int from = 0, to = 0;
    bool hasFrom = false;
    for (icalproperty* p = icalcomponent_get_first_property(observance, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(observance, ICAL_ANY_PROPERTY)) {
        if (icalproperty_isa(p) == ICAL_TZOFFSETFROM_PROPERTY) {
            from = icalproperty_get_tzoffsetfrom(p);
            hasFrom = true;
        } else if (icalproperty_isa(p) == ICAL_TZOFFSETTO_PROPERTY) {
            to = icalproperty_get_tzoffsetto(p);
        }
    }
    return hasFrom ? from : to;
}

// Whether the rule, started at `start`, gives a change after it within a
// year and a few days (the last Sunday of March falls up to a week later in
// the next year), as libical expands it.
bool ChangesWithinAYear(icalrecurrencetype rule, icaltimetype start, int offsetFrom) {
    if (!icaltime_is_null_time(rule.until) && icaltime_is_utc(rule.until)) {
        icaltime_adjust(&rule.until, 0, 0, 0, offsetFrom);
        rule.until.zone = nullptr;
    }
    icaltimetype yearOn = start;
    icaltime_adjust(&yearOn, kNextChangeDays, 0, 0, 0);
    // libical looks for a rule's next day up to its last year: a rule
    // whose days never come (or no longer come) is looked for no further.
    if (icaltime_is_null_time(rule.until) || icaltime_compare(yearOn, rule.until) < 0) rule.until = yearOn;
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    if (!it) {
        icalerror_clear_errno();
        return false;
    }
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) break;
        int order = icaltime_compare(next, start);
        if (order == 0) continue;
        found = order > 0 && icaltime_compare(next, yearOn) <= 0;
        break;
    }
    icalrecur_iterator_free(it);
    icalerror_clear_errno();
    return found;
}

// The year the observance may start in for times of `year` on; `own` is
// the year it starts in (-1 when it has no single start).
int LaterStart(icalcomponent* observance, int year, int* own) {
    icalproperty* start = OnlyProperty(observance, ICAL_DTSTART_PROPERTY);
    if (!start) return -1;
    icaltimetype from = icalproperty_get_dtstart(start);
    *own = from.year;
    icalproperty* rule = OnlyProperty(observance, ICAL_RRULE_PROPERTY);
    if (!rule) return from.year;
    if (icaltime_is_null_time(from) || !icaltime_is_valid_time(from)) return from.year;
    icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
    if (recurrence.freq != ICAL_YEARLY_RECURRENCE || recurrence.interval > 1 || recurrence.count != 0 ||
        recurrence.rscale != nullptr) {
        return from.year;
    }
    int later = LaterStart(from.year, std::min(year - kLead, kLastRuleYear));
    if (later == from.year) return later;
    icaltimetype moved = from;
    moved.year = later;
    return ChangesWithinAYear(recurrence, moved, OffsetFrom(observance)) ? later : from.year;
}

}  // namespace

std::vector<int> LaterObservanceStarts(icalcomponent* zone, int year) {
    std::vector<int> starts;
    bool moved = false;
    for (icalcomponent* c = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        if (!IsObservance(c)) continue;
        int own = -1;
        starts.push_back(LaterStart(c, year, &own));
        moved = moved || starts.back() != own;
    }
    if (!moved) starts.clear();
    return starts;
}

icalcomponent* ZoneWithObservanceStarts(icalcomponent* zone, const std::vector<int>& starts) {
    icalcomponent* copy = icalcomponent_new_clone(zone);
    if (!copy) return nullptr;
    std::size_t i = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(copy, ICAL_ANY_COMPONENT); c && i < starts.size();
         c = icalcomponent_get_next_component(copy, ICAL_ANY_COMPONENT)) {
        if (!IsObservance(c)) continue;
        int year = starts[i++];
        icalproperty* start = OnlyProperty(c, ICAL_DTSTART_PROPERTY);
        if (!start) continue;
        icaltimetype moved = icalproperty_get_dtstart(start);
        if (moved.year == year || year < 0) continue;
        moved.year = year;
        icalproperty_set_dtstart(start, moved);
    }
    return copy;
}
