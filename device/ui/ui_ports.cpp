#include "device/ui/ui_ports.h"

#include "device/core/device.h"
#include "device/core/device_ports.h"
#include "device/files/device_files.h"
#include "device/shell/notify_icons.h"
#include "device/ui/dialog_window.h"
#include "device/ui/ui_actions.h"
#include "device/core/windowed_run.h"

namespace {

UiPorts* current = nullptr;

struct Registrar {
    Registrar() {
        RegisterUiPorts([](Device& device, SimulatedResources& resources) -> std::shared_ptr<void> {
            return InstallUiPorts(device, resources);
        });
    }
};
// Linking the UI library is what gives a program its UI ports.
const Registrar registrar;

}  // namespace

std::shared_ptr<UiPorts> InstallUiPorts(Device& device, SimulatedResources& resources) {
    auto ports = std::shared_ptr<UiPorts>(new UiPorts, [](UiPorts* p) {
        platform::InstallNotifyIcons(nullptr);
        platform::InstallDialogs(nullptr);
        platform::InstallShell(nullptr);
        platform::InstallWindows(nullptr);
        platform::InstallDrawing(nullptr);
        platform::InstallScreen(nullptr);
        if (current == p) current = nullptr;
        delete p;
    });
    ports->screen = MakeSimulatedScreen(device);
    ports->objects = std::make_unique<GdiObjects>(resources);
    ports->dialogs = std::make_unique<DialogManager>(resources, *ports->objects, *ports->screen);
    DialogManager* dialogs = ports->dialogs.get();
    ports->objects->SetWindowSize([dialogs](platform::HWND window) { return dialogs->GetClientRect(window); });
    ports->objects->SetFileFinder([&device](const platform::WideText& path) { return StatDeviceFile(device, path); });
    ports->dialogs->SetBeepListener(
        [&device](platform::UINT type) { device.Journal("beep", {{"type", std::to_string(type)}}); });
    bool windowed = WindowedRun() && CanShowWindows();
    ports->dialogs->SetRunLoop(windowed ? MakeWindowedLoop(device) : MakeQueuedActionLoop(device));
    ports->shell = MakeSimulatedShell(device, *ports->dialogs);
    platform::InstallShell(ports->shell.get());
    ports->windows = std::make_unique<WindowManager>(device, *ports->dialogs, *ports->screen);
    platform::InstallWindows(ports->windows.get());
    platform::InstallScreen(ports->screen.get());
    platform::InstallDrawing(ports->objects.get());
    platform::InstallDialogs(ports->dialogs.get());
    ports->notifyIcons = MakeSimulatedNotifyIcons(device);
    platform::InstallNotifyIcons(ports->notifyIcons.get());
    current = ports.get();
    return ports;
}

UiPorts* CurrentUiPorts() { return current; }
