// Wall time and peak memory of "TriluneAuto 3" applying a profile on a device
// with 30 notification events, against the floor of a trivial program that
// opens the same store and writes one value, and the time against starting
// /bin/true, the cost of any process start on this machine. All run
// alternately, the same number of times, in one run of this program; the
// figures printed are the medians and their ratios. The processor time each
// took (user and system) is printed beside the wall time: on a machine that
// other work shares, it moves far less than the wall time.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/median.h"
#include "bench/program_run.h"
#include "device/core/device.h"
#include "device/core/new_device.h"
#include "device/registry/registry_store.h"
#include "tools/dev_device.h"

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 41;
    if (rounds < 3) rounds = 3;
    std::string bin = TRILUNE_BIN_DIR;
    // A second argument names a folder for the device, left in place
    // afterwards, for looking closer at one program with other tools.
    bool keep = argc > 2;
    std::filesystem::path folder = keep ? std::filesystem::path(argv[2])
                                        : std::filesystem::temp_directory_path() /
                                              ("trilune-bench-" + std::to_string(getpid()));
    std::string error;
    NewDeviceOptions options;
    {
        auto device = Device::Open(folder.string(), &options, &error);
        if (!device) {
            std::fprintf(stderr, "engine-bench: %s\n", error.c_str());
            return 1;
        }
        // Bring the platform up to 30 notification events.
        RegistryStore registry(*device);
        std::int64_t events = 0;
        registry.CreateKey(RegistryStore::kCurrentUser, u"ControlPanel\\Notifications", &events);
        std::vector<RegistryStore::Subkey> subkeys;
        registry.Subkeys(events, &subkeys);
        for (std::size_t n = subkeys.size(); n < 30; ++n) {
            std::u16string name = u"Bench event " + std::u16string(1, char16_t(u'A' + n));
            std::int64_t key = 0;
            registry.CreateKey(events, name, &key);
            std::vector<std::uint8_t> text = platform::RegistryTextBytes(name);
            registry.Set(key, u"Default", platform::REG_SZ, text.data(), text.size());
            std::uint32_t optionsWord = 9;
            registry.Set(key, u"Options", platform::REG_DWORD, reinterpret_cast<std::uint8_t*>(&optionsWord), 4);
        }
        registry.Subkeys(events, &subkeys);
        std::printf("notification events on the device: %zu\n", subkeys.size());
    }
    if (!WriteDefaultStoreOn(folder.string())) {
        std::fprintf(stderr, "engine-bench: cannot write the default store\n");
        return 1;
    }

    std::vector<double> engineMs, floorMs, trueMs, engineCpu, floorCpu, trueCpu;
    std::vector<long> engineKb, floorKb;
    for (int i = 0; i < rounds; ++i) {
        RunSample engine = RunProgram(bin + "/TriluneAuto", {"3"}, folder.string());
        RunSample floor = RunProgram(bin + "/store-floor", {}, folder.string());
        RunSample start = RunProgram("/bin/true", {}, folder.string());
        engineMs.push_back(engine.millis);
        engineKb.push_back(engine.maxRssKb);
        floorMs.push_back(floor.millis);
        floorKb.push_back(floor.maxRssKb);
        trueMs.push_back(start.millis);
        engineCpu.push_back(engine.cpuMillis);
        floorCpu.push_back(floor.cpuMillis);
        trueCpu.push_back(start.cpuMillis);
    }
    double timeRatio = Median(engineMs) / Median(floorMs);
    double startRatio = Median(engineMs) / Median(trueMs);
    double memoryRatio = static_cast<double>(Median(engineKb)) / static_cast<double>(Median(floorKb));
    std::printf("rounds: %d\n", rounds);
    std::printf("TriluneAuto 3: median %.2f ms (processor %.2f ms), peak memory %ld KiB\n", Median(engineMs),
                Median(engineCpu), Median(engineKb));
    std::printf("store floor:   median %.2f ms (processor %.2f ms), peak memory %ld KiB\n", Median(floorMs),
                Median(floorCpu), Median(floorKb));
    std::printf("/bin/true:     median %.2f ms (processor %.2f ms)\n", Median(trueMs), Median(trueCpu));
    std::printf("time ratio %.2f (goal <= 1.5): %s\n", timeRatio, timeRatio <= 1.5 ? "met" : "NOT met");
    std::printf("memory ratio %.2f (goal <= 1.5): %s\n", memoryRatio, memoryRatio <= 1.5 ? "met" : "NOT met");
    std::printf("time ratio to /bin/true %.2f (goal <= 3): %s\n", startRatio, startRatio <= 3 ? "met" : "NOT met");
    std::printf("processor time ratios: to the floor %.2f, to /bin/true %.2f\n", Median(engineCpu) / Median(floorCpu),
                Median(engineCpu) / Median(trueCpu));
    if (!keep) std::filesystem::remove_all(folder);
    return 0;
}
