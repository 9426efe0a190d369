// The last step of the item's state poll (timer 2): TrackAutoMode runs the
// step the item shares with the tray (today/track_auto_mode.h). The quick
// switch, the indicators, the delays and the backlight hold have files of
// their own.
#pragma once

void TrackAutoMode();
