#include "tools/dev_device.h"

#include "device/core/device.h"
#include "device/core/simulated_ports.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "setup/default_store.h"

bool WriteDefaultStoreOn(const std::string& folder) {
    std::string error;
    auto device = Device::Open(folder, nullptr, &error);
    if (!device) return false;
    auto registry = MakeSimulatedRegistry(*device);
    auto locale = MakeSimulatedLocale(*device);
    platform::InstallRegistry(registry.get());
    platform::InstallLocale(locale.get());
    store::WriteDefaultStore();
    platform::InstallLocale(nullptr);
    platform::InstallRegistry(nullptr);
    return true;
}
