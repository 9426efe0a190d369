// The notification area in the shell's top bar: the icons that programs
// added (NotifyIconsShown), in the order they were added, ending beside the
// time at the right of the bar, each 16 x 16 at the device's scale. An
// icon's picture is loaded from the resources of the module it names (the
// built program's .res beside it, see ModuleResourcesOnDevice); an icon
// whose picture cannot be loaded keeps its place and draws nothing.
//
// Where the icons were last drawn is kept, so that a tap lands on the icon
// the person saw there.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/shell/notify_icons.h"
#include "platform/drawing.h"

class Device;
class GdiObjects;
class SimulatedResources;

class NotifyArea {
public:
    NotifyArea(Device& device, SimulatedResources& resources, GdiObjects& objects);

    // Draws the icons shown now into the bar of height `barHeight`, their
    // row ending at x = `right`.
    void Draw(platform::HDC dc, int right, int barHeight);
    // The icon drawn last at that point of the screen.
    std::optional<NotifyIcon> At(int x, int y) const;

private:
    struct Place {
        platform::RECT rect;
        NotifyIcon icon;
    };
    platform::HINSTANCE Module(const std::string& devicePath);

    Device& device_;
    SimulatedResources& resources_;
    GdiObjects& objects_;
    std::map<std::string, platform::HINSTANCE> modules_;
    std::vector<Place> places_;
};
