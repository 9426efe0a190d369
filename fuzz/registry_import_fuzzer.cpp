// A .reg file imported into a device's registry, as `reg import` does. One
// device per process, in a temporary folder; its registry is emptied after
// every input that changed it, so that each input starts from the same store.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/core/device.h"
#include "device/core/new_device.h"
#include "device/registry/registry_store.h"
#include "device/registry/registry_text.h"

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

// Deletes every key and value under both roots; true when there was any.
bool Empty(RegistryStore& registry) {
    bool changed = false;
    for (std::int64_t root : {RegistryStore::kLocalMachine, RegistryStore::kCurrentUser}) {
        std::vector<RegistryStore::NamedValue> values;
        std::vector<RegistryStore::Subkey> subkeys;
        if (registry.Values(root, &values) != platform::kErrorSuccess ||
            registry.Subkeys(root, &subkeys) != platform::kErrorSuccess) {
            std::abort();  // a store this target made itself never fails to read
        }
        for (const auto& value : values) {
            registry.DeleteValue(root, value.name);
            changed = true;
        }
        for (const auto& subkey : subkeys) {
            if (registry.DeleteKey(root, subkey.name) != platform::kErrorSuccess) std::abort();
            changed = true;
        }
    }
    return changed;
}

RegistryStore* Store() {
    // Never closed: the device's statement cache is a static that may go
    // before it at exit.
    static Device* device = nullptr;
    static RegistryStore* registry = nullptr;
    if (registry) return registry;
    // Memory-backed when the system offers it: the store's speed, not the disk's.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/trilune-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    Folder() = pattern;
    std::atexit(RemoveFolder);
    NewDeviceOptions options;
    std::string error;
    device = Device::Open(Folder() + "/device", &options, &error).release();
    if (!device) {
        std::fprintf(stderr, "registry_import: %s\n", error.c_str());
        std::abort();
    }
    registry = new RegistryStore(*device);
    Empty(*registry);
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Store();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegistryStore& registry = *Store();
    std::string error;
    bool imported = ImportRegistry(registry, std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!imported && error.empty()) __builtin_trap();  // a refusal says why
    if (imported) {
        std::string text;
        if (!ExportRegistry(registry, "", &text, &error)) __builtin_trap();
    }
    Empty(registry);
    return 0;
}
