// One program's windows and message queue: classes and windows with their
// creation and destruction, sent against posted messages, the order in
// which the loop hands messages out, timers on a set device clock moved by
// trilune-device, a tick that is never queued twice, and a modal dialog
// whose loop keeps the program's timers and posted messages going.
#include <gtest/gtest.h>

#include <thread>

#include "device/clock/clock_moves.h"
#include "device/clock/device_clock.h"
#include "device/ui/dialog_window.h"
#include "device/ui/ui_actions.h"
#include "device/ui/ui_ports.h"
#include "platform/dialog_styles.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "looping_cli.h"
#include "test_device.h"

using namespace platform;

namespace {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "{" << std::hex << seen.window << ", " << std::dec << seen.message << ", " << seen.wParam << "}";
}

// A program with one window class whose procedure records every message
// and may do more through `extra`.
class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override {
        device.Attach();
        WNDCLASS windowClass;
        windowClass.lpszClassName = u"LoopTest";
        windowClass.lpfnWndProc = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message != WM_NULL) seen.push_back({window, message, wParam});
            if (extra) {
                if (auto answer = extra(window, message, wParam, lParam)) return *answer;
            }
            return Windows().DefWindowProcW(window, message, wParam, lParam);
        };
        ASSERT_NE(Windows().RegisterClassW(windowClass), 0);
    }
    HWND Create(const char16_t* title, HWND parent = kNoWindow, DWORD style = 0) {
        return Windows().CreateWindowExW(0, u"looptest", title, style, CW_USEDEFAULT, 0, 0, 0, parent, kNoModule, 0);
    }
    void Pump() { PumpMessages(); }
    void CliWhileLooping(const std::vector<std::string>& args) { ::CliWhileLooping(device, args); }
    std::vector<Seen> Ticks() const {
        std::vector<Seen> ticks;
        for (const Seen& s : seen) {
            if (s.message == WM_TIMER) ticks.push_back(s);
        }
        return ticks;
    }

    TestDevice device;
    std::vector<Seen> seen;
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> extra;
};

}  // namespace

TEST_F(MessageLoop, ClassesAndWindowsAreMadeAndDestroyedInTheirOrder) {
    EXPECT_EQ(Windows().CreateWindowExW(0, u"NoSuchClass", u"x", 0, 0, 0, 1, 1, kNoWindow, kNoModule, 0), kNoWindow);
    WNDCLASS again;
    again.lpszClassName = u"LOOPTEST";
    again.lpfnWndProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    EXPECT_EQ(Windows().RegisterClassW(again), 0);  // the name is taken, whatever its case

    HWND top = Create(u"Loop Top");
    ASSERT_NE(top, kNoWindow);
    HWND child = Create(u"Loop Child", top);
    ASSERT_NE(child, kNoWindow);
    EXPECT_EQ(seen, (std::vector<Seen>{{top, WM_CREATE, 0}, {child, WM_CREATE, 0}}));
    EXPECT_EQ(Windows().GetParent(child), top);
    // Other programs find the top-level window under the handle it has here.
    EXPECT_EQ(Windows().FindWindowW(u"LoopTest", u"Loop Top"), top);
    EXPECT_EQ(Windows().FindWindowW(u"", u"Loop Child"), kNoWindow);
    EXPECT_FALSE(Windows().UnregisterClassW(u"LoopTest", kNoModule));

    // A procedure refusing its creation leaves no window.
    extra = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CREATE) return -1;
        return std::nullopt;
    };
    seen.clear();
    EXPECT_EQ(Create(u"Refused"), kNoWindow);
    EXPECT_EQ(Windows().FindWindowW(u"", u"Refused"), kNoWindow);
    extra = nullptr;

    Windows().SetTimer(child, 5, 1000);
    Windows().PostMessageW(child, WM_USER, 0, 0);
    seen.clear();
    EXPECT_TRUE(Windows().DestroyWindow(top));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], (Seen{top, WM_DESTROY, 0}));
    EXPECT_EQ(seen.back(), (Seen{child, WM_DESTROY, 0}));
    EXPECT_FALSE(Windows().IsWindow(child));
    EXPECT_FALSE(Windows().KillTimer(child, 5));  // its timers ended with it
    seen.clear();
    Pump();
    EXPECT_TRUE(seen.empty());  // and its queued messages went
    EXPECT_EQ(Windows().FindWindowW(u"", u"Loop Top"), kNoWindow);
    EXPECT_TRUE(Windows().UnregisterClassW(u"LoopTest", kNoModule));
}

