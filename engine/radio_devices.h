// Finding a telephony device by name, on the line or the phone interface.
#pragma once

#include <functional>
#include <string_view>

#include "platform/types.h"

struct DeviceDirectory {
    platform::DWORD count = 0;
    // Negotiates the API version for a device; false when it refuses.
    std::function<bool(platform::DWORD device, platform::DWORD* apiVersion)> negotiate;
    // The device's name; false when its capabilities cannot be had.
    std::function<bool(platform::DWORD device, platform::DWORD apiVersion, platform::WideText* name)> name;
};

// The index of the device named `wanted`, -1 if none. Every device is
// looked at and the last one that matches wins; its negotiated version is
// handed back.
long FindLineDevice(const DeviceDirectory& devices, std::u16string_view wanted, platform::DWORD* apiVersion);
