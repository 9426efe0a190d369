// The device's resident shell with its Today screen, run for real on a
// device with a set clock: the shell loads the Trilune library and the
// engine runs when the item asks, and the tests drive it through
// trilune-device as a person's script would. The windowed screen is driven
// in this process by synthetic mouse and key events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "device/shell/notify_icons.h"
#include "device/shell/today_screen.h"
#include "device/shell/today_window.h"
#include "device/ui/qt_application.h"
#include "device/ui/ui_ports.h"
#include "platform/registry.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const std::u16string kRootKey = store::kRoot;
const std::u16string kItems = u"Software\\Microsoft\\Today\\Items\\";
const std::string kEngine = "\\Windows\\TriluneAuto.exe";

class TodayShell : public ::testing::Test {
protected:
    void SetUp() override {
        device.WriteDefaultStore();
        ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
        for (int k = 1; k <= 5; ++k) SetRoot(store::kSlotNames[k - 1], k);
        SetRoot(store::kCurrent, 1);
        SetRoot(store::kSelMode, 1);  // the text buttons: slot 3 spans x 100 to 140
    }
    void TearDown() override {
        if (started) {
            EXPECT_EQ(Cli({"shell", "stop"}), "shell stopped\n");
        }
    }

    void SetRoot(const char16_t* name, std::uint32_t value) { device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, name, value); }
    std::optional<std::uint32_t> Root(const char16_t* name) { return device.Dword(HKEY_LOCAL_MACHINE, kRootKey, name); }
    void Start() {
        ASSERT_EQ(Cli({"shell", "start"}).rfind("shell started (pid ", 0), 0u);
        started = true;
    }
    // Runs trilune-device; its output, or "exit N: STDERR" when it failed.
    std::string Cli(const std::vector<std::string>& args) {
        std::string out, err;
        int code = device.Cli(args, &out, &err);
        return code == 0 ? out : "exit " + std::to_string(code) + ": " + err;
    }
    // The kinds and chosen fields of the journal's rows of these kinds, from `from` on.
    std::vector<std::string> Rows(const std::vector<std::string>& kinds, std::size_t from = 0) {
        std::vector<std::string> rows;
        auto entries = device.Journal();
        for (std::size_t i = from; i < entries.size(); ++i) {
            const JournalEntry& e = entries[i];
            if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end()) continue;
            std::string row = e.kind;
            for (const char* field : {"item", "reason", "why", "answer", "key", "selected", "application", "arguments"}) {
                if (auto text = e.Text(field)) row += " " + std::string(field) + "=" + *text;
                else if (auto flag = e.Flag(field)) row += " " + std::string(field) + "=" + (*flag ? "true" : "false");
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::size_t JournalSize() { return device.Journal().size(); }
    // This process as the shell, with a Today screen of its own below the top bar.
    std::unique_ptr<TodayScreen> AttachAsShell() {
        device.Attach(u"\\Windows\\shell32.exe");
        UiPorts* ui = CurrentUiPorts();
        if (!ui) return nullptr;
        EnsureQtApplication();
        auto today = std::make_unique<TodayScreen>(device.Raw(), *device.Resources(), *ui->objects);
        if (!today->Create(kNoWindow, kTopBarHeight)) return nullptr;
        return today;
    }
    // A press of the mouse on the windowed screen, released `heldMs` later.
    static void Press(TodayWindow& window, int x, int y, quint64 heldMs) {
        QPointF at(x, y);
        QMouseEvent down(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        down.setTimestamp(1000);
        QCoreApplication::sendEvent(&window, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        up.setTimestamp(1000 + heldMs);
        QCoreApplication::sendEvent(&window, &up);
    }

    TestDevice device;
    bool started = false;
};

}  // namespace

TEST_F(TodayShell, OneShellRunsAtATimeAndTodayCommandsNeedIt) {
    EXPECT_EQ(Cli({"shell", "status"}), "no shell runs\n");
    for (auto args : {std::vector<std::string>{"today", "items"}, {"today", "tap", "100", "10"}, {"shell", "stop"}}) {
        std::string answer = Cli(args);
        EXPECT_EQ(answer, "exit 1: trilune-device: no shell runs on this device (trilune-device shell start)\n")
            << args[1];
    }
    Start();
    std::string status = Cli({"shell", "status"});
    EXPECT_EQ(status.rfind("shell runs (pid ", 0), 0u) << status;
    std::string second = Cli({"shell", "start"});
    EXPECT_EQ(second.rfind("exit 1: trilune-device: a shell runs on this device (pid ", 0), 0u) << second;
    EXPECT_EQ(device.Journal("shell.start").size(), 1u);

    // Every program finds the shell's desktop window.
    device.Attach();
    EXPECT_NE(Windows().GetDesktopWindow(), kNoWindow);

    // The shell is no program that settle waits for.
    EXPECT_EQ(Cli({"settle"}), "");
    EXPECT_EQ(Cli({"shell", "stop"}), "shell stopped\n");
    started = false;
    EXPECT_EQ(Rows({"today.unload", "shell.stop"}),
              (std::vector<std::string>{"today.unload item=Trilune why=shell stops", "shell.stop"}));
    EXPECT_EQ(Windows().GetDesktopWindow(), kNoWindow);
    EXPECT_EQ(Cli({"shell", "status"}), "no shell runs\n");
}

TEST_F(TodayShell, ItemsThatCannotBeLoadedAreSkippedWithTheirReasonAndTheOthersShow) {
    struct Registration {
        const char16_t* name;
        const char16_t* library;  // null: none named
        std::uint32_t enabled, order;
    };
    const Registration registrations[] = {
        {u"Agenda", u"\\Windows\\Agenda.dll", 1, 1},
        {u"Chimes", u"\\Windows\\Ring1.wav", 1, 2},
        {u"Empty", nullptr, 1, 3},
        {u"Owner", u"\\Windows\\Trilune.dll", 0, 4},
    };
    for (const auto& r : registrations) {
        if (r.library) device.SetText(HKEY_LOCAL_MACHINE, kItems + r.name, u"DLL", r.library);
        device.SetDword(HKEY_LOCAL_MACHINE, kItems + r.name, u"Enabled", r.enabled);
        device.SetDword(HKEY_LOCAL_MACHINE, kItems + r.name, u"Order", r.order);
    }
    device.SetDword(HKEY_LOCAL_MACHINE, kItems + u"Trilune", u"Order", 9);
    Start();
    auto rows = Rows({"today.skip", "today.load"});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "today.skip item=Agenda reason=not found");
    EXPECT_EQ(rows[1].rfind("today.skip item=Chimes reason=not a library: ", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2], "today.skip item=Empty reason=no library named");
    EXPECT_EQ(rows[3], "today.skip item=Owner reason=disabled");
    EXPECT_EQ(rows[4], "today.load item=Trilune");
    EXPECT_EQ(Cli({"today", "items"}), "Date library=- height=20 selected=no\n"
                                       "Trilune library=\\Windows\\Trilune.dll height=24 selected=no\n");
    // The shown item's options: entry point 241 runs its dialog, which starts the settings program.
    std::size_t before = JournalSize();
    EXPECT_EQ(Cli({"today", "options"}), "");
    EXPECT_EQ(Rows({"process.start", "today.options"}, before),
              (std::vector<std::string>{"process.start application=\\Windows\\TriluneOptions.exe arguments=",
                                        "today.options item=Trilune"}));
}

TEST_F(TodayShell, TheRefreshQueryAnswersTrueOnceForAnotherProgramsSwitchOnRequestAndEveryTwoSeconds) {
    Start();
    // The first query came with the load: TRUE, with the height.
    auto first = device.Journal("today.refresh");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Flag("answer"), true);
    EXPECT_EQ(first[0].Number("height"), 24);
    EXPECT_EQ(Cli({"today", "refresh"}), "Trilune FALSE 24\n");
    SetRoot(store::kCurrent, 2);  // another program switched
    EXPECT_EQ(Cli({"today", "refresh"}), "Trilune TRUE 24\n");
    EXPECT_EQ(Cli({"today", "refresh"}), "Trilune FALSE 24\n");

    // The screen asks by itself every 2 s of device time, journaling the TRUE answers.
    // The item's first state poll, in the first second, applies Previous
    // and repaints its indicators; nothing asks for a refresh yet.
    std::size_t before = JournalSize();
    ASSERT_EQ(Cli({"clock", "advance", "1s"}), "");
    EXPECT_TRUE(Rows({"today.refresh"}, before).empty());
    std::size_t second = JournalSize();
    SetRoot(store::kCurrent, 4);
    ASSERT_EQ(Cli({"clock", "advance", "1s"}), "");
    EXPECT_EQ(Rows({"today.refresh"}, before), (std::vector<std::string>{"today.refresh item=Trilune answer=true"}));
    ASSERT_EQ(Cli({"clock", "advance", "10s"}), "");
    EXPECT_EQ(Rows({"today.refresh"}, before).size(), 1u);
    // and repaints the item that answered TRUE, once.
    EXPECT_EQ(Rows({"today.refresh", "today.paint"}, second),
              (std::vector<std::string>{"today.refresh item=Trilune answer=true", "today.paint item=Trilune"}));
}

