#include "common/store_layout.h"
#include "engine/engine.h"
#include "platform/bluetooth.h"

// Off, on and discoverable go to the radio; "leave as is" and anything
// unknown leave it alone. The result is not looked at.
void SetBluetoothMode(std::uint32_t mode) {
    if (mode == store::kBluetoothOff || mode == store::kBluetoothOn || mode == store::kBluetoothDiscoverable) {
        platform::Bluetooth().BthSetMode(mode);
    }
}
