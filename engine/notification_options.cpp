// A profile's own options for each notification event of the device are
// copied over the platform's, event by event, in the platform's order.
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "engine/engine.h"

using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;

namespace {

// Beyond these bits an event's options are not ours to copy (only the
// reminders event carries a bit of its own above them).
constexpr std::uint32_t kOptionBitsLimit = 32;

void ApplyEventOptions(const WString& profile, const WString& event) {
    WString platformPath(store::kNotificationsKey);
    platformPath += u"\\";
    platformPath += event.View();
    SettingsKey platformEvent(HKEY_CURRENT_USER, platformPath);
    WString displayName = platformEvent.ReadString(store::kDefault, nullptr);
    if (displayName.IsEmpty()) return;
    // Incoming calls follow the ring tone and ring script instead.
    if (displayName.Contains(u"Incoming call")) return;

    WString profilePath = ProfileKeyPath(profile);
    profilePath += u"\\";
    profilePath += event.View();
    SettingsKey profileEvent(HKEY_LOCAL_MACHINE, profilePath);
    std::uint32_t options = profileEvent.ReadDword(store::kOptions, NO_DEFAULT);
    WString wave = profileEvent.ReadString(store::kWave, nullptr);
    if (options == NO_DEFAULT) return;
    if (!displayName.Contains(u"Reminders") && options >= kOptionBitsLimit) return;
    platformEvent.WriteDword(store::kOptions, options);
    platformEvent.WriteString(store::kWave, wave.c_str());
}

}  // namespace

void ApplyNotificationOptions(const WString& profile) {
    // The events change together: other programs see the profile's options
    // all at once, and the run costs one write to the store, not two per event.
    platform::RegistryChanges changes;
    SettingsKey events(HKEY_CURRENT_USER, store::kNotificationsKey);
    WString event;
    for (bool more = events.FirstSubkey(&event); more; more = events.NextSubkey(&event)) {
        ApplyEventOptions(profile, event);
    }
}