TEST_F(TodayShell, ATapOnSlotThreeSwitchesTheProfileBeforeTheCommandReturns) {
    Start();
    std::size_t before = JournalSize();
    ASSERT_EQ(Cli({"today", "tap", "100", "10"}), "");
    EXPECT_EQ(Root(store::kCurrent), 3u);
    EXPECT_EQ(Rows({"today.tap", "process.start", "today.paint"}, before),
              (std::vector<std::string>{"today.tap item=Trilune", "process.start application=" + kEngine + " arguments=3",
                                        "today.paint item=Trilune"}));
    // The engine ran to its end on this device before the command returned.
    auto entries = device.Journal();
    EXPECT_TRUE(std::any_of(entries.begin() + static_cast<long>(before), entries.end(),
                            [](const JournalEntry& e) { return e.program == kEngine; }));
    EXPECT_EQ(Cli({"settle"}), "");
    // The item knows its own switch: the next query asks for nothing.
    EXPECT_EQ(Cli({"today", "refresh"}), "Trilune FALSE 24\n");

    // A hold is the context-menu gesture, and the stylus is lifted after it.
    before = JournalSize();
    ASSERT_EQ(Cli({"today", "hold", "140", "10"}), "");
    auto gestures = device.Journal("shell.gesture");
    ASSERT_FALSE(gestures.empty());
    EXPECT_EQ(gestures.back().Text("gesture"), "hold");
    EXPECT_EQ(device.Raw().State("stylus.hold"), "0");
    EXPECT_EQ(Root(store::kCurrent), 4u);
}

