// Power manager port.
//
// Calls: SetPowerRequirement (asks that a device, named as the power
// manager knows it, e.g. "BKL1:" for the backlight, stay at least at a
// power state; D0 is full on), ReleasePowerRequirement (gives a request
// back by its handle), SystemIdleTimerReset (counts as user activity: the
// device neither dims nor suspends for the idle timeout that follows).
// A request belongs to the program that made it and ends with it.
// SetPowerRequirement returns 0 when it makes no request;
// ReleasePowerRequirement returns 0 for success and an error otherwise.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

using CEDEVICE_POWER_STATE = std::int32_t;
constexpr CEDEVICE_POWER_STATE PwrDeviceUnspecified = -1;
constexpr CEDEVICE_POWER_STATE D0 = 0;
constexpr CEDEVICE_POWER_STATE D1 = 1;
constexpr CEDEVICE_POWER_STATE D2 = 2;
constexpr CEDEVICE_POWER_STATE D3 = 3;
constexpr CEDEVICE_POWER_STATE D4 = 4;

// Device flag: the device is given by its name.
constexpr DWORD POWER_NAME = 0x00000001;

// A power requirement; 0 is none.
using HPOWERREQ = std::uint32_t;

class PowerPort {
public:
    virtual ~PowerPort() = default;
    // `systemState` empty: the request holds in every system power state.
    virtual HPOWERREQ SetPowerRequirement(const WideText& device, CEDEVICE_POWER_STATE state, DWORD deviceFlags,
                                          const WideText& systemState, DWORD stateFlags) = 0;
    virtual DWORD ReleasePowerRequirement(HPOWERREQ request) = 0;
    virtual void SystemIdleTimerReset() = 0;
};

PowerPort& Power();
void InstallPower(PowerPort* port);

}  // namespace platform
