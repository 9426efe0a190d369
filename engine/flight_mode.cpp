// The phone radio as a profile's Flight Mode asks: into flight mode (radio
// at minimum), out of it (radio at full power, the SIM unlocked with the
// stored PIN, the phone registered), or both in turn. Requests to the modem
// are issued and not waited for. Only the three SIM messages are shown; every
// other failure ends the step quietly, and clean-up runs on every path.
#include "common/language.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/sim_pin.h"
#include "common/store_layout.h"
#include "engine/engine.h"
#include "engine/radio_devices.h"
#include "platform/message_box.h"
#include "platform/sim.h"
#include "platform/telephony.h"

using namespace platform;

namespace {

void ShowSimError(const char16_t* text) {
    MessageBoxes().MessageBoxW(kNoWindow, text, u"Trilune-Pro", MB_OK | MB_ICONSTOP);
}

// The SIM part of leaving flight mode, once the radio is on again.
void UnlockAndRegister(HLINE line, bool simReady, HSIM sim, const WString& pin) {
    if (!simReady) return;
    DWORD lockedState = 0;
    if (Sim().SimGetPhoneLockedState(sim, &lockedState) != S_OK) {
        ShowSimError(u"SIM error 1!");
        return;
    }
    if (lockedState == SIM_LOCKEDSTATE_SIM_PIN && !pin.IsEmpty()) {
        HRESULT unlocked = Sim().SimUnlockPhone(sim, pin.Text(), nullptr);
        if (unlocked == SIM_E_INCORRECTPASSWORD) {
            ShowSimError(u"PIN Number is Incorrect!");
            return;
        }
        if (unlocked != S_OK) {
            ShowSimError(u"SIM error 2!");
            return;
        }
    }
    DWORD status = 0;
    if (Telephony().lineGetRegisterStatus(line, &status) == 0 && status == LINEREGSTATUS_UNREGISTERED) {
        Telephony().lineRegister(line, LINEREGMODE_AUTOMATIC, WideText(), 0);
    }
}

void RadioToMinimum(HLINE line) {
    DWORD state = 0, support = 0;
    Telephony().lineGetEquipmentState(line, &state, &support);
    if (state != LINEEQUIPSTATE_MINIMUM) Telephony().lineSetEquipmentState(line, LINEEQUIPSTATE_MINIMUM);
}

void LeaveFlightMode(HLINE line, bool simReady, HSIM sim, const WString& pin) {
    DWORD state = 0, support = 0;
    Telephony().lineGetEquipmentState(line, &state, &support);
    if (state == LINEEQUIPSTATE_FULL) return;
    if (Telephony().lineSetEquipmentState(line, LINEEQUIPSTATE_FULL) <= 0) return;
    UnlockAndRegister(line, simReady, sim, pin);
}

}  // namespace

void ApplyFlightMode(const WString& profile) {
    SettingsKey settings(HKEY_LOCAL_MACHINE, ProfileKeyPath(profile));
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);

    CellularDevice cellular = OpenCellularDevice(kCellularLine);
    HLINE line = cellular.handle;
    HSIM sim = 0;
    bool simReady = false;
    if (cellular.extended) {
        std::uint32_t mode = settings.ReadDword(store::kFlightMode, NO_DEFAULT);
        WString pin = ReadStoredPin();
        simReady = Sim().SimInitialize(0, &sim) == S_OK;
        switch (mode) {
            case store::kFlightModeOn: RadioToMinimum(line); break;
            case store::kRadioReset:
                RadioToMinimum(line);
                LeaveFlightMode(line, simReady, sim, pin);
                break;
            case store::kFlightModeOff: LeaveFlightMode(line, simReady, sim, pin); break;
            default: break;
        }
    }
    // The line goes before the SIM manager that was opened on it.
    CloseCellularDevice(kCellularLine, cellular);
    if (simReady) Sim().SimDeinitialize(sim);
}
