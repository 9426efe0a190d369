// Starting programs by name, as the product's programs start each other.
#include <gtest/gtest.h>

#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "platform/processes.h"
#include "test_device.h"

using namespace platform;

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
    EXPECT_EQ(starts[0].Text("application"), "\\Program Files\\Trilune-Pro\\helper.EXE") << starts[0].fields;
    EXPECT_EQ(starts[1].Text("application"), "\\Windows\\TriluneAuto.exe") << starts[1].fields;
    EXPECT_EQ(starts[2].Text("result"), "not found") << starts[2].fields;
    // The started programs ran on this device with their own module names.
    bool helperRan = false;
    for (const auto& entry : device.Journal("wave.volume")) helperRan = helperRan || entry.program == "\\Program Files\\Trilune-Pro\\helper.EXE";
    EXPECT_TRUE(helperRan);
}
