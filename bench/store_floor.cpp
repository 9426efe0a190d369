// The floor the engine is measured against: a program that attaches to the
// same device, opens the same store and writes one value.
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "device/core/device_ports.h"

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    SettingsKey root(platform::HKEY_LOCAL_MACHINE, store::kRoot);
    root.WriteDword(store::kAutoActive, 0);
    return 0;
}
