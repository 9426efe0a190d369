// Screen metrics from the device state ("screen" WxH, "dpi"), read afresh
// at every call, so a rotation (trilune-device state set screen 320x240)
// is seen at the next size change.
#include <cstdio>

#include "device/core/device.h"
#include "device/ui/ui_ports.h"

using namespace platform;

namespace {

class SimulatedScreen final : public ScreenPort {
public:
    explicit SimulatedScreen(Device& device) : device_(device) {}

    int GetSystemMetrics(int metric) override {
        int width = 240, height = 320;
        ReadScreenSize(device_, &width, &height);
        return metric == SM_CXSCREEN ? width : metric == SM_CYSCREEN ? height : 0;
    }
    int GetDeviceCaps(int capability) override {
        if (capability != LOGPIXELSX && capability != LOGPIXELSY) return 0;
        int dpi = 0;
        std::string text = device_.State("dpi", "96");
        return std::sscanf(text.c_str(), "%d", &dpi) == 1 && dpi > 0 ? dpi : 96;
    }

private:
    Device& device_;
};

}  // namespace

bool ReadScreenSize(const Device& device, int* width, int* height) {
    int w = 0, h = 0;
    char tail = 0;
    std::string text = device.State("screen", "240x320");
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}

std::unique_ptr<ScreenPort> MakeSimulatedScreen(Device& device) { return std::make_unique<SimulatedScreen>(device); }
