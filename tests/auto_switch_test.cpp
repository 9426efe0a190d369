// The weekly timetable: the next occurrence that ScheduleEntry registers,
// in this process, and entries whose stored values are odd.
#include <gtest/gtest.h>

#include <cstring>

#include "common/timetable.h"
#include "device/clock/device_scheduler.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kEntry2 = u"Software\\Trilune\\AutoSwitch\\2";
const char16_t* const kDays[7] = {u"Sun", u"Mon", u"Tues", u"Wed", u"Thurs", u"Fri", u"Sat"};

std::vector<std::uint8_t> SwitchTime(WORD hour, WORD minute, WORD second = 0) {
    SYSTEMTIME t{2020, 1, 3, 1, hour, minute, second, 0};
    std::vector<std::uint8_t> bytes(16);
    std::memcpy(bytes.data(), &t, 16);
    return bytes;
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
        std::vector<std::string> runs;
        for (const PendingRun& run : PendingRuns(device.Raw())) {
            EXPECT_EQ(run.application, u"TriluneAuto");
            runs.push_back(run.time + " " + ToUtf8(run.arguments));
        }
        return runs;
    }
    std::optional<std::uint32_t> StoredHandle() {
        auto value = device.Value(HKEY_LOCAL_MACHINE, kEntry2, u"SwitchHandle");
        if (!value || value->type != REG_BINARY || value->data.size() != 4) return std::nullopt;
        std::uint32_t handle;
        std::memcpy(&handle, value->data.data(), 4);
        return handle;
    }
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
    struct Case {
        const char* name;
        void (*spoil)(TestDevice&);
    } cases[] = {
        {"no weekday", [](TestDevice& d) { for (auto day : kDays) d.SetDword(HKEY_LOCAL_MACHINE, kEntry2, day, 0); }},
        {"weekday value 2", [](TestDevice& d) { d.SetDword(HKEY_LOCAL_MACHINE, kEntry2, u"Mon", 2); }},
        {"weekday value missing", [](TestDevice& d) { d.DeleteValue(HKEY_LOCAL_MACHINE, kEntry2, u"Mon"); }},
        {"no switch time", [](TestDevice& d) { d.DeleteValue(HKEY_LOCAL_MACHINE, kEntry2, u"SwitchTime"); }},
        {"short switch time", [](TestDevice& d) { d.SetBinary(HKEY_LOCAL_MACHINE, kEntry2, u"SwitchTime", {8, 0, 0}); }},
        {"hour 25", [](TestDevice& d) { d.SetBinary(HKEY_LOCAL_MACHINE, kEntry2, u"SwitchTime", SwitchTime(25, 0)); }},
        {"profile 0", [](TestDevice& d) { d.SetDword(HKEY_LOCAL_MACHINE, kEntry2, u"Profile", 0); }},
        {"profile -1", [](TestDevice& d) { d.SetDword(HKEY_LOCAL_MACHINE, kEntry2, u"Profile", 0xFFFFFFFF); }},
        {"profile 57072", [](TestDevice& d) { d.SetDword(HKEY_LOCAL_MACHINE, kEntry2, u"Profile", 57072); }},
        {"profile missing", [](TestDevice& d) { d.DeleteValue(HKEY_LOCAL_MACHINE, kEntry2, u"Profile"); }},
        {"automatic profile", [](TestDevice& d) { d.SetDword(HKEY_LOCAL_MACHINE, kEntry2, u"Profile", 999); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry({1}, 8, 0);
        ASSERT_EQ(Schedule("2026-12-14 07:00:00").size(), 1u);
        c.spoil(device);
        // Monday is the only day: with it spoilt too, there is none.
        if (std::string(c.name).rfind("weekday", 0) == 0) {
            for (auto day : kDays) {
                if (std::u16string(day) != u"Mon") device.SetDword(HKEY_LOCAL_MACHINE, kEntry2, day, 0);
            }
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
    EXPECT_TRUE(clears[0].Has("\"result\":\"cleared\"")) << clears[0].fields;
}
