// Steps of a run whose platform services are not simulated yet: the
// timetable chain and the calendar rescan. Each leaves the platform as it is
// until its service arrives.
#include "engine/engine.h"

void ScheduleEntry(const WString&) {}
void RescanCalendar() {}