TEST_F(MessageLoop, SentAtOncePostedInOrderThenQuitThenPaint) {
    HWND window = Create(u"Order");
    HWND other = Create(u"Order 2");
    seen.clear();
    Windows().InvalidateRect(window, nullptr, true);
    Windows().InvalidateRect(window, nullptr, true);  // one paint for both
    EXPECT_TRUE(Windows().PostMessageW(window, WM_USER + 1, 1, 0));
    EXPECT_EQ(Windows().SendMessageW(window, WM_USER + 2, 2, 0), 0);
    // Posted through the device's table, as another program would.
    EXPECT_TRUE(Windows().PostMessageW(other, WM_USER + 3, 3, 0));
    EXPECT_EQ(seen, (std::vector<Seen>{{window, WM_USER + 2, 2}}));
    Windows().PostQuitMessage(4);

    MSG message;
    std::vector<Seen> taken;
    while (Windows().GetMessageW(&message, kNoWindow, 0, 0) > 0) {
        taken.push_back({message.hwnd, message.message, message.wParam});
        Windows().DispatchMessageW(message);
    }
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 4u);
    EXPECT_EQ(taken, (std::vector<Seen>{{window, WM_USER + 1, 1}, {other, WM_USER + 3, 3}}));
    ASSERT_TRUE(Windows().PeekMessageW(&message, kNoWindow, 0, 0));
    EXPECT_EQ(message.message, WM_PAINT);
    EXPECT_EQ(message.hwnd, window);
    EXPECT_FALSE(Windows().PeekMessageW(&message, kNoWindow, 0, 0));
    // A window's own messages only, when the loop asks for them.
    Windows().PostMessageW(other, WM_USER + 5, 0, 0);
    Windows().PostMessageW(window, WM_USER + 6, 0, 0);
    ASSERT_TRUE(Windows().PeekMessageW(&message, window, 0, 0));
    EXPECT_EQ(message.message, WM_USER + 6);
}

TEST_F(MessageLoop, TimersOfASetClockTickInTimeOrderWhenTheClockIsMoved) {
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
    HWND window = Create(u"Ticks");
    std::vector<std::string> times;
    extra = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER) {
            SYSTEMTIME now = DeviceLocalTime(device.Raw());
            times.push_back(std::to_string(wParam) + "@" + std::to_string(now.wSecond) + "." +
                            std::to_string(now.wMilliseconds));
        }
        return std::nullopt;
    };
    Windows().SetTimer(window, 1, 300);
    Windows().SetTimer(window, 2, 500);
    Pump();
    EXPECT_TRUE(times.empty());  // a set clock stands still

    CliWhileLooping({"clock", "advance", "1s"});
    EXPECT_EQ(times, (std::vector<std::string>{"1@0.300", "2@0.500", "1@0.600", "1@0.900", "2@1.0"}));
    EXPECT_EQ(FormatDeviceTime(DeviceLocalTime(device.Raw())), "2026-12-14 10:00:01");

    times.clear();
    EXPECT_TRUE(Windows().KillTimer(window, 1));
    EXPECT_FALSE(Windows().KillTimer(window, 1));
    CliWhileLooping({"clock", "set", "2026-12-14 10:00:02"});
    EXPECT_EQ(times, (std::vector<std::string>{"2@1.500", "2@2.0"}));
}

