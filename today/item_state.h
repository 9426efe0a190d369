// ItemState: everything the Today item keeps between messages, one record
// for the process (the Today screen loads the module once).
#pragma once

#include <cstdint>

#include "common/wstring.h"
#include "platform/drawing.h"
#include "platform/resources.h"
#include "platform/types.h"

struct ItemState {
    platform::HINSTANCE moduleInstance = platform::kNoModule;
    platform::HWND itemWindow = platform::kNoWindow;
    bool selected = false;
    // 0 options icon, 1 to 5 the slots (1 the profile text in the popup
    // layout, 2 its automatic-mode switch), 6 the automatic-mode switch.
    std::int32_t focusIndex = 0;
    platform::COLORREF textColour = 0;
    platform::HFONT normalFont = 0;
    platform::HFONT boldFont = 0;
    std::int32_t itemHeight = 24;
    bool firstQuery = true;
    std::uint32_t lastProfile = 0;
    platform::HICON optionsIcon = 0;
    platform::HICON autoModeIcon = 0;

    // The indicators of the quick switch and of automatic mode.
    std::int32_t indicatorState = 0;
    std::int32_t indicatorIndex = 0;
    std::int32_t autoModeIndex = 0;
    // Wider than Active, so that no stored value (0xFFFFFFFF included)
    // passes for the -1 that stands for "none seen yet".
    std::int64_t lastActiveForIcon = -1;
    std::int32_t lastActiveForTimer = -1;

    // Timer periods in milliseconds.
    std::uint32_t autoDelay = 0;
    std::uint32_t sysDelay = 0;

    // The skins of the icon-button layout, rebuilt when the button skin's
    // name changes.
    platform::HIMAGELIST buttonList = 0;
    platform::HIMAGELIST syncList = 0;
    platform::HIMAGELIST appList = 0;
    WString skinName;
    std::int32_t syncHeight = 0;
    std::int32_t appHeight = 0;

    // Calendar triggers of automatic mode.
    std::uint32_t busy = 0;
    std::uint32_t meeting = 0;
    WString category;

    std::uint32_t backlightRequest = 0;
};

// The module's one record.
ItemState& Item();
