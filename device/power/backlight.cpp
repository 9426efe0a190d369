#include "device/power/backlight.h"

#include <strings.h>

#include <cstdlib>

#include "device/clock/device_clock.h"
#include "device/core/device.h"
#include "device/power/power_requests.h"

namespace {

constexpr std::int64_t kDefaultTimeoutSeconds = 30;
// A day: more than any phone offers, and far from overflowing the arithmetic.
constexpr std::int64_t kLongestTimeoutSeconds = 86400;

bool HoldsBacklight(const PowerRequest& request) {
    return request.state == platform::D0 && strcasecmp(request.deviceName.c_str(), kBacklightDevice) == 0;
}

}  // namespace

void RecordUserInput(Device& device) {
    if (auto now = DeviceNowMs(device)) device.SetState("backlight.input", std::to_string(*now));
}

std::int64_t BacklightTimeoutMs(const Device& device) {
    std::string text = device.State("backlight.timeout");
    char* end = nullptr;
    long long seconds = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || seconds < 0) seconds = kDefaultTimeoutSeconds;
    if (seconds > kLongestTimeoutSeconds) seconds = kLongestTimeoutSeconds;
    return seconds * 1000;
}

bool BacklightOn(Device& device) {
    for (const PowerRequest& request : HeldPowerRequests(device)) {
        if (HoldsBacklight(request)) return true;
    }
    std::string text = device.State("backlight.input");
    char* end = nullptr;
    long long input = std::strtoll(text.c_str(), &end, 10);
    auto now = DeviceNowMs(device);
    if (text.empty() || *end != '\0' || !now) return false;
    return input <= *now && *now - input < BacklightTimeoutMs(device);
}
