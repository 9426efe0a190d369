// The notification dialog run through TriluneDialogHost on a device,
// driven by queued ui actions: what it shows of an event and what it
// stores, the copy of every event into every profile at each opening, the
// sound it tries, and events the platform holds in odd shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "dialog_dump.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/sound.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kRoot = store::kRoot;
const std::u16string kEvents = store::kNotificationsKey;

// The device's events, by key, as a new device holds them.
const std::u16string kReminders = u"{0B1A2C3D-0001-4E5F-8A9B-0C1D2E3F4A01}";
const std::u16string kIncomingCall = u"{0B1A2C3D-0002-4E5F-8A9B-0C1D2E3F4A02}";
const std::u16string kEmail = u"{0B1A2C3D-0003-4E5F-8A9B-0C1D2E3F4A03}";
const std::u16string kBeginSync = u"{0B1A2C3D-0005-4E5F-8A9B-0C1D2E3F4A05}";
const std::u16string kConnected = u"{0B1A2C3D-0007-4E5F-8A9B-0C1D2E3F4A07}";
const std::u16string kDisconnected = u"{0B1A2C3D-0008-4E5F-8A9B-0C1D2E3F4A08}";
const std::u16string kMissedCall = u"{0B1A2C3D-0009-4E5F-8A9B-0C1D2E3F4A09}";
const std::u16string kVoiceMail = u"{0B1A2C3D-000A-4E5F-8A9B-0C1D2E3F4A0A}";
const std::u16string kBatteryLow = u"{0B1A2C3D-000C-4E5F-8A9B-0C1D2E3F4A0C}";

// The boxes in the order the tables give them.
constexpr int kBoxes[] = {1043, 1082, 1044, 1045, 1046};  // play, repeat, message, flash, vibrate

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::u16string EventKey(const std::u16string& event) { return kEvents + u"\\" + event; }
std::u16string CopyKey(const std::u16string& profile, const std::u16string& event) {
    return kRoot + u"\\" + profile + u"\\" + event;
}

// The check of each box, "1" or "0", as one word ("10110").
std::string Checks(const std::string& dump) {
    std::string checks;
    for (int id : kBoxes) checks += ControlField(ControlJson(dump, id), "check");
    return checks;
}
// Which boxes are shown and enabled, "1" or "0" each.
std::string Shown(const std::string& dump) {
    std::string shown;
    for (int id : kBoxes) {
        std::string box = ControlJson(dump, id);
        shown += ControlField(box, "visible") == "true" && ControlField(box, "enabled") == "true" ? "1" : "0";
    }
    return shown;
}

// A device with the default store, the platform's events of a new device
// and the dialog host; the dialog runs over one profile's copies.
class NotificationDevice {
public:
    explicit NotificationDevice(unsigned language = 0x0409) : device(language) {
        device.WriteDefaultStore();
        EXPECT_TRUE(device.PlaceDialogHost());
        files = std::filesystem::path(device.Folder()).parent_path().string();
    }
    void Queue(const std::vector<std::string>& action) { device.QueueUi({action}); }
    void QueueAll(const std::vector<std::vector<std::string>>& actions) { device.QueueUi(actions); }
    int Run(int profile = 3) { return device.Run("TriluneDialogHost.exe", "notifications " + std::to_string(profile)); }
    std::string DumpPath(int n) const { return files + "/notify" + std::to_string(n) + ".json"; }
    std::string Dump(int n) { return ReadText(DumpPath(n)); }

