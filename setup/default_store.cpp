// The store as a fresh install leaves it.
#include <cstdint>

#include "common/language.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "common/timetable.h"
#include "setup/default_store.h"

namespace store {
namespace {

using platform::HKEY_LOCAL_MACHINE;

struct DefaultProfile {
    ProfileNumber number;
    LocalisedText name;
    const char16_t* ringerType;
    const char16_t* script;
    std::uint32_t ring, system, inCall, btMode, btHsMode, flightMode, backlight;
};

constexpr DefaultProfile kDefaultProfiles[] = {
    {1, {u"Silent", u"Still", u"Silenz", u"Tyst"}, u"None", u"a", 0, 0, 4, 3, 0, 0, 0},
    {2, {u"Soft", u"Leise", u"Basso", u"L\u00e5g"}, u"Increasing ring", u"c50apw3c150r", 4, 2, 4, 3, 0, 0, 0},
    {3, {u"Normal", u"Normal", u"Normal", u"Normal"}, u"Ring", u"apw3r", 4, 4, 4, 3, 0, 0, 0},
    // The shipped "Vibrate and ring" profile carries its own script.
    {4, {u"Loud", u"Laut", u"Alto", u"H\u00f6g"}, u"Vibrate and ring", u"av0pw3r", 5, 5, 5, 3, 0, 0, 0},
    {5, {u"Car", u"Auto", u"Auto", u"Bil"}, u"Ring", u"apw3r", 5, 5, 5, 1, 1, 0, 2},
    {999, {u"Sync", u"Sync", u"Sync", u"Sync"}, u"None", u"a", 0, 0, 0, 3, 0, 0, 0},
};

void WriteProfile(const DefaultProfile& profile, Language language) {
    SettingsKey key(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(profile.number)));
    key.WriteString(kName, profile.name.In(language));
    key.WriteString(kRingerType, profile.ringerType);
    key.WriteString(kScript, profile.script);
    key.WriteDword(kRing, profile.ring);
    key.WriteDword(kSystem, profile.system);
    key.WriteDword(kInCall, profile.inCall);
    key.WriteDword(kBTMode, profile.btMode);
    key.WriteDword(kBTHSMode, profile.btHsMode);
    key.WriteDword(kFlightMode, profile.flightMode);
    key.WriteDword(kBacklight, profile.backlight);
}

}  // namespace

void WriteDefaultStore() {
    SettingsKey root(HKEY_LOCAL_MACHINE, kRoot);
    root.WriteDword(kCurrent, 3);
    for (std::uint32_t slot = 0; slot < 5; ++slot) root.WriteDword(kSlotNames[slot], slot + 1);
    root.WriteDword(kSelMode, 2);
    root.WriteDword(kDisplayNames, 2);
    root.WriteDword(kTextAlignment, 1);
    root.WriteDword(kClickThru, 1);
    root.WriteString(kButtonSkin, u"TriluneDefault.bmp");
    root.WriteDword(kAutoDelay, 15000);
    root.WriteDword(kSysDelay, 1000);
    const std::uint8_t noPin[4] = {0, 0, 0, 0};
    WriteBinaryValue(root, kSimPin, noPin, sizeof noPin);
    root.WriteDword(kMode, 0);

    for (int entry = 1; entry <= kTimetableEntries; ++entry) {
        SettingsKey key(HKEY_LOCAL_MACHINE, TimetableEntryPath(WString::Decimal(entry)));
        key.WriteDword(kEntryActive, 0);
        key.WriteDword(kEntryProfile, 0);
        for (const char16_t* day : kWeekdays) key.WriteDword(day, 0);
    }

    Language language = SelectedLanguage(UiLanguage());
    for (const DefaultProfile& profile : kDefaultProfiles) WriteProfile(profile, language);

    SettingsKey autoState(HKEY_LOCAL_MACHINE, kAutoStateKey);
    autoState.WriteDword(kActive, 0);
    autoState.WriteDword(kPrevious, 3);
    autoState.WriteDword(kMeeting, 1);
    autoState.WriteDword(kBusy, 1);
}

}  // namespace store
