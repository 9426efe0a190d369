// The device's backlight: on while any running program holds the backlight
// device "BKL1:" at full power (D0); otherwise on for the backlight timeout
// after the last user input (a tap, a key) or idle-timer reset, and off
// after it.
//
// State items: "backlight.timeout" (seconds, 30 when missing or not a
// number), "backlight.input" (the device time of the last user input or
// idle-timer reset, in milliseconds of the device clock; missing: none
// since the device was made). The time is
// the device clock's, so a set clock moved on by "clock advance" turns the
// light off when the timeout has passed. A clock moved back before the
// last input finds the light off.
#pragma once

#include <cstdint>

class Device;

// The backlight device of the power manager.
inline constexpr char kBacklightDevice[] = "BKL1:";

// Every input the user gives the device (a tap or a key, on the shell, a
// dialog or a window) calls this: the idle timer starts again.
void RecordUserInput(Device& device);
std::int64_t BacklightTimeoutMs(const Device& device);
bool BacklightOn(Device& device);
