// The modem: line devices and phone devices by name ("line.names" and
// "phone.names", names separated by '|', so a device can have two
// "Cellular Line" entries or none), the radio's equipment state
// ("radio.state": 1 minimum, 5 full), the network registration
// ("registration": 1 home, 3 not registered) and the handset volume
// ("handset.volume"). Requests the platform completes later complete here at
// once. Every call is journaled ("telephony") with its arguments and result,
// the calls of an application from its initialisation to its shutdown as one
// group (Device::OpenJournalGroup).
//
// Left out: calls, call states, events and the extension's other requests.
#include <map>
#include <set>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/faults.h"
#include "device/radio/radio_state.h"
#include "device/core/simulated_ports.h"

using namespace platform;

namespace {

// Split by hand: a string stream costs more than the rest of the call.
std::vector<std::string> Names(const Device& device, const char* item) {
    std::vector<std::string> names;
    std::string list = device.State(item);
    for (std::size_t start = 0; start < list.size();) {
        std::size_t bar = list.find('|', start);
        if (bar == std::string::npos) bar = list.size();
        names.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return names;
}

std::string Hex(LONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "\"0x%08X\"", static_cast<unsigned>(value));
    return text;
}

class SimulatedTelephony final : public TelephonyPort {
public:
    explicit SimulatedTelephony(Device& device) : device_(device) {}

    LONG lineInitializeEx(HLINEAPP* app, const WideText& appName, DWORD* deviceCount, DWORD* apiVersion,
                          const InitializeExParams& params) override {
        return Initialize("lineInitializeEx", "line.names", app, appName, deviceCount, apiVersion, params, lineApps_,
                          LINEERR_NODEVICE);
    }
    LONG lineNegotiateAPIVersion(HLINEAPP app, DWORD device, DWORD low, DWORD high, DWORD* version) override {
        return Negotiate("lineNegotiateAPIVersion", lineApps_, "line.names", app, device, low, high, version,
                         LINEERR_UNINITIALIZED, LINEERR_BADDEVICEID, LINEERR_INCOMPATIBLEAPIVERSION);
    }
    LONG lineGetDevCaps(HLINEAPP app, DWORD device, DWORD, DWORD, WideText* name) override {
        return Caps("lineGetDevCaps", lineApps_, "line.names", app, device, name, LINEERR_UNINITIALIZED,
                    LINEERR_BADDEVICEID);
    }
    LONG lineOpen(HLINEAPP app, DWORD device, HLINE* line, DWORD apiVersion, DWORD extVersion, DWORD instance,
                  DWORD privileges, DWORD mediaModes) override {
        LONG result = CanOpen(lineApps_, app, "line.names", device, "line.open", LINEERR_UNINITIALIZED,
                              LINEERR_BADDEVICEID, LINEERR_RESOURCEUNAVAIL);
        if (result == 0) {
            *line = nextHandle_++;
            lines_[*line] = device;
        }
        Log("lineOpen", {{"device", std::to_string(device)}, {"apiVersion", Hex(apiVersion)},
                         {"extVersion", Hex(extVersion)}, {"privileges", std::to_string(privileges)},
                         {"mediaModes", Hex(mediaModes)}, {"instance", std::to_string(instance)}}, result);
        return result;
    }
    LONG lineNegotiateExtVersion(HLINEAPP app, DWORD device, DWORD, DWORD low, DWORD high, DWORD* ext) override {
        return NegotiateExt("lineNegotiateExtVersion", lineApps_, app, device, low, high, ext, LINEERR_UNINITIALIZED,
                            LINEERR_INCOMPATIBLEAPIVERSION);
    }
    LONG lineGetEquipmentState(HLINE line, DWORD* state, DWORD* support) override {
        if (!lines_.count(line)) return LINEERR_INVALLINEHANDLE;
        *state = RadioEquipmentState(device_);
        *support = 1;
        Log("lineGetEquipmentState", {{"state", std::to_string(*state)}}, 0);
        return 0;
    }
    LONG lineSetEquipmentState(HLINE line, DWORD state) override {
        LONG result = static_cast<LONG>(nextRequest_++);
        if (!lines_.count(line)) result = LINEERR_INVALLINEHANDLE;
        else if (FaultOn(device_, "equipment")) result = LINEERR_OPERATIONFAILED;
        else if (state != LINEEQUIPSTATE_MINIMUM && state != LINEEQUIPSTATE_FULL) result = LINEERR_OPERATIONUNAVAIL;
        Log("lineSetEquipmentState", {{"state", std::to_string(state)}}, result);
        if (result > 0) SetRadioEquipmentState(device_, state);
        return result;
    }
    LONG lineGetRegisterStatus(HLINE line, DWORD* status) override {
        if (!lines_.count(line)) return LINEERR_INVALLINEHANDLE;
        *status = RadioRegistration(device_);
        Log("lineGetRegisterStatus", {{"status", std::to_string(*status)}}, 0);
        return 0;
    }
    LONG lineRegister(HLINE line, DWORD mode, const WideText& operatorName, DWORD format) override {
        LONG result = lines_.count(line) ? static_cast<LONG>(nextRequest_++) : LINEERR_INVALLINEHANDLE;
        Log("lineRegister", {{"mode", std::to_string(mode)}, {"operator", JsonString(ToUtf8(operatorName))},
                             {"format", std::to_string(format)}}, result);
        if (result > 0) RegisterOnNetwork(device_);
        return result;
    }
    LONG lineClose(HLINE line) override {
        LONG result = lines_.erase(line) ? 0 : LINEERR_INVALLINEHANDLE;
        Log("lineClose", {}, result);
        return result;
    }
    LONG lineShutdown(HLINEAPP app) override {
        LONG result = lineApps_.erase(app) ? 0 : LINEERR_UNINITIALIZED;
        Log("lineShutdown", {}, result);
        if (result == 0) device_.CloseJournalGroup();
        return result;
    }

