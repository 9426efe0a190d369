#include "engine/radio_devices.h"

using platform::DWORD;

long FindLineDevice(const DeviceDirectory& devices, std::u16string_view wanted, DWORD* apiVersion) {
    long found = -1;
    for (DWORD device = 0; device < devices.count; ++device) {
        DWORD version = 0;
        if (!devices.negotiate(device, &version)) continue;
        platform::WideText name;
        if (!devices.name(device, version, &name)) continue;
        // Exact, character by character; the search goes on past a match.
        if (name == wanted) {
            found = static_cast<long>(device);
            *apiVersion = version;
        }
    }
    return found;
}
