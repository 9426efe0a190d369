// The item's fixed geometry in pixels. It does not follow the display's
// resolution or orientation; only the font does.
#pragma once

namespace item {

inline constexpr int kOptionsLeft = 0;
inline constexpr int kOptionsRight = 20;
inline constexpr int kSlots = 5;
// Left edges of the selection slots 1 to 5, each kSlotWidth wide.
inline constexpr int kSlotLeft[kSlots] = {20, 60, 100, 140, 180};
inline constexpr int kSlotWidth = 40;
inline constexpr int kAutoSwitchLeft = 220;
inline constexpr int kAutoSwitchRight = 240;
// The options and automatic-mode icons of the text layouts.
inline constexpr int kIconSize = 16;
// Skins: button images, and the APP and SYNC images.
inline constexpr int kButtonImageWidth = 40;
inline constexpr int kSideImageWidth = 20;
// The item's height when nothing else decides it.
inline constexpr int kTextLayoutHeight = 24;
inline constexpr int kIconLayoutHeight = 19;
inline constexpr int kLowestHeight = 20;
inline constexpr int kHighestHeight = 100;

}  // namespace item
