// The weekly timetable: the argument its runs start the engine with, the
// next occurrence that ScheduleEntry registers, in this process, and entries
// whose stored values are odd.
#include <gtest/gtest.h>

#include <variant>

#include "common/timetable.h"
#include "device/clock/device_scheduler.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kEntry2 = u"Software\\Trilune\\AutoSwitch\\2";
const char16_t* const kDays[7] = {u"Sun", u"Mon", u"Tues", u"Wed", u"Thurs", u"Fri", u"Sat"};

std::vector<std::uint8_t> SwitchTime(WORD hour, WORD minute, WORD second = 0) {
    return SystemTimeBytes(SYSTEMTIME{2020, 1, 3, 1, hour, minute, second, 0});
}

class Timetable : public ::testing::Test {
protected:
    void SetUp() override { device.Attach(); }
    // Entry 2 with profile 4 on the given days ("Mon Wed"), at hour:minute.
    void Entry(std::initializer_list<int> days, WORD hour, WORD minute, std::uint32_t profile = 4) {
        for (int day = 0; day < 7; ++day) device.SetDword(HKEY_LOCAL_MACHINE, kEntry2, kDays[day], 0);
        for (int day : days) device.SetDword(HKEY_LOCAL_MACHINE, kEntry2, kDays[day], 1);
        device.SetDword(HKEY_LOCAL_MACHINE, kEntry2, u"Profile", profile);
        device.SetBinary(HKEY_LOCAL_MACHINE, kEntry2, u"SwitchTime", SwitchTime(hour, minute));
    }
    // "time arguments" of the pending runs.
    std::vector<std::string> Schedule(const char* now) {
        device.Raw().SetState("clock", now);
        ScheduleEntry(u"2");
        return device.PendingEngineRuns();
    }
    std::optional<std::uint32_t> StoredHandle() { return device.RunHandle(HKEY_LOCAL_MACHINE, kEntry2, u"SwitchHandle"); }
    TestDevice device;
};

}  // namespace

