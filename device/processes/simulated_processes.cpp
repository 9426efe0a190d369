// Process starts on the device. A program that cannot be found (or is not a
// program) does not start, and the start is journaled with its result.
#include <map>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/processes/device_processes.h"
#include "device/core/simulated_ports.h"
#include "device/resources/simulated_resources.h"

using namespace platform;

namespace {

std::u16string FolderOf(const std::u16string& path) {
    std::size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

class SimulatedProcesses final : public ProcessesPort {
public:
    SimulatedProcesses(Device& device, std::u16string modulePath)
        : device_(device), modulePath_(std::move(modulePath)) {}

    bool CreateProcessW(const WideText& applicationName, const WideText& commandLine) override {
        auto program = FindProgram(device_, applicationName, FolderOf(modulePath_));
        if (!program) {
            device_.Journal("process.start", {{"application", JsonString(ToUtf8(applicationName))},
                                              {"arguments", JsonString(ToUtf8(commandLine))},
                                              {"result", JsonString("not found")}});
            return false;
        }
        return StartProgram(device_, *program, commandLine, false, nullptr);
    }

    WideText GetModuleFileNameW() override { return modulePath_; }
    WideText GetModuleFileNameW(HINSTANCE module) override {
        if (auto library = ModuleName(module)) return *library;
        return module == kNoModule || module == SimulatedResources::kRunningModule ? modulePath_ : WideText();
    }

private:
    Device& device_;
    std::u16string modulePath_;
};

std::map<std::uint32_t, std::u16string>& LoadedModules() {
    static std::map<std::uint32_t, std::u16string> modules;
    return modules;
}

}  // namespace

void NameModule(std::uint32_t module, std::u16string devicePath) {
    if (devicePath.empty()) LoadedModules().erase(module);
    else LoadedModules()[module] = std::move(devicePath);
}

std::optional<std::u16string> ModuleName(std::uint32_t module) {
    auto found = LoadedModules().find(module);
    if (found == LoadedModules().end()) return std::nullopt;
    return found->second;
}

std::unique_ptr<ProcessesPort> MakeSimulatedProcesses(Device& device, std::u16string modulePath) {
    return std::make_unique<SimulatedProcesses>(device, std::move(modulePath));
}
