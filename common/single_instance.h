// Programs of which one window is shown at a time (the popup, the settings
// program): a second start brings the shown one forward and ends.
#pragma once

// When a top-level window titled `title` exists, brings it to the front
// together with the windows it owns (a dialog it has open) and returns true.
bool BringShownToFront(const char16_t* title);
