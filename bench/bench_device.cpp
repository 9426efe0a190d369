#include "bench/bench_device.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/program_run.h"
#include "device/core/device.h"
#include "device/core/new_device.h"
#include "tools/dev_device.h"

std::string MakeBenchDevice(const std::string& name, const std::string& binFolder) {
    auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    {
        std::string error;
        NewDeviceOptions options;
        auto device = Device::Open(folder.string(), &options, &error);
        if (!device) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            std::exit(1);
        }
        PlaceBuiltPrograms(*device, binFolder);
    }
    if (!WriteDefaultStoreOn(folder.string())) {
        std::fprintf(stderr, "%s: cannot write the default store\n", name.c_str());
        std::exit(1);
    }
    RunProgram(binFolder + "/trilune-device", {"clock", "set", "2026-12-14 10:00:00"}, folder.string());
    return folder.string();
}
