// Process starts on the device. A program that cannot be found (or is not a
// program) does not start, and the start is journaled with its result.
#include "common/wstring.h"
#include "device/core/device.h"
#include "device/processes/device_processes.h"
#include "device/core/simulated_ports.h"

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

private:
    Device& device_;
    std::u16string modulePath_;
};

}  // namespace

std::unique_ptr<ProcessesPort> MakeSimulatedProcesses(Device& device, std::u16string modulePath) {
    return std::make_unique<SimulatedProcesses>(device, std::move(modulePath));
}
