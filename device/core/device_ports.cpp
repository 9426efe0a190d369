/*
 * Attaches a process to its simulated device. Both constructors settle on a folder and a module
 * path and pass them to Attach, which opens the device and installs the ports on it one after
 * another, keeping an owner for each in ports_. The destructor lets them go in reverse. UI ports
 * come in through a registered installer, which has to be set before a DevicePorts is built to
 * have any effect on it.
 */
#include "device/core/device_ports.h"

#include <cstdlib>

#include "device/core/device.h"
#include "device/resources/module_resources.h"
#include "device/resources/simulated_resources.h"
#include "device/core/simulated_ports.h"

namespace {

// Null until RegisterUiPorts is called; Attach then installs no UI ports.
UiPortsInstaller uiInstaller = nullptr;

// Installs a port for as long as the returned owner lives; letting it go
// puts the null port back before the port itself is deleted.
template <typename Port>
std::shared_ptr<void> Install(std::unique_ptr<Port> port, void (*install)(Port*)) {
    install(port.get());
    // Owners of type void let ports of different types share one list. The deleter therefore has
    // to cast back to the same Port the pointer was released as.
    return std::shared_ptr<void>(port.release(), [install](void* installed) {
        install(nullptr);
        delete static_cast<Port*>(installed);
    });
}

}  // namespace

void RegisterUiPorts(UiPortsInstaller installer) { uiInstaller = installer; }

DevicePorts::DevicePorts(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    commandLine_ = WString::FromUtf8(line);
    const char* module = std::getenv("TRILUNE_MODULE");
    std::string base = argc > 0 ? argv[0] : "program";
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is
    // kept. "/usr/bin/app" becomes "app" and then "\Windows\app.exe".
    base = base.substr(base.find_last_of('/') + 1);
    Attach(Device::DefaultFolder(), module && *module ? FromUtf8(module) : FromUtf8("\\Windows\\" + base + ".exe"));
}

DevicePorts::DevicePorts(const std::string& folder, const std::u16string& modulePath) { Attach(folder, modulePath); }

void DevicePorts::Attach(const std::string& folder, const std::u16string& modulePath) {
    std::string error;
    // Programs never make a device of their own: that is trilune-device init.
    device_ = Device::Open(folder, nullptr, &error);
    // Without a device nothing is installed, and device_ stays null.
    if (!device_) return;
    // Set before the ports exist, so that rows they journal carry this program's name and not the
    // default one.
    device_->SetProgram(ToUtf8(modulePath));
    ports_.push_back(Install(MakeSimulatedRegistry(*device_), platform::InstallRegistry));
    ports_.push_back(Install(MakeSimulatedProcesses(*device_, modulePath), platform::InstallProcesses));
    ports_.push_back(Install(MakeSimulatedMessageBoxes(*device_), platform::InstallMessageBoxes));
    ports_.push_back(Install(MakeSimulatedClock(*device_), platform::InstallClock));
    ports_.push_back(Install(MakeSimulatedLocale(*device_), platform::InstallLocale));
    ports_.push_back(Install(MakeSimulatedWaveOut(*device_), platform::InstallWaveOut));
    ports_.push_back(Install(MakeSimulatedSound(*device_), platform::InstallSound));
    ports_.push_back(Install(MakeSimulatedPower(*device_), platform::InstallPower));
    ports_.push_back(Install(MakeSimulatedTelephony(*device_), platform::InstallTelephony));
    ports_.push_back(Install(MakeSimulatedSim(*device_), platform::InstallSim));
    ports_.push_back(Install(MakeSimulatedBluetooth(*device_), platform::InstallBluetooth));
    ports_.push_back(Install(MakeSimulatedDataProtection(*device_), platform::InstallDataProtection));
    ports_.push_back(Install(MakeSimulatedNotifications(*device_), platform::InstallNotifications));
    ports_.push_back(Install(MakeSimulatedCalendar(*device_), platform::InstallCalendar));
    ports_.push_back(Install(MakeSimulatedShortcuts(*device_), platform::InstallShortcuts));
    ports_.push_back(Install(MakeSimulatedFileSearch(*device_), platform::InstallFileSearch));
    auto resources = std::make_unique<SimulatedResources>(LinkedResources());
    // Taken before the move below empties the unique_ptr. The object belongs to its entry in
    // ports_, so this pointer is good only as long as that entry.
    resources_ = resources.get();
    // Port is spelled out because it would otherwise be deduced as SimulatedResources, which does
    // not fit the install function.
    ports_.push_back(Install<platform::ResourcesPort>(std::move(resources), platform::InstallResources));
    if (uiInstaller) ports_.push_back(uiInstaller(*device_, *resources_));
}

// Popping from the back fixes the order, which a vector's own destructor does not promise.
DevicePorts::~DevicePorts() {
    // Later ports lean on earlier ones (the UI ports on the resources).
    while (!ports_.empty()) ports_.pop_back();
}
