#include "device/core/faults.h"

#include <cstdlib>

#include "device/core/device.h"

const FaultInfo kFaults[] = {
    {"tapi", nullptr, "telephony is absent: line and phone initialisation fail"},
    {"line.open", nullptr, "opening a line device is refused"},
    {"phone.open", nullptr, "opening a phone device is refused"},
    {"negotiate", nullptr, "API version negotiation is refused for every device"},
    {"extversion", nullptr, "extension version negotiation is refused"},
    {"equipment", nullptr, "equipment-state requests are refused"},
    {"sim", nullptr, "the SIM manager is absent: SimInitialize fails"},
    {"sim.lockstate", nullptr, "the SIM lock-state query fails"},
    {"sim.unlock", "CODE", "unlocking fails with CODE (e.g. 0x80004005)"},
    {"phone.volume", "CODE", "the handset volume request fails with CODE (e.g. 0x9000001C)"},
    {"bluetooth", nullptr, "Bluetooth is absent: mode requests fail"},
    {"power", nullptr, "the power manager makes no request: SetPowerRequirement returns no handle"},
    {"shell.dialog", nullptr, "the shell takes on no dialog: SHInitDialog fails"},
};
const std::size_t kFaultCount = sizeof kFaults / sizeof kFaults[0];

bool FaultOn(const Device& device, const char* name) {
    return !device.State(std::string("fault.") + name).empty();
}

std::optional<unsigned long> FaultCode(const Device& device, const char* name) {
    std::string value = device.State(std::string("fault.") + name);
    if (value.empty()) return std::nullopt;
    return std::strtoul(value.c_str(), nullptr, 0);
}
