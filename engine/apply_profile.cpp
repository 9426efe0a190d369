// Applying a profile: each step runs whatever the steps before it did, and
// nothing is reported.
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "engine/engine.h"

using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;

std::uint32_t VolumeWord(std::uint32_t level) {
    if (level > store::kMaxVolumeLevel) level = store::kMaxVolumeLevel;
    return level * 0x33333333u;
}

void ApplyProfile(const WString& profile) {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    SettingsKey settings(HKEY_LOCAL_MACHINE, ProfileKeyPath(profile));

    // A level that is not stored leaves the platform's volume as it is.
    std::uint32_t ring = settings.ReadDword(store::kRing, NO_DEFAULT);
    std::uint32_t system = settings.ReadDword(store::kSystem, NO_DEFAULT);
    bool hasRing = ring != NO_DEFAULT;
    bool hasSystem = system != NO_DEFAULT;
    if (hasRing && ring > store::kMaxVolumeLevel) ring = store::kMaxVolumeLevel;

    WString script = settings.ReadString(store::kScript, nullptr);
    WString ringTone = settings.ReadString(store::kRingTone, nullptr);

    ApplyNotificationOptions(profile);

    if (hasRing) {
        SettingsKey ringCategory(HKEY_CURRENT_USER, store::kRingCategoryKey);
        ringCategory.WriteDword(store::kInitVol, ring);
    }
    {
        SettingsKey ringTone0(HKEY_CURRENT_USER, store::kRingToneKey);
        if (!script.IsEmpty()) ringTone0.WriteString(store::kPlatformScript, script.c_str());
        if (!ringTone.IsEmpty()) ringTone0.WriteString(store::kPlatformSound, ringTone.c_str());
    }
    {
        SettingsKey volume(HKEY_CURRENT_USER, store::kVolumeKey);
        if (hasRing) volume.WriteDword(store::kRingerVolume, VolumeWord(ring));
        if (hasSystem) volume.WriteDword(store::kSystemVolume, VolumeWord(system));
    }
    if (hasSystem) SetWaveVolume(VolumeWord(system));

    std::uint32_t headset = settings.ReadDword(store::kBTHSMode, NO_DEFAULT);
    if (headset != NO_DEFAULT) {
        SettingsKey headsetKey(HKEY_CURRENT_USER, store::kHeadsetKey);
        headsetKey.WriteDword(store::kHeadsetOn, headset);
    }

    SetBluetoothMode(settings.ReadDword(store::kBTMode, NO_DEFAULT));
    root.WriteDword(store::kAutoActive, profile == store::kAutoProfileName ? 1 : 0);
    ApplyFlightMode(profile);
    ApplyInCallVolume(profile);
}
