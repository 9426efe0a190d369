// TriluneTray: the notification-area icon and the background duties of
// the Today item, without a visible window.
#include "device/core/device_ports.h"
#include "platform/resources.h"
#include "tray/tray_start.h"

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    return RunTray(platform::kNoModule);
}
