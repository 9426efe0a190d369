// TriluneOptions: the settings program, the profile setup page and the
// settings dialogs its menu opens.
#include "device/core/device_ports.h"
#include "options/options_start.h"
#include "platform/resources.h"

int main(int argc, char** argv) {
    // Arguments are ignored: the program always opens on its page.
    DevicePorts ports(argc, argv);
    return RunOptions(platform::kNoModule);
}
