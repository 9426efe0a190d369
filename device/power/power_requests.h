// The power manager's requests, as the device keeps them (table
// "power_requests" of registry.db): handle, program, device name, power
// state and flags. A request belongs to the process that made it; a
// process that ends loses its requests, whether it released them or not,
// as on the platform: rows of ended programs are passed over and dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/power.h"

class Device;

struct PowerRequest {
    platform::HPOWERREQ handle = 0;
    long long pid = 0;
    std::string program;
    std::string deviceName;
    platform::CEDEVICE_POWER_STATE state = platform::D0;
    platform::DWORD flags = 0;
};

// Adds a request of this process; 0 when the device could not keep it.
platform::HPOWERREQ AddPowerRequest(Device& device, const std::string& deviceName,
                                    platform::CEDEVICE_POWER_STATE state, platform::DWORD flags);
// Removes a request of this process; false when this process holds none
// by that handle.
bool RemovePowerRequest(Device& device, platform::HPOWERREQ handle);
// Every request of a running program, in the order they were made.
std::vector<PowerRequest> HeldPowerRequests(Device& device);
// "D0" .. "D4", or the number.
std::string PowerStateName(platform::CEDEVICE_POWER_STATE state);