TEST_F(MessageLoop, ATickIsNeverQueuedTwice) {
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
    HWND window = Create(u"Busy");
    Windows().SetTimer(window, 1, 100);
    // Two moves of the clock while the program takes no messages: the first
    // asks for a tick and gives up waiting; the second asks for none.
    ClockMoveLimits limits;
    limits.answerMs = 100;
    std::thread mover([&]() {
        std::string error;
        auto other = Device::Open(device.Folder(), nullptr, &error);
        ASSERT_TRUE(other) << error;
        MoveDeviceClock(*other, *ParseDeviceTime("2026-12-14 10:00:01"), limits);
        MoveDeviceClock(*other, *ParseDeviceTime("2026-12-14 10:00:02"), limits);
    });
    mover.join();
    EXPECT_EQ(device.Journal("timer.unanswered").size(), 1u);
    seen.clear();
    Pump();
    EXPECT_EQ(seen, (std::vector<Seen>{{window, WM_TIMER, 1}}));
}

TEST_F(MessageLoop, AModalDialogKeepsTheProgramsTimersAndPostsGoing) {
    HWND window = Create(u"Behind");
    ASSERT_EQ(device.Cli({"ui", "wait", "20000"}), 0);
    ResourceBytes dialogBytes;
    ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 111, kAnyLanguage, &dialogBytes));
    HWND dialog = kNoWindow;
    extra = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The clock follows the host here: the timer ticks in real time.
        if (message == WM_TIMER && dialog) Dialogs().EndDialog(dialog, 7);
        return std::nullopt;
    };
    // The headless loop (taking the queued wait) and the loop of a window
    // on the display.
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        CurrentUiPorts()->dialogs->SetRunLoop(windowed ? MakeWindowedLoop(device.Raw())
                                                       : MakeQueuedActionLoop(device.Raw()));
        seen.clear();
        dialog = kNoWindow;
        INT_PTR result = Dialogs().DialogBoxIndirectParamW(
            kNoModule, dialogBytes, kNoWindow,
            [&](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
                if (message != WM_INITDIALOG) return 0;
                dialog = d;
                Windows().PostMessageW(window, WM_USER + 8, 0, 0);
                Windows().SetTimer(window, 3, 20);
                return 1;
            },
            0);
        EXPECT_EQ(result, 7);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[0], (Seen{window, WM_USER + 8, 0}));
        EXPECT_EQ(seen[1], (Seen{window, WM_TIMER, 3}));
        Windows().KillTimer(window, 3);
    }
}

TEST_F(MessageLoop, TheDialogPortsWindowCallsActOnWindowsToo) {
    HWND window = Windows().CreateWindowExW(0, u"LoopTest", u"Shape", 0, 5, 6, 30, 20, kNoWindow, kNoModule, 0);
    ASSERT_NE(window, kNoWindow);
    EXPECT_FALSE(Dialogs().IsWindowVisible(window));
    Dialogs().ShowWindow(window, SW_SHOWNORMAL);
    EXPECT_TRUE(Dialogs().IsWindowVisible(window));
    EXPECT_EQ(Dialogs().GetClientRect(window), (RECT{0, 0, 30, 20}));
    EXPECT_EQ(Dialogs().GetWindowRect(window), (RECT{5, 6, 35, 26}));
    // A new title is what other programs find it by.
    EXPECT_TRUE(Dialogs().SetWindowTextW(window, u"Shape 2"));
    EXPECT_EQ(Dialogs().GetWindowTextW(window), u"Shape 2");
    EXPECT_EQ(Windows().FindWindowW(u"", u"Shape 2"), window);
    EXPECT_EQ(Windows().FindWindowW(u"", u"Shape"), kNoWindow);
    // Full-screen by default.
    HWND full = Windows().CreateWindowExW(0, u"LoopTest", u"Full", 0, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, kNoWindow,
                                          kNoModule, 0);
    EXPECT_EQ(Dialogs().GetWindowRect(full), (RECT{0, 0, Screen().GetSystemMetrics(SM_CXSCREEN),
                                                   Screen().GetSystemMetrics(SM_CYSCREEN)}));
}
