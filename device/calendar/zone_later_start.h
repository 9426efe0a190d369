// A time zone that a calendar defines (a VTIMEZONE), with its yearly
// observances begun later by whole cycles of the calendar, so that libical
// need not step through every year since the first one (1601 in some
// exports) to convert a time of today.
#pragma once

#include <libical/ical.h>

#include <vector>

// The year each of the zone's observances (its STANDARD and DAYLIGHT
// components, in order) may start in for converting times of `year` and
// later; an observance that cannot start later keeps its own. Empty when
// none starts later.
std::vector<int> LaterObservanceStarts(icalcomponent* zone, int year);

// A copy of the zone with its observances started in the given years; the
// caller frees it.
icalcomponent* ZoneWithObservanceStarts(icalcomponent* zone, const std::vector<int>& starts);
