#include "setup/migrate_old_layout.h"

#include <array>
#include <cstdint>

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "common/timetable.h"
#include "setup/store_steps.h"

namespace setup {
namespace {

using namespace store;
using platform::HKEY_LOCAL_MACHINE;

constexpr const char16_t* kOldProfileKeys[5] = {u"Software\\Trilune\\Profile1", u"Software\\Trilune\\Profile2",
                                                 u"Software\\Trilune\\Profile3", u"Software\\Trilune\\Profile4",
                                                 u"Software\\Trilune\\Profile5"};
constexpr const char16_t* kRootNumbers[7] = {kAutoActive, kCurrent, kMode, kAutoDelay, kQSReset, kSelMode, kSysDelay};
constexpr const char16_t* kProfileNumbers[6] = {kRing, kSystem, kInCall, kBTMode, kBTHSMode, kFlightMode};

struct OldProfile {
    WString name, script, ringerType, ringTone;
    std::array<std::uint32_t, 6> numbers{};  // in the order of kProfileNumbers
};

struct OldAutoState {
    std::uint32_t previous = 0, busy = 0, meeting = 0;
    WString category;
    std::uint8_t autoOff[4] = {}, autoOffTime[16] = {}, autoOn[4] = {}, autoOnTime[16] = {};
};

struct OldLayout {
    std::array<std::uint32_t, 7> rootNumbers{};  // in the order of kRootNumbers
    WString buttonSkin;
    std::array<OldProfile, 5> profiles;
    OldAutoState autoState;
};

OldProfile ReadOldProfile(SettingsKey& key) {
    OldProfile profile;
    profile.name = key.ReadString(kName, nullptr);
    profile.script = key.ReadString(kScript, nullptr);
    profile.ringerType = key.ReadString(kRingerType, nullptr);
    profile.ringTone = key.ReadString(kRingTone, nullptr);
    for (std::size_t i = 0; i < profile.numbers.size(); ++i) profile.numbers[i] = key.ReadDword(kProfileNumbers[i], NO_DEFAULT);
    return profile;
}

OldLayout ReadOldLayout() {
    OldLayout old;
    {
        SettingsKey root(HKEY_LOCAL_MACHINE, kRoot);
        for (std::size_t i = 0; i < old.rootNumbers.size(); ++i) old.rootNumbers[i] = root.ReadDword(kRootNumbers[i], NO_DEFAULT);
        old.buttonSkin = root.ReadString(kButtonSkin, nullptr);
    }
    for (std::size_t i = 0; i < old.profiles.size(); ++i) {
        SettingsKey key(HKEY_LOCAL_MACHINE, kOldProfileKeys[i]);
        old.profiles[i] = ReadOldProfile(key);
        if (i != 4) continue;
        // The binary values go into zero-filled buffers: a missing one, or
        // one too long for its buffer, stays zero bytes.
        OldAutoState& state = old.autoState;
        state.previous = key.ReadDword(kPrevious, NO_DEFAULT);
        state.busy = key.ReadDword(kBusy, NO_DEFAULT);
        state.meeting = key.ReadDword(kMeeting, NO_DEFAULT);
        state.category = key.ReadString(kCategory, nullptr);
        ReadBinaryValue(key, kAutoOff, state.autoOff, sizeof state.autoOff);
        ReadBinaryValue(key, kAutoOffTime, state.autoOffTime, sizeof state.autoOffTime);
        ReadBinaryValue(key, kAutoOn, state.autoOn, sizeof state.autoOn);
        ReadBinaryValue(key, kAutoOnTime, state.autoOnTime, sizeof state.autoOnTime);
    }
    return old;
}

void WriteProfile(SettingsKey& key, const OldProfile& profile) {
    key.WriteString(kName, profile.name.c_str());
    key.WriteString(kScript, profile.script.c_str());
    key.WriteString(kRingTone, profile.ringTone.c_str());
    key.WriteString(kRingerType, profile.ringerType.c_str());
    for (std::size_t i = 0; i < profile.numbers.size(); ++i) key.WriteDword(kProfileNumbers[i], profile.numbers[i]);
    key.WriteDword(kBacklight, 0);
}

void WriteCurrentLayout(const OldLayout& old) {
    {
        SettingsKey root(HKEY_LOCAL_MACHINE, kRoot);
        root.WriteDword(kAutoActive, old.rootNumbers[0]);
        root.WriteString(kButtonSkin, old.buttonSkin.c_str());
        for (std::size_t i = 1; i < old.rootNumbers.size(); ++i) root.WriteDword(kRootNumbers[i], old.rootNumbers[i]);
        for (std::uint32_t slot = 0; slot < 5; ++slot) root.WriteDword(kSlotNames[slot], slot + 1);
    }
    for (ProfileNumber number = 1; number <= 4; ++number) {
        SettingsKey key(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(number)));
        WriteProfile(key, old.profiles[number - 1]);
    }
    {
        SettingsKey key(HKEY_LOCAL_MACHINE, kAutoStateKey);
        WriteProfile(key, old.profiles[4]);
        const OldAutoState& state = old.autoState;
        key.WriteDword(kPrevious, state.previous);
        key.WriteDword(kBusy, state.busy);
        key.WriteDword(kMeeting, state.meeting);
        key.WriteString(kCategory, state.category.c_str());
        key.WriteDword(kActive, 0);
        WriteBinaryValue(key, kAutoOff, state.autoOff, sizeof state.autoOff);
        WriteBinaryValue(key, kAutoOffTime, state.autoOffTime, sizeof state.autoOffTime);
        WriteBinaryValue(key, kAutoOn, state.autoOn, sizeof state.autoOn);
        WriteBinaryValue(key, kAutoOnTime, state.autoOnTime, sizeof state.autoOnTime);
    }
    {
        // The old version had four user profiles: the fifth slot gets one.
        SettingsKey car(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(5)));
        car.WriteString(kName, u"Car");
        car.WriteString(kScript, u"apw3r");
        car.WriteString(kRingerType, u"Ring");
        car.WriteString(kRingTone, old.profiles[3].ringTone.c_str());
        car.WriteDword(kRing, 5);
        car.WriteDword(kSystem, 5);
        car.WriteDword(kInCall, 5);
        car.WriteDword(kBTMode, 1);
        car.WriteDword(kBTHSMode, 1);
        car.WriteDword(kFlightMode, 0);
        car.WriteDword(kBacklight, 2);
    }
    for (int entry = 1; entry <= kTimetableEntries; ++entry) {
        SettingsKey key(HKEY_LOCAL_MACHINE, TimetableEntryPath(WString::Decimal(entry)));
        key.WriteDword(kEntryActive, 0);
        key.WriteDword(kEntryProfile, 0);
        for (const char16_t* day : {u"Mon", u"Tues", u"Wed", u"Thurs", u"Fri", u"Sat", u"Sun"}) key.WriteDword(day, 0);
    }
}

}  // namespace

void MigrateOldLayout() {
    OldLayout old = ReadOldLayout();
    RemoveStore();
    WriteCurrentLayout(old);
}

}  // namespace setup
