// The last step of the item's state poll (timer 2) and the backlight timer
// (timer 4). TrackAutoMode runs the step the item shares with the tray
// (today/track_auto_mode.h); the backlight check leaves everything as it is
// until it is written, and ReadDelays gives the default periods. The quick
// switch and the indicators have files of their own.
#pragma once

void TrackAutoMode();
// AutoDelay and SysDelay of ItemState, in milliseconds.
void ReadDelays();
void CheckBacklight();
