// Resources of the modules of this process. What the image lacks, or could
// not decode, is not found.
#include "device/resources/simulated_resources.h"

#include "device/resources/resource_formats.h"

using namespace platform;

SimulatedResources::SimulatedResources(std::shared_ptr<const ResourceImage> runningModule) {
    modules_[kRunningModule] = runningModule ? std::move(runningModule) : ResourceImage::Parse({});
}

HINSTANCE SimulatedResources::AddModule(std::shared_ptr<const ResourceImage> image) {
    HINSTANCE handle = modules_.rbegin()->first + 1;
    modules_[handle] = std::move(image);
    return handle;
}

std::shared_ptr<const ResourceImage> SimulatedResources::SharedImage(HINSTANCE module) const {
    auto found = modules_.find(module == kNoModule ? kRunningModule : module);
    return found == modules_.end() ? nullptr : found->second;
}

const ResourceImage* SimulatedResources::Image(HINSTANCE module) const { return SharedImage(module).get(); }

bool SimulatedResources::LoadResource(HINSTANCE module, WORD type, WORD id, WORD language, ResourceBytes* data) {
    const ResourceImage* image = Image(module);
    const ResourceEntry* entry = image ? image->Find(type, id, language) : nullptr;
    if (!entry) return false;
    data->assign(entry->data.begin(), entry->data.end());
    return true;
}

int SimulatedResources::LoadStringW(HINSTANCE module, UINT id, std::size_t bufferChars, WideText* text) {
    const ResourceImage* image = Image(module);
    if (!image || bufferChars == 0) return 0;
    auto found = FindString(*image, id);
    if (!found) return 0;
    *text = found->substr(0, bufferChars - 1);
    return static_cast<int>(text->size());
}
