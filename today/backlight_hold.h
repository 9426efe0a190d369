// The backlight hold of a resident component (the Today item, the tray
// program): while the current profile asks for it, the component holds one
// power requirement on the backlight, and for one setting keeps the device
// from idling too. Each component keeps its own request (0: none held).
#pragma once

#include "platform/power.h"

// Holds or releases the request by the current profile's Backlight value;
// run every 7 seconds.
void CheckBacklight(platform::HPOWERREQ& held);
// Gives a held request back (the component's window goes away).
void ReleaseBacklight(platform::HPOWERREQ& held);
