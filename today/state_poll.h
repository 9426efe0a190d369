// The last step of the item's state poll (timer 2); until it is written it
// leaves everything as it is. The quick switch, the indicators, the delays
// and the backlight hold have files of their own.
#pragma once

void TrackAutoMode();
