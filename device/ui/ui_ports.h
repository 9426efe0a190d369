// The user-interface ports of a process on the device: screen, drawing
// objects, the dialog manager, the shell and the windows with the message queue. Only programs that link the UI library
// get them (DevicePorts installs them when it finds the library
// registered); the others keep the null ports and pull in no UI code.
#pragma once

#include <memory>

#include "device/ui/dialog_manager.h"
#include "device/ui/gdi_objects.h"
#include "device/ui/shell_calls.h"
#include "device/ui/window_manager.h"
#include "platform/notify_icons.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/windows.h"

class Device;

std::unique_ptr<platform::ScreenPort> MakeSimulatedScreen(Device& device);
bool ReadScreenSize(const Device& device, int* width, int* height);
std::unique_ptr<platform::ShellPort> MakeSimulatedShell(Device& device, DialogManager& dialogs);

struct UiPorts {
    std::unique_ptr<platform::ScreenPort> screen;
    std::unique_ptr<GdiObjects> objects;
    std::unique_ptr<DialogManager> dialogs;
    std::unique_ptr<platform::ShellPort> shell;
    std::unique_ptr<WindowManager> windows;
    std::unique_ptr<platform::NotifyIconsPort> notifyIcons;
};

// Makes and installs the UI ports over the process's resources; a headless
// program's dialogs are then driven by the device's queue of ui actions, a
// windowed one's by a person at their windows.
std::shared_ptr<UiPorts> InstallUiPorts(Device& device, SimulatedResources& resources);
// The UI ports of this process; null when none are installed.
UiPorts* CurrentUiPorts();
