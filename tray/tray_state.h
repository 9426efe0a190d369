// TrayState: everything the tray program keeps while it runs, one record
// for the process.
#pragma once

#include <cstdint>
#include <map>

#include "platform/drawing.h"
#include "platform/power.h"
#include "platform/resources.h"
#include "platform/types.h"

struct TrayState {
    platform::HINSTANCE instance = platform::kNoModule;
    platform::HWND window = platform::kNoWindow;  // hidden; owns the icon and the timers
    // Slot whose icon is shown (1 to 5), 0 for none, -1 after the
    // automatic profile's icon, so that the next slot result redraws.
    std::int32_t shownSlot = 0;
    bool autoIconShown = false;
    std::int32_t lastActive = -1;  // matches no stored "Active"
    std::uint32_t autoDelay = 15000;
    std::uint32_t sysDelay = 1000;
    platform::HPOWERREQ backlightRequest = 0;  // held by CheckBacklight
    // The icons loaded so far, by resource number: loaded once, like the
    // platform's shared icons.
    std::map<platform::WORD, platform::HICON> icons;
};

TrayState& Tray();
