// The Bluetooth radio: its mode in "bluetooth.mode" (0 off, 1 connectable,
// 2 discoverable). Mode changes are journaled ("bluetooth").
#include <cstdlib>

#include "device/core/device.h"
#include "device/core/faults.h"
#include "device/core/simulated_ports.h"

using namespace platform;

namespace {

class SimulatedBluetooth final : public BluetoothPort {
public:
    explicit SimulatedBluetooth(Device& device) : device_(device) {}

    int BthSetMode(DWORD mode) override {
        int result = FaultOn(device_, "bluetooth") ? -1 : mode <= BTH_DISCOVERABLE ? 0 : -2;
        device_.Journal("bluetooth", {{"call", JsonString("BthSetMode")}, {"mode", std::to_string(mode)},
                                      {"result", std::to_string(result)}});
        if (result == 0) device_.SetState("bluetooth.mode", std::to_string(mode));
        return result;
    }
    int BthGetMode(DWORD* mode) override {
        if (FaultOn(device_, "bluetooth")) return -1;
        *mode = static_cast<DWORD>(std::strtoul(device_.State("bluetooth.mode", "0").c_str(), nullptr, 10));
        return 0;
    }

private:
    Device& device_;
};

}  // namespace

std::unique_ptr<BluetoothPort> MakeSimulatedBluetooth(Device& device) {
    return std::make_unique<SimulatedBluetooth>(device);
}
