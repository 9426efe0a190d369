// The last step of the item's state poll (timer 2) and the backlight timer
// (timer 4); until they are written they leave everything as it is, and
// ReadDelays gives the default periods. The quick switch and the
// indicators have files of their own.
#pragma once

void TrackAutoMode();
// AutoDelay and SysDelay of ItemState, in milliseconds.
void ReadDelays();
void CheckBacklight();
