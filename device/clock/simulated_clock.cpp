// The clock port: the device clock and its time conversions.
#include "device/core/device.h"
#include "device/clock/device_clock.h"
#include "device/core/simulated_ports.h"

using namespace platform;

namespace {

// Each conversion hands its argument to a free function and turns an empty answer into false. In
// that case *result is not written, so a caller must look at the return value before it reads the
// time.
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
    // Works to whole seconds, so the milliseconds of the time it yields are 0.
    bool VariantTimeToSystemTime(DATE date, SYSTEMTIME* result) override {
        auto converted = FromVariantDate(date);
        if (!converted) return false;
        *result = *converted;
        return true;
    }

private:
    // Not owned: the device must outlive this port.
    Device& device_;
};

}  // namespace

std::unique_ptr<ClockPort> MakeSimulatedClock(Device& device) { return std::make_unique<SimulatedClock>(device); }
