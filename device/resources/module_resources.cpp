#include "device/resources/module_resources.h"

#include <filesystem>

#include "device/core/new_device.h"
#include "device/files/device_files.h"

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

std::shared_ptr<const ResourceImage> ModuleResourcesOnDevice(const Device& device, std::u16string_view devicePath) {
    auto file = FindDeviceFile(device, devicePath);
    auto binary = file ? ProgramStubTarget(*file) : std::nullopt;
    if (!binary) return nullptr;
    std::filesystem::path path(*binary);
    return ProgramResources(path.stem().string(), path.parent_path().string());
}
