#include <gtest/gtest.h>

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "device/processes/device_processes.h"
#include "test_device.h"

using namespace platform;

TEST(ProfileState, LaunchEngineRecordsCurrentAndStartsTheEngine) {
    TestDevice device;
    device.WriteDefaultStore();
    device.Attach(u"\\Program Files\\Trilune-Pro\\TrilunePopup.exe");
    LaunchEngine(12);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Current"), 12u);
    auto starts = device.Journal("process.start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "\\Program Files\\Trilune-Pro\\TrilunePopup.exe");
    EXPECT_EQ(starts[0].Text("application"), "\\Windows\\TriluneAuto.exe") << starts[0].fields;
    EXPECT_EQ(starts[0].Text("arguments"), "12");
    ASSERT_TRUE(SettlePrograms(device.Raw(), 10000));
    // The engine ran: profile 12 did not exist and was created empty.
    EXPECT_TRUE(device.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\12"));
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Auto Active"), 0u);
}

TEST(ProfileState, LaunchWithoutAnEngineStillRecordsTheChoice) {
    TestDevice device;
    std::remove((device.Folder() + "/fs/Windows/TriluneAuto.exe").c_str());
    device.Attach();
    LaunchEngine(4);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Current"), 4u);
    auto starts = device.Journal("process.start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Text("result"), "not found");
}

TEST(ProfileState, CurrentAndPrevious) {
    TestDevice device;
    device.Attach();
    EXPECT_EQ(ReadCurrentProfile(), 57072u);
    RememberPrevious();
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\999", u"Previous"), 57072u);
    EXPECT_FALSE(device.Value(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Current"));

    struct Case {
        const char16_t* text;
        std::uint32_t number;
    } cases[] = {{u"3", 3}, {u"12abc", 12}, {u"", 0}, {u"x7", 0}, {u"998", 998}};
    for (const Case& c : cases) {
        WriteCurrentFromText(c.text);
        WritePreviousFromText(c.text);
        EXPECT_EQ(ReadCurrentProfile(), c.number);
        EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\999", u"Previous"), c.number);
    }
    WriteCurrentProfile(5);
    RememberPrevious();
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\999", u"Previous"), 5u);
}
