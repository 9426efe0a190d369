// The drawing port's objects on the device: bitmaps and icons decoded from
// a module's resources, kept as pictures behind plain handles.
#pragma once

#include <map>
#include <memory>

#include "device/resources/resource_formats.h"
#include "device/resources/simulated_resources.h"
#include "platform/drawing.h"

class GdiObjects final : public platform::DrawingPort {
public:
    explicit GdiObjects(SimulatedResources& resources) : resources_(resources) {}

    platform::HBITMAP LoadBitmapW(platform::HINSTANCE module, platform::WORD id) override;
    platform::HICON LoadIconImage(platform::HINSTANCE module, platform::WORD id, int width, int height) override;
    bool DeleteObject(platform::HGDIOBJ object) override;
    bool DestroyIcon(platform::HICON icon) override;

    // The picture of a live handle; null otherwise.
    const Image* Picture(platform::HGDIOBJ object) const;
    bool IsIcon(platform::HGDIOBJ object) const;
    std::size_t LiveCount() const { return objects_.size(); }

private:
    struct Object {
        bool icon = false;
        Image picture;
    };
    platform::HGDIOBJ Add(bool icon, Image picture);

    SimulatedResources& resources_;
    std::map<platform::HGDIOBJ, Object> objects_;
    platform::HGDIOBJ next_ = 0x1000;
};
