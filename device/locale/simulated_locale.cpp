// The locale port: the user's default language is device state ("language",
// a language identifier; English when unset or out of range).
#include <cstdlib>

#include "device/core/device.h"
#include "device/core/simulated_ports.h"

using namespace platform;

namespace {

class SimulatedLocale final : public LocalePort {
public:
    explicit SimulatedLocale(Device& device) : device_(device) {}
    LANGID GetUserDefaultLangID() override {
        unsigned long id = std::strtoul(device_.State("language", "1033").c_str(), nullptr, 0);
        return id > 0 && id <= 0xFFFF ? static_cast<LANGID>(id) : LANGID(0x0409);
    }

private:
    Device& device_;
};

}  // namespace

std::unique_ptr<LocalePort> MakeSimulatedLocale(Device& device) { return std::make_unique<SimulatedLocale>(device); }
