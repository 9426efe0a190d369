// trilune-default-store: writes the store of a fresh install on the device,
// as the installer will (a stand-in until the package installer exists).
// Used by the main job and by people seeding a device.
#include <cstdio>

#include "setup/default_store.h"
#include "device/core/device_ports.h"

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    if (!ports.Attached()) {
        std::fprintf(stderr, "trilune-default-store: no device (run: trilune-device init)\n");
        return 1;
    }
    store::WriteDefaultStore();
    return 0;
}