    void SetCopy(const std::u16string& profile, const std::u16string& event, std::uint32_t options,
                 const std::u16string& wave) {
        device.SetDword(HKEY_LOCAL_MACHINE, CopyKey(profile, event), store::kOptions, options);
        device.SetText(HKEY_LOCAL_MACHINE, CopyKey(profile, event), store::kWave, wave);
    }
    std::optional<std::uint32_t> Options(const std::u16string& profile, const std::u16string& event) {
        return device.Dword(HKEY_LOCAL_MACHINE, CopyKey(profile, event), store::kOptions);
    }
    std::optional<std::string> Wave(const std::u16string& profile, const std::u16string& event) {
        return device.Text(HKEY_LOCAL_MACHINE, CopyKey(profile, event), store::kWave);
    }
    // The profile keys: every subkey of the root but the timetable.
    std::vector<std::u16string> Profiles() {
        device.Attach();
        std::vector<std::u16string> profiles;
        HKEY root = kNoKey;
        EXPECT_EQ(Registry().RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRoot, &root), kErrorSuccess);
        WideText name;
        for (DWORD i = 0; Registry().RegEnumKeyExW(root, i, 260, &name) == kErrorSuccess; ++i) {
            if (name != u"AutoSwitch") profiles.push_back(name);
        }
        Registry().RegCloseKey(root);
        return profiles;
    }

    TestDevice device;
    std::string files;
};

}  // namespace

TEST(NotificationSetup, OpeningCopiesEveryListedEventIntoEveryProfileThatLacksAValidCopy) {
    NotificationDevice notify;
    std::vector<std::u16string> profiles = notify.Profiles();
    ASSERT_GE(profiles.size(), 6u);  // five profiles and the automatic one
    // Profile 2 holds its own copy of the e-mail event, profile 4 one that
    // is not valid (a bit beyond the boxes), profile 5 a reminders copy
    // without the reminders' bit: the first stays, the others are replaced.
    notify.SetCopy(u"2", kEmail, 27, u"Ring1");
    notify.SetCopy(u"4", kEmail, 0x49, u"Ring1");
    notify.SetCopy(u"5", kReminders, 9, u"Ring1");
    // Key names match without regard to case: profile 3's copy of the
    // battery event, under its name in small letters, is its own too.
    std::u16string batteryLowInSmall = kBatteryLow;
    for (char16_t& c : batteryLowInSmall) c = static_cast<char16_t>(std::tolower(c));
    notify.SetCopy(u"3", batteryLowInSmall, 18, u"Ring2");
    notify.Queue({"click", "2"});
    EXPECT_EQ(notify.Run(), IDCANCEL);

    struct Event {
        const std::u16string* key;
        std::uint32_t options;
        const char* wave;
        const char* name;
    } events[] = {
        {&kReminders, 0x40000009, "Alarm1", "Reminders"},
        {&kEmail, 0x9, "Notify", "Messages: New e-mail message"},
        {&kBatteryLow, 0x9, "Alarm2", "Battery: Low"},
        {&kDisconnected, 0x1, "Disconnect", "Connection disconnected"},
    };
    for (const std::u16string& profile : profiles) {
        SCOPED_TRACE(ToUtf8(profile));
        for (const Event& event : events) {
            SCOPED_TRACE(event.name);
            bool ownEmail = profile == u"2" && *event.key == kEmail;
            bool ownBatteryLow = profile == u"3" && *event.key == kBatteryLow;
            bool own = ownEmail || ownBatteryLow;
            EXPECT_EQ(notify.Options(profile, *event.key), ownEmail ? 27u : ownBatteryLow ? 18u : event.options);
            EXPECT_EQ(notify.Wave(profile, *event.key), ownEmail ? "Ring1" : ownBatteryLow ? "Ring2" : event.wave);
            // A copy of its own keeps what it held (here no display name).
            EXPECT_EQ(notify.device.Text(HKEY_LOCAL_MACHINE, CopyKey(profile, *event.key), store::kDefault),
                      own ? std::nullopt : std::optional<std::string>(event.name));
        }
        // Incoming calls follow the ring tone: never listed, never copied.
        EXPECT_FALSE(notify.device.KeyExists(HKEY_LOCAL_MACHINE, CopyKey(profile, kIncomingCall)));
    }

    // Every profile holds every event now: a second opening writes nothing.
    std::string before = notify.device.Export();
    notify.Queue({"click", "2"});
    EXPECT_EQ(notify.Run(), IDCANCEL);
    EXPECT_EQ(notify.device.Export(), before);
}

