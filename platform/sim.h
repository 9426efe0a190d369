// SIM manager port.
//
// Calls: SimInitialize (flags, no callback; hands back a SIM handle),
// SimGetPhoneLockedState, SimUnlockPhone (the PIN as text, no new PIN),
// SimDeinitialize. Results are 0 for success and an error code otherwise.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

using HSIM = std::uint32_t;
constexpr HRESULT SIM_E_FAIL = E_FAIL;
constexpr HRESULT SIM_E_NOSIM = static_cast<HRESULT>(0x8800012B);
constexpr HRESULT SIM_E_INCORRECTPASSWORD = static_cast<HRESULT>(0x88000125);
constexpr HRESULT SIM_E_SIMBLOCKED = static_cast<HRESULT>(0x88000127);

// Lock states; 2 is "the SIM asks for its PIN".
constexpr DWORD SIM_LOCKEDSTATE_READY = 0;
constexpr DWORD SIM_LOCKEDSTATE_SIM_PIN = 2;
constexpr DWORD SIM_LOCKEDSTATE_SIM_PUK = 3;

class SimPort {
public:
    virtual ~SimPort() = default;
    virtual HRESULT SimInitialize(DWORD flags, HSIM* sim) = 0;
    virtual HRESULT SimGetPhoneLockedState(HSIM sim, DWORD* lockedState) = 0;
    virtual HRESULT SimUnlockPhone(HSIM sim, const WideText& password, const WideText* newPassword) = 0;
    virtual HRESULT SimDeinitialize(HSIM sim) = 0;
};

SimPort& Sim();
void InstallSim(SimPort* port);

}  // namespace platform