    LONG phoneInitializeEx(HPHONEAPP* app, const WideText& appName, DWORD* deviceCount, DWORD* apiVersion,
                           const InitializeExParams& params) override {
        return Initialize("phoneInitializeEx", "phone.names", app, appName, deviceCount, apiVersion, params,
                          phoneApps_, PHONEERR_OPERATIONUNAVAIL);
    }
    LONG phoneNegotiateAPIVersion(HPHONEAPP app, DWORD device, DWORD low, DWORD high, DWORD* version) override {
        return Negotiate("phoneNegotiateAPIVersion", phoneApps_, "phone.names", app, device, low, high, version,
                         PHONEERR_UNINITIALIZED, PHONEERR_BADDEVICEID, PHONEERR_INCOMPATIBLEAPIVERSION);
    }
    LONG phoneGetDevCaps(HPHONEAPP app, DWORD device, DWORD, DWORD, WideText* name) override {
        return Caps("phoneGetDevCaps", phoneApps_, "phone.names", app, device, name, PHONEERR_UNINITIALIZED,
                    PHONEERR_BADDEVICEID);
    }
    LONG phoneOpen(HPHONEAPP app, DWORD device, HPHONE* phone, DWORD apiVersion, DWORD extVersion, DWORD instance,
                   DWORD privilege) override {
        LONG result = CanOpen(phoneApps_, app, "phone.names", device, "phone.open", PHONEERR_UNINITIALIZED,
                              PHONEERR_BADDEVICEID, PHONEERR_RESOURCEUNAVAIL);
        if (result == 0) {
            *phone = nextHandle_++;
            phones_[*phone] = device;
        }
        Log("phoneOpen", {{"device", std::to_string(device)}, {"apiVersion", Hex(apiVersion)},
                          {"extVersion", Hex(extVersion)}, {"privilege", std::to_string(privilege)},
                          {"instance", std::to_string(instance)}}, result);
        return result;
    }
    LONG phoneNegotiateExtVersion(HPHONEAPP app, DWORD device, DWORD, DWORD low, DWORD high, DWORD* ext) override {
        return NegotiateExt("phoneNegotiateExtVersion", phoneApps_, app, device, low, high, ext,
                            PHONEERR_UNINITIALIZED, PHONEERR_INCOMPATIBLEAPIVERSION);
    }
    LONG phoneSetVolume(HPHONE phone, DWORD hookSwitch, DWORD volume) override {
        LONG result = 0;
        if (!phones_.count(phone)) result = PHONEERR_INVALPHONEHANDLE;
        else if (auto code = FaultCode(device_, "phone.volume")) result = static_cast<LONG>(*code);
        else if (hookSwitch != PHONEHOOKSWITCHDEV_HANDSET) result = PHONEERR_INVALHOOKSWITCHDEV;
        else if (volume > 0xFFFF) result = PHONEERR_INVALPHONESTATE;
        Log("phoneSetVolume", {{"hookSwitch", std::to_string(hookSwitch)}, {"volume", std::to_string(volume)}},
            result);
        if (result == 0) device_.SetState("handset.volume", std::to_string(volume));
        return result;
    }
    LONG phoneClose(HPHONE phone) override {
        LONG result = phones_.erase(phone) ? 0 : PHONEERR_INVALPHONEHANDLE;
        Log("phoneClose", {}, result);
        return result;
    }
    LONG phoneShutdown(HPHONEAPP app) override {
        LONG result = phoneApps_.erase(app) ? 0 : PHONEERR_UNINITIALIZED;
        Log("phoneShutdown", {}, result);
        if (result == 0) device_.CloseJournalGroup();
        return result;
    }

private:
    void Log(const char* call, JournalFields fields, LONG result) {
        fields.insert(fields.begin(), {"call", JsonString(call)});
        fields.emplace_back("result", Hex(result));
        device_.JournalInGroup("telephony", fields);
    }