// Each row is selected in turn in one run of the dialog over profile 3,
// from the profile's copy as the row stores it.
TEST(NotificationSetup, AnEventShowsItsCopysBoxesTheWaysItOffersAndItsSound) {
    struct Case {
        const std::u16string* event;
        const char* name;
        std::uint32_t options;
        const char16_t* wave;
        const char* checks;  // play, repeat, message, flash, vibrate
        const char* shown;
        const char* selectedWave;
    } cases[] = {
        {&kEmail, "Messages: New e-mail message", 27, u"Notify", "11101", "10111", "Notify"},
        {&kReminders, "Reminders", 0x40000011, u"Alarm1", "11000", "11111", "Alarm1"},
        // Repeat without play sound shows none of the four ways, and Repeat
        // as the event before left it.
        {&kBatteryLow, "Battery: Low", 18, u"Alarm2", "01000", "10111", "Alarm2"},
        {&kBeginSync, "ActiveSync: Begin sync", 3, u"Startup", "10001", "10001", "Startup"},
        {&kConnected, "Connection established", 13, u"Connect", "10110", "10101", "Connect"},
        {&kDisconnected, "Connection disconnected", 10, u"Disconnect", "00101", "10001", "Disconnect"},
        // A sound that is not one of the list's names selects none.
        {&kVoiceMail, "Phone: Voice mail", 1, u"\\Windows\\Notify.wav", "10000", "10111", ""},
        // Not valid: the platform's settings (message only, its sound) take
        // the copy's place.
        {&kMissedCall, "Phone: Missed call", 0x123, u"Ring1", "00100", "10111", "Notify"},
    };
    NotificationDevice notify;
    notify.Queue({"click", "2"});
    ASSERT_EQ(notify.Run(), IDCANCEL);  // the copies are made
    int n = 0;
    for (const Case& c : cases) {
        notify.SetCopy(u"3", *c.event, c.options, c.wave);
        notify.QueueAll({{"select", "1042", "text", c.name}, {"dump", notify.DumpPath(n++)}});
    }
    notify.Queue({"click", "2"});
    ASSERT_EQ(notify.Run(), IDCANCEL);
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dump = notify.Dump(n++);
        EXPECT_EQ(SelectedItem(ControlJson(dump, 1042)), c.name);
        EXPECT_EQ(Checks(dump), c.checks);
        EXPECT_EQ(Shown(dump), c.shown);
        EXPECT_EQ(SelectedItem(ControlJson(dump, 1063)), c.selectedWave);
        EXPECT_NE(ControlJson(dump, 1036).find("\"text\":\"Normal\""), std::string::npos) << ControlJson(dump, 1036);
    }
    // Leaving an event saves it: a sound the list does not hold is stored
    // as none. The copy that was not valid took the platform's settings.
    EXPECT_EQ(notify.Options(u"3", kVoiceMail), 0x1u);
    EXPECT_EQ(notify.Wave(u"3", kVoiceMail), "");
    EXPECT_EQ(notify.Options(u"3", kMissedCall), 0x8u);
    EXPECT_EQ(notify.Wave(u"3", kMissedCall), "Notify");
}

