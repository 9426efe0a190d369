// State poll steps that keep the item's two indicators in step with the
// store: the options icon (normal, automatic profile in force, quick switch
// running) and the automatic-mode switch (on, off). Each chooses the icon
// of the popup and text-button layouts and the image of the APP or SYNC
// skin of the icon-button layout, and repaints the item when its look
// changes.
#pragma once

void UpdateIndicator();
void UpdateAutoModeIcon();
