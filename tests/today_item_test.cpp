// The Today item in its window, in this process, under a small Today
// screen of the test's own: the refresh protocol, the focus inside the item
// and what the action key does in each layout, the edges of the tap
// targets, automatic mode switched on and off, a tap that switches a
// profile through a real engine run, and the item's timers on a set clock.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "common/settings_key.h"
#include "common/store_layout.h"
#include "device/clock/device_scheduler.h"
#include "device/core/sqlite_db.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "device/resources/resource_image.h"
#include "device/resources/simulated_resources.h"
#include "device/shell/today_library.h"
#include "device/ui/ui_ports.h"
#include "platform/dialogs.h"
#include "platform/processes.h"
#include "platform/resources.h"
#include "platform/today.h"
#include "platform/windows.h"
#include "looping_cli.h"
#include "recording_drawing.h"
#include "test_device.h"
#include "today/item_state.h"
#include "today/item_taps.h"
#include "today/item_timers.h"
#include "today/quick_switch.h"
#include "today/quick_switch_dialog.h"
#include "today/resources/today_ids.h"
#include "today/module_entry.h"

using namespace platform;

namespace {

const std::u16string kRootKey = store::kRoot;
const std::u16string kAutoKey = store::kAutoStateKey;
constexpr COLORREF kTodayText = RGB(10, 20, 30);
constexpr COLORREF kTodayHighlight = RGB(200, 100, 50);
constexpr std::uint32_t kMissing = 57072;

// The item's part of the Today screen: its window answers the colours and
// records where it was asked to draw its background picture.
class TodayItem : public ::testing::Test {
protected:
    void SetUp() override {
        device.WriteDefaultStore();
        ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
        device.Attach(u"\\Windows\\TodayScreen.exe");
        InstallDrawing(&drawing);
        auto image = ResourceImage::Load(std::string(TRILUNE_BIN_DIR) + "/Trilune.res");
        ASSERT_TRUE(image);
        module = device.Resources()->AddModule(image);
        NameModule(module, u"\\Windows\\Trilune.dll");
        WNDCLASS screenClass;
        screenClass.lpszClassName = u"TodayScreenTest";
        screenClass.lpfnWndProc = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == TODAYM_GETCOLOR) return wParam == TODAYCOLOR_HIGHLIGHT ? kTodayHighlight : kTodayText;
            if (message == TODAYM_DRAWWATERMARK) {
                watermarks.push_back(*reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam));
                return 1;
            }
            return Windows().DefWindowProcW(window, message, wParam, lParam);
        };
        ASSERT_NE(Windows().RegisterClassW(screenClass), 0);
        today = Windows().CreateWindowExW(0, u"TodayScreenTest", u"Desktop", 0, 0, 0, 240, 320, kNoWindow,
                                          kNoModule, 0);
        ASSERT_NE(today, kNoWindow);
        for (int k = 1; k <= 5; ++k) SetRoot(store::kSlotNames[k - 1], k);
        SetRoot(store::kCurrent, 1);
        SetRoot(store::kPluginHeight, 24);
        Item() = ItemState{};
        ASSERT_TRUE(AttachItemModule(module));
    }
    void TearDown() override {
        if (Windows().IsWindow(Item().itemWindow)) Windows().DestroyWindow(Item().itemWindow);
        DetachItemModule();
        NameModule(module, u"");
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
        InstallDrawing(nullptr);
    }

    void SetRoot(const char16_t* name, std::uint32_t value) { device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, name, value); }
    void SetAuto(const char16_t* name, std::uint32_t value) { device.SetDword(HKEY_LOCAL_MACHINE, kAutoKey, name, value); }
    std::optional<std::uint32_t> Root(const char16_t* name) { return device.Dword(HKEY_LOCAL_MACHINE, kRootKey, name); }
    std::optional<std::uint32_t> Auto(const char16_t* name) { return device.Dword(HKEY_LOCAL_MACHINE, kAutoKey, name); }

    // Entry point 240 for an enabled item; the engine start of its creation
    // has ended and is forgotten.
    HWND Create() {
        HWND window = InitializeItem(&record, today);
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
        startsBefore = device.Journal("process.start").size();
        return window;
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return Windows().SendMessageW(Item().itemWindow, message, wParam, lParam);
    }
    LRESULT Refresh() { return Send(WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record)); }
    void Tap(int x, int y) { Send(WM_LBUTTONDOWN, 0, MakeLParam(static_cast<WORD>(x), static_cast<WORD>(y))); }
    // The programs started since Create, as "application arguments".
    std::vector<std::string> Starts() {
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
        auto entries = device.Journal("process.start");
        std::vector<std::string> starts;
        for (std::size_t i = startsBefore; i < entries.size(); ++i) {
            starts.push_back(entries[i].Text("application").value_or("?") + " " +
                             entries[i].Text("arguments").value_or(""));
        }
        return starts;
    }
    // A tap held long enough for the chooser, which takes `actions` from the
    // queue of ui actions.
    void Hold(int x, int y, const std::vector<std::vector<std::string>>& actions) {
        for (std::vector<std::string> action : actions) {
            action.insert(action.begin(), "ui");
            ASSERT_EQ(device.Cli(action), 0);
        }
        device.Raw().SetState(kStylusHold, "1");
        Tap(x, y);
    }
    // trilune-device clock advance, while this process, the Today screen,
    // hands out its messages: the mover waits for each tick of the item's
    // timers to be handled here. `asked`, when given, runs once the mover
    // has asked for the first tick and before any message is handed out.
    void Advance(const std::string& duration, const std::function<void()>& asked = {}) {
        std::atomic<bool> moved{false};
        int code = -1;
        std::string error;
        std::thread mover([&] {
            code = device.Cli({"clock", "advance", duration}, nullptr, &error);
            moved = true;
        });
        if (asked) {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
            while (!moved && !TickAsked() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(TickAsked());
            asked();
        }
        MSG message;
        while (!moved) {
            if (Windows().PeekMessageW(&message, kNoWindow, 0, 0)) Windows().DispatchMessageW(message);
            else CurrentUiPorts()->windows->WaitForMessages(5);
        }
        mover.join();
        ASSERT_EQ(code, 0) << error;
    }
    std::optional<std::vector<std::uint8_t>> RootBytes(const char16_t* name) {
        auto value = device.Value(HKEY_LOCAL_MACHINE, kRootKey, name);
        return value ? std::optional(value->data) : std::nullopt;
    }
    // The quick switch as the store holds it.
    std::string QuickSwitch() {
        auto number = [](std::optional<std::uint32_t> v) { return v ? std::to_string(*v) : std::string("-"); };
        return "active " + number(Root(store::kQSActive)) + " profile " + number(Root(store::kQSProfile)) + " reset " +
               number(Root(store::kQSReset));
    }
    bool TickAsked() {
        Statement query(device.Raw().Db(), "SELECT COUNT(*) FROM timers WHERE pid = ? AND pending = 1");
        query.Bind(1, static_cast<long long>(getpid()));
        return query.Step() && query.Int(0) > 0;
    }
    // The item window's timers as the device keeps them: number to period.
    std::map<std::uint64_t, std::int64_t> Timers() {
        std::map<std::uint64_t, std::int64_t> timers;
        Statement query(device.Raw().Db(), "SELECT id, period FROM timers WHERE pid = ? AND window = ?");
        query.Bind(1, static_cast<long long>(getpid())).Bind(2, static_cast<long long>(Item().itemWindow));
        while (query.Step()) timers[static_cast<std::uint64_t>(query.Int(0))] = query.Int(1);
        return timers;
    }

    TestDevice device;
    RecordingDrawing drawing;
    HINSTANCE module = kNoModule;
    HWND today = kNoWindow;
    TODAYLISTITEM record;
    std::vector<TODAYDRAWWATERMARKINFO> watermarks;
    std::size_t startsBefore = 0;
};

