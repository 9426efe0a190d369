// Screen port: the size and resolution of the device's screen.
//
// Calls: GetSystemMetrics (SM_CXSCREEN, SM_CYSCREEN in pixels; 0 for a
// metric the device does not know), GetDeviceCaps of the screen
// (LOGPIXELSX, LOGPIXELSY: pixels per inch).
#pragma once

#include "platform/types.h"

namespace platform {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

class ScreenPort {
public:
    virtual ~ScreenPort() = default;
    virtual int GetSystemMetrics(int metric) = 0;
    virtual int GetDeviceCaps(int capability) = 0;
};

ScreenPort& Screen();
void InstallScreen(ScreenPort* port);

}  // namespace platform
