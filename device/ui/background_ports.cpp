// The user-interface ports of a background program: one that has windows,
// timers and a notification icon but shows no dialog and draws nothing
// (the tray program), and so links no window toolkit. Linking this library
// instead of the full UI library gives it these ports:
//
// Implemented: windows with the message queue and timers on the device
// clock (no dialogs), the screen's metrics, the shell's gestures and
// program starts, notification icons, and icons loaded from the program's
// resources as handles that name their resource.
// Left out: dialogs, drawing (every other drawing call fails as without a
// backend), the shell's dialog calls and menu bars.
#include "device/core/device_ports.h"
#include "device/resources/icon_sources.h"
#include "device/resources/simulated_resources.h"
#include "device/shell/notify_icons.h"
#include "device/ui/dialog_windows.h"
#include "device/ui/shell_calls.h"
#include "device/ui/ui_ports.h"
#include "device/ui/window_manager.h"
#include "platform/notify_icons.h"
#include "platform/null_ui_ports.h"

using namespace platform;

namespace {

// Icons are loaded to be handed to the shell, never drawn here: a handle
// stands for the icon resource it was loaded from.
class IconHandles final : public NullDrawing {
public:
    explicit IconHandles(SimulatedResources& resources) : resources_(resources) {}
    ~IconHandles() override {
        for (HICON icon = kFirstIcon; icon < next_; ++icon) ForgetIconSource(icon);
    }

    HICON LoadIconImage(HINSTANCE module, WORD id, int, int) override {
        const ResourceImage* image = resources_.Image(module);
        if (!image || !image->Find(RT_GROUP_ICON, id)) return 0;
        HICON icon = next_++;
        RememberIconSource(icon, IconSource{module, id});
        return icon;
    }
    bool DestroyIcon(HICON icon) override {
        if (!IconSourceOf(icon)) return false;
        ForgetIconSource(icon);
        return true;
    }

private:
    static constexpr HICON kFirstIcon = 0x7000;
    SimulatedResources& resources_;
    HICON next_ = kFirstIcon;
};

class BackgroundShell final : public NullShell {
public:
    explicit BackgroundShell(Device& device) : device_(device) {}
    DWORD SHRecognizeGesture(const SHRGINFO& info) override { return RecognizeStylusGesture(device_, info); }
    bool ShellExecuteEx(SHELLEXECUTEINFO* info) override { return ShellStartProgram(device_, info); }

private:
    Device& device_;
};

struct BackgroundPorts {
    std::unique_ptr<ScreenPort> screen;
    std::unique_ptr<IconHandles> icons;
    NoDialogs dialogs;
    std::unique_ptr<BackgroundShell> shell;
    std::unique_ptr<WindowManager> windows;
    std::unique_ptr<NotifyIconsPort> notifyIcons;
};

std::shared_ptr<void> InstallBackgroundPorts(Device& device, SimulatedResources& resources) {
    auto ports = std::shared_ptr<BackgroundPorts>(new BackgroundPorts, [](BackgroundPorts* p) {
        InstallNotifyIcons(nullptr);
        InstallShell(nullptr);
        InstallWindows(nullptr);
        InstallDrawing(nullptr);
        InstallScreen(nullptr);
        delete p;
    });
    ports->screen = MakeSimulatedScreen(device);
    ports->icons = std::make_unique<IconHandles>(resources);
    ports->shell = std::make_unique<BackgroundShell>(device);
    ports->windows = std::make_unique<WindowManager>(device, ports->dialogs, *ports->screen);
    ports->notifyIcons = MakeSimulatedNotifyIcons(device);
    InstallScreen(ports->screen.get());
    InstallDrawing(ports->icons.get());
    InstallShell(ports->shell.get());
    InstallWindows(ports->windows.get());
    InstallNotifyIcons(ports->notifyIcons.get());
    return ports;
}

struct Registrar {
    Registrar() { RegisterUiPorts(InstallBackgroundPorts); }
};
// Linking this library is what gives a program these ports.
const Registrar registrar;

}  // namespace
