// The platform's events are read, never written. A profile's copy of an
// event lives in "Software\Trilune\<profile>\<event>".
//
// Values are taken only in their own type: an Options that is no number of
// four bytes, or a text that is no text, counts as missing, so that the
// bytes of some other value never pass for a setting and travel on into
// every profile.
#include "options/notification_events.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/registry.h"

using namespace platform;

namespace {

constexpr std::uint32_t kBoxBits = 31;

std::uint32_t ReadNumber(const SettingsKey& key, const char16_t* name) {
    RegistryValue value;
    if (key.Handle() == kNoKey || Registry().RegQueryValueExW(key.Handle(), name, &value) != kErrorSuccess ||
        value.type != REG_DWORD || value.data.size() != 4) {
        return NO_DEFAULT;
    }
    std::uint32_t number = 0;
    std::memcpy(&number, value.data.data(), 4);
    return number;
}

WString ReadText(const SettingsKey& key, const char16_t* name) {
    RegistryValue value;
    if (key.Handle() == kNoKey || Registry().RegQueryValueExW(key.Handle(), name, &value) != kErrorSuccess ||
        value.type != REG_SZ) {
        return WString();
    }
    return WString(RegistryText(value.data));
}

EventSettings ReadEvent(const SettingsKey& key) {
    return EventSettings{ReadNumber(key, store::kOptions), ReadText(key, store::kWave), ReadText(key, store::kDefault)};
}

WString PlatformEventPath(const WString& event) {
    WString path(store::kNotificationsKey);
    path += u"\\";
    path += event.View();
    return path;
}

WString ProfileEventPath(const WString& profileKey, const WString& event) {
    WString path = ProfileKeyPath(profileKey);
    path += u"\\";
    path += event.View();
    return path;
}

// The names of a key's subkeys, to tell a missing copy without opening it.
// Names are matched without regard to case as the store matches them; a
// name beyond ASCII is not held here and is looked up in the store itself.
class SubkeyNames {
public:
    explicit SubkeyNames(const WString& path) {
        SettingsKey key(HKEY_LOCAL_MACHINE, path, SettingsKey::Opening::ExistingOnly);
        WString name;
        for (bool more = key.FirstSubkey(&name); more; more = key.NextSubkey(&name)) {
            if (auto folded = Folded(name)) names_.insert(*folded);
        }
    }
    // A name as the listing keeps it; none for a name beyond ASCII, which
    // only the store itself can match.
    static std::optional<std::u16string> Folded(const WString& name) {
        std::u16string folded(name.View());
        for (char16_t& c : folded) {
            if (c >= 0x80) return std::nullopt;
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        }
        return folded;
    }
    // False only when the key surely has no subkey of that folded name.
    bool MayHold(const std::optional<std::u16string>& folded) const {
        return !folded || names_.count(*folded) != 0;
    }

private:
    std::unordered_set<std::u16string> names_;
};

void WriteEvent(const WString& path, const EventSettings& settings) {
    SettingsKey key(HKEY_LOCAL_MACHINE, path);
    key.WriteDword(store::kOptions, settings.options);
    key.WriteString(store::kWave, settings.wave.c_str());
    key.WriteString(store::kDefault, settings.displayName.c_str());
}

}  // namespace

bool IsReminders(const WString& displayName) { return displayName.Contains(u"Reminders"); }

bool AreValidOptions(std::uint32_t options, const WString& displayName) {
    // Unsigned: a reminders value without its bit wraps round and fails.
    if (IsReminders(displayName)) options -= kReminderBit;
    return options <= kBoxBits;
}

std::vector<NotificationEvent> ListEventsCopyingIntoProfiles() {
    std::vector<WString> profiles;
    {
        SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot, SettingsKey::Opening::ExistingOnly);
        WString name;
        for (bool more = root.FirstSubkey(&name); more; more = root.NextSubkey(&name)) {
            if (!name.Contains(u"AutoSwitch")) profiles.push_back(name);
        }
    }
    // One listing per profile instead of one failed opening per event.
    std::vector<SubkeyNames> profileEvents;
    profileEvents.reserve(profiles.size());
    for (const WString& profile : profiles) profileEvents.emplace_back(ProfileKeyPath(profile));

    // A first look that writes nothing finds the copies that are missing;
    // an opening of the dialog where every profile holds every event then
    // costs the store no write at all.
    std::vector<NotificationEvent> events;
    std::vector<std::pair<WString, EventSettings>> copies;
    SettingsKey platformEvents(HKEY_CURRENT_USER, store::kNotificationsKey, SettingsKey::Opening::ExistingOnly);
    WString event;
    for (bool more = platformEvents.FirstSubkey(&event); more; more = platformEvents.NextSubkey(&event)) {
        SettingsKey platformEvent(HKEY_CURRENT_USER, PlatformEventPath(event), SettingsKey::Opening::ExistingOnly);
        EventSettings platform = ReadEvent(platformEvent);
        if (platform.displayName.IsEmpty() || platform.displayName.Contains(u"Incoming call")) continue;
        // The platform's own settings are what a copy starts from; settings
        // that are not valid there are no copy (the profile would carry them
        // on into the platform at every switch), and the event waits until
        // the user sets it.
        if (AreValidOptions(platform.options, platform.displayName)) {
            // A copy is judged as the event it copies, whatever display name
            // it holds itself.
            std::optional<std::u16string> folded = SubkeyNames::Folded(event);
            for (std::size_t i = 0; i < profiles.size(); ++i) {
                WString path = ProfileEventPath(profiles[i], event);
                bool valid = false;
                if (profileEvents[i].MayHold(folded)) {
                    SettingsKey copy(HKEY_LOCAL_MACHINE, path, SettingsKey::Opening::ExistingOnly);
                    valid = AreValidOptions(ReadNumber(copy, store::kOptions), platform.displayName);
                }
                if (!valid) copies.emplace_back(path, platform);
            }
        }
        events.push_back(NotificationEvent{event, platform.displayName});
    }
    if (!copies.empty()) {
        RegistryChanges changes;
        for (const auto& [path, settings] : copies) WriteEvent(path, settings);
    }
    return events;
}

EventSettings ReadPlatformEvent(const WString& event) {
    SettingsKey key(HKEY_CURRENT_USER, PlatformEventPath(event), SettingsKey::Opening::ExistingOnly);
    return ReadEvent(key);
}

EventSettings ReadProfileEvent(ProfileNumber profile, const WString& event) {
    SettingsKey key(HKEY_LOCAL_MACHINE, ProfileEventPath(ProfileKeyName(profile), event),
                    SettingsKey::Opening::ExistingOnly);
    return ReadEvent(key);
}

void WriteProfileEvent(ProfileNumber profile, const WString& event, const EventSettings& settings) {
    SettingsKey key(HKEY_LOCAL_MACHINE, ProfileEventPath(ProfileKeyName(profile), event));
    key.WriteDword(store::kOptions, settings.options);
    key.WriteString(store::kWave, settings.wave.c_str());
}

void CopyIntoProfile(ProfileNumber profile, const WString& event, const EventSettings& settings) {
    WriteEvent(ProfileEventPath(ProfileKeyName(profile), event), settings);
}
