// Scheduled runs as the device performs them: real starts of TriluneAuto
// when the device clock reaches them, chains that unfold across days and
// weeks, and the scheduler's own rules (handles, clears, journal, list).
#include <gtest/gtest.h>

#include <fstream>

#include "common/calendar_switching.h"
#include "common/scheduled_runs.h"
#include "common/settings_key.h"
#include "common/timetable.h"
#include "device/clock/device_clock.h"
#include "device/clock/device_scheduler.h"
#include "platform/notifications.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kRoot = u"Software\\Trilune";
const std::u16string kAutoKey = u"Software\\Trilune\\999";

class ScheduledRuns : public ::testing::Test {
protected:
    void SetUp() override {
        device.WriteDefaultStore();
        device.Attach(u"\\Windows\\Trilune.dll");
    }
    void Clock(const char* time) { ASSERT_EQ(device.Cli({"clock", "set", time}), 0); }
    void Advance(const char* duration) {
        std::string err;
        ASSERT_EQ(device.Cli({"clock", "advance", duration}, nullptr, &err), 0) << err;
    }
    std::string Now() { return FormatDeviceTime(DeviceLocalTime(device.Raw())); }
    // "time arguments" of every run fired so far.
    std::vector<std::string> Fired() {
        std::vector<std::string> fired;
        for (const JournalEntry& entry : device.Journal("notify.fire")) {
            fired.push_back(entry.Text("at").value_or("none") + " " + entry.Text("arguments").value_or("none"));
        }
        return fired;
    }
    std::vector<std::string> Pending() { return device.PendingEngineRuns(); }
    std::optional<std::uint32_t> Root(const char16_t* name) { return device.Dword(HKEY_LOCAL_MACHINE, kRoot, name); }
    std::optional<std::uint32_t> RingerVolume() {
        return device.Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Ringer");
    }
    TestDevice device;
};

}  // namespace

TEST_F(ScheduledRuns, TimetableEntryFiresOnThreeSuccessiveWeeks) {
    const std::u16string entry = u"Software\\Trilune\\AutoSwitch\\1";
    device.SetDword(HKEY_LOCAL_MACHINE, entry, u"Active", 1);
    device.SetDword(HKEY_LOCAL_MACHINE, entry, u"Profile", 5);
    device.SetDword(HKEY_LOCAL_MACHINE, entry, u"Mon", 1);
    device.SetBinary(HKEY_LOCAL_MACHINE, entry, u"SwitchTime", SystemTimeBytes(SYSTEMTIME{2026, 1, 1, 1, 8, 0, 0, 0}));
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"Current", 3);

    Clock("2026-12-13 12:00");  // a Sunday
    ScheduleEntry(u"1");        // as the settings program does when the entry is saved
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 08:00:00 AS51"}));

    Advance("3w");
    EXPECT_EQ(Fired(), (std::vector<std::string>{"2026-12-14 08:00:00 AS51", "2026-12-21 08:00:00 AS51",
                                                 "2026-12-28 08:00:00 AS51"}));
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2027-01-04 08:00:00 AS51"}));
    EXPECT_EQ(Now(), "2027-01-03 12:00:00");
    EXPECT_EQ(Root(u"Current"), 5u);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, kAutoKey, u"Previous"), 5u);
    EXPECT_EQ(RingerVolume(), 0xFFFFFFFFu);  // profile 5's ring level 5
    // Each run is a real start of the engine with the run's arguments.
    int starts = 0;
    for (const JournalEntry& start : device.Journal("process.start")) {
        if (start.Text("application") == "\\Windows\\TriluneAuto.exe" && start.Text("arguments") == "AS51") ++starts;
    }
    EXPECT_EQ(starts, 3);
}

