// peghelp.exe, the platform's help viewer as the device has it: a program
// of \Windows that the product starts through the shell.
#include "device/core/device_ports.h"
#include "device/help/help_viewer.h"

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    if (!ports.GetDevice()) return 1;
    return RunHelpViewer(*ports.GetDevice(), ports.CommandLine().Text());
}
