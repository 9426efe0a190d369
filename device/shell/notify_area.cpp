#include "device/shell/notify_area.h"

#include <algorithm>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/resources/module_resources.h"
#include "device/resources/simulated_resources.h"
#include "device/ui/gdi_objects.h"
#include "platform/screen.h"

using namespace platform;

namespace {

constexpr int kIconSide = 16;
constexpr int kGap = 2;

}  // namespace

NotifyArea::NotifyArea(Device& device, SimulatedResources& resources, GdiObjects& objects)
    : device_(device), resources_(resources), objects_(objects) {}

// A module's resources are read once a shell run; one that cannot be read
// is looked for again at the next paint (its program may be placed later).
HINSTANCE NotifyArea::Module(const std::string& devicePath) {
    auto known = modules_.find(devicePath);
    if (known != modules_.end()) return known->second;
    auto image = devicePath.empty() ? nullptr : ModuleResourcesOnDevice(device_, FromUtf8(devicePath));
    if (!image) return kNoModule;
    HINSTANCE module = resources_.AddModule(image);
    modules_[devicePath] = module;
    return module;
}

void NotifyArea::Draw(HDC dc, int right, int barHeight) {
    int dpi = std::max(1, Screen().GetDeviceCaps(LOGPIXELSY));
    // At a scale where the icons would not fit the bar, they fill its height.
    int side = std::max(1, std::min(kIconSide * dpi / 96, barHeight - 2));
    int gap = kGap * dpi / 96;
    auto icons = NotifyIconsShown(device_);
    places_.clear();
    int x = right - static_cast<int>(icons.size()) * (side + gap);
    int y = (barHeight - side) / 2;
    for (const NotifyIcon& icon : icons) {
        // A tap anywhere in the icon's column of the bar is a tap on it.
        places_.push_back(Place{RECT{x, 0, x + side + gap, barHeight}, icon});
        int left = x;
        x += side + gap;
        HINSTANCE module = icon.icon > 0 ? Module(icon.iconModule) : kNoModule;
        if (!module) continue;
        HICON picture = objects_.LoadIconImage(module, static_cast<WORD>(icon.icon), side, side);
        if (!picture) continue;
        objects_.DrawIconEx(dc, left, y, picture, side, side, DI_NORMAL);
        objects_.DestroyIcon(picture);
    }
}

std::optional<NotifyIcon> NotifyArea::At(int x, int y) const {
    for (const Place& place : places_) {
        if (x >= place.rect.left && x < place.rect.right && y >= place.rect.top && y < place.rect.bottom) {
            return place.icon;
        }
    }
    return std::nullopt;
}