TEST_F(ScheduledRuns, MeetingSwitchesToTheAutomaticProfileAndBackThenSchedulesTheNext) {
    // 2026-12-14 is a Monday; default triggers: meetings and busy.
    std::ofstream(device.Folder() + "/calendar.ics")
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
           "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20261214T100000\r\nDTEND:20261214T110000\r\n"
           "ORGANIZER:mailto:a@example.org\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20261215T140000\r\nDTEND:20261215T150000\r\n"
           "ATTENDEE:mailto:b@example.org\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"Current", 3);
    device.SetDword(HKEY_LOCAL_MACHINE, kAutoKey, u"Previous", 3);
    Clock("2026-12-14 09:00");
    ClearAutoRuns();
    ScanCalendar(LoadTriggerSettings(), 0x55, StartAutoProfileEngine);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 10:00:00 on", "2026-12-14 11:00:00 off"}));

    Advance("1h30m");  // 10:30: the automatic profile is in force
    EXPECT_EQ(Fired(), (std::vector<std::string>{"2026-12-14 10:00:00 on"}));
    EXPECT_EQ(Root(u"Auto Active"), 1u);
    EXPECT_EQ(RingerVolume(), 0u);

    Advance("1h");  // 11:30: back to Previous, and the next meeting is scheduled
    EXPECT_EQ(Fired(), (std::vector<std::string>{"2026-12-14 10:00:00 on", "2026-12-14 11:00:00 off"}));
    EXPECT_EQ(Root(u"Auto Active"), 0u);
    EXPECT_EQ(RingerVolume(), 0xCCCCCCCCu);  // profile 3's ring level 4
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-15 14:00:00 on", "2026-12-15 15:00:00 off"}));
    EXPECT_EQ(Root(u"Current"), 3u);

    // The plug-in's scan during the next meeting starts the engine with "999"
    // itself and leaves Current alone.
    Advance("1d3h");  // Tuesday 14:30, after the "on" run
    ClearAutoRuns();
    EXPECT_TRUE(Pending().empty());
    ScanCalendar(LoadTriggerSettings(), 0x55, StartAutoProfileEngine);
    ASSERT_EQ(device.Cli({"settle"}), 0);
    auto starts = device.Journal("process.start");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back().Text("arguments"), "999") << starts.back().fields;
    EXPECT_EQ(starts.back().program, "\\Windows\\Trilune.dll");
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-15 15:00:00 off"}));
    EXPECT_EQ(Root(u"Current"), 3u);
    EXPECT_EQ(Root(u"Auto Active"), 1u);
}

TEST_F(ScheduledRuns, QsoffEndsAQuickSwitch) {
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"Current", 4);
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"QSProfile", 1);
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"QS Active", 1);
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"QSReset", 0);
    Clock("2026-12-14 23:50:30");
    {
        // As the plug-in schedules the end of a quick switch of 15 minutes.
        SettingsKey root(HKEY_LOCAL_MACHINE, kRoot.c_str());
        SYSTEMTIME end{2026, 12, 2, 15, 0, 5, 30, 0};
        StoreRunHandle(root, u"QSOff", RegisterEngineRun(u"qsoff", end));
    }
    Advance("14m");
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(Root(u"QS Active"), 1u);
    Advance("1m");
    EXPECT_EQ(Fired(), (std::vector<std::string>{"2026-12-15 00:05:30 qsoff"}));
    EXPECT_EQ(Root(u"QS Active"), 0u);
    EXPECT_EQ(Root(u"QSReset"), 1u);
    EXPECT_EQ(RingerVolume(), 0u);  // profile 1, silent

    // A quick switch cancelled before its end: the cleared run never fires.
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"QS Active", 1);
    {
        SettingsKey root(HKEY_LOCAL_MACHINE, kRoot.c_str());
        SYSTEMTIME end{2026, 12, 2, 15, 1, 0, 0, 0};
        StoreRunHandle(root, u"QSOff", RegisterEngineRun(u"qsoff", end));
        ClearStoredRun(root, u"QSOff");
    }
    Advance("1h");
    EXPECT_EQ(Fired().size(), 1u);
    EXPECT_EQ(Root(u"QS Active"), 1u);
}

