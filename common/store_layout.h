// The layout of the settings store: every key and value name the product
// uses, the code tables, and the defaults the installer writes.
#pragma once

#include <cstdint>

#include "common/profile_number.h"
#include "platform/registry.h"

namespace store {

// Keys under HKEY_LOCAL_MACHINE.
inline constexpr const char16_t* kRoot = u"Software\\Trilune";
// The 999 in this path is also spelled out in kAutoProfileName and kAutoProfile; a change to one
// has to be made in all three.
inline constexpr const char16_t* kAutoStateKey = u"Software\\Trilune\\999";
// TimetableEntryPath appends the separator and the entry digit, so this path must end without one:
// entry 2 is Software\Trilune\AutoSwitch\2.
inline constexpr const char16_t* kAutoSwitchKey = u"Software\\Trilune\\AutoSwitch";
inline constexpr const char16_t* kTodayItemKey = u"Software\\Microsoft\\Today\\Items\\Trilune";
// In the Today item's key: 1 shows the item, 0 hides it.
inline constexpr const char16_t* kTodayItemEnabled = u"Enabled";
inline constexpr const char16_t* kAutoProfileName = u"999";
inline constexpr ProfileNumber kAutoProfile = 999;
// ParseTimetableArgument refuses a larger number and RegisterEntryRun registers no run for one,
// which keeps 999 out of the timetable. The parser also takes at most three digits, so a bound
// above 999 needs that limit raised too.
inline constexpr ProfileNumber kLastUserProfile = 998;

// Global values, Software\Trilune.
inline constexpr const char16_t* kCurrent = u"Current";
inline constexpr const char16_t* kSlotNames[5] = {u"Profile1", u"Profile2", u"Profile3", u"Profile4", u"Profile5"};
inline constexpr const char16_t* kSelMode = u"SelMode";
inline constexpr const char16_t* kDisplayNames = u"DisplayNames";
inline constexpr const char16_t* kTextAlignment = u"TextAlignment";
// The spaces are part of the stored name. After a rename, ReadDword and ReadString no longer find
// the old value, and where the caller gives a default they write it under the new name, so the
// user's setting is dropped without an error.
inline constexpr const char16_t* kClickThru = u"Click Thru";
inline constexpr const char16_t* kPluginHeight = u"Plugin Height";
inline constexpr const char16_t* kButtonSkin = u"Button Skin";
inline constexpr const char16_t* kAppButtonSkin = u"APP Button Skin";
inline constexpr const char16_t* kSyncButtonSkin = u"SYNC Button Skin";
inline constexpr const char16_t* kAutoDelay = u"AutoDelay";
inline constexpr const char16_t* kSysDelay = u"SysDelay";
inline constexpr const char16_t* kAutoActive = u"Auto Active";
inline constexpr const char16_t* kQSProfile = u"QSProfile";
inline constexpr const char16_t* kQSActive = u"QS Active";
inline constexpr const char16_t* kQSReset = u"QSReset";
inline constexpr const char16_t* kQSOff = u"QSOff";
inline constexpr const char16_t* kQSOffTime = u"QSOffTime";
inline constexpr const char16_t* kSimPin = u"SimPin";
inline constexpr const char16_t* kMode = u"Mode";

// Profile values, Software\Trilune\<n>.
inline constexpr const char16_t* kName = u"Name";
inline constexpr const char16_t* kRingerType = u"Ringer Type";
inline constexpr const char16_t* kScript = u"Script";
inline constexpr const char16_t* kRingTone = u"Ring Tone";
inline constexpr const char16_t* kRing = u"Ring";
inline constexpr const char16_t* kSystem = u"System";
inline constexpr const char16_t* kInCall = u"InCall";
inline constexpr const char16_t* kBTMode = u"BTMode";
inline constexpr const char16_t* kBTHSMode = u"BTHSMode";
inline constexpr const char16_t* kFlightMode = u"Flight Mode";
inline constexpr const char16_t* kBacklight = u"Backlight";

// Automatic state, Software\Trilune\999.
inline constexpr const char16_t* kActive = u"Active";
inline constexpr const char16_t* kPrevious = u"Previous";
inline constexpr const char16_t* kBusy = u"Busy";
inline constexpr const char16_t* kMeeting = u"Meeting";
inline constexpr const char16_t* kCategory = u"Category";
inline constexpr const char16_t* kAutoOn = u"AutoOn";
inline constexpr const char16_t* kAutoOnTime = u"AutoOnTime";
inline constexpr const char16_t* kAutoOff = u"AutoOff";
inline constexpr const char16_t* kAutoOffTime = u"AutoOffTime";

// Notification subkeys, Software\Trilune\<n>\<event>.
inline constexpr const char16_t* kOptions = u"Options";
inline constexpr const char16_t* kWave = u"Wave";
inline constexpr const char16_t* kDefault = u"Default";

// Timetable entries, Software\Trilune\AutoSwitch\<k>.
inline constexpr int kTimetableEntries = 3;
inline constexpr const char16_t* kEntryActive = u"Active";
// RegisterEntryRun reads this with NO_DEFAULT: a missing value comes back as 57072, above
// kLastUserProfile, so a null handle is stored and no run registered.
inline constexpr const char16_t* kEntryProfile = u"Profile";
// ScheduleEntry indexes this with wDayOfWeek, where Sunday is 0, so the order must stay. From
// Friday (5), two days ahead is (5 + 2) % 7 = 0, Sunday. A day is enabled only by the value 1; a
// missing one counts as off.
inline constexpr const char16_t* kWeekdays[7] = {u"Sun", u"Mon", u"Tues", u"Wed", u"Thurs", u"Fri", u"Sat"};
// Holds a whole SYSTEMTIME; with a value of another size ScheduleEntry clears the entry's run.
inline constexpr const char16_t* kSwitchTime = u"SwitchTime";
// RegisterEntryRun clears the run named here before it stores the new handle; overwriting the
// handle first would leave the old run pending with nothing to cancel it by.
inline constexpr const char16_t* kSwitchHandle = u"SwitchHandle";

// Platform values under HKEY_CURRENT_USER that applying a profile writes.
inline constexpr const char16_t* kRingCategoryKey = u"ControlPanel\\SoundCategories\\Ring";
inline constexpr const char16_t* kInitVol = u"InitVol";
inline constexpr const char16_t* kRingDirectory = u"Directory";
inline constexpr const char16_t* kRingToneKey = u"ControlPanel\\Sounds\\RingTone0";
inline constexpr const char16_t* kPlatformScript = u"Script";
inline constexpr const char16_t* kPlatformSound = u"Sound";
inline constexpr const char16_t* kVolumeKey = u"ControlPanel\\Volume";
inline constexpr const char16_t* kRingerVolume = u"Ringer";
inline constexpr const char16_t* kSystemVolume = u"Volume";
inline constexpr const char16_t* kHeadsetKey = u"Software\\HTC\\BTProfile";
inline constexpr const char16_t* kHeadsetOn = u"ON";
inline constexpr const char16_t* kNotificationsKey = u"\\ControlPanel\\Notifications";

// Ringer types, in the order the editor lists them.
struct RingerType {
    const char16_t* text;
    const char16_t* script;
};
// Label and script are paired by row. The bound is written out: an eighth row does not compile
// until it is raised, and a removed row would leave null pointers at the end.
inline constexpr RingerType kRingerTypes[7] = {
    {u"Ring", u"apw3r"},
    {u"Increasing ring", u"c50apw3c150r"},
    {u"Ring once", u"p"},
    {u"Vibrate", u"av1w1r"},
    {u"Vibrate and ring", u"av0pw1r"},
    {u"Vibrate then ring", u"v3w3apw3r"},
    {u"None", u"a"},
};

// BTMode codes.
inline constexpr std::uint32_t kBluetoothOff = 0;
inline constexpr std::uint32_t kBluetoothOn = 1;
inline constexpr std::uint32_t kBluetoothDiscoverable = 2;
// Leave is 3 here but 0 among the Flight Mode codes, so the two tables are not interchangeable.
// ReadDword turns an empty value into 0, which is off in this table and leave in the next.
inline constexpr std::uint32_t kBluetoothLeave = 3;

// Flight Mode codes.
inline constexpr std::uint32_t kRadioLeave = 0;
inline constexpr std::uint32_t kFlightModeOff = 1;
inline constexpr std::uint32_t kFlightModeOn = 2;
inline constexpr std::uint32_t kRadioReset = 3;

inline constexpr std::uint32_t kMaxVolumeLevel = 5;

}  // namespace store
