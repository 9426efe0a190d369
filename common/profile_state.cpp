// Whoever asks for a switch records Current before the engine runs; the
// engine only records state for the runs that the scheduler starts.
#include "common/profile_state.h"

#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/processes.h"

using platform::HKEY_LOCAL_MACHINE;

ProfileNumber ReadCurrentProfile() {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    return root.ReadDword(store::kCurrent, NO_DEFAULT);
}

void WriteCurrentProfile(ProfileNumber profile) {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    root.WriteDword(store::kCurrent, profile);
}

void RememberPrevious() {
    ProfileNumber current = ReadCurrentProfile();
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    autoState.WriteDword(store::kPrevious, current);
}

void LaunchEngine(ProfileNumber profile) {
    WString argument = ProfileKeyName(profile);
    WriteCurrentProfile(profile);
    // One start applies the profile; the result is not examined.
    platform::Processes().CreateProcessW(u"TriluneAuto.exe", argument.Text());
}

std::uint32_t DecimalFromText(const WString& text) {
    std::uint32_t number = 0;
    for (char16_t c : text.View()) {
        if (c < u'0' || c > u'9') break;
        number = number * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    return number;
}

void WriteCurrentFromText(const WString& text) { WriteCurrentProfile(DecimalFromText(text)); }

void WritePreviousFromText(const WString& text) {
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    autoState.WriteDword(store::kPrevious, DecimalFromText(text));
}

WString ProfileKeyName(ProfileNumber profile) { return WString::Decimal(static_cast<std::int32_t>(profile)); }

WString ProfileKeyPath(const WString& profile) {
    WString path(store::kRoot);
    path += u"\\";
    path += profile.View();
    return path;
}

WString ReadProfileName(ProfileNumber profile) {
    SettingsKey key(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(profile)));
    return key.ReadString(store::kName, nullptr);
}