TEST_F(TodayShell, UpAndDownMoveTheSelectionAndTheOtherKeysGoToTheSelectedItem) {
    SetRoot(store::kSelMode, 2);  // the icon buttons: the focus runs 0 to 6
    Start();
    struct Step {
        const char* key;
        const char* selected;
        const char* answer;  // the item's answer, "none" when no item had the key
    };
    const Step steps[] = {
        {"right", "none", "none"},     // nothing selected: only up and down choose a row
        {"down", "Date", "none"},
        {"down", "Trilune", "none"},   // the date line takes no keys
        {"right", "Trilune", "true"},  // focus on slot 1
        {"right", "Trilune", "true"},  // slot 2
        {"down", "Trilune", "false"},  // the item answers FALSE; no row below
        {"up", "Date", "false"},
        {"up", "Date", "none"},
        {"down", "Trilune", "none"},   // a new selection restarts the focus at 0
        {"right", "Trilune", "true"},
        {"action", "Trilune", "action"},
    };
    SetRoot(store::kCurrent, 5);
    std::size_t before = JournalSize();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_EQ(Cli({"today", "key", step.key}), std::string("selected: ") + step.selected + "\n");
        auto keys = device.Journal("today.key");
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.back().Text("answer"), step.answer);
    }
    // The action key on slot 1 applied profile 1.
    EXPECT_EQ(Root(store::kCurrent), 1u);
    EXPECT_EQ(Rows({"process.start"}, before),
              (std::vector<std::string>{"process.start application=" + kEngine + " arguments=1"}));
    EXPECT_EQ(Cli({"today", "items"}), "Date library=- height=20 selected=no\n"
                                       "Trilune library=\\Windows\\Trilune.dll height=40 selected=yes\n");
    EXPECT_EQ(Cli({"today", "key", "sideways"}).rfind("exit 2: ", 0), 0u);
}

