// The tray program as it runs on a device with a set clock: one at a time,
// its icon from start to close or end, the icon following the slots and
// the automatic profile on its poll, a tap and a hold on the icon, the
// calendar scan while automatic mode is on, and the re-application of
// Previous at its start.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "device/core/sqlite_db.h"
#include "device/processes/device_processes.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;

namespace {

class TrayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        device.WriteDefaultStore();
        ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
        device.Attach();
        Set(store::kRoot, store::kAutoActive, 0);
        SetAuto(store::kActive, 0);
        SetAuto(store::kPrevious, 3);
        for (int k = 0; k < 5; ++k) Set(store::kRoot, store::kSlotNames[k], static_cast<std::uint32_t>(k + 1));
    }
    void TearDown() override {
        if (HWND window = TrayWindow()) Windows().PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
    }
    void Set(const char16_t* key, const char16_t* name, std::uint32_t value) {
        device.SetDword(HKEY_LOCAL_MACHINE, key, name, value);
    }
    void SetAuto(const char16_t* name, std::uint32_t value) { Set(store::kAutoStateKey, name, value); }
    std::optional<std::uint32_t> Stored(const char16_t* key, const char16_t* name) {
        return device.Dword(HKEY_LOCAL_MACHINE, key, name);
    }
    HWND TrayWindow() { return Windows().FindWindowW(u"TriluneTray", u"TriluneTray"); }
    // Starts the tray and waits until its icon is there.
    long long StartTray() {
        auto program = FindProgram(device.Raw(), u"TriluneTray.exe", u"");
        EXPECT_TRUE(program);
        if (!program) return 0;
        auto before = ProgramsRunning(device.Raw());
        EXPECT_TRUE(StartProgram(device.Raw(), *program, u"", false, nullptr));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (TrayList().empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (const auto& [pid, ticks] : ProgramsRunning(device.Raw())) {
            bool old = false;
            for (const auto& earlier : before) old = old || earlier.first == pid;
            if (!old) return pid;
        }
        return 0;
    }
    // Timer number -> period of a program, as the device keeps them.
    std::map<long long, long long> TimersOf(long long pid) {
        std::map<long long, long long> timers;
        Statement query(device.Raw().Db(), "SELECT id, period FROM timers WHERE pid = ?");
        query.Bind(1, pid);
        while (query.Step()) timers[query.Int(0)] = query.Int(1);
        return timers;
    }
    std::string TrayList() {
        std::string out;
        EXPECT_EQ(device.Cli({"tray", "list"}, &out), 0);
        return out;
    }
    void Advance(const std::string& duration) {
        std::string err;
        ASSERT_EQ(device.Cli({"clock", "advance", duration}, nullptr, &err), 0) << err;
    }
    // The arguments of every engine start, in order.
    std::vector<std::string> EngineStarts() {
        std::vector<std::string> starts;
        for (const JournalEntry& e : device.Journal("process.start")) {
            if (e.Text("application").value_or("").find("TriluneAuto") != std::string::npos) {
                starts.push_back(e.Text("arguments").value_or("?"));
            }
        }
        return starts;
    }

    TestDevice device;
};

constexpr char kIconLine[] = "\\Windows\\TriluneTray.exe\t5000\t";

TEST_F(TrayProgram, RunsOnceShowsItsIconUntilClosedAndLosesItWhenItDies) {
    long long first = StartTray();
    ASSERT_NE(first, 0);
    EXPECT_EQ(TrayList(), std::string(kIconLine) + "132\n");
    // The poll and the backlight check run from the start; the calendar
    // scan only while automatic mode is on.
    EXPECT_EQ(TimersOf(first), (std::map<long long, long long>{{2, 1000}, {3, 7000}}));

    // A second start finds the first by its window and ends at once.
    EXPECT_EQ(device.Run("TriluneTray.exe", ""), 0);
    EXPECT_EQ(TrayList(), std::string(kIconLine) + "132\n");
    EXPECT_EQ(device.Journal("tray.add").size(), 1u);

    // The settings program's and the installer's way to end it.
    HWND window = TrayWindow();
    ASSERT_NE(window, kNoWindow);
    ASSERT_TRUE(Windows().PostMessageW(window, WM_CLOSE, 0, 0));
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    EXPECT_EQ(TrayList(), "");
    EXPECT_EQ(device.Journal("tray.delete").size(), 1u);
    EXPECT_EQ(TrayWindow(), kNoWindow);

    // A tray that dies takes its icon along, though it removed nothing.
    long long pid = StartTray();
    ASSERT_NE(pid, 0);
    EXPECT_EQ(TrayList(), std::string(kIconLine) + "132\n");
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    EXPECT_EQ(TrayList(), "");
    EXPECT_EQ(device.Journal("tray.delete").size(), 1u);
}

