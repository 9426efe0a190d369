// Backlight 1 keeps the backlight on, 2 keeps the whole device awake as
// well, anything else (a missing value included) is the device's own
// behaviour. The request is made once and kept across checks; a request
// the power manager refused (no handle) is asked for again at the next
// check. The idle timer has no such memory: it is reset at every check
// while the profile says 2.
#include "today/backlight_hold.h"

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"

using namespace platform;

namespace {

constexpr std::uint32_t kBacklightOn = 1;
constexpr std::uint32_t kDeviceAndBacklightOn = 2;
constexpr const char16_t* kBacklightDevice = u"BKL1:";

}  // namespace

void CheckBacklight(HPOWERREQ& held) {
    SettingsKey profile(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(ReadCurrentProfile())));
    std::uint32_t backlight = profile.ReadDword(store::kBacklight, NO_DEFAULT);
    if (backlight != kBacklightOn && backlight != kDeviceAndBacklightOn) {
        ReleaseBacklight(held);
        return;
    }
    if (backlight == kDeviceAndBacklightOn) Power().SystemIdleTimerReset();
    if (held == 0) held = Power().SetPowerRequirement(kBacklightDevice, D0, POWER_NAME, WideText(), 0);
}

void ReleaseBacklight(HPOWERREQ& held) {
    if (held == 0) return;
    Power().ReleasePowerRequirement(held);
    held = 0;
}
