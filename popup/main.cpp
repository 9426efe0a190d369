// TrilunePopup: the five profiles of the selection slots, the automatic
// mode switch and the way to the settings, in one small dialog.
#include "device/core/device_ports.h"
#include "platform/resources.h"
#include "popup/popup_start.h"

int main(int argc, char** argv) {
    // Arguments are ignored: the popup always shows the same choice.
    DevicePorts ports(argc, argv);
    return RunPopup(platform::kNoModule);
}