TEST_F(TrayProgram, ReappliesPreviousOnceAtStartThenTheIconFollowsTheSlotsAndTheAutomaticProfile) {
    ASSERT_NE(StartTray(), 0);
    // The first poll takes the stored "Active" 0 for a change: Previous (3)
    // is switched to, once.
    Advance("1s");
    EXPECT_EQ(EngineStarts(), std::vector<std::string>{"3"});
    EXPECT_EQ(Stored(store::kRoot, store::kCurrent), 3u);
    EXPECT_EQ(TrayList(), std::string(kIconLine) + "221\n");
    Advance("5s");
    EXPECT_EQ(EngineStarts(), std::vector<std::string>{"3"});

    struct Case {
        const char* what;
        std::uint32_t autoActive, current, slot2, slot4;
        int icon;
    };
    const Case cases[] = {
        {"current in slots 2 and 4: the later wins", 0, 40, 40, 40, 222},
        {"current in no slot", 0, 77, 40, 40, 132},
        {"current in slot 3", 0, 3, 40, 41, 221},
        {"the automatic profile in force", 1, 3, 40, 41, 196},
        {"automatic profile over, current in no slot", 0, 78, 40, 41, 132},
        {"current in slot 4", 0, 41, 40, 41, 222},
    };
    for (const Case& c : cases) {
        Set(store::kRoot, store::kAutoActive, c.autoActive);
        Set(store::kRoot, store::kCurrent, c.current);
        Set(store::kRoot, store::kSlotNames[1], c.slot2);
        Set(store::kRoot, store::kSlotNames[3], c.slot4);
        // One poll period.
        Advance("1s");
        EXPECT_EQ(TrayList(), std::string(kIconLine) + std::to_string(c.icon) + "\n") << c.what;
    }
    // Only the icon changed: no switch since the start.
    EXPECT_EQ(EngineStarts(), std::vector<std::string>{"3"});
}

TEST_F(TrayProgram, ATapOpensThePopupAndAHoldTheSettingsProgramFromItsOwnFolder) {
    // In the popup's place a program that shows a message box and ends (the
    // engine's about box, for an empty command line): the tap returns only
    // once it has ended.
    ASSERT_TRUE(WriteProgramStub(device.Raw(), u"\\Windows\\TrilunePopup.exe",
                                 std::string(TRILUNE_BIN_DIR) + "/TriluneAuto"));
    ASSERT_NE(StartTray(), 0);
    std::string err;
    ASSERT_EQ(device.Cli({"tray", "tap", "5000"}, nullptr, &err), 0) << err;
    auto boxes = device.Journal("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].program, "\\Windows\\TrilunePopup.exe");
    ASSERT_EQ(device.Cli({"tray", "hold", "5000"}, nullptr, &err), 0) << err;

    auto gestures = device.Journal("shell.gesture");
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_EQ(gestures[0].Text("gesture"), "tap");
    EXPECT_EQ(gestures[1].Text("gesture"), "hold");
    auto starts = device.Journal("shell.execute");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].Text("file"), "\\Windows\\TrilunePopup.exe");
    EXPECT_EQ(starts[1].Text("file"), "\\Windows\\TriluneOptions.exe");
    EXPECT_EQ(starts[0].Text("parameters"), "");
    // The settings program is not on this device: its start fails, silently.
    auto last = device.Journal("process.start").back();
    EXPECT_EQ(last.Text("application"), "\\Windows\\TriluneOptions.exe");
    EXPECT_EQ(last.Text("result"), "not found");
    EXPECT_EQ(device.Raw().State("stylus.hold", "0"), "0");

    // An icon that is not there: one line, a failure.
    std::string out;
    EXPECT_EQ(device.Cli({"tray", "tap", "4999"}, &out, &err), 1);
    EXPECT_EQ(err, "trilune-device: no icon 4999 in the notification area\n");
    EXPECT_EQ(device.Journal("shell.execute").size(), 2u);
}

