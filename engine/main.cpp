// TriluneAuto: no window, one command, exit code 0.
#include "device/core/device_ports.h"
#include "engine/engine.h"

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    RunCommand(ports.CommandLine());
    return 0;
}