const std::string kEngine = "\\Windows\\TriluneAuto.exe";
const std::string kOptions = "\\Windows\\TriluneOptions.exe ";
const std::string kPopup = "\\Windows\\TrilunePopup.exe ";

}  // namespace

TEST_F(TodayItem, ADisabledItemGetsNoWindowAndAnEnabledOneReappliesTheCurrentProfile) {
    record.fEnabled = false;
    EXPECT_EQ(InitializeItem(&record, today), kNoWindow);
    EXPECT_TRUE(Starts().empty());

    record.fEnabled = true;
    SetRoot(store::kCurrent, 4);
    HWND window = InitializeItem(&record, today);
    ASSERT_NE(window, kNoWindow);
    EXPECT_EQ(Windows().GetParent(window), today);
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 4"}));
    EXPECT_EQ(Item().lastProfile, 4u);
    // Both keys are there once the window has had a message.
    EXPECT_TRUE(device.KeyExists(HKEY_LOCAL_MACHINE, kAutoKey));
}

TEST_F(TodayItem, RefreshAnswersTrueFirstThenOnAHeightChangeAndOnceForAnotherProgramsSwitch) {
    Create();
    record.cyp = 0;
    EXPECT_EQ(Refresh(), 1);
    EXPECT_EQ(record.cyp, 24u);
    EXPECT_EQ(Refresh(), 0);

    SetRoot(store::kPluginHeight, 48);
    EXPECT_EQ(Refresh(), 1);
    EXPECT_EQ(record.cyp, 48u);
    EXPECT_EQ(Refresh(), 0);

    record.cyp = 0;  // the screen forgot the height
    EXPECT_EQ(Refresh(), 1);
    EXPECT_EQ(record.cyp, 48u);

    SetRoot(store::kCurrent, 2);  // another program switched
    EXPECT_EQ(Refresh(), 1);
    EXPECT_EQ(Refresh(), 0);
    EXPECT_EQ(Item().lastProfile, 2u);
}

