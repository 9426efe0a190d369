// The engine's command dispatch, through real TriluneAuto runs.
#include <gtest/gtest.h>

#include "common/timetable.h"
#include "engine/engine.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kRoot = u"Software\\Trilune";

class EngineDispatch : public ::testing::Test {
protected:
    void SetUp() override { device.WriteDefaultStore(); }
    int Engine(const std::string& argument) { return device.Run("TriluneAuto.exe", argument); }
    std::optional<std::uint32_t> Root(const char16_t* name) { return device.Dword(HKEY_LOCAL_MACHINE, kRoot, name); }
    TestDevice device;
};

}  // namespace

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

TEST(EngineCommandLine, ReadsEachCommandWithoutActing) {
    using K = EngineCommand;
    struct Case {
        const char16_t* argument;
        EngineCommand::Kind kind;
        const char16_t* profile;  // the profile to apply, or the timetable run's
    } cases[] = {{u"on", K::kAutomaticOn, u""},          {u"off", K::kAutomaticOff, u""},
                 {u"qsoff", K::kQuickSwitchOff, u""},    {u"version", K::kAbout, u""},
                 {u"", K::kAbout, u""},                  {u"AS42", K::kTimetableRun, u"4"},
                 {u"AS9983", K::kTimetableRun, u"998"},  {u"AS4", K::kNothing, u""},
                 {u"xAS42", K::kNothing, u""},           {u"Silent", K::kApplyProfile, u"Silent"},
                 {u"ON", K::kApplyProfile, u"ON"},       {u"on ", K::kApplyProfile, u"on "},
                 {u"3", K::kApplyProfile, u"3"},         {u"3\\..\\x", K::kNothing, u""}};
    for (const Case& c : cases) {
        EngineCommand command = ParseCommand(c.argument);
        EXPECT_EQ(command.kind, c.kind) << ToUtf8(c.argument);
        if (c.kind == K::kApplyProfile) {
            EXPECT_EQ(command.profile, c.profile) << ToUtf8(c.argument);
        }
        if (c.kind == K::kTimetableRun) {
            EXPECT_EQ(command.timetable.profile, c.profile) << ToUtf8(c.argument);
        }
    }
}

TEST_F(EngineDispatch, AboutBoxInFourLanguagesChangesNothing) {
    struct Case {
        unsigned language;
        const char* phrase;
    } cases[] = {{0x0409, "community"}, {0x0407, "Community"}, {0x0410, "comunit"}, {0x041D, "gemenskap"},
                 {0x0413, "community"}};
    for (const Case& c : cases) {
        device.Raw().SetState("language", std::to_string(c.language));
        std::string before = device.Export();
        ASSERT_EQ(Engine(""), 0);
        ASSERT_EQ(Engine("version"), 0);
        EXPECT_EQ(device.Export(), before);
        auto boxes = device.Journal("messagebox");
        ASSERT_GE(boxes.size(), 2u);
        for (std::size_t i = boxes.size() - 2; i < boxes.size(); ++i) {
            const JournalEntry& box = boxes[i];
            EXPECT_TRUE(box.Has("\"caption\":\"TriluneAuto\"")) << box.fields;
            EXPECT_TRUE(box.Has("\"flags\":64")) << box.fields;
            EXPECT_TRUE(box.Has("\"owner\":0")) << box.fields;
            EXPECT_TRUE(box.Has("Trilune-Pro\\nV3.00a (build 1.01)")) << box.fields;
            EXPECT_TRUE(box.Has(c.phrase)) << box.fields;
            EXPECT_FALSE(box.Has("http")) << box.fields;
            EXPECT_FALSE(box.Has("www.")) << box.fields;
        }
    }
}

TEST_F(EngineDispatch, OnAndNineNineNineApplyTheAutomaticProfile) {
    for (const char* argument : {"on", "999"}) {
        device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"Auto Active", 0);
        device.SetText(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script", u"zzz");
        ASSERT_EQ(Engine(argument), 0);
        EXPECT_EQ(Root(u"Auto Active"), 1u) << argument;
        EXPECT_EQ(device.Text(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script"), "a");
    }
}

TEST_F(EngineDispatch, OffAppliesPrevious) {
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\999", u"Previous", 5);
    ASSERT_EQ(Engine("off"), 0);
    EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Ringer"), 0xFFFFFFFFu);
    EXPECT_EQ(Root(u"Auto Active"), 0u);
}

TEST_F(EngineDispatch, QsoffEndsTheQuickSwitch) {
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"QS Active", 1);
    ASSERT_EQ(Engine("qsoff"), 0);  // no QSProfile stored
    EXPECT_EQ(Root(u"QS Active"), 0u);
    EXPECT_EQ(Root(u"QSReset"), 1u);

    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"QSProfile", 1);
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"QSReset", 0);
    ASSERT_EQ(Engine("qsoff"), 0);
    EXPECT_EQ(Root(u"QSReset"), 1u);
    EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Ringer"), 0u);
}

TEST_F(EngineDispatch, TimetableRunAppliesAndRecords) {
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"Current", 1);
    ASSERT_EQ(Engine("AS31"), 0);
    EXPECT_EQ(Root(u"Current"), 3u);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, kRoot + u"\\999", u"Previous"), 3u);
    EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, u"ControlPanel\\SoundCategories\\Ring", u"InitVol"), 4u);

    ASSERT_EQ(Engine("AS55"), 0);  // entry 5 does not exist: nothing happens
    EXPECT_EQ(Root(u"Current"), 3u);
}

TEST_F(EngineDispatch, OddArgumentsChangeNothingOrOnlyWhatThePartsSay) {
    std::string before = device.Export();
    for (const char* argument : {"AS9", "AS0001", "3\\..\\5", "xxASyy"}) {
        ASSERT_EQ(Engine(argument), 0) << argument;
        EXPECT_EQ(device.Export(), before) << argument;
    }
    // A long non-numeric argument names a profile that does not exist.
    std::string longName(300, 'z');
    ASSERT_EQ(Engine(longName), 0);
    EXPECT_EQ(Root(u"Auto Active"), 0u);
    EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Ringer"), 0x99999999u);
}
