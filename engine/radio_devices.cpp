// Both radio steps open their device the same way: initialise the
// interface, find the device by name, open it, agree on the cellular
// extension. A failure anywhere ends the opening quietly; what was done so
// far is undone by the clean-up.
#include "engine/radio_devices.h"

using namespace platform;

// Writes `apiVersion` only on a match, so a caller must check for -1 before using the version. An
// empty directory also gives -1.
long FindNamedDevice(const DeviceDirectory& devices, std::u16string_view wanted, DWORD* apiVersion) {
    long found = -1;
    for (DWORD device = 0; device < devices.count; ++device) {
        DWORD version = 0;
        // A device that refuses the version or withholds its name is passed over, and the search
        // goes on with the next index.
        if (!devices.negotiate(device, &version)) continue;
        WideText name;
        if (!devices.name(device, version, &name)) continue;
        // Exact, character by character; the search goes on past a match.
        if (name == wanted) {
            // Index and version are replaced together, so they describe the same device: if 0 and
            // 2 both match, the result is 2 with the version negotiated for 2.
            found = static_cast<long>(device);
            *apiVersion = version;
        }
    }
    return found;
}

namespace {

// A plain function, not a member pointer, because lineOpen takes media modes that phoneOpen lacks;
// the wrappers give both the one signature `open` needs.
LONG OpenLine(TelephonyPort& port, DWORD app, DWORD device, DWORD apiVersion, DWORD* line) {
    return port.lineOpen(app, device, line, apiVersion, 0, 0, LINECALLPRIVILEGE_OWNER,
                         LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM);
}

LONG OpenPhone(TelephonyPort& port, DWORD app, DWORD device, DWORD apiVersion, DWORD* phone) {
    return port.phoneOpen(app, device, phone, apiVersion, 0, 0, PHONEPRIVILEGE_OWNER);
}

}  // namespace

// Values go by position, in the field order of CellularInterface. The close and shutdown members
// have the same type, so the compiler would not notice them swapped.
const CellularInterface kCellularLine = {
    u"Cellular Line",      &TelephonyPort::lineInitializeEx,        &TelephonyPort::lineNegotiateAPIVersion,
    &TelephonyPort::lineGetDevCaps, OpenLine, &TelephonyPort::lineNegotiateExtVersion,
    &TelephonyPort::lineClose,      &TelephonyPort::lineShutdown,
};

const CellularInterface kCellularPhone = {
    u"Cellular Phone",      &TelephonyPort::phoneInitializeEx,        &TelephonyPort::phoneNegotiateAPIVersion,
    &TelephonyPort::phoneGetDevCaps, OpenPhone, &TelephonyPort::phoneNegotiateExtVersion,
    &TelephonyPort::phoneClose,      &TelephonyPort::phoneShutdown,
};

// Each early return leaves the later flags false, so the result can go to CloseCellularDevice
// however far the opening got.
CellularDevice OpenCellularDevice(const CellularInterface& interface) {
    TelephonyPort& tapi = Telephony();
    CellularDevice opened;
    DWORD deviceCount = 0;
    DWORD apiVersion = kTapiVersion20;
    InitializeExParams params;
    params.options = kInitializeUseEvent;
    if ((tapi.*interface.initialize)(&opened.app, u"Trilune-Pro", &deviceCount, &apiVersion, params) != 0) {
        return opened;
    }
    opened.initialized = true;

    DeviceDirectory devices;
    devices.count = deviceCount;
    // Lowest and highest version are the same, so a device that cannot agree on exactly that one
    // is skipped by the search.
    devices.negotiate = [&](DWORD device, DWORD* version) {
        return (tapi.*interface.negotiateApiVersion)(opened.app, device, kTapiVersion20, kTapiVersion20, version) == 0;
    };
    devices.name = [&](DWORD device, DWORD version, WideText* name) {
        return (tapi.*interface.getDevCaps)(opened.app, device, version, 0, name) == 0;
    };
    DWORD deviceVersion = 0;
    long device = FindNamedDevice(devices, interface.deviceName, &deviceVersion);
    // Tested before the casts below, which would turn -1 into a huge device number. The
    // application stays initialised here, for the caller to shut down.
    if (device < 0) return opened;
    opened.open =
        interface.open(tapi, opened.app, static_cast<DWORD>(device), deviceVersion, &opened.handle) == 0;
    DWORD extVersion = 0;
    // Negotiated only once the device is open. If this fails, `open` stays true and the device
    // still needs closing.
    opened.extended = opened.open && (tapi.*interface.negotiateExtVersion)(opened.app, static_cast<DWORD>(device),
                                                                           deviceVersion, kCellularExtVersion,
                                                                           kCellularExtVersion, &extVersion) == 0;
    return opened;
}

// Pass the interface the device was opened with, since handles are plain numbers that fit either
// one. The flags are not cleared, so call this once per opening.
void CloseCellularDevice(const CellularInterface& interface, const CellularDevice& device) {
    TelephonyPort& tapi = Telephony();
    if (device.open) (tapi.*interface.close)(device.handle);
    if (device.initialized) (tapi.*interface.shutdown)(device.app);
}
