// Attaches this process to its device and installs the device's port of
// every service for as long as the object lives. A program's main makes one
// first thing. When the device cannot be opened the platform's null ports
// stay in place, so the program runs, silently, without effects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/wstring.h"

class Device;
class SimulatedResources;

// The UI library registers how it installs the UI ports of a process; a
// program that does not link it has none (null dialogs, drawing, screen).
using UiPortsInstaller = std::shared_ptr<void> (*)(Device& device, SimulatedResources& resources);
void RegisterUiPorts(UiPortsInstaller installer);

class DevicePorts {
public:
    // From the program's arguments: the device comes from TRILUNE_DEVICE,
    // the module name from TRILUNE_MODULE (the device path it was started
    // as), the command line is the arguments joined by blanks.
    DevicePorts(int argc, char** argv);
    // For tests and tools: an explicit device folder and module name.
    DevicePorts(const std::string& folder, const std::u16string& modulePath);
    ~DevicePorts();

    bool Attached() const { return device_ != nullptr; }
    Device* GetDevice() const { return device_.get(); }
    const WString& CommandLine() const { return commandLine_; }
    SimulatedResources* Resources() const { return resources_; }

private:
    void Attach(const std::string& folder, const std::u16string& modulePath);

    std::unique_ptr<Device> device_;
    std::vector<std::shared_ptr<void>> ports_;
    SimulatedResources* resources_ = nullptr;
    WString commandLine_;
};