TEST_F(TodayItem, FocusMovesWithinEachLayoutAndSelectionRestartsIt) {
    struct Case {
        std::optional<std::uint32_t> selMode;
        std::vector<WPARAM> keys;
        std::vector<std::pair<std::int32_t, LRESULT>> after;  // focus index and answer after each key
    };
    const Case cases[] = {
        {0, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}, {{1, 1}, {2, 1}, {2, 1}, {1, 1}}},
        {0, {VK_LEFT, VK_UP, VK_DOWN, 0x41}, {{0, 1}, {0, 0}, {0, 0}, {0, 1}}},
        {2, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 0}, {6, 0}, {5, 1}}},
        {1, {VK_RIGHT, VK_DOWN}, {{1, 1}, {1, 0}}},
        {std::nullopt, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 0}}},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selMode ? std::to_string(*c.selMode) : "missing");
        if (c.selMode) SetRoot(store::kSelMode, *c.selMode);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, kRootKey, store::kSelMode);
        EXPECT_EQ(Send(WM_TODAYCUSTOM_RECEIVEDSELECTION), 1);
        EXPECT_TRUE(Item().selected);
        ASSERT_EQ(Item().focusIndex, 0);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            LRESULT answer = Send(WM_TODAYCUSTOM_USERNAVIGATION, c.keys[i]);
            EXPECT_EQ((std::pair{Item().focusIndex, answer}), c.after[i]) << "key " << i;
        }
        Send(WM_TODAYCUSTOM_LOSTSELECTION);
        EXPECT_FALSE(Item().selected);
        EXPECT_EQ(Item().focusIndex, 0);
    }
}

TEST_F(TodayItem, TheActionKeyActsOnTheFocusedElementOfEachLayout) {
    struct Case {
        std::uint32_t selMode;
        int focus;
        std::vector<std::string> starts;
        std::uint32_t active;  // Active afterwards, from 0
    };
    const Case cases[] = {
        {0, 0, {kOptions}, 0},
        {0, 1, {kPopup}, 0},
        {0, 2, {}, 1},
        {2, 0, {kOptions}, 0},
        {2, 1, {kEngine + " 1"}, 0},
        {2, 2, {kEngine + " 2"}, 0},
        {1, 5, {kEngine + " 5"}, 0},
        {2, 6, {}, 1},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selMode) + " focus " + std::to_string(c.focus));
        SetRoot(store::kSelMode, c.selMode);
        SetAuto(store::kActive, 0);
        Send(WM_TODAYCUSTOM_RECEIVEDSELECTION);
        for (int i = 0; i < c.focus; ++i) Send(WM_TODAYCUSTOM_USERNAVIGATION, VK_RIGHT);
        startsBefore = device.Journal("process.start").size();
        Send(WM_TODAYCUSTOM_ACTION);
        EXPECT_EQ(Starts(), c.starts);
        EXPECT_EQ(Auto(store::kActive), c.active);
    }
}

TEST_F(TodayItem, TapTargetsEndWhereTheirRectanglesEnd) {
    struct Case {
        std::uint32_t selMode;
        int x, y;
        std::vector<std::string> starts;
    };
    const int h = 24;
    const Case cases[] = {
        {2, 20, 2, {kEngine + " 1"}},   // slot 1 begins at 20
        {2, 19, 2, {kOptions}},         // the options icon ends there
        {2, 0, 5, {}},                  // the options icon begins at 1
        {2, 1, 1, {kOptions}},          // and at y = 1
        {2, 30, 1, {}},                 // slots begin at y = 2
        {2, 59, h - 1, {kEngine + " 1"}},
        {2, 60, 5, {kEngine + " 2"}},
        {2, 219, 5, {kEngine + " 5"}},
        {2, 30, h, {}},                 // nothing at the item's height
        {2, 240, 5, {}},                // nor right of the switch
        {0, 10, 5, {kPopup}},           // the popup layout: the options icon opens the popup
        {0, 120, h, {kPopup}},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selMode) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        SetRoot(store::kSelMode, c.selMode);
        Item().itemHeight = h;
        startsBefore = device.Journal("process.start").size();
        Tap(c.x, c.y);
        EXPECT_EQ(Starts(), c.starts);
    }
    // The switch: (220, 1) to (240, H).
    for (auto [x, y, toggles] : {std::tuple{220, 1, true}, {239, h - 1, true}, {220, 0, false}, {239, h, false}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        SetRoot(store::kSelMode, 2);
        SetAuto(store::kActive, 0);
        Tap(x, y);
        EXPECT_EQ(Auto(store::kActive), toggles ? 1u : 0u);
    }
}

