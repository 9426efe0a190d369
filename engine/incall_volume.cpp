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

    CellularDevice phone = OpenCellularDevice(kCellularPhone);
    if (phone.extended) {
        std::uint32_t level = settings.ReadDword(store::kInCall, NO_DEFAULT);
        if (level != NO_DEFAULT) {
            LONG result = Telephony().phoneSetVolume(phone.handle, PHONEHOOKSWITCHDEV_HANDSET, HandsetVolume(level));
            for (const PhoneError& error : kReportedErrors) {
                if (error.code == result) {
                    MessageBoxes().MessageBoxW(kNoWindow, error.name, u"In Call Volume", MB_OK);
                    break;
                }
            }
        }
    }
    CloseCellularDevice(kCellularPhone, phone);
}
