// The handset volume during calls, through the phone device "Cellular
// Phone". Only a refused volume request is reported, by the platform's own
// error name; everything before it fails quietly.
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "engine/engine.h"
#include "engine/radio_devices.h"
#include "platform/message_box.h"
#include "platform/telephony.h"

using namespace platform;

namespace {

struct PhoneError {
    LONG code;
    const char16_t* name;
};

constexpr PhoneError kReportedErrors[] = {
    {PHONEERR_INVALHOOKSWITCHDEV, u"PHONEERR_INVALHOOKSWITCHDEV"},
    {PHONEERR_INVALPHONEHANDLE, u"PHONEERR_INVALPHONEHANDLE"},
    {PHONEERR_INVALPHONESTATE, u"PHONEERR_INVALPHONESTATE"},
    {PHONEERR_NOMEM, u"PHONEERR_NOMEM"},
    {PHONEERR_NOTOWNER, u"PHONEERR_NOTOWNER"},
    {PHONEERR_OPERATIONFAILED, u"PHONEERR_OPERATIONFAILED"},
    {PHONEERR_OPERATIONUNAVAIL, u"PHONEERR_OPERATIONUNAVAIL"},
    {PHONEERR_RESOURCEUNAVAIL, u"PHONEERR_RESOURCEUNAVAIL"},
    {PHONEERR_UNINITIALIZED, u"PHONEERR_UNINITIALIZED"},
};

constexpr DWORD kHandsetStep = 13107;  // 0x3333: level 5 is 65535

}  // namespace

// Levels above 5 count as 5, so the volume never exceeds 65535; a profile
// without a level leaves the handset volume as it is.
std::uint32_t HandsetVolume(std::uint32_t level) {
    if (level > store::kMaxVolumeLevel) level = store::kMaxVolumeLevel;
    return level * kHandsetStep;
}

void ApplyInCallVolume(const WString& profile) {
    SettingsKey settings(HKEY_LOCAL_MACHINE, ProfileKeyPath(profile));
    TelephonyPort& tapi = Telephony();

    HPHONEAPP app = 0;
    DWORD deviceCount = 0;
    DWORD apiVersion = kTapiVersion20;
    InitializeExParams params;
    params.options = kInitializeUseEvent;
    if (tapi.phoneInitializeEx(&app, u"Trilune-Pro", &deviceCount, &apiVersion, params) != 0) return;

    DeviceDirectory phones;
    phones.count = deviceCount;
    phones.negotiate = [&](DWORD device, DWORD* version) {
        return tapi.phoneNegotiateAPIVersion(app, device, kTapiVersion20, kTapiVersion20, version) == 0;
    };
    phones.name = [&](DWORD device, DWORD version, WideText* name) {
        return tapi.phoneGetDevCaps(app, device, version, 0, name) == 0;
    };
    DWORD phoneVersion = 0;
    long device = FindLineDevice(phones, u"Cellular Phone", &phoneVersion);
    HPHONE phone = 0;
    bool phoneOpen = device >= 0 && tapi.phoneOpen(app, static_cast<DWORD>(device), &phone, phoneVersion, 0, 0,
                                                   PHONEPRIVILEGE_OWNER) == 0;
    DWORD extVersion = 0;
    if (phoneOpen && tapi.phoneNegotiateExtVersion(app, static_cast<DWORD>(device), phoneVersion,
                                                   kCellularExtVersion, kCellularExtVersion, &extVersion) == 0) {
        std::uint32_t level = settings.ReadDword(store::kInCall, NO_DEFAULT);
        if (level != NO_DEFAULT) {
            LONG result = tapi.phoneSetVolume(phone, PHONEHOOKSWITCHDEV_HANDSET, HandsetVolume(level));
            for (const PhoneError& error : kReportedErrors) {
                if (error.code == result) {
                    MessageBoxes().MessageBoxW(kNoWindow, error.name, u"In Call Volume", MB_OK);
                    break;
                }
            }
        }
    }
    if (phoneOpen) tapi.phoneClose(phone);
    tapi.phoneShutdown(app);
}