TEST_F(TodayItem, ToggleAutoModeStrictAndLenient) {
    struct Case {
        std::optional<std::uint32_t> active;  // nullopt: missing
        ToggleVariant variant;
        std::optional<std::uint32_t> after;
        bool previousApplied;
    };
    const Case cases[] = {
        {0, ToggleVariant::Strict, 1, false},
        {1, ToggleVariant::Strict, 0, true},
        {7, ToggleVariant::Strict, 7, false},
        {std::nullopt, ToggleVariant::Strict, std::nullopt, false},
        {0, ToggleVariant::Lenient, 1, false},
        {1, ToggleVariant::Lenient, 0, true},
        {7, ToggleVariant::Lenient, 0, true},
        {std::nullopt, ToggleVariant::Lenient, 0, true},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.active.value_or(kMissing)) +
                     (c.variant == ToggleVariant::Strict ? " strict" : " lenient"));
        if (c.active) SetAuto(store::kActive, *c.active);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, kAutoKey, store::kActive);
        SetAuto(store::kPrevious, 4);
        SetRoot(store::kCurrent, 2);
        startsBefore = device.Journal("process.start").size();
        ItemKeys keys;
        ToggleAutoMode(keys, c.variant);
        EXPECT_EQ(Auto(store::kActive), c.after);
        EXPECT_EQ(Starts(), c.previousApplied ? std::vector<std::string>{kEngine + " 4"} : std::vector<std::string>{});
        // Switching on remembers the profile in force and runs timer 1;
        // switching off stops it.
        if (c.after == 1u) {
            EXPECT_EQ(Auto(store::kPrevious), 2u);
            EXPECT_EQ(Timers().count(1), 1u);
        }
        if (c.previousApplied) {
            EXPECT_EQ(Timers().count(1), 0u);
        }
    }
}

TEST_F(TodayItem, ATapOnSlotThreeSwitchesTheProfileThroughTheEngine) {
    SetRoot(store::kSelMode, 1);
    SetRoot(store::kCurrent, 1);
    Create();
    Windows().ValidateRect(Item().itemWindow, nullptr);
    Tap(100, 10);
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 3"}));
    EXPECT_EQ(Root(store::kCurrent), 3u);
    EXPECT_EQ(Auto(store::kPrevious), 3u);
    EXPECT_EQ(Item().lastProfile, 3u);
    // The engine ran on this device.
    bool engineRan = false;
    for (const auto& entry : device.Journal()) engineRan = engineRan || entry.program == kEngine;
    EXPECT_TRUE(engineRan);
    // The item is repainted: a paint is waiting for it.
    MSG message;
    ASSERT_TRUE(Windows().PeekMessageW(&message, Item().itemWindow, WM_PAINT, WM_PAINT));
    EXPECT_EQ(message.message, WM_PAINT);
    // A refresh after the item's own switch does not count it as another's.
    EXPECT_EQ(Refresh(), 1);  // the first query
    EXPECT_EQ(Refresh(), 0);
}

TEST_F(TodayItem, AHeldSlotOpensTheChooserAndStillSwitches) {
    SetRoot(store::kSelMode, 2);
    Create();
    device.Raw().SetState(kStylusHold, "1");
    Tap(140, 10);
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 4"}));
    auto gestures = device.Journal("shell.gesture");
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0].Text("gesture"), "hold");
    EXPECT_EQ(device.Raw().State(kStylusHold), "0");
    auto dialogs = device.Journal("ui.dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    Tap(140, 10);
    EXPECT_EQ(device.Journal("shell.gesture").back().Text("gesture"), "tap");
    EXPECT_EQ(device.Journal("ui.dialog").size(), 1u);
}

TEST_F(TodayItem, TimersStartWithTheWindowTimerOneOnlyWhileAutomaticModeIsOn) {
    SetAuto(store::kActive, 0);
    Create();
    EXPECT_EQ(Timers(), (std::map<std::uint64_t, std::int64_t>{{2, 1000}, {4, 7000}}));
    Windows().DestroyWindow(Item().itemWindow);

    SetAuto(store::kActive, 1);
    SetAuto(store::kBusy, 1);
    Create();
    EXPECT_EQ(Timers(), (std::map<std::uint64_t, std::int64_t>{{1, 15000}, {2, 1000}, {4, 7000}}));
    EXPECT_EQ(Item().busy, 1u);
}

TEST_F(TodayItem, TheBacklightHoldFollowsTheCurrentProfileEverySevenSecondsAndEndsWithTheWindow) {
    const std::u16string profileKey = kRootKey + u"\\1";
    device.SetDword(HKEY_LOCAL_MACHINE, profileKey, store::kBacklight, 1);
    SetAuto(store::kPrevious, 1);  // the first poll applies Previous: profile 1 stays current
    auto held = [this] { return device.StateLines("power.request"); };
    auto count = [this](const char* kind) { return device.Journal(kind).size(); };
    Create();
    CliWhileLooping(device, {"clock", "advance", "6s"});
    EXPECT_TRUE(held().empty());
    CliWhileLooping(device, {"clock", "advance", "1s"});
    ASSERT_EQ(held().size(), 1u);
    EXPECT_NE(held()[0].find(" BKL1: D0 0x1 "), std::string::npos) << held()[0];
    EXPECT_NE(held()[0].find(" \\Windows\\TodayScreen.exe"), std::string::npos) << held()[0];
    CliWhileLooping(device, {"clock", "advance", "21s"});
    EXPECT_EQ(count("power.request"), 1u);

    device.SetDword(HKEY_LOCAL_MACHINE, profileKey, store::kBacklight, 2);
    CliWhileLooping(device, {"clock", "advance", "14s"});
    EXPECT_EQ(count("power.idlereset"), 2u);
    EXPECT_EQ(count("power.request"), 1u);

    device.SetDword(HKEY_LOCAL_MACHINE, profileKey, store::kBacklight, 0);
    CliWhileLooping(device, {"clock", "advance", "7s"});
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(count("power.release"), 1u);

    device.SetDword(HKEY_LOCAL_MACHINE, profileKey, store::kBacklight, 1);
    CliWhileLooping(device, {"clock", "advance", "7s"});
    EXPECT_EQ(held().size(), 1u);
    Windows().DestroyWindow(Item().itemWindow);
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(count("power.release"), 2u);
    EXPECT_EQ(Item().backlightRequest, 0u);
}

