// A Today item's library as the shell loads it: the file behind its device
// path (a stub in the device's file system names the built library, as
// stubs in \Windows name the built programs), its resources (embedded in
// it as in every deliverable) under a module handle of their own, and its
// entry points by their C names. The library's calls go to the ports of
// the process that loads it, which must export them.
#pragma once

#include <optional>
#include <string>

#include "platform/today.h"

class Device;
class SimulatedResources;

struct TodayLibrary {
    void* handle = nullptr;
    std::u16string devicePath;
    platform::HINSTANCE module = platform::kNoModule;
    platform::DllMainFn dllMain = nullptr;
    platform::InitializeCustomItemFn initialize = nullptr;
    platform::CustomItemOptionsDlgProcFn options = nullptr;
};

// Loads the library and names its module after `devicePath`; nothing, and
// why in `reason`, when there is no such file, it is no library, or an
// entry point or its resources are missing. Does not attach it.
std::optional<TodayLibrary> LoadTodayLibrary(Device& device, SimulatedResources& resources,
                                             const std::u16string& devicePath, std::string* reason);
// Forgets the module's name and unloads the library (after its detach).
void UnloadTodayLibrary(TodayLibrary& library);
