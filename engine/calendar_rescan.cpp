// After an appointment's "off" run the engine scans again so that the next
// triggering appointment is scheduled; it reloads the triggers each time,
// having nothing kept from an earlier run.
#include "common/calendar_switching.h"
#include "common/store_layout.h"
#include "engine/engine.h"

void RescanCalendar() {
    ScanCalendar(LoadTriggerSettings(), platform::kNoWindow, [] { ApplyProfile(store::kAutoProfileName); });
}