// The poll follows "Active" whoever writes it, on the item's own timer 1
// and through the item's own engine start.
TEST_F(TodayItem, ThePollFollowsAutomaticModeOnTheItemsTimerAndSwitchesBackToPrevious) {
    SetAuto(store::kActive, 0);
    SetAuto(store::kPrevious, 2);
    Create();
    auto poll = [this] { Send(WM_TIMER, 2); };
    poll();  // the first poll takes "off" for a change: Previous is applied
    EXPECT_EQ(Starts(), std::vector<std::string>{"\\Windows\\TriluneAuto.exe 2"});
    EXPECT_EQ(Item().lastProfile, 2u);

    SetRoot(store::kCurrent, 4);
    SetAuto(store::kActive, 1);
    SetAuto(store::kMeeting, 1);
    EXPECT_EQ(Item().autoModeIndex, 1);  // the switch shows "off"
    poll();
    // Within one poll: the switch green (SYNC image 0), the scan timer running.
    EXPECT_EQ(Item().autoModeIndex, 0);
    EXPECT_EQ(Auto(store::kPrevious), 4u);
    EXPECT_EQ(Timers(), (std::map<std::uint64_t, std::int64_t>{{1, 15000}, {2, 1000}, {4, 7000}}));
    EXPECT_EQ(Item().meeting, 1u);
    poll();
    EXPECT_EQ(Starts(), std::vector<std::string>{"\\Windows\\TriluneAuto.exe 2"});

    SetAuto(store::kActive, 0);
    poll();
    EXPECT_EQ(Timers(), (std::map<std::uint64_t, std::int64_t>{{2, 1000}, {4, 7000}}));
    EXPECT_EQ(Starts(),
              (std::vector<std::string>{"\\Windows\\TriluneAuto.exe 2", "\\Windows\\TriluneAuto.exe 4"}));
    EXPECT_EQ(Item().lastProfile, 4u);
    EXPECT_EQ(Root(store::kCurrent), 4u);
}

TEST_F(TodayItem, TheBackgroundIsTheHighlightWhenSelectedAndTheWatermarkOtherwise) {
    Create();
    drawing.calls.clear();
    Send(WM_ERASEBKGND, 77);
    ASSERT_EQ(watermarks.size(), 1u);
    EXPECT_EQ(watermarks[0].hdc, 77u);
    EXPECT_EQ(watermarks[0].hwnd, Item().itemWindow);
    EXPECT_TRUE(drawing.calls.empty());

    Send(WM_TODAYCUSTOM_RECEIVEDSELECTION);
    EXPECT_EQ(Send(WM_ERASEBKGND, 77), 1);
    EXPECT_EQ(watermarks.size(), 1u);
    ASSERT_EQ(drawing.calls.size(), 1u);
    EXPECT_EQ(drawing.calls[0].op, "FillRect");
    EXPECT_EQ(drawing.calls[0].colour, kTodayHighlight);
    EXPECT_EQ(drawing.Live(), 2);  // only the two icons of the module remain
}

TEST_F(TodayItem, APaintAsksTheTodayScreenForItsTextColour) {
    SetRoot(store::kSelMode, 1);
    Create();
    drawing.calls.clear();
    Send(WM_PAINT);
    ASSERT_FALSE(drawing.calls.empty());
    EXPECT_EQ(drawing.calls[0].op, "DrawText");
    EXPECT_EQ(drawing.calls[0].colour, kTodayText);
    EXPECT_EQ(Item().textColour, kTodayText);
}