    LONG Initialize(const char* call, const char* names, std::uint32_t* app, const WideText& appName,
                    DWORD* deviceCount, DWORD* apiVersion, const InitializeExParams& params,
                    std::set<std::uint32_t>& apps, LONG absent) {
        LONG result = FaultOn(device_, "tapi") || params.totalSize < 24 ? absent : 0;
        if (result == 0) {
            // Its calls up to the shutdown are journaled as one group.
            device_.OpenJournalGroup();
            *app = nextHandle_++;
            apps.insert(*app);
            *deviceCount = static_cast<DWORD>(Names(device_, names).size());
            *apiVersion = kTapiVersion20;
        }
        Log(call, {{"application", JsonString(ToUtf8(appName))}, {"options", std::to_string(params.options)},
                   {"paramsSize", std::to_string(params.totalSize)}}, result);
        return result;
    }

    LONG Negotiate(const char* call, const std::set<std::uint32_t>& apps, const char* names, std::uint32_t app,
                   DWORD device, DWORD low, DWORD high, DWORD* version, LONG uninitialised, LONG badDevice,
                   LONG incompatible) {
        LONG result = 0;
        if (!apps.count(app)) result = uninitialised;
        else if (device >= Names(device_, names).size()) result = badDevice;
        else if (FaultOn(device_, "negotiate") || low > kTapiVersion20 || high < kTapiVersion20) result = incompatible;
        else *version = kTapiVersion20;
        Log(call, {{"device", std::to_string(device)}, {"low", Hex(low)}, {"high", Hex(high)}}, result);
        return result;
    }

    LONG CanOpen(const std::set<std::uint32_t>& apps, std::uint32_t app, const char* names, DWORD device,
                 const char* refusal, LONG uninitialised, LONG badDevice, LONG refused) const {
        if (!apps.count(app)) return uninitialised;
        if (device >= Names(device_, names).size()) return badDevice;
        return FaultOn(device_, refusal) ? refused : 0;
    }

    LONG NegotiateExt(const char* call, const std::set<std::uint32_t>& apps, std::uint32_t app, DWORD device,
                      DWORD low, DWORD high, DWORD* ext, LONG uninitialised, LONG incompatible) {
        LONG result = 0;
        if (!apps.count(app)) result = uninitialised;
        else if (FaultOn(device_, "extversion") || low > kCellularExtVersion || high < kCellularExtVersion)
            result = incompatible;
        else *ext = kCellularExtVersion;
        Log(call, {{"device", std::to_string(device)}, {"low", Hex(low)}, {"high", Hex(high)}}, result);
        return result;
    }

    LONG Caps(const char* call, const std::set<std::uint32_t>& apps, const char* names, std::uint32_t app,
              DWORD device, WideText* name, LONG uninitialised, LONG badDevice) {
        auto all = Names(device_, names);
        LONG result = !apps.count(app) ? uninitialised : device >= all.size() ? badDevice : 0;
        if (result == 0) *name = FromUtf8(all[device]);
        Log(call, {{"device", std::to_string(device)}, {"name", JsonString(result == 0 ? all[device] : "")}}, result);
        return result;
    }

    Device& device_;
    std::set<std::uint32_t> lineApps_, phoneApps_;
    std::map<HLINE, DWORD> lines_;
    std::map<HPHONE, DWORD> phones_;
    std::uint32_t nextHandle_ = 0x10;
    std::uint32_t nextRequest_ = 1;
};

}  // namespace

std::unique_ptr<TelephonyPort> MakeSimulatedTelephony(Device& device) {
    return std::make_unique<SimulatedTelephony>(device);
}
