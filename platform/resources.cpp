// Without a backend no module has resources.
#include "platform/port_slot.h"
#include "platform/resources.h"

namespace platform {
namespace {

class NullResources final : public ResourcesPort {
public:
    bool LoadResource(HINSTANCE, WORD, WORD, WORD, ResourceBytes*) override { return false; }
    int LoadStringW(HINSTANCE, UINT, std::size_t, WideText*) override { return 0; }
};

PortSlot<ResourcesPort, NullResources> slot;

}  // namespace

ResourcesPort& Resources() { return slot.Get(); }
void InstallResources(ResourcesPort* port) { slot.Install(port); }

}  // namespace platform
