// The resources port over parsed resource files: the running module's, and
// any other module a tool opens (each gets an instance handle of its own).
#pragma once

#include <map>
#include <memory>

#include "device/resources/resource_image.h"
#include "platform/resources.h"

class SimulatedResources final : public platform::ResourcesPort {
public:
    explicit SimulatedResources(std::shared_ptr<const ResourceImage> runningModule);

    // The running module's instance handle.
    static constexpr platform::HINSTANCE kRunningModule = 1;
    platform::HINSTANCE AddModule(std::shared_ptr<const ResourceImage> image);
    // The image of `module` (kNoModule: the running one); null when unknown.
    const ResourceImage* Image(platform::HINSTANCE module) const;
    std::shared_ptr<const ResourceImage> SharedImage(platform::HINSTANCE module) const;

    bool LoadResource(platform::HINSTANCE module, platform::WORD type, platform::WORD id, platform::WORD language,
                      platform::ResourceBytes* data) override;
    int LoadStringW(platform::HINSTANCE module, platform::UINT id, std::size_t bufferChars,
                    platform::WideText* text) override;

private:
    std::map<platform::HINSTANCE, std::shared_ptr<const ResourceImage>> modules_;
};
