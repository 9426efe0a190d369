// The SIM manager over the device's SIM card (radio_state.h). Requests are
// journaled ("sim"); the PIN offered never is, only its length.
#include <set>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/faults.h"
#include "device/radio/radio_state.h"
#include "device/core/simulated_ports.h"

using namespace platform;

namespace {

std::string Hex(HRESULT value) {
    char text[16];
    std::snprintf(text, sizeof text, "\"0x%08X\"", static_cast<unsigned>(value));
    return text;
}

class SimulatedSim final : public SimPort {
public:
    explicit SimulatedSim(Device& device) : device_(device) {}

    HRESULT SimInitialize(DWORD flags, HSIM* sim) override {
        HRESULT result = FaultOn(device_, "sim") ? SIM_E_NOSIM : S_OK;
        if (result == S_OK) {
            // Its calls up to the deinitialisation are journaled as one group.
            device_.OpenJournalGroup();
            *sim = next_++;
            open_.insert(*sim);
        }
        Log("SimInitialize", {{"flags", std::to_string(flags)}}, result);
        return result;
    }
    HRESULT SimGetPhoneLockedState(HSIM sim, DWORD* state) override {
        HRESULT result = !open_.count(sim) ? SIM_E_FAIL : FaultOn(device_, "sim.lockstate") ? SIM_E_FAIL : S_OK;
        if (result == S_OK) *state = SimLockState(device_);
        Log("SimGetPhoneLockedState", {{"state", result == S_OK ? std::to_string(*state) : "null"}}, result);
        return result;
    }
    HRESULT SimUnlockPhone(HSIM sim, const WideText& password, const WideText* newPassword) override {
        HRESULT result = S_OK;
        if (!open_.count(sim)) result = SIM_E_FAIL;
        else if (auto code = FaultCode(device_, "sim.unlock")) result = static_cast<HRESULT>(*code);
        else if (SimLockState(device_) == SIM_LOCKEDSTATE_SIM_PUK) result = SIM_E_SIMBLOCKED;
        else if (!TrySimPin(device_, ToUtf8(password))) result = SIM_E_INCORRECTPASSWORD;
        Log("SimUnlockPhone", {{"pinLength", std::to_string(password.size())},
                               {"newPin", newPassword ? "true" : "false"}}, result);
        return result;
    }
    HRESULT SimDeinitialize(HSIM sim) override {
        HRESULT result = open_.erase(sim) ? S_OK : SIM_E_FAIL;
        Log("SimDeinitialize", {}, result);
        if (result == S_OK) device_.CloseJournalGroup();
        return result;
    }

private:
    void Log(const char* call, JournalFields fields, HRESULT result) {
        fields.insert(fields.begin(), {"call", JsonString(call)});
        fields.emplace_back("result", Hex(result));
        device_.JournalInGroup("sim", fields);
    }

    Device& device_;
    std::set<HSIM> open_;
    HSIM next_ = 0x51;
};

}  // namespace

std::unique_ptr<SimPort> MakeSimulatedSim(Device& device) { return std::make_unique<SimulatedSim>(device); }
