// The cellular radio's telephony devices: the line "Cellular Line" and the
// phone "Cellular Phone", each found by name on its interface and opened
// for one step of applying a profile.
#pragma once

#include <functional>
#include <string_view>

#include "platform/telephony.h"

struct DeviceDirectory {
    platform::DWORD count = 0;
    // Negotiates the API version for a device; false when it refuses.
    std::function<bool(platform::DWORD device, platform::DWORD* apiVersion)> negotiate;
    // The device's name; false when its capabilities cannot be had.
    std::function<bool(platform::DWORD device, platform::DWORD apiVersion, platform::WideText* name)> name;
};

// The index of the device named `wanted`, -1 if none. Every device is
// looked at and the last one that matches wins; its negotiated version is
// handed back.
long FindNamedDevice(const DeviceDirectory& devices, std::u16string_view wanted, platform::DWORD* apiVersion);

// The calls of one telephony interface, line or phone, that opening its
// cellular device takes. Applications, devices and handles are numbers of
// the same kind on both.
struct CellularInterface {
    using Port = platform::TelephonyPort;
    using DWORD = platform::DWORD;
    using LONG = platform::LONG;

    const char16_t* deviceName;
    LONG (Port::*initialize)(DWORD* app, const platform::WideText& appName, DWORD* deviceCount, DWORD* apiVersion,
                             const platform::InitializeExParams& params);
    LONG (Port::*negotiateApiVersion)(DWORD app, DWORD device, DWORD lowVersion, DWORD highVersion,
                                      DWORD* apiVersion);
    LONG (Port::*getDevCaps)(DWORD app, DWORD device, DWORD apiVersion, DWORD extVersion, platform::WideText* name);
    // Opens the device as its owner.
    LONG (*open)(Port& port, DWORD app, DWORD device, DWORD apiVersion, DWORD* handle);
    LONG (Port::*negotiateExtVersion)(DWORD app, DWORD device, DWORD apiVersion, DWORD lowVersion, DWORD highVersion,
                                      DWORD* extVersion);
    LONG (Port::*close)(DWORD handle);
    LONG (Port::*shutdown)(DWORD app);
};

extern const CellularInterface kCellularLine;
extern const CellularInterface kCellularPhone;

// A cellular device as a step found it; each flag says what the clean-up
// has to undo.
struct CellularDevice {
    bool initialized = false;  // the application is initialised
    bool open = false;         // the device is open
    bool extended = false;     // the cellular extension is agreed: the step may act
    platform::DWORD app = 0;
    platform::DWORD handle = 0;
};

CellularDevice OpenCellularDevice(const CellularInterface& interface);
// Closes the device if it was opened, then shuts the application down if it
// was initialised.
void CloseCellularDevice(const CellularInterface& interface, const CellularDevice& device);
