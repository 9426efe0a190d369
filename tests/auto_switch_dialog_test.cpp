// The timetable editor run through TriluneDialogHost on a device, driven
// by queued ui actions: the three entries as it shows and stores them, the
// runs it registers with the scheduler, odd stored entries, and the chain
// from an entry edited in the dialog to the engine's run and the next one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/store_layout.h"
#include "dialog_dump.h"
#include "platform/message_box.h"
#include "test_device.h"

using namespace platform;

namespace {

const char16_t* const kDays[7] = {u"Sun", u"Mon", u"Tues", u"Wed", u"Thurs", u"Fri", u"Sat"};

std::u16string EntryKey(int entry) { return std::u16string(store::kAutoSwitchKey) + u"\\" + FromUtf8(std::to_string(entry)); }

int EnableBox(int entry) { return 1091 + entry; }
// Weekday as the store counts it, 0 Sunday; the boxes run Monday to Sunday.
int DayBox(int entry, int day) { return EnableBox(entry) + 3 * (day == 0 ? 7 : day); }
int Picker(int entry) { return EnableBox(entry) + 33; }
int ProfileList(int entry) { return 1121 + entry; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Entry {
    std::optional<std::uint32_t> active;
    std::optional<std::uint32_t> profile;
    std::vector<int> days;
    std::optional<std::pair<WORD, WORD>> time;  // hour and minute, or no SwitchTime
};

class AutoSwitchDevice {
public:
    AutoSwitchDevice() {
        device.WriteDefaultStore();
        EXPECT_TRUE(device.PlaceDialogHost());
        files = std::filesystem::path(device.Folder()).parent_path().string();
    }
    void Queue(const std::vector<std::string>& action) { device.QueueUi({action}); }
    void QueueAll(const std::vector<std::vector<std::string>>& actions) { device.QueueUi(actions); }
    int Run() { return device.Run("TriluneDialogHost.exe", "autoswitch"); }
    std::string DumpPath() const { return files + "/autoswitch.json"; }
    std::string Dump() { return ReadText(DumpPath()); }
    void Clock(const char* time) { ASSERT_EQ(device.Cli({"clock", "set", time}), 0); }

    void Store(int k, const Entry& entry) {
        std::u16string key = EntryKey(k);
        for (const char16_t* name : {u"Active", u"Profile", u"SwitchTime", u"Sun", u"Mon", u"Tues", u"Wed", u"Thurs",
                                     u"Fri", u"Sat"}) {
            device.DeleteValue(HKEY_LOCAL_MACHINE, key, name);
        }
        if (entry.active) device.SetDword(HKEY_LOCAL_MACHINE, key, store::kEntryActive, *entry.active);
        if (entry.profile) device.SetDword(HKEY_LOCAL_MACHINE, key, store::kEntryProfile, *entry.profile);
        for (int day = 0; day < 7; ++day) device.SetDword(HKEY_LOCAL_MACHINE, key, kDays[day], 0);
        for (int day : entry.days) device.SetDword(HKEY_LOCAL_MACHINE, key, kDays[day], 1);
        if (entry.time) {
            device.SetBinary(HKEY_LOCAL_MACHINE, key, store::kSwitchTime,
                             SystemTimeBytes(SYSTEMTIME{2020, 1, 3, 1, entry.time->first, entry.time->second, 0, 0}));
        }
    }
    // The row as the dialog shows it: enable and Monday to Sunday ("1" or
    // "0" each), the profile chosen, and the time.
    std::string Row(const std::string& dump, int k) {
        std::string row;
        row += ControlField(ControlJson(dump, EnableBox(k)), "check") + " ";
        for (int day : {1, 2, 3, 4, 5, 6, 0}) row += ControlField(ControlJson(dump, DayBox(k, day)), "check");
        std::string profile = SelectedItem(ControlJson(dump, ProfileList(k)));
        row += " " + (profile.empty() ? "(none)" : profile);
        row += " " + ControlField(ControlJson(dump, Picker(k)), "time");
        return row;
    }
    // The entry as stored: Active, Profile, the days Monday to Sunday, the time.
    std::string Stored(int k) {
        std::u16string key = EntryKey(k);
        auto number = [&](const char16_t* name) {
            auto value = device.Dword(HKEY_LOCAL_MACHINE, key, name);
            return value ? std::to_string(static_cast<std::int32_t>(*value)) : std::string("-");
        };
        std::string stored = number(u"Active") + " " + number(u"Profile") + " ";
        for (int day : {1, 2, 3, 4, 5, 6, 0}) stored += number(kDays[day]);
        auto time = device.Value(HKEY_LOCAL_MACHINE, key, store::kSwitchTime);
        if (time && time->data.size() == sizeof(SYSTEMTIME)) {
            SYSTEMTIME t;
            std::memcpy(&t, time->data.data(), sizeof t);
            char text[16];
            std::snprintf(text, sizeof text, "%02u:%02u", t.wHour, t.wMinute);
            stored += std::string(" ") + text;
        } else {
            stored += " -";
        }
        return stored;
    }

    TestDevice device;
    std::string files;
};

}  // namespace

// The default store: profiles 1 to 5 (Silent, Soft, Normal, Loud, Car), the
// automatic profile 999. 2026-12-16 is a Wednesday.
TEST(AutoSwitchDialog, EachRowShowsItsStoredEntryAndTheListsOfferTheUsersProfilesOnly) {
    AutoSwitchDevice editor;
    editor.Clock("2026-12-16 10:17");
    editor.Store(1, {1, 4, {1, 3}, std::pair<WORD, WORD>{8, 0}});
    // A profile that was deleted, and no time stored: the present time.
    editor.Store(2, {0, 42, {0, 6}, {}});
    // Nothing stored but the days; values other than 1 count as checked.
    editor.Store(3, {7, {}, {5}, std::pair<WORD, WORD>{23, 59}});
    // A key below the root that is no profile.
    editor.device.SetText(HKEY_LOCAL_MACHINE, std::u16string(store::kRoot) + u"\\Extras", store::kName, u"Extras");
    std::string before = editor.device.Export();
    editor.QueueAll({{"dump", editor.DumpPath()}, {"click", "2"}});
    EXPECT_EQ(editor.Run(), IDCANCEL);
    std::string dump = editor.Dump();
    EXPECT_EQ(editor.Row(dump, 1), "1 1010000 Loud \"08:00\"");
    EXPECT_EQ(editor.Row(dump, 2), "0 0000011 (none) \"10:17\"");
    EXPECT_EQ(editor.Row(dump, 3), "1 0000100 (none) \"23:59\"");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ItemTexts(ControlJson(dump, ProfileList(k))), "Car\nLoud\nNormal\nSilent\nSoft\n");
    }
    EXPECT_NE(ControlJson(dump, ProfileList(1)).find("{\"text\":\"Loud\",\"data\":4}"), std::string::npos);
    EXPECT_EQ(editor.device.Export(), before);
}