// The real popup, started by a tap on the icon: in tray selection it opens
// in the screen's bottom-right corner, and the profile tapped in it is the
// one the engine applies.
TEST_F(TrayProgram, ATapOpensThePopupInTheCornerAndTheProfileChosenThereIsApplied) {
    Set(store::kRoot, store::kSelMode, 3);
    Set(store::kRoot, store::kClickThru, 1);
    ASSERT_NE(StartTray(), 0);
    auto tray = ProgramsRunning(device.Raw());
    std::string dump = device.Folder() + "/../popup.json";
    std::string err;
    ASSERT_EQ(device.Cli({"ui", "dump", dump}, nullptr, &err), 0) << err;
    ASSERT_EQ(device.Cli({"ui", "click", "1011"}, nullptr, &err), 0) << err;
    ASSERT_EQ(device.Cli({"tray", "tap", "5000"}, nullptr, &err), 0) << err;
    EXPECT_TRUE(SettleProgramsStartedSince(device.Raw(), tray, 15000));

    std::ifstream in(dump);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 191 x 210 pixels, 26 above the bottom of a 240 x 320 screen.
    EXPECT_EQ(text.rfind("{\"title\":\"TrilunePopup\",\"rect\":[49,84,240,294],", 0), 0u) << text;
    // The clock stands still: the tray's first poll, which applies Previous, has not come.
    EXPECT_EQ(EngineStarts(), std::vector<std::string>{"4"});
    auto starts = device.Journal("process.start");
    EXPECT_EQ(starts.back().program, "\\Windows\\TrilunePopup.exe");
    EXPECT_EQ(Stored(store::kRoot, store::kCurrent), 4u);
    EXPECT_EQ(Stored(store::kAutoStateKey, store::kPrevious), 4u);
}

TEST_F(TrayProgram, AutomaticModeRunsTheCalendarScanOnItsPeriodUntilItIsSwitchedOff) {
    ASSERT_EQ(device.Cli({"calendar", "add", "2026-12-14 09:30", "2026-12-14 11:00", "--meeting"}), 0);
    SetAuto(u"Meeting", 1);
    SetAuto(u"Busy", 0);
    Set(store::kRoot, store::kCurrent, 2);
    ASSERT_NE(StartTray(), 0);
    Advance("1s");  // the first poll: off, Previous (3) applied
    ASSERT_EQ(EngineStarts(), std::vector<std::string>{"3"});

    // Another program switches automatic mode on: within one poll Previous
    // takes Current and the scan timer runs every AutoDelay (15 s).
    Set(store::kRoot, store::kCurrent, 5);
    SetAuto(store::kActive, 1);
    Advance("1s");
    EXPECT_EQ(Stored(store::kAutoStateKey, store::kPrevious), 5u);
    EXPECT_EQ(EngineStarts(), std::vector<std::string>{"3"});
    // During the meeting every scan applies the automatic profile again.
    Advance("30s");
    EXPECT_EQ(EngineStarts(), (std::vector<std::string>{"3", "999", "999"}));
    EXPECT_EQ(device.PendingEngineRuns(), std::vector<std::string>{"2026-12-14 11:00:00 off"});

    // Switched off: the scans stop, the runs are cleared, Previous is applied.
    SetAuto(store::kActive, 0);
    Advance("1s");
    EXPECT_EQ(EngineStarts(), (std::vector<std::string>{"3", "999", "999", "5"}));
    EXPECT_TRUE(device.PendingEngineRuns().empty());
    Advance("1m");
    EXPECT_EQ(EngineStarts(), (std::vector<std::string>{"3", "999", "999", "5"}));
}

}  // namespace

TEST_F(TrayProgram, HoldsTheBacklightForTheCurrentProfileAndGivesItBackWhenClosed) {
    Set(store::kRoot, store::kSysDelay, 0);  // a stored zero becomes the default, written back
    Set((std::u16string(store::kRoot) + u"\\3").c_str(), store::kBacklight, 1);
    long long pid = StartTray();
    ASSERT_NE(pid, 0);
    EXPECT_EQ(Stored(store::kRoot, store::kSysDelay), 1000u);
    EXPECT_EQ(TimersOf(pid)[2], 1000);
    Advance("6s");
    EXPECT_TRUE(device.StateLines("power.request").empty());
    Advance("1s");
    auto held = device.StateLines("power.request");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NE(held[0].find(" BKL1: D0 "), std::string::npos) << held[0];
    EXPECT_NE(held[0].find("\\Windows\\TriluneTray.exe"), std::string::npos) << held[0];

    ASSERT_TRUE(Windows().PostMessageW(TrayWindow(), WM_CLOSE, 0, 0));
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    EXPECT_TRUE(device.StateLines("power.request").empty());
    // Given back by the tray itself, not only lost with its process.
    EXPECT_EQ(device.Journal("power.release").size(), 1u);
}