// The item reads the store at every tick and paint and the Today screen
// asks it every two seconds: while nothing changes, none of that may take
// the store's write lock, whatever the layout.
TEST_F(TodayItem, MessagesThatChangeNothingWriteNothingToTheStore) {
    struct Message {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Message messages[] = {
        {"poll tick", WM_TIMER, kPollTimer},
        {"backlight tick", WM_TIMER, kBacklightTimer},
        {"paint", WM_PAINT, 0},
        {"background", WM_ERASEBKGND, 77},
        {"refresh query", WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record)},
    };
    SetRoot(store::kDisplayNames, 1);
    Create();
    Device& attached = *device.Ports();
    for (std::uint32_t selMode : {0u, 1u, 2u}) {
        SCOPED_TRACE(selMode);
        SetRoot(store::kSelMode, selMode);
        // The first round may store the layout's height and answer the query.
        for (const Message& m : messages) Send(m.message, m.wParam);
        ASSERT_TRUE(Root(store::kPluginHeight));
        for (const Message& m : messages) {
            std::uint64_t before = attached.WriteTransactions();
            Send(m.message, m.wParam);
            EXPECT_EQ(attached.WriteTransactions(), before) << m.name;
        }
    }
    // The count does see a paint that changes the stored height.
    SetRoot(store::kPluginHeight, 99);
    std::uint64_t before = attached.WriteTransactions();
    Send(WM_PAINT);
    EXPECT_EQ(attached.WriteTransactions(), before + 1);
}

TEST(TodayLibrary, ANewDeviceRegistersTheItemAndItsLibraryExportsTheEntryPoints) {
    TestDevice device;
    const std::u16string key = u"Software\\Microsoft\\Today\\Items\\Trilune";
    EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, key, u"DLL"), "\\Windows\\Trilune.dll");
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, key, u"Enabled"), 1u);
    auto file = FindDeviceFile(device.Raw(), u"\\Windows\\Trilune.dll");
    ASSERT_TRUE(file);
    auto library = ProgramStubTarget(*file);
    ASSERT_TRUE(library);
    void* handle = dlopen(library->c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name : {kDllMainName, kInitializeCustomItemName, kCustomItemOptionsDlgProcName}) {
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    }
    dlclose(handle);
}

TEST_F(TodayItem, TheOptionsDialogStartsTheSettingsProgramAndEndsAtOnce) {
    ResourceBytes dialog;
    ASSERT_TRUE(Resources().LoadResource(module, RT_DIALOG, 500, kAnyLanguage, &dialog));
    EXPECT_EQ(Dialogs().DialogBoxIndirectParamW(module, dialog, today, ItemOptionsDialog, 0), 0);
    EXPECT_EQ(Starts(), (std::vector<std::string>{kOptions}));
    // It ended itself: no dialog was left for the queue of ui actions to close.
    EXPECT_TRUE(device.Journal("ui.action").empty());
}

TEST_F(TodayItem, DetachingReleasesTheIconsAndTheClassAndAnAttachMakesThemAgain) {
    EXPECT_EQ(drawing.Live(), 2);
    ASSERT_TRUE(DetachItemModule());
    EXPECT_EQ(drawing.Live(), 0);
    EXPECT_EQ(drawing.badReleases, 0);
    EXPECT_EQ(InitializeItem(&record, today), kNoWindow);  // no class, no window
    ASSERT_TRUE(AttachItemModule(module));
    EXPECT_EQ(drawing.Live(), 2);
    EXPECT_NE(Create(), kNoWindow);
}

// The built library, loaded as the shell loads it, works on this process's
// ports: its module is named after its device path, its resources are its
// own, and a tap on its window switches the profile.
TEST_F(TodayItem, TheLoadedLibraryRunsTheItemOnTheHostsPorts) {
    DetachItemModule();
    std::string reason;
    auto library = LoadTodayLibrary(device.Raw(), *device.Resources(), u"\\Windows\\Trilune.dll", &reason);
    ASSERT_TRUE(library) << reason;
    EXPECT_EQ(Processes().GetModuleFileNameW(library->module), u"\\Windows\\Trilune.dll");
    ResourceBytes dialog;
    EXPECT_TRUE(Resources().LoadResource(library->module, RT_DIALOG, 500, kAnyLanguage, &dialog));
    ASSERT_TRUE(library->dllMain(library->module, DLL_PROCESS_ATTACH));
    SetRoot(store::kSelMode, 1);
    HWND window = library->initialize(&record, today);
    ASSERT_NE(window, kNoWindow);
    EXPECT_EQ(Windows().GetParent(window), today);
    startsBefore = device.Journal("process.start").size();
    Windows().SendMessageW(window, WM_LBUTTONDOWN, 0, MakeLParam(100, 10));
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 3"}));
    EXPECT_EQ(Root(store::kCurrent), 3u);
    Windows().DestroyWindow(window);
    EXPECT_TRUE(library->dllMain(library->module, DLL_PROCESS_DETACH));
    UnloadTodayLibrary(*library);
    ASSERT_TRUE(AttachItemModule(module));
}

