#include "device/resources/module_resources.h"

#include "device/core/new_device.h"

// Defined by the generated source of a deliverable's resources; absent in a
// program without resources, where the weak references stay null.
extern "C" {
extern const unsigned char trilune_module_resources[] __attribute__((weak));
extern const unsigned long trilune_module_resources_size __attribute__((weak));
}

std::shared_ptr<const ResourceImage> LinkedResources() {
    if (!trilune_module_resources || !&trilune_module_resources_size) {
        return ResourceImage::Parse({});
    }
    return ResourceImage::Parse({trilune_module_resources, trilune_module_resources_size});
}

std::shared_ptr<const ResourceImage> ProgramResources(const std::string& name, const std::string& binFolder) {
    std::string folder = binFolder.empty() ? ExecutableFolder() : binFolder;
    return ResourceImage::Load(folder + "/" + name + ".res");
}
