// Top-level windows across programs: one program finds another's dialog by
// title, brings it to the front and asks it to close.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/processes/device_processes.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;

TEST(WindowTable, AnotherProgramFindsFrontsAndClosesADialog) {
    TestDevice device;
    ASSERT_TRUE(device.PlaceUiFixture());
    ASSERT_EQ(device.Cli({"ui", "wait", "20000"}), 0);
    device.Attach();
    auto program = FindProgram(device.Raw(), u"TriluneUiFixture.exe", u"");
    ASSERT_TRUE(program);
    // Taken before the start, so that one reading serves both the 15 second search below and the
    // later check that the dialog closed early.
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartProgram(device.Raw(), *program, u"", false, nullptr));

    HWND window = kNoWindow;
    while (!window && std::chrono::steady_clock::now() - started < std::chrono::seconds(15)) {
        window = Windows().FindWindowW(u"", u"TriluneFixture");
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(window, kNoWindow);
    // A handle keeps its lowest bit clear; SetForegroundWindow below is given this handle with the
    // bit set and must still reach the same window.
    EXPECT_EQ(window & 1, 0u);
    EXPECT_EQ(Windows().FindWindowW(u"Dialog", u"TriluneFixture"), window);
    // An empty class matches by title alone; a class that is given must match too, so the right
    // title under the wrong class finds nothing.
    EXPECT_EQ(Windows().FindWindowW(u"Button", u"TriluneFixture"), kNoWindow);
    EXPECT_EQ(Windows().FindWindowW(u"", u"TriluneOptions"), kNoWindow);

    EXPECT_TRUE(Windows().SetForegroundWindow(window | 1));
    // Any message crosses; one the dialog does not know changes nothing.
    EXPECT_TRUE(Windows().PostMessageW(window, WM_USER + 5, 1, 0));
    EXPECT_TRUE(Windows().PostMessageW(window, WM_CLOSE, 0, 0));
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    // Closed by the request, long before its wait was over.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    EXPECT_FALSE(device.Text(HKEY_LOCAL_MACHINE, u"Software\\TriluneFixture", u"Profile"));
    EXPECT_EQ(Windows().FindWindowW(u"", u"TriluneFixture"), kNoWindow);
    // A closed window's handle takes no more messages. The refused post leaves no journal entry,
    // which is why two entries, not three, are expected below.
    EXPECT_FALSE(Windows().PostMessageW(window, WM_CLOSE, 0, 0));

    auto fronts = device.Journal("window.front");
    ASSERT_EQ(fronts.size(), 1u);
    EXPECT_EQ(fronts[0].Text("title"), "TriluneFixture");
    EXPECT_EQ(fronts[0].Flag("owned"), true);
    auto posts = device.Journal("window.post");
    ASSERT_EQ(posts.size(), 2u);
    // WM_USER is 0x400, so WM_USER + 5 reads 0x405; WM_CLOSE is 16.
    EXPECT_EQ(posts[0].Number("message"), 0x405);
    EXPECT_EQ(posts[0].Number("wparam"), 1);
    EXPECT_EQ(posts[1].Number("message"), 16);
}