TEST_F(TodayItem, ALibraryThatIsMissingOrNoLibraryIsNotLoadedAndSaysWhy) {
    std::string reason;
    EXPECT_FALSE(LoadTodayLibrary(device.Raw(), *device.Resources(), u"\\Windows\\Missing.dll", &reason));
    EXPECT_EQ(reason, "not found");
    EXPECT_FALSE(LoadTodayLibrary(device.Raw(), *device.Resources(), u"\\Windows\\Ring1.wav", &reason));
    EXPECT_EQ(reason.rfind("not a library", 0), 0u) << reason;
    EXPECT_FALSE(LoadTodayLibrary(device.Raw(), *device.Resources(), u"\\Windows\\TriluneAuto.exe", &reason));
    EXPECT_TRUE(reason.rfind("not a library", 0) == 0 || reason == "no entry points") << reason;
}

namespace {

// The handle of the one pending run, 0 when there is none or several.
std::uint32_t PendingHandle(Device& device) {
    auto runs = PendingRuns(device);
    return runs.size() == 1 ? runs[0].handle : 0;
}

}  // namespace

// "15 min" at 23:50:30 ends at 00:05:30 of the next day; "1 hr" while that
// runs replaces its scheduled end and returns to the profile then in force;
// a plain tap cancels.
TEST_F(TodayItem, AHeldSlotStartsAQuickSwitchAnotherReplacesItAndATapCancelsIt) {
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 23:50:30"}), 0);
    SetRoot(store::kSelMode, 2);
    Create();
    Hold(60, 10, {{"click", "1060"}});
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 2"}));
    EXPECT_EQ(Root(store::kCurrent), 2u);
    EXPECT_EQ(QuickSwitch(), "active 1 profile 1 reset 0");
    EXPECT_EQ(device.PendingEngineRuns(), (std::vector<std::string>{"2026-12-15 00:05:30 qsoff"}));
    std::uint32_t first = PendingHandle(device.Raw());
    ASSERT_NE(first, 0u);
    EXPECT_EQ(device.RunHandle(HKEY_LOCAL_MACHINE, kRootKey, store::kQSOff), first);
    auto end = device.Value(HKEY_LOCAL_MACHINE, kRootKey, store::kQSOffTime);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->type, REG_BINARY);
    EXPECT_EQ(end->data, SystemTimeBytes(SYSTEMTIME{2026, 12, 2, 15, 0, 5, 30, 0}));

    startsBefore = device.Journal("process.start").size();
    Hold(140, 10, {{"click", "1058"}});
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 4"}));
    EXPECT_EQ(QuickSwitch(), "active 1 profile 2 reset 0");
    EXPECT_EQ(device.PendingEngineRuns(), (std::vector<std::string>{"2026-12-15 00:50:30 qsoff"}));
    std::uint32_t second = PendingHandle(device.Raw());
    EXPECT_NE(second, first);
    EXPECT_EQ(device.RunHandle(HKEY_LOCAL_MACHINE, kRootKey, store::kQSOff), second);

    startsBefore = device.Journal("process.start").size();
    Tap(100, 10);
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 3"}));
    EXPECT_EQ(QuickSwitch(), "active 0 profile 0 reset 0");
    EXPECT_TRUE(device.PendingEngineRuns().empty());
    // The handle stays behind; clearing it again finds no run.
    EXPECT_EQ(device.RunHandle(HKEY_LOCAL_MACHINE, kRootKey, store::kQSOff), second);
}

// The chooser closed without a duration, however it is closed: the held
// slot's profile is applied and the running quick switch stays as it was.
TEST_F(TodayItem, ClosingTheChooserWithoutADurationLeavesTheQuickSwitchAlone) {
    const std::vector<std::vector<std::string>> closings[] = {{{"click", "1"}}, {{"click", "2"}}, {{"close"}}, {}};
    SetRoot(store::kSelMode, 1);
    Create();
    Hold(60, 10, {{"click", "1061"}});
    ASSERT_EQ(device.PendingEngineRuns().size(), 1u);
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.empty() ? "no action" : closing[0][0] + (closing[0].size() > 1 ? " " + closing[0][1] : ""));
        SetRoot(store::kCurrent, 1);
        std::string quickSwitch = QuickSwitch();
        auto runs = device.PendingEngineRuns();
        auto handle = RootBytes(store::kQSOff);
        auto end = RootBytes(store::kQSOffTime);
        startsBefore = device.Journal("process.start").size();
        Hold(180, 10, closing);
        EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 5"}));
        EXPECT_EQ(QuickSwitch(), quickSwitch);
        EXPECT_EQ(device.PendingEngineRuns(), runs);
        EXPECT_EQ(RootBytes(store::kQSOff), handle);
        EXPECT_EQ(RootBytes(store::kQSOffTime), end);
    }
}