// Saved on Wednesday 2026-12-16 at 10:00 unless the row says otherwise;
// row 1 of the dialog is edited, and the others stay as stored (none).
TEST(AutoSwitchDialog, OkStoresTheRowsAndRegistersEachActiveEntrysNextRunAsTheEngineWould) {
    struct Case {
        const char* what;
        const char* now;
        Entry stored;
        std::vector<std::vector<std::string>> actions;
        const char* row;  // as stored: Active Profile Mon..Sun time
        std::vector<std::string> runs;
    } cases[] = {
        {"Monday and Wednesday 08:00, passed today", "2026-12-16 10:00", {},
         {{"check", "1092"}, {"click", "1095"}, {"click", "1101"}, {"select", "1122", "text", "Loud"},
          {"time", "1125", "08:00"}},
         "1 4 1010000 08:00", {"2026-12-21 08:00:00 AS41"}},
        {"today, later", "2026-12-16 07:00", {},
         {{"check", "1092"}, {"click", "1101"}, {"select", "1122", "text", "Car"}, {"time", "1125", "08:00"}},
         "1 5 0010000 08:00", {"2026-12-16 08:00:00 AS51"}},
        {"Sunday only at 23:59, saved on Sunday at 23:59", "2026-12-20 23:59", {},
         {{"check", "1092"}, {"click", "1113"}, {"select", "1122", "text", "Soft"}, {"time", "1125", "23:59"}},
         "1 2 0000001 23:59", {"2026-12-27 23:59:00 AS21"}},
        {"Sunday 23:59, saved on Sunday at 23:58", "2026-12-20 23:58", {},
         {{"check", "1092"}, {"click", "1113"}, {"select", "1122", "text", "Soft"}, {"time", "1125", "23:59"}},
         "1 2 0000001 23:59", {"2026-12-20 23:59:00 AS21"}},
        {"midnight every day", "2026-12-16 10:00", {},
         {{"check", "1092"}, {"click", "1095"}, {"click", "1098"}, {"click", "1101"}, {"click", "1104"},
          {"click", "1107"}, {"click", "1110"}, {"click", "1113"}, {"select", "1122", "text", "Silent"},
          {"time", "1125", "00:00"}},
         "1 1 1111111 00:00", {"2026-12-17 00:00:00 AS11"}},
        // Without a weekday, or disabled, the pending run goes.
        {"no weekday", "2026-12-16 10:00", {1, 4, {3}, std::pair<WORD, WORD>{11, 0}}, {{"click", "1101"}},
         "1 4 0000000 11:00", {}},
        {"disabled", "2026-12-16 10:00", {1, 4, {3}, std::pair<WORD, WORD>{11, 0}}, {{"uncheck", "1092"}},
         "0 4 0010000 11:00", {}},
        {"unchanged", "2026-12-16 10:00", {1, 4, {3}, std::pair<WORD, WORD>{11, 0}}, {},
         "1 4 0010000 11:00", {"2026-12-16 11:00:00 AS41"}},
        // A profile that was deleted is stored as none chosen, and no run
        // that the engine would refuse is registered.
        {"deleted profile", "2026-12-16 10:00", {1, 42, {3}, std::pair<WORD, WORD>{11, 0}}, {}, "1 -1 0010000 11:00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoSwitchDevice editor;
        editor.Clock(c.now);
        editor.Store(1, c.stored);
        editor.Store(2, {0, 3, {}, std::pair<WORD, WORD>{9, 0}});
        editor.Store(3, {0, 3, {}, std::pair<WORD, WORD>{9, 0}});
        if (c.stored.active) {
            // The entry as an earlier save left it: its run pending.
            editor.QueueAll({{"done"}});
            ASSERT_EQ(editor.Run(), IDOK);
        }
        editor.QueueAll(c.actions);
        editor.Queue({"done"});
        EXPECT_EQ(editor.Run(), IDOK);
        EXPECT_EQ(editor.Stored(1), c.row);
        EXPECT_EQ(editor.Stored(2), "0 3 0000000 09:00");
        EXPECT_EQ(editor.device.PendingEngineRuns(), c.runs);
        auto handle = editor.device.RunHandle(HKEY_LOCAL_MACHINE, EntryKey(1), store::kSwitchHandle);
        ASSERT_TRUE(handle);
        EXPECT_EQ(*handle != 0, !c.runs.empty());
    }
}

TEST(AutoSwitchDialog, CancelAndTheCloseBoxLeaveTheStoreAndTheRunsAsTheyWere) {
    for (const char* how : {"2", "close"}) {
        SCOPED_TRACE(how);
        AutoSwitchDevice editor;
        editor.Clock("2026-12-16 10:00");
        editor.Store(1, {1, 4, {3}, std::pair<WORD, WORD>{11, 0}});
        editor.Queue({"done"});
        ASSERT_EQ(editor.Run(), IDOK);
        std::string before = editor.device.Export();
        auto runs = editor.device.PendingEngineRuns();
        editor.QueueAll({{"uncheck", "1092"}, {"click", "1095"}, {"select", "1123", "text", "Car"},
                         {"time", "1127", "06:30"}});
        editor.Queue(std::string(how) == "close" ? std::vector<std::string>{"close"}
                                                 : std::vector<std::string>{"click", "2"});
        EXPECT_EQ(editor.Run(), IDCANCEL);
        EXPECT_EQ(editor.device.Export(), before);
        EXPECT_EQ(editor.device.PendingEngineRuns(), runs);
    }
}

// The whole chain: an entry edited in the dialog on Sunday for Monday 08:00,
// the device clock reaching it, the engine applying the profile and
// registering the Monday after.
TEST(AutoSwitchDialog, AnEntryEditedForMondayFiresAppliesItsProfileAndRegistersTheNextMonday) {
    AutoSwitchDevice editor;
    editor.Clock("2026-12-20 12:00");
    editor.device.SetDword(HKEY_LOCAL_MACHINE, store::kRoot, store::kCurrent, 3);
    editor.device.SetText(HKEY_CURRENT_USER, store::kRingToneKey, store::kPlatformScript, u"untouched");
    editor.QueueAll({{"check", "1092"}, {"click", "1095"}, {"select", "1122", "text", "Loud"},
                     {"time", "1125", "08:00"}, {"done"}});
    ASSERT_EQ(editor.Run(), IDOK);
    EXPECT_EQ(editor.device.PendingEngineRuns(), std::vector<std::string>{"2026-12-21 08:00:00 AS41"});
    EXPECT_EQ(editor.device.Text(HKEY_CURRENT_USER, store::kRingToneKey, store::kPlatformScript), "untouched");

    std::string err;
    ASSERT_EQ(editor.device.Cli({"clock", "advance", "20h"}, nullptr, &err), 0) << err;
    std::vector<std::string> starts;
    for (const JournalEntry& entry : editor.device.Journal("process.start")) {
        starts.push_back(entry.Text("application").value_or("?") + " " + entry.Text("arguments").value_or("?"));
    }
    EXPECT_EQ(starts.back(), "\\Windows\\TriluneAuto.exe AS41");
    EXPECT_EQ(editor.device.Dword(HKEY_LOCAL_MACHINE, store::kRoot, store::kCurrent), 4u);
    EXPECT_EQ(editor.device.Text(HKEY_CURRENT_USER, store::kRingToneKey, store::kPlatformScript),
              editor.device.Text(HKEY_LOCAL_MACHINE, std::u16string(store::kRoot) + u"\\4", store::kScript));
    EXPECT_EQ(editor.device.PendingEngineRuns(), std::vector<std::string>{"2026-12-28 08:00:00 AS41"});
}
