// The power manager: requests kept per program on the device (see
// power_requests.h), the idle timer as the backlight's last input (see
// backlight.h). Journal: "power.request" (device, state, flags, handle; 0
// when refused), "power.release" (handle, result), "power.idlereset".
// With the fault "power" set, no request is made. What a request does to
// devices other than the backlight is not simulated; a system power state
// named in a request is ignored.
#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/faults.h"
#include "device/core/simulated_ports.h"
#include "device/power/backlight.h"
#include "device/power/power_requests.h"

using namespace platform;

namespace {

constexpr DWORD kErrorInvalidHandleResult = static_cast<DWORD>(kErrorInvalidHandle);

class SimulatedPower final : public PowerPort {
public:
    explicit SimulatedPower(Device& device) : device_(device) {}

    HPOWERREQ SetPowerRequirement(const WideText& deviceName, CEDEVICE_POWER_STATE state, DWORD deviceFlags,
                                  const WideText&, DWORD) override {
        std::string name = ToUtf8(deviceName);
        HPOWERREQ handle = 0;
        bool valid = !name.empty() && state >= D0 && state <= D4;
        if (valid && !FaultOn(device_, "power")) handle = AddPowerRequest(device_, name, state, deviceFlags);
        device_.Journal("power.request", {{"device", JsonString(name)},
                                          {"state", JsonString(PowerStateName(state))},
                                          {"flags", std::to_string(deviceFlags)},
                                          {"handle", std::to_string(handle)}});
        return handle;
    }

    DWORD ReleasePowerRequirement(HPOWERREQ request) override {
        DWORD result = RemovePowerRequest(device_, request) ? 0 : kErrorInvalidHandleResult;
        device_.Journal("power.release", {{"handle", std::to_string(request)}, {"result", std::to_string(result)}});
        return result;
    }

    void SystemIdleTimerReset() override {
        RecordUserInput(device_);
        device_.Journal("power.idlereset", {});
    }

private:
    Device& device_;
};

}  // namespace

std::unique_ptr<PowerPort> MakeSimulatedPower(Device& device) { return std::make_unique<SimulatedPower>(device); }