TEST_F(TodayShell, ASettingChangeOf0xF2ReloadsTheItems) {
    Start();
    device.Attach();
    HWND desktop = Windows().GetDesktopWindow();
    ASSERT_NE(desktop, kNoWindow);
    device.SetDword(HKEY_LOCAL_MACHINE, kItems + u"Trilune", u"Enabled", 0);
    std::size_t before = JournalSize();
    ASSERT_TRUE(Windows().PostMessageW(desktop, WM_WININICHANGE, 0xF2, 0));
    // Posted earlier, so handled before this request.
    EXPECT_EQ(Cli({"today", "items"}), "Date library=- height=20 selected=no\n");
    EXPECT_EQ(Rows({"today.unload", "today.skip", "today.load"}, before),
              (std::vector<std::string>{"today.unload item=Trilune why=reload",
                                        "today.skip item=Trilune reason=disabled"}));
    // Another setting change is no reload.
    device.SetDword(HKEY_LOCAL_MACHINE, kItems + u"Trilune", u"Enabled", 1);
    ASSERT_TRUE(Windows().PostMessageW(desktop, WM_WININICHANGE, 0xF1, 0));
    EXPECT_EQ(Cli({"today", "items"}), "Date library=- height=20 selected=no\n");
    ASSERT_TRUE(Windows().PostMessageW(desktop, WM_WININICHANGE, 0xF2, 0));
    EXPECT_EQ(Cli({"today", "items"}), "Date library=- height=20 selected=no\n"
                                       "Trilune library=\\Windows\\Trilune.dll height=24 selected=no\n");
}