// 2026-12-14 is a Monday.
TEST_F(Timetable, NextOccurrence) {
    struct Case {
        const char* name;
        std::initializer_list<int> days;
        WORD hour, minute;
        const char* now;
        const char* expected;
    } cases[] = {
        {"Mon+Wed 08:00 at Mon 07:59", {1, 3}, 8, 0, "2026-12-14 07:59:00", "2026-12-14 08:00:00 AS42"},
        {"Mon+Wed 08:00 at Mon 08:00", {1, 3}, 8, 0, "2026-12-14 08:00:00", "2026-12-16 08:00:00 AS42"},
        {"seconds of now do not count", {1, 3}, 8, 0, "2026-12-14 08:00:59", "2026-12-16 08:00:00 AS42"},
        {"Mon only 08:00 at Mon 09:00", {1}, 8, 0, "2026-12-14 09:00:00", "2026-12-21 08:00:00 AS42"},
        {"Sun only 22:00 at Sat 23:00", {0}, 22, 0, "2026-12-19 23:00:00", "2026-12-20 22:00:00 AS42"},
        {"Sat only across the year", {6}, 7, 30, "2026-12-31 12:00:00", "2027-01-02 07:30:00 AS42"},
        {"every day, passed today", {0, 1, 2, 3, 4, 5, 6}, 6, 0, "2026-12-14 09:00:00", "2026-12-15 06:00:00 AS42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry(c.days, c.hour, c.minute);
        auto runs = Schedule(c.now);
        ASSERT_EQ(runs.size(), 1u);  // the earlier run was replaced
        EXPECT_EQ(runs[0], c.expected);
        EXPECT_EQ(StoredHandle(), PendingRuns(device.Raw())[0].handle);
    }
    // More digits for the profile, the entry digit last.
    Entry({1}, 8, 0, 12);
    EXPECT_EQ(Schedule("2026-12-14 07:00:00"), (std::vector<std::string>{"2026-12-14 08:00:00 AS122"}));
}

TEST_F(Timetable, OddEntriesGetNoRunThatCouldFireAgainAtOnce) {
    using Missing = std::monostate;
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        const char* name;
        const char16_t* value;  // of entry 2, which is due on Mondays only
        std::variant<Missing, std::uint32_t, Bytes> stored;
    } cases[] = {
        {"no weekday", u"Mon", 0u},
        {"weekday value 2", u"Mon", 2u},
        {"weekday value missing", u"Mon", Missing{}},
        {"no switch time", u"SwitchTime", Missing{}},
        {"short switch time", u"SwitchTime", Bytes{8, 0, 0}},
        {"hour 25", u"SwitchTime", SwitchTime(25, 0)},
        {"profile 0", u"Profile", 0u},
        {"profile -1", u"Profile", 0xFFFFFFFFu},
        {"profile 57072", u"Profile", 57072u},
        {"profile missing", u"Profile", Missing{}},
        {"automatic profile", u"Profile", 999u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry({1}, 8, 0);
        ASSERT_EQ(Schedule("2026-12-14 07:00:00").size(), 1u);
        if (auto* number = std::get_if<std::uint32_t>(&c.stored)) {
            device.SetDword(HKEY_LOCAL_MACHINE, kEntry2, c.value, *number);
        } else if (auto* bytes = std::get_if<Bytes>(&c.stored)) {
            device.SetBinary(HKEY_LOCAL_MACHINE, kEntry2, c.value, *bytes);
        } else {
            device.DeleteValue(HKEY_LOCAL_MACHINE, kEntry2, c.value);
        }
        EXPECT_TRUE(Schedule("2026-12-14 07:00:00").empty());  // the old run is cleared, none is added
        EXPECT_EQ(StoredHandle(), 0u);
    }
}

TEST_F(Timetable, SecondsInTheSwitchTimeDoNotBringTheRunBackAtOnce) {
    Entry({1}, 8, 0);
    device.SetBinary(HKEY_LOCAL_MACHINE, kEntry2, u"SwitchTime", SwitchTime(8, 0, 30));
    EXPECT_EQ(Schedule("2026-12-14 07:00:00"), (std::vector<std::string>{"2026-12-14 08:00:00 AS42"}));
    // The run at 08:00 reschedules: next week, not 08:00:30 today.
    EXPECT_EQ(Schedule("2026-12-14 08:00:00"), (std::vector<std::string>{"2026-12-21 08:00:00 AS42"}));
}

TEST_F(Timetable, RegisterEntryRunReplacesThePendingRun) {
    Entry({1}, 8, 0);
    SYSTEMTIME at{2026, 12, 2, 15, 18, 45, 0, 0};
    RegisterEntryRun(at, u"2");
    RegisterEntryRun(at, u"2");
    auto runs = PendingRuns(device.Raw());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].time, "2026-12-15 18:45:00");
    EXPECT_EQ(runs[0].arguments, u"AS42");
    EXPECT_EQ(StoredHandle(), runs[0].handle);
    // The first run's clear is journaled, and the trigger is the time kind.
    auto clears = device.Journal("notify.clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].Text("result"), "cleared") << clears[0].fields;
}

TEST(TimetableArgument, ServesEveryProfileAndRejectsTheRest) {
    struct Case {
        const char16_t* argument;
        const char16_t* profile;  // null: rejected
        const char16_t* entry;
    } cases[] = {{u"AS42", u"4", u"2"},     {u"AS31", u"3", u"1"},     {u"AS123", u"12", u"3"},
                 {u"AS9983", u"998", u"3"}, {u"AS101", u"10", u"1"},   {u"AS", nullptr, nullptr},
                 {u"AS4", nullptr, nullptr}, {u"AS40", nullptr, nullptr}, {u"AS44", nullptr, nullptr},
                 {u"AS01", nullptr, nullptr}, {u"AS9991", nullptr, nullptr}, {u"AS10001", nullptr, nullptr},
                 {u"xAS42", nullptr, nullptr}, {u"AS4a2", nullptr, nullptr}, {u"AS-12", nullptr, nullptr},
                 {u"AS42 ", nullptr, nullptr}, {u"as42", nullptr, nullptr}};
    for (const Case& c : cases) {
        TimetableRun run;
        bool parsed = ParseTimetableArgument(c.argument, &run);
        EXPECT_EQ(parsed, c.profile != nullptr) << ToUtf8(c.argument);
        if (parsed && c.profile) {
            EXPECT_EQ(run.profile, c.profile);
            EXPECT_EQ(run.entry, c.entry);
        }
    }
    for (std::uint32_t profile = 1; profile <= 998; ++profile) {
        for (int entry = 1; entry <= 3; ++entry) {
            TimetableRun run;
            ASSERT_TRUE(ParseTimetableArgument(FormatTimetableArgument(profile, entry), &run));
            ASSERT_EQ(run.profile, WString::Decimal(profile));
            ASSERT_EQ(run.entry, WString::Decimal(entry));
        }
    }
    EXPECT_EQ(FormatTimetableArgument(4, 2), u"AS42");
}
