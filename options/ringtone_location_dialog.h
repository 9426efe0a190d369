// The ringtone location dialog: where the ring tones that are not in
// \Windows live. It shows the platform's ring folder, offers three fixed
// folders or one typed by the user, and writes the choice back to the
// platform, for every program of the device.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// Runs the dialog modally over `owner`, the setup page. Returns IDOK (1)
// when it wrote the folder: the page must then rebuild its ring tone list
// (FillRingToneList) and after that load the selected profile again
// (LoadSelectedProfile), so that the list holds the new folder's tones and
// the profile's tone is selected again, or the first when it is gone.
// Returns IDCANCEL (2) when the user cancelled or closed it, or it could
// not be shown: nothing was written and the page does nothing.
platform::INT_PTR ShowRingtoneLocation(platform::HWND owner);
