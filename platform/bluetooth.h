// Bluetooth mode port.
//
// Calls: BthSetMode, BthGetMode. Modes: 0 radio off, 1 on and connectable,
// 2 discoverable. Results are 0 for success and an error code otherwise.
#pragma once

#include "platform/types.h"

namespace platform {

constexpr DWORD BTH_POWER_OFF = 0;
constexpr DWORD BTH_CONNECTABLE = 1;
constexpr DWORD BTH_DISCOVERABLE = 2;

class BluetoothPort {
public:
    virtual ~BluetoothPort() = default;
    virtual int BthSetMode(DWORD mode) = 0;
    virtual int BthGetMode(DWORD* mode) = 0;
};

BluetoothPort& Bluetooth();
void InstallBluetooth(BluetoothPort* port);

}  // namespace platform
