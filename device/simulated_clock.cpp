// Clock and locale ports from the device state.
#include <cstdlib>

#include "device/device.h"
#include "device/device_clock.h"
#include "device/simulated_ports.h"

using namespace platform;

namespace {

class SimulatedClock final : public ClockPort {
public:
    explicit SimulatedClock(Device& device) : device_(device) {}
    SYSTEMTIME GetLocalTime() override { return DeviceLocalTime(device_); }
    bool SystemTimeToFileTime(const SYSTEMTIME& time, FILETIME* result) override {
        auto converted = ToFileTime(time);
        if (!converted) return false;
        *result = *converted;
        return true;
    }
    bool FileTimeToSystemTime(FILETIME time, SYSTEMTIME* result) override {
        auto converted = ToSystemTime(time);
        if (!converted) return false;
        *result = *converted;
        return true;
    }
    bool VariantTimeToSystemTime(DATE date, SYSTEMTIME* result) override {
        auto converted = FromVariantDate(date);
        if (!converted) return false;
        *result = *converted;
        return true;
    }

private:
    Device& device_;
};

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

std::unique_ptr<ClockPort> MakeSimulatedClock(Device& device) { return std::make_unique<SimulatedClock>(device); }
std::unique_ptr<LocalePort> MakeSimulatedLocale(Device& device) { return std::make_unique<SimulatedLocale>(device); }
