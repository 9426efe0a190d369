#include "device/shell/today_library.h"

#include <dlfcn.h>

#include <span>

#include "common/wstring.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "device/resources/resource_image.h"
#include "device/resources/simulated_resources.h"

namespace {

template <typename T>
T Symbol(void* handle, const char* name) {
    return reinterpret_cast<T>(dlsym(handle, name));
}

std::optional<TodayLibrary> Fail(void* handle, std::string* reason, std::string why) {
    if (handle) dlclose(handle);
    if (reason) *reason = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<TodayLibrary> LoadTodayLibrary(Device& device, SimulatedResources& resources,
                                             const std::u16string& devicePath, std::string* reason) {
    auto file = FindDeviceFile(device, devicePath);
    if (!file) return Fail(nullptr, reason, "not found");
    auto target = ProgramStubTarget(*file);
    std::string host = target ? *target : *file;
    void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return Fail(nullptr, reason, std::string("not a library: ") + dlerror());

    TodayLibrary library;
    library.handle = handle;
    library.devicePath = devicePath;
    library.dllMain = Symbol<platform::DllMainFn>(handle, platform::kDllMainName);
    library.initialize = Symbol<platform::InitializeCustomItemFn>(handle, platform::kInitializeCustomItemName);
    library.options = Symbol<platform::CustomItemOptionsDlgProcFn>(handle, platform::kCustomItemOptionsDlgProcName);
    if (!library.dllMain || !library.initialize) return Fail(handle, reason, "no entry points");

    auto* bytes = Symbol<const unsigned char*>(handle, "trilune_library_resources");
    auto* size = Symbol<const unsigned long*>(handle, "trilune_library_resources_size");
    auto image = bytes && size ? ResourceImage::Parse(std::span<const std::uint8_t>(bytes, *size)) : nullptr;
    if (!image) return Fail(handle, reason, "no resources");
    library.module = resources.AddModule(image);
    NameModule(library.module, devicePath);
    return library;
}

void UnloadTodayLibrary(TodayLibrary& library) {
    NameModule(library.module, u"");
    if (library.handle) dlclose(library.handle);
    library = TodayLibrary{};
}
