// The Today screen's background picture, drawn by the shell itself at the
// screen's size: a sky that pales downwards with a soft band of light
// across it, so that an item's watermark shows where on the screen it sits.
#pragma once

#include "device/resources/resource_formats.h"

Image TodayBackground(int width, int height);