// From profile 4's copies of e-mail (9, "Notify") and reminders
// (0x40000011, "Alarm1"); the first event shown is the reminders.
TEST(NotificationSetup, TheShownEventIsSavedOnOkNextPreviousAndPickingAnotherAndCancelKeepsItsChanges) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> actions;
        int result;
        std::uint32_t email, reminders;
        const char* emailWave;
        const char* remindersWave;
    } cases[] = {
        {"OK", {{"select", "1042", "text", "Messages: New e-mail message"}, {"check", "1045"}, {"check", "1046"},
                {"select", "1063", "text", "Ring2"}, {"done"}},
         IDOK, 15, 0x40000011, "Ring2", "Alarm1"},
        {"save and exit", {{"uncheck", "1043"}, {"command", "109"}}, IDOK, 9, 0x40000000, "Notify", "Alarm1"},
        {"Done", {{"check", "1044"}, {"check", "1045"}, {"done"}}, IDOK, 9, 0x4000001D, "Notify", "Alarm1"},
        // Unchecking play sound takes Repeat with it.
        {"next, then Cancel", {{"uncheck", "1043"}, {"command", "110"}, {"check", "1045"}, {"click", "2"}}, IDCANCEL,
         9, 0x40000000, "Notify", "Alarm1"},
        {"previous, then cancel and exit", {{"check", "1046"}, {"command", "113"}, {"command", "108"}}, IDCANCEL, 9,
         0x40000013, "Notify", "Alarm1"},
        {"picking another event", {{"select", "1063", "text", "Ring1"}, {"select", "1042", "index", "3"}, {"close"}},
         IDCANCEL, 9, 0x40000011, "Notify", "Ring1"},
        {"Cancel", {{"check", "1045"}, {"select", "1063", "text", "Ring1"}, {"click", "2"}}, IDCANCEL, 9, 0x40000011,
         "Notify", "Alarm1"},
        {"the close box", {{"check", "1045"}, {"close"}}, IDCANCEL, 9, 0x40000011, "Notify", "Alarm1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotificationDevice notify;
        notify.Queue({"click", "2"});
        ASSERT_EQ(notify.Run(4), IDCANCEL);
        notify.SetCopy(u"4", kEmail, 9, u"Notify");
        notify.SetCopy(u"4", kReminders, 0x40000011, u"Alarm1");
        std::string before = notify.device.Export();
        notify.QueueAll(c.actions);
        EXPECT_EQ(notify.Run(4), c.result);
        EXPECT_EQ(notify.Options(u"4", kEmail), c.email);
        EXPECT_EQ(notify.Wave(u"4", kEmail), c.emailWave);
        EXPECT_EQ(notify.Options(u"4", kReminders), c.reminders);
        EXPECT_EQ(notify.Wave(u"4", kReminders), c.remindersWave);
        EXPECT_EQ(notify.device.Text(HKEY_LOCAL_MACHINE, CopyKey(u"4", kReminders), store::kDefault), "Reminders");
        // A run that ends with the store's values as they were leaves the
        // store as it was.
        if (c.email == 9 && std::string(c.emailWave) == "Notify" && c.reminders == 0x40000011 &&
            std::string(c.remindersWave) == "Alarm1") {
            EXPECT_EQ(notify.device.Export(), before);
        }
    }
}

TEST(NotificationSetup, NextAndPreviousGoRoundTheListAndPlaySoundTakesRepeatWithIt) {
    NotificationDevice notify;
    notify.SetCopy(u"3", kReminders, 0x40000011, u"Alarm1");
    // The list's last event: the device's last listed one.
    notify.QueueAll({{"command", "113"}, {"dump", notify.DumpPath(0)}, {"command", "110"}, {"dump", notify.DumpPath(1)},
                     {"uncheck", "1043"}, {"dump", notify.DumpPath(2)}, {"check", "1043"}, {"dump", notify.DumpPath(3)},
                     {"click", "2"}});
    ASSERT_EQ(notify.Run(), IDCANCEL);
    std::string list = ControlJson(notify.Dump(0), 1042);
    EXPECT_EQ(ItemTexts(list),
              "Reminders\nMessages: New e-mail message\nMessages: New text message\nActiveSync: Begin sync\n"
              "ActiveSync: End sync\nConnection established\nConnection disconnected\nPhone: Missed call\n"
              "Phone: Voice mail\nBeam: Incoming file\nBattery: Low\n");
    EXPECT_EQ(SelectedItem(list), "Battery: Low");
    EXPECT_EQ(SelectedItem(ControlJson(notify.Dump(1), 1042)), "Reminders");
    EXPECT_EQ(Checks(notify.Dump(1)), "11000");
    EXPECT_EQ(Checks(notify.Dump(2)), "00000");
    EXPECT_EQ(Shown(notify.Dump(2)), "10111");  // Repeat disabled
    EXPECT_EQ(Checks(notify.Dump(3)), "10000");
    EXPECT_EQ(Shown(notify.Dump(3)), "11111");  // enabled again, unchecked
}