TEST_F(ScheduledRuns, HandlesClearsAndTheJournal) {
    Clock("2026-12-14 09:00");
    NotificationsPort& scheduler = Notifications();
    CE_NOTIFICATION_TRIGGER trigger;
    trigger.lpszApplication = u"TriluneAuto";
    trigger.lpszArguments = u"7";
    trigger.stStartTime = SYSTEMTIME{2026, 12, 1, 14, 10, 0, 0, 0};
    HNOTIFICATION first = scheduler.CeSetUserNotificationEx(kNoNotification, trigger);
    HNOTIFICATION second = scheduler.CeSetUserNotificationEx(kNoNotification, trigger);
    EXPECT_NE(first, kNoNotification);
    EXPECT_NE(first, second);
    EXPECT_TRUE(scheduler.CeClearUserNotification(second));
    EXPECT_FALSE(scheduler.CeClearUserNotification(second));  // already cleared: harmless
    EXPECT_FALSE(scheduler.CeClearUserNotification(0xABCDEF));
    HNOTIFICATION third = scheduler.CeSetUserNotificationEx(kNoNotification, trigger);
    EXPECT_GT(third, second);  // never given out again

    // Replacing a pending run keeps its handle; a run that is not pending
    // cannot be replaced.
    trigger.lpszArguments = u"8";
    EXPECT_EQ(scheduler.CeSetUserNotificationEx(third, trigger), third);
    EXPECT_EQ(scheduler.CeSetUserNotificationEx(second, trigger), kNoNotification);

    // Refused: another size or type, a time that does not exist.
    CE_NOTIFICATION_TRIGGER bad = trigger;
    bad.dwSize = 48;
    EXPECT_EQ(scheduler.CeSetUserNotificationEx(kNoNotification, bad), kNoNotification);
    bad = trigger;
    bad.dwType = CNT_EVENT;
    EXPECT_EQ(scheduler.CeSetUserNotificationEx(kNoNotification, bad), kNoNotification);
    bad = trigger;
    bad.stStartTime.wMonth = 13;
    EXPECT_EQ(scheduler.CeSetUserNotificationEx(kNoNotification, bad), kNoNotification);

    std::string out;
    ASSERT_EQ(device.Cli({"notify", "list"}, &out), 0);
    EXPECT_EQ(out, std::to_string(first) + "\t2026-12-14 10:00:00\tTriluneAuto\t7\n" + std::to_string(third) +
                       "\t2026-12-14 10:00:00\tTriluneAuto\t8\n");
    auto sets = device.Journal("notify.set");
    ASSERT_EQ(sets.size(), 8u);
    EXPECT_EQ(sets[0].Number("handle"), first) << sets[0].fields;
    EXPECT_EQ(sets[0].Text("at"), "2026-12-14 10:00:00") << sets[0].fields;
    EXPECT_EQ(sets[0].Text("application"), "TriluneAuto") << sets[0].fields;
    EXPECT_EQ(sets[0].Text("arguments"), "7") << sets[0].fields;
    EXPECT_EQ(sets[5].Text("result"), "refused") << sets[5].fields;
    auto clears = device.Journal("notify.clear");
    ASSERT_EQ(clears.size(), 3u);
    EXPECT_EQ(clears[0].Text("result"), "cleared");
    EXPECT_EQ(clears[1].Text("result"), "not pending");

    // A program that is not on the device: the run is journaled and gone.
    trigger.lpszApplication = u"NoSuchProgram";
    scheduler.CeSetUserNotificationEx(kNoNotification, trigger);
    // Moving the clock back fires nothing; moving it forward with set does.
    Clock("2026-12-14 08:00");
    EXPECT_TRUE(Fired().empty());
    Clock("2026-12-14 10:00");
    EXPECT_EQ(Fired().size(), 3u);
    EXPECT_EQ(device.Journal("notify.fire").back().Text("result"), "not found");
    EXPECT_TRUE(Pending().empty());
}