TEST_F(TodayShell, SnapsShowTheScreenAtTheDevicesSizeInBothOrientationsWithEitherRowSelected) {
    SetRoot(store::kSelMode, 2);  // the icon buttons of the default skin: 40 pixels high
    for (const char* skin : {"TriluneDefault.bmp", "TrilunePellwick.bmp", "TriluneSlim.bmp"}) {
        auto path = MakeDeviceFilePath(device.Raw(), u"\\Windows\\" + WString::FromUtf8(skin).Text());
        // placed beside the item's library with it, as the package does
        ASSERT_TRUE(path && fs::exists(*path)) << skin;
    }
    fs::path folder = fs::path(TRILUNE_BIN_DIR).parent_path() / "today-pictures";
    fs::create_directories(folder);
    Start();
    const int dateTop = kTopBarHeight, itemTop = kTopBarHeight + 20, itemHeight = 40;
    EXPECT_EQ(Cli({"today", "items"}), "Date library=- height=20 selected=no\n"
                                       "Trilune library=\\Windows\\Trilune.dll height=40 selected=no\n");
    for (const char* selected : {"Date", "Trilune"}) {
        ASSERT_EQ(Cli({"today", "key", "down"}), std::string("selected: ") + selected + "\n");
        for (auto [screen, width, height] : {std::tuple{"240x320", 240, 320}, {"320x240", 320, 240}}) {
            std::string name = "shell-" + std::string(screen) + "-" + selected;
            SCOPED_TRACE(name);
            ASSERT_EQ(Cli({"state", "set", "screen", screen}), "");
            fs::path file = folder / (name + ".png");
            ASSERT_EQ(Cli({"today", "snap", file.string()}), "");
            QImage picture(QString::fromStdString(file.string()));
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.size(), QSize(width, height));
            EXPECT_EQ(picture.pixel(2, 2) & 0xFFFFFF, 0x183060u) << "the top bar";
            bool dateSelected = std::string(selected) == "Date";
            EXPECT_EQ((picture.pixel(width - 3, dateTop + 2) & 0xFFFFFF) == 0xA6CAF0u, dateSelected);
            // Right of the item's switch (landscape) the item shows the
            // highlight when selected, else the background picture, which
            // pales downwards.
            if (width > 240) {
                QRgb right = picture.pixel(width - 3, itemTop + itemHeight - 1);
                EXPECT_EQ((right & 0xFFFFFF) == 0xA6CAF0u, !dateSelected);
                if (dateSelected) {
                    EXPECT_LT(qBlue(picture.pixel(width - 3, height - 1)) - qRed(picture.pixel(width - 3, height - 1)),
                              qBlue(right) - qRed(right));
                }
            }
            // The buttons of the skin are drawn: the slots are not the background.
            EXPECT_NE(picture.pixel(30, itemTop + 30), picture.pixel(width - 3, itemTop + itemHeight + 30));
        }
    }
}

// The windowed shell's screen, in this process: the Today screen with the
// built library loaded, its window given a person's presses and keys.
TEST_F(TodayShell, TheWindowedScreenTurnsPressesIntoTapsAndHoldsAndKeysIntoTheItemsKeys) {
    auto screen = AttachAsShell();
    ASSERT_TRUE(screen);
    TodayScreen& today = *screen;
    today.Load();
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    TodayWindow window(today, [&today] { today.PaintWaiting(); });
    window.show();
    EXPECT_EQ(window.size(), QSize(240, 320));

    const int itemTop = kTopBarHeight + 20;  // under the date line
    auto press = [&](int x, int y, quint64 heldMs) {
        Press(window, x, y, heldMs);
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
    };
    auto key = [&](int qtKey) {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
    };

    press(100, itemTop + 10, 120);  // slot 3, a tap
    EXPECT_EQ(Root(store::kCurrent), 3u);
    press(140, itemTop + 10, 499);  // slot 4, still a tap
    EXPECT_EQ(Root(store::kCurrent), 4u);
    press(60, itemTop + 10, 500);  // slot 2, held
    EXPECT_EQ(Root(store::kCurrent), 2u);
    press(100, 10, 900);  // the top bar: nothing
    press(100, kTopBarHeight + 5, 100);  // the date line: nothing
    EXPECT_EQ(Root(store::kCurrent), 2u);
    std::vector<std::string> gestures;
    for (const auto& entry : device.Journal("today.tap")) gestures.push_back(entry.Text("gesture").value_or("?"));
    EXPECT_EQ(gestures, (std::vector<std::string>{"tap", "tap", "hold"}));
    EXPECT_EQ(device.Journal("shell.gesture").back().Text("gesture"), "hold");

    // Down twice selects the item, right moves its focus to slot 1 and
    // Return applies it; the picture shows the selection.
    QImage before = window.Picture();
    for (int k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}) key(k);
    EXPECT_EQ(Root(store::kCurrent), 1u);
    EXPECT_EQ(today.Items().back(), "Trilune library=\\Windows\\Trilune.dll height=24 selected=yes");
    EXPECT_NE(window.Picture(), before);
    key(Qt::Key_Up);
    EXPECT_EQ(today.Items().front(), "Date library=- height=20 selected=yes");

    // The window follows the device's orientation.
    device.Raw().SetState("screen", "320x240");
    window.Refresh();
    EXPECT_EQ(window.size(), QSize(320, 240));
}