// The whole chain on the device clock: the poll shows the running quick
// switch, the engine's scheduled "qsoff" applies the profile from before
// it, and the item's next poll records that profile and returns the
// indicator to normal.
TEST_F(TodayItem, AtTheEndOfAQuickSwitchTheEngineAndTheNextPollBringTheEarlierProfileBack) {
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 23:50:30"}), 0);
    SetRoot(store::kSelMode, 2);
    SetRoot(store::kCurrent, 1);
    Create();
    Hold(60, 10, {{"click", "1060"}});
    ASSERT_EQ(QuickSwitch(), "active 1 profile 1 reset 0");
    Advance("1s");
    EXPECT_EQ(drawing.IconResource(Item().optionsIcon), IDI_QUICK_SWITCH);
    EXPECT_EQ(Item().indicatorIndex, 2);

    startsBefore = device.Journal("process.start").size();
    Advance("15m");
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " qsoff"}));
    EXPECT_EQ(QuickSwitch(), "active 0 profile 1 reset 1");
    EXPECT_EQ(Root(store::kCurrent), 2u) << "the engine applies the profile; the item records it";

    // The move gave the poll its hundred ticks long before the end; its
    // next tick comes one second on.
    startsBefore = device.Journal("process.start").size();
    Advance("1s");
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 1"}));
    EXPECT_EQ(QuickSwitch(), "active 0 profile 1 reset 0");
    EXPECT_EQ(Root(store::kCurrent), 1u);
    EXPECT_EQ(Item().lastProfile, 1u);
    EXPECT_EQ(drawing.IconResource(Item().optionsIcon), IDI_OPTIONS);
    EXPECT_EQ(Item().indicatorIndex, 0);
    EXPECT_TRUE(device.PendingEngineRuns().empty());
}

// The chooser's loop hands out the item's timer ticks: a poll that the
// clock asked for before the hold runs while the chooser is open, so the
// quick switch chosen there returns to the profile that poll brought back.
TEST_F(TodayItem, TheStatePollRunsWhileTheChooserIsOpen) {
    SetRoot(store::kSelMode, 2);
    // Automatic mode on: the first poll switches to no profile of its own
    // (with it off, it would re-apply Previous).
    SetAuto(store::kActive, 1);
    Create();
    SetRoot(store::kQSActive, 0);
    SetRoot(store::kQSProfile, 4);
    SetRoot(store::kQSReset, 1);
    Advance("1s", [&] { Hold(60, 10, {{"click", "1060"}}); });
    EXPECT_EQ(Starts(), (std::vector<std::string>{kEngine + " 4", kEngine + " 2"}));
    EXPECT_EQ(QuickSwitch(), "active 1 profile 4 reset 0");
    EXPECT_EQ(device.Journal("shell.gesture").back().Text("gesture"), "hold");
}

// A chooser the shell cannot set up tells the user and starts nothing; a
// control that is no duration does nothing either.
TEST_F(TodayItem, AChooserTheShellCannotSetUpSaysSoAndStartsNothing) {
    Create();
    std::string before = device.Export();
    HWND notADialog = Item().itemWindow;
    EXPECT_EQ(QuickSwitchDialog(notADialog, WM_INITDIALOG, 0, 0), 1);
    auto boxes = device.Journal("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text("text"), "Failed to init dialog");
    EXPECT_EQ(boxes[0].Text("caption"), "Failure");
    EXPECT_EQ(boxes[0].Number("flags"), 0);
    EXPECT_EQ(boxes[0].Number("owner"), static_cast<long long>(notADialog));
    EXPECT_EQ(QuickSwitchDialog(notADialog, WM_COMMAND, 1057, 0), 1);
    EXPECT_EQ(QuickSwitchDialog(notADialog, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(device.Export(), before);
    EXPECT_TRUE(device.PendingEngineRuns().empty());
}

// The return waits for the engine's QSReset and only for a profile that
// can be one; it happens once.
TEST_F(TodayItem, TheReturnStepAppliesQSProfileOnceAfterTheEnginesReset) {
    struct Case {
        std::optional<std::uint32_t> active, profile, reset;  // nullopt: missing
        std::vector<std::string> starts;
        std::optional<std::uint32_t> resetAfter;
    };
    const Case cases[] = {
        {0, 4, 1, {kEngine + " 4"}, 0},
        {std::nullopt, 4, 7, {kEngine + " 4"}, 0},
        {1, 4, 1, {}, 1},                        // still running
        {0, std::nullopt, 1, {}, 1},             // no profile to return to
        {0, 1000, 1, {}, 1},
        {0, 999, 1, {kEngine + " 999"}, 0},
        {0, 4, 0, {}, 0},
        {0, 4, std::nullopt, {}, std::nullopt},  // the engine never ended one
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active.value_or(kMissing) << " " << c.profile.value_or(kMissing) << " "
                                        << c.reset.value_or(kMissing));
        auto store = [&](const char16_t* name, std::optional<std::uint32_t> value) {
            if (value) SetRoot(name, *value);
            else device.DeleteValue(HKEY_LOCAL_MACHINE, kRootKey, name);
        };
        store(store::kQSActive, c.active);
        store(store::kQSProfile, c.profile);
        store(store::kQSReset, c.reset);
        startsBefore = device.Journal("process.start").size();
        CheckQuickSwitchReturn();
        CheckQuickSwitchReturn();
        EXPECT_EQ(Starts(), c.starts);
        EXPECT_EQ(Root(store::kQSReset), c.resetAfter);
    }
}
