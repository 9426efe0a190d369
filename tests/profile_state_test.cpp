#include <gtest/gtest.h>

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "platform/processes.h"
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
    EXPECT_TRUE(starts[0].Has("\"application\":\"\\\\Windows\\\\TriluneAuto.exe\"")) << starts[0].fields;
    EXPECT_TRUE(starts[0].Has("\"arguments\":\"12\""));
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
    EXPECT_TRUE(starts[0].Has("\"result\":\"not found\""));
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

TEST(DefaultStore, NamesFollowTheLanguage) {
    struct Case {
        unsigned language;
        const char* silent;
        const char* soft;
        const char* car;
    } cases[] = {{0x0409, "Silent", "Soft", "Car"},
                 {0x0407, "Still", "Leise", "Auto"},
                 {0x0410, "Silenz", "Basso", "Auto"},
                 {0x041D, "Tyst", "L\xC3\xA5g", "Bil"},
                 {0x040C, "Silent", "Soft", "Car"}};
    for (const Case& c : cases) {
        TestDevice device(c.language);
        device.WriteDefaultStore();
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\1", u"Name"), c.silent);
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\2", u"Name"), c.soft);
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\5", u"Name"), c.car);
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\999", u"Name"), "Sync");
    }
}

TEST(DefaultStore, HoldsTheInstallDefaults) {
    TestDevice device;
    device.WriteDefaultStore();
    const std::u16string root = u"Software\\Trilune";
    struct Value {
        const char16_t* key;
        const char16_t* name;
        std::uint32_t number;
    } numbers[] = {{u"", u"Current", 3},          {u"", u"Profile5", 5},         {u"", u"SelMode", 2},
                   {u"", u"DisplayNames", 2},     {u"", u"TextAlignment", 1},    {u"", u"Click Thru", 1},
                   {u"", u"AutoDelay", 15000},    {u"", u"SysDelay", 1000},      {u"", u"Mode", 0},
                   {u"\\999", u"Previous", 3},    {u"\\999", u"Busy", 1},        {u"\\999", u"Active", 0},
                   {u"\\4", u"Ring", 5},          {u"\\5", u"BTMode", 1},        {u"\\5", u"Backlight", 2},
                   {u"\\1", u"InCall", 4},        {u"\\AutoSwitch\\3", u"Thurs", 0}, {u"\\AutoSwitch\\1", u"Profile", 0}};
    for (const Value& v : numbers) {
        EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, root + v.key, v.name), v.number) << ToUtf8(v.name);
    }
    EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, root + u"\\4", u"Script"), "av0pw3r");
    EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, root, u"Button Skin"), "TriluneDefault.bmp");
    EXPECT_EQ(device.Value(HKEY_LOCAL_MACHINE, root, u"SimPin")->data, std::vector<std::uint8_t>(4, 0));
    EXPECT_FALSE(device.Value(HKEY_LOCAL_MACHINE, root + u"\\1", u"Ring Tone"));
}

TEST(ProcessStarts, WindowsFirstThenTheStartersFolder) {
    TestDevice device;
    device.WriteDefaultStore();
    const std::string engine = std::string(TRILUNE_BIN_DIR) + "/TriluneAuto";
    ASSERT_TRUE(WriteProgramStub(device.Raw(), u"\\Program Files\\Trilune-Pro\\Helper.exe", engine));
    ASSERT_TRUE(WriteProgramStub(device.Raw(), u"\\Program Files\\Trilune-Pro\\TriluneAuto.exe", engine));
    device.Attach(u"\\Program Files\\Trilune-Pro\\TrilunePopup.exe");
    EXPECT_TRUE(platform::Processes().CreateProcessW(u"helper.EXE", u"1"));
    EXPECT_TRUE(platform::Processes().CreateProcessW(u"TriluneAuto.exe", u"2"));
    EXPECT_FALSE(platform::Processes().CreateProcessW(u"Missing.exe", u""));
    ASSERT_TRUE(SettlePrograms(device.Raw(), 10000));
    auto starts = device.Journal("process.start");
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_TRUE(starts[0].Has("\"application\":\"\\\\Program Files\\\\Trilune-Pro\\\\helper.EXE\"")) << starts[0].fields;
    EXPECT_TRUE(starts[1].Has("\"application\":\"\\\\Windows\\\\TriluneAuto.exe\"")) << starts[1].fields;
    EXPECT_TRUE(starts[2].Has("\"result\":\"not found\"")) << starts[2].fields;
    // The started programs ran on this device with their own module names.
    bool helperRan = false;
    for (const auto& entry : device.Journal("wave.volume")) helperRan = helperRan || entry.program == "\\Program Files\\Trilune-Pro\\helper.EXE";
    EXPECT_TRUE(helperRan);
}