TEST_F(TodayShell, TheWindowedTopBarShowsTheTraysIconAndGivesItTapsAndHolds) {
    // In the popup's place a program that shows a message box and ends.
    ASSERT_TRUE(WriteProgramStub(device.Raw(), u"\\Windows\\TrilunePopup.exe",
                                 std::string(TRILUNE_BIN_DIR) + "/TriluneAuto"));
    auto screen = AttachAsShell();
    ASSERT_TRUE(screen);
    TodayScreen& today = *screen;
    TodayWindow window(today, [&today] { today.PaintWaiting(); });
    const QImage empty = window.Picture();

    auto tray = FindProgram(device.Raw(), u"TriluneTray.exe", u"");
    ASSERT_TRUE(tray);
    ASSERT_TRUE(StartProgram(device.Raw(), *tray, u"", false, nullptr));
    for (int i = 0; i < 750 && NotifyIconsShown(device.Raw()).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(NotifyIconsShown(device.Raw()).size(), 1u);
    const RunningPrograms withTray = ProgramsRunning(device.Raw());
    window.Refresh();
    // The icon is the leftmost thing in the bar that is not the bar's colour.
    const QColor bar = empty.pixelColor(2, 13);
    int iconLeft = -1;
    for (int x = 0; x < window.Picture().width() && iconLeft < 0; ++x) {
        if (window.Picture().pixelColor(x, 13) != bar) iconLeft = x;
    }
    ASSERT_GT(iconLeft, 120);
    EXPECT_EQ(empty.pixelColor(iconLeft, 13), bar);

    auto press = [&](int x, quint64 heldMs) {
        Press(window, x, 13, heldMs);
        // The programs the tray started; the tray runs on.
        EXPECT_TRUE(SettleProgramsStartedSince(device.Raw(), withTray, 15000));
    };
    press(iconLeft + 4, 100);
    press(iconLeft + 4, 600);
    press(iconLeft - 30, 100);  // beside the icon: nothing
    std::vector<std::string> gestures, files;
    for (const auto& entry : device.Journal("tray.tap")) gestures.push_back(entry.Text("gesture").value_or("?"));
    for (const auto& entry : device.Journal("shell.execute")) files.push_back(entry.Text("file").value_or("?"));
    EXPECT_EQ(gestures, (std::vector<std::string>{"tap", "hold"}));
    EXPECT_EQ(files, (std::vector<std::string>{"\\Windows\\TrilunePopup.exe", "\\Windows\\TriluneOptions.exe"}));
    EXPECT_EQ(device.Raw().State("stylus.hold", "0"), "0");

    ASSERT_TRUE(Windows().PostMessageW(Windows().FindWindowW(u"TriluneTray", u"TriluneTray"), WM_CLOSE, 0, 0));
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    window.Refresh();
    EXPECT_EQ(window.Picture().pixelColor(iconLeft + 4, 13), bar);
}

// Periods of a millisecond neither starve the shell nor hang a clock move:
// each timer gets its hundred ticks of the move, then the shell answers.
TEST_F(TodayShell, MillisecondPeriodsNeitherStarveTheShellNorHangAnHoursClockMove) {
    SetRoot(store::kSysDelay, 1);
    SetRoot(store::kAutoDelay, 1);
    device.SetDword(HKEY_LOCAL_MACHINE, store::kAutoStateKey, store::kActive, 1);
    Start();
    ASSERT_EQ(Cli({"clock", "advance", "1h"}), "");
    EXPECT_EQ(Cli({"clock", "show"}), "2026-12-14 11:00:00 set\n");
    EXPECT_EQ(Cli({"today", "items"}), "Date library=- height=20 selected=no\n"
                                       "Trilune library=\\Windows\\Trilune.dll height=24 selected=no\n");
    ASSERT_EQ(Cli({"today", "tap", "100", "10"}), "");
    EXPECT_EQ(Root(store::kCurrent), 3u);
}