// The try and stop buttons in the journal: the list's name as the sound,
// asynchronous from a file, and the stop without a name.
TEST(NotificationSetup, TheSoundTestPlaysTheChosenSoundAndStopsIt) {
    NotificationDevice notify;
    // A file of the list that is no sound, and an event whose sound the
    // list does not hold.
    std::ofstream(*MakeDeviceFilePath(notify.device.Raw(), u"\\Windows\\Broken.wav")) << "not a sound";
    notify.SetCopy(u"3", kReminders, 0x40000011, u"Alarm1");
    notify.SetCopy(u"3", kEmail, 0x9, u"\\Windows\\Gone.wav");
    notify.QueueAll({{"click", "1064"}, {"click", "1065"}, {"select", "1063", "text", "Ring2"}, {"click", "1064"},
                     {"select", "1063", "text", "Broken"}, {"click", "1064"}, {"click", "1065"},
                     {"select", "1042", "text", "Messages: New e-mail message"}, {"click", "1064"}, {"click", "1065"},
                     {"click", "2"}});
    ASSERT_EQ(notify.Run(), IDCANCEL);
    std::vector<std::string> sounds;
    for (const JournalEntry& entry : notify.device.Journal()) {
        if (entry.kind == "sound.play") {
            EXPECT_EQ(entry.Number("flags"), 0x20001);
            sounds.push_back("play " + entry.Text("name").value_or("?") + " " + entry.Text("file").value_or("?") + " " +
                             entry.Text("result").value_or("?"));
        } else if (entry.kind == "sound.stop") {
            sounds.push_back("stop " + entry.Text("file").value_or("?"));
        }
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{
                          "play Alarm1 \\Windows\\Alarm1.wav playing",
                          "stop \\Windows\\Alarm1.wav",
                          "play Ring2 \\Windows\\Ring2.wav playing",
                          "play Broken \\Windows\\Broken.wav not a wave",
                          "stop \\Windows\\Ring2.wav",
                          // No sound chosen: nothing to try; the stop still stops.
                          "stop ",
                      }));
    EXPECT_EQ(notify.device.Raw().State("sound.playing"), "");
}

