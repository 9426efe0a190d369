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
            EXPECT_EQ(box.Text("caption"), "TriluneAuto") << box.fields;
            EXPECT_EQ(box.Number("flags"), 64) << box.fields;
            EXPECT_EQ(box.Number("owner"), 0) << box.fields;
            std::string text = box.Text("text").value_or("");
            EXPECT_NE(text.find("Trilune-Pro\nV3.00a (build 1.01)"), std::string::npos) << box.fields;
            EXPECT_NE(text.find(c.phrase), std::string::npos) << box.fields;
            EXPECT_EQ(box.fields.find("http"), std::string::npos) << box.fields;
            EXPECT_EQ(box.fields.find("www."), std::string::npos) << box.fields;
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

TEST_F(EngineDispatch, OddArgumentsChangeNothingAndALongOneIsAProfileThatDoesNotExist) {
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

// The engine is linked statically and reads the calendar through the
// calendar module: an appointment still to come, found by a category longer
// than any text kept inside a string, registers the runs at its start and end.
TEST_F(EngineDispatch, OffScansTheCalendarThroughTheCalendarModule) {
    const char* category = "Quarterly planning review with the whole team";
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 09:00:00"}), 0);
    ASSERT_EQ(device.Cli({"calendar", "add", "2026-12-14 09:30", "2026-12-14 11:00", "--summary",
                          "Planning for the first quarter of the coming year", "--category", category}),
              0);
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\999", u"Previous", 5);
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\999", u"Meeting", 0);
    device.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\999", u"Busy", 0);
    // A category that is no part of the appointment's finds nothing.
    device.SetText(HKEY_LOCAL_MACHINE, kRoot + u"\\999", u"Category", u"Quarterly planning review with the team");
    ASSERT_EQ(Engine("off"), 0);
    EXPECT_TRUE(device.PendingEngineRuns().empty());

    device.SetText(HKEY_LOCAL_MACHINE, kRoot + u"\\999", u"Category", FromUtf8(category));
    ASSERT_EQ(Engine("off"), 0);
    EXPECT_EQ(device.PendingEngineRuns(),
              (std::vector<std::string>{"2026-12-14 09:30:00 on", "2026-12-14 11:00:00 off"}));
}
