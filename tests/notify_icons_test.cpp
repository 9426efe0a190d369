// Shell_NotifyIcon on the device: which calls an icon takes, what the
// notification area then shows, and what a tap on an icon does.
#include <gtest/gtest.h>

#include "device/shell/notify_icons.h"
#include "device/ui/window_table.h"
#include "platform/drawing.h"
#include "platform/notify_icons.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;

namespace {

TEST(NotifyIcons, AddModifyAndDeleteKeepOneIconPerWindowAndNumber) {
    TestDevice device;
    device.Attach();
    HWND owner = MakeQuietWindow(u"IconOwner");
    ASSERT_NE(owner, kNoWindow);
    HICON card = Drawing().LoadIconImage(kNoModule, 132, 16, 16);
    ASSERT_NE(card, 0u);

    auto data = [&](UINT id, UINT flags, HICON icon) {
        NOTIFYICONDATA d;
        d.hWnd = owner;
        d.uID = id;
        d.uFlags = flags;
        d.uCallbackMessage = 3025;
        d.hIcon = icon;
        d.szTip = u"tip";
        return d;
    };
    struct Step {
        const char* what;
        DWORD message;
        NOTIFYICONDATA data;
        bool result;
        std::vector<std::pair<UINT, int>> shown;  // number, picture
    };
    const Step steps[] = {
        {"add", NIM_ADD, data(7, NIF_MESSAGE | NIF_ICON, card), true, {{7, 132}}},
        {"add again", NIM_ADD, data(7, NIF_MESSAGE | NIF_ICON, 0), false, {{7, 132}}},
        {"a second number", NIM_ADD, data(8, NIF_MESSAGE, card), true, {{7, 132}, {8, 0}}},
        {"modify one that is not there", NIM_MODIFY, data(9, NIF_ICON, card), false, {{7, 132}, {8, 0}}},
        {"modify the tip only", NIM_MODIFY, data(7, NIF_TIP, 0), true, {{7, 132}, {8, 0}}},
        {"a picture not loaded from a module", NIM_MODIFY, data(7, NIF_ICON, 0x5555), true, {{7, 0}, {8, 0}}},
        {"delete", NIM_DELETE, data(7, 0, 0), true, {{8, 0}}},
        {"delete again", NIM_DELETE, data(7, 0, 0), false, {{8, 0}}},
        {"an unknown message", 3, data(8, NIF_ICON, card), false, {{8, 0}}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(NotifyIcons().Shell_NotifyIcon(step.message, step.data), step.result) << step.what;
        std::vector<std::pair<UINT, int>> shown;
        for (const NotifyIcon& icon : NotifyIconsShown(device.Raw())) {
            EXPECT_EQ(icon.program, "\\Windows\\TriluneTest.exe");
            shown.emplace_back(icon.id, icon.icon);
        }
        EXPECT_EQ(shown, step.shown) << step.what;
    }
    // Only a top-level window of the device can own an icon.
    NOTIFYICONDATA orphan = data(1, NIF_MESSAGE, card);
    orphan.hWnd = 0x1234;
    EXPECT_FALSE(NotifyIcons().Shell_NotifyIcon(NIM_ADD, orphan));

    EXPECT_EQ(device.Journal("tray.add").size(), 2u);
    EXPECT_EQ(device.Journal("tray.modify").size(), 2u);
    EXPECT_EQ(device.Journal("tray.delete").size(), 1u);
    Windows().DestroyWindow(owner);
}

TEST(NotifyIcons, AShellOnTheDeviceIsToldOfEveryChangeSoThatItDrawsItsTopBarAgain) {
    TestDevice device;
    device.Attach();
    // This process stands in for the shell: its desktop window takes the posts.
    HWND desktop = MakeQuietWindow(u"Desktop");
    HWND owner = MakeQuietWindow(u"IconOwner");
    ASSERT_NE(desktop, kNoWindow);
    NOTIFYICONDATA data;
    data.hWnd = owner;
    data.uID = 5;
    data.uFlags = NIF_ICON;
    data.hIcon = Drawing().LoadIconImage(kNoModule, 132, 16, 16);
    WindowTable windows(device.Raw());
    auto told = [&] {
        int posts = 0;
        for (const PostedMessage& post : windows.TakePosted()) posts += post.message == kNotifyIconsChanged;
        return posts;
    };
    EXPECT_TRUE(NotifyIcons().Shell_NotifyIcon(NIM_ADD, data));
    EXPECT_EQ(told(), 1);
    EXPECT_FALSE(NotifyIcons().Shell_NotifyIcon(NIM_ADD, data));  // no change, no post
    EXPECT_EQ(told(), 0);
    EXPECT_TRUE(NotifyIcons().Shell_NotifyIcon(NIM_MODIFY, data));
    EXPECT_TRUE(NotifyIcons().Shell_NotifyIcon(NIM_DELETE, data));
    EXPECT_EQ(told(), 2);
    Windows().DestroyWindow(owner);
    Windows().DestroyWindow(desktop);
}

}  // namespace