// The device model alone: where a name is looked for, and what does not play.
TEST(NotificationSetup, SoundPlaybackFindsNamesInWindowsAndRefusesWhatIsNoSound) {
    TestDevice device;
    device.Attach();
    const char kWaveHeader[] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    std::ofstream(*MakeDeviceFilePath(device.Raw(), u"\\My Documents\\Tune.wav"), std::ios::binary)
        .write(kWaveHeader, sizeof kWaveHeader);
    struct Case {
        const char16_t* name;
        bool played;
        const char* file;
        const char* result;
        const char* playing;
    } cases[] = {
        {u"Alarm1", true, "\\Windows\\Alarm1.wav", "playing", "\\Windows\\Alarm1.wav"},
        {u"\\My Documents\\Tune.wav", true, "\\My Documents\\Tune.wav", "playing", "\\My Documents\\Tune.wav"},
        {u"Nothing", false, "\\Windows\\Nothing.wav", "not found", "\\My Documents\\Tune.wav"},
        {u"\\Windows\\Ring1", true, "\\Windows\\Ring1.wav", "playing", "\\Windows\\Ring1.wav"},
        {u"", false, "\\Windows\\.wav", "not found", "\\Windows\\Ring1.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        EXPECT_EQ(Sound().PlaySoundW(c.name, kNoModule, SND_FILENAME | SND_ASYNC), c.played);
        auto plays = device.Journal("sound.play");
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.back().Text("file"), c.file);
        EXPECT_EQ(plays.back().Text("result"), c.result);
        EXPECT_EQ(device.Raw().State("sound.playing"), c.playing);
    }
    EXPECT_TRUE(Sound().PlaySoundW(nullptr, kNoModule, SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(device.Journal("sound.stop").back().Text("file"), "\\Windows\\Ring1.wav");
    EXPECT_EQ(device.Raw().State("sound.playing"), "");
}

// Events in shapes the platform should not hold. An event is listed when it
// has a display name; it is copied only from settings that are valid, so
// that nothing of another value's bytes travels into the profiles.
TEST(NotificationSetup, EventsWithMissingOrMistypedValuesAreListedOrSkippedAndNeverCopiedAsGarbage) {
    NotificationDevice notify;
    auto event = [&](const std::u16string& key) { return EventKey(key); };
    TestDevice& d = notify.device;
    // No display name, a number for one, no options, options as text,
    // options beyond the boxes, reminders without their bit, a number for a
    // sound, backslashes in the display name, and a key below an event's.
    d.SetDword(HKEY_CURRENT_USER, event(u"A-no-name"), store::kOptions, 1);
    d.SetDword(HKEY_CURRENT_USER, event(u"B-number-name"), store::kDefault, 7);
    d.SetDword(HKEY_CURRENT_USER, event(u"B-number-name"), store::kOptions, 1);
    d.SetText(HKEY_CURRENT_USER, event(u"C-no-options"), store::kDefault, u"No options");
    d.SetText(HKEY_CURRENT_USER, event(u"D-text-options"), store::kDefault, u"Text options");
    d.SetText(HKEY_CURRENT_USER, event(u"D-text-options"), store::kOptions, u"9");
    d.SetText(HKEY_CURRENT_USER, event(u"E-wide-options"), store::kDefault, u"Wide options");
    d.SetDword(HKEY_CURRENT_USER, event(u"E-wide-options"), store::kOptions, 0x100);
    d.SetText(HKEY_CURRENT_USER, event(u"F-reminders"), store::kDefault, u"Reminders: second");
    d.SetDword(HKEY_CURRENT_USER, event(u"F-reminders"), store::kOptions, 9);
    d.SetText(HKEY_CURRENT_USER, event(u"G-number-wave"), store::kDefault, u"Number wave");
    d.SetDword(HKEY_CURRENT_USER, event(u"G-number-wave"), store::kOptions, 3);
    d.SetDword(HKEY_CURRENT_USER, event(u"G-number-wave"), store::kWave, 5);
    d.SetText(HKEY_CURRENT_USER, event(u"H-backslash"), store::kDefault, u"Calendar\\Alarm\\");
    d.SetDword(HKEY_CURRENT_USER, event(u"H-backslash"), store::kOptions, 4);
    d.SetText(HKEY_CURRENT_USER, event(u"H-backslash"), store::kWave, u"\\Windows\\Ring1.wav");
    d.SetText(HKEY_CURRENT_USER, event(u"I-outer\\Inner"), store::kDefault, u"Inner");
    d.SetDword(HKEY_CURRENT_USER, event(u"I-outer\\Inner"), store::kOptions, 1);
    notify.QueueAll({{"dump", notify.DumpPath(0)},
                     {"select", "1042", "text", "No options"}, {"dump", notify.DumpPath(1)},
                     {"select", "1042", "text", "Text options"}, {"click", "2"}});
    EXPECT_EQ(notify.Run(), IDCANCEL);

    std::string listed = ItemTexts(ControlJson(notify.Dump(0), 1042));
    EXPECT_EQ(listed.substr(0, listed.find("Reminders\n")),
              "No options\nText options\nWide options\nReminders: second\nNumber wave\nCalendar\\Alarm\\\n");
    // Not valid anywhere: the boxes show none of the four ways.
    EXPECT_EQ(Checks(notify.Dump(1)), "00000");
    for (const std::u16string& profile : notify.Profiles()) {
        SCOPED_TRACE(ToUtf8(profile));
        // Picking "Text options" saved "No options" as the user left it, in
        // the page's profile only.
        EXPECT_EQ(notify.Options(profile, u"C-no-options"), profile == u"3" ? std::optional<std::uint32_t>(0) : std::nullopt);
        for (const char16_t* uncopied : {u"A-no-name", u"B-number-name", u"D-text-options", u"E-wide-options",
                                         u"F-reminders", u"I-outer", u"Inner"}) {
            EXPECT_FALSE(d.KeyExists(HKEY_LOCAL_MACHINE, CopyKey(profile, uncopied))) << ToUtf8(uncopied);
        }
        EXPECT_EQ(notify.Options(profile, u"G-number-wave"), 3u);
        EXPECT_EQ(notify.Wave(profile, u"G-number-wave"), "");
        EXPECT_EQ(notify.Options(profile, u"H-backslash"), 4u);
        EXPECT_EQ(d.Text(HKEY_LOCAL_MACHINE, CopyKey(profile, u"H-backslash"), store::kDefault), "Calendar\\Alarm\\");
    }
    // The platform's own settings are only read.
    EXPECT_EQ(d.Value(HKEY_CURRENT_USER, event(u"D-text-options"), store::kOptions)->type, REG_SZ);
    EXPECT_FALSE(d.Dword(HKEY_CURRENT_USER, event(u"C-no-options"), store::kOptions));
}

TEST(NotificationSetup, FiveHundredEventsAreAllListedAndCopiedAndANewDeviceWithoutEventsSaysSo) {
    NotificationDevice notify;
    for (int i = 0; i < 500; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Extra%03d", i);
        std::u16string path = EventKey(FromUtf8(key));
        notify.device.SetText(HKEY_CURRENT_USER, path, store::kDefault, FromUtf8(std::string("Event ") + key));
        notify.device.SetDword(HKEY_CURRENT_USER, path, store::kOptions, static_cast<std::uint32_t>(i % 32));
        notify.device.SetText(HKEY_CURRENT_USER, path, store::kWave, u"Notify");
    }
    notify.QueueAll({{"dump", notify.DumpPath(0)}, {"command", "113"}, {"dump", notify.DumpPath(1)}, {"click", "2"}});
    EXPECT_EQ(notify.Run(), IDCANCEL);
    std::string list = ControlJson(notify.Dump(0), 1042);
    std::string texts = ItemTexts(list);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), '\n'), 511);
    EXPECT_EQ(SelectedItem(list), "Event Extra000");
    EXPECT_EQ(SelectedItem(ControlJson(notify.Dump(0), 1063)), "Notify");
    EXPECT_EQ(SelectedItem(ControlJson(notify.Dump(1), 1042)), "Battery: Low");
    for (const std::u16string& profile : notify.Profiles()) {
        EXPECT_EQ(notify.Options(profile, u"Extra000"), 0u);
        EXPECT_EQ(notify.Options(profile, u"Extra499"), 499u % 32);
    }

    // No events and no sounds at all.
    NotificationDevice bare;
    bare.device.Attach();
    Registry().RegDeleteKeyW(HKEY_CURRENT_USER, store::kNotificationsKey);
    std::filesystem::path windows = *FindDeviceFile(bare.device.Raw(), u"\\Windows");
    for (const auto& file : std::filesystem::directory_iterator(windows)) {
        if (file.path().extension() == ".wav") std::filesystem::remove(file.path());
    }
    std::string before = bare.device.Export();
    bare.QueueAll({{"click", "1043"}, {"command", "110"}, {"dump", bare.DumpPath(0)}, {"done"}});
    EXPECT_EQ(bare.Run(), IDOK);
    std::string dump = bare.Dump(0);
    EXPECT_EQ(ItemTexts(ControlJson(dump, 1042)), "No Notifications Found\n");
    EXPECT_EQ(ItemTexts(ControlJson(dump, 1063)), "");
    auto boxes = bare.device.Journal("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text("text"), "No Wave Files Found!");
    EXPECT_EQ(boxes[0].Text("caption"), "ERROR");
    EXPECT_EQ(bare.device.Export(), before);
}
