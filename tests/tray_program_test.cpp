// The tray program as it runs on a device with a set clock: one at a time,
// its icon from start to close or end, the icon following the slots and
// the automatic profile on its poll, a tap and a hold on the icon, the
// calendar scan while automatic mode is on, and the re-application of
// Previous at its start.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "device/core/sqlite_db.h"
#include "device/processes/device_processes.h"
#include "platform/shortcuts.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;
namespace fs = std::filesystem;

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
        // A reset leaves a shell running.
        device.Cli({"shell", "stop"}, nullptr, nullptr);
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
    // The arguments of every engine start of the tray (a Today item in a
    // shell makes its own), in order.
    std::vector<std::string> EngineStarts(const std::string& starter = "\\Windows\\TriluneTray.exe") {
        std::vector<std::string> starts;
        for (const JournalEntry& e : device.Journal("process.start")) {
            if (e.program == starter &&
                e.Text("application").value_or("").find("TriluneAuto") != std::string::npos) {
                starts.push_back(e.Text("arguments").value_or("?"));
            }
        }
        return starts;
    }

    void WriteFile(const std::u16string& path, const std::string& bytes) {
        auto file = MakeDeviceFilePath(device.Raw(), path);
        ASSERT_TRUE(file);
        std::ofstream(*file, std::ios::binary) << bytes;
    }
    std::string Cli(const std::vector<std::string>& args) {
        std::string out, err;
        int code = device.Cli(args, &out, &err);
        return code == 0 ? out : "exit " + std::to_string(code) + ": " + err;
    }
    // The top bar's pixels of a shell snap that are the red of a slot icon.
    int RedInTopBar(const std::string& name) {
        std::string file = (fs::path(device.Folder()) / name).string();
        EXPECT_EQ(Cli({"shell", "snap", file}), "");
        QImage snap(QString::fromStdString(file));
        EXPECT_FALSE(snap.isNull());
        int red = 0;
        for (int y = 0; y < 26 && y < snap.height(); ++y) {
            for (int x = 0; x < snap.width(); ++x) {
                QColor c = snap.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
            }
        }
        return red;
    }

    TestDevice device;
};

const std::u16string kTrayShortcut = u"\\Windows\\StartUp\\TriluneTray.lnk";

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
    // The settings program, now built, is taken off this device.
    fs::remove(device.Folder() + "/fs/Windows/TriluneOptions.exe");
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
    EXPECT_TRUE(EngineStarts().empty());
    EXPECT_EQ(EngineStarts("\\Windows\\TrilunePopup.exe"), std::vector<std::string>{"4"});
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

TEST_F(TrayProgram, ResetStartsTheShellThenTheStartUpProgramsAndTheTrayShowsItsIconInTheTopBar) {
    ASSERT_TRUE(Shortcuts().SHCreateShortcut(kTrayShortcut, u"\"\\Windows\\TriluneTray.exe\""));
    WriteFile(u"\\Windows\\StartUp\\Empty.lnk", "");
    WriteFile(u"\\Windows\\StartUp\\Binary.lnk", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    WriteFile(u"\\Windows\\StartUp\\Missing.lnk", "20#\\Windows\\Missing.exe");
    // A shell that runs before the reset is ended with everything else.
    ASSERT_EQ(Cli({"shell", "start"}).rfind("shell started (pid ", 0), 0u);

    std::string out = Cli({"reset"});
    EXPECT_EQ(out.rfind("shell started (pid ", 0), 0u) << out;
    EXPECT_NE(out.find("\nskipped Binary.lnk: not a shortcut\n"
                       "skipped Empty.lnk: empty\n"
                       "skipped Missing.lnk: no program \\Windows\\Missing.exe\n"
                       "started TriluneTray.lnk: \\Windows\\TriluneTray.exe\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(device.Journal("reset.end").size(), 1u);
    EXPECT_EQ(device.Journal("shell.start").size(), 2u);
    auto skips = device.Journal("startup.skip");
    ASSERT_EQ(skips.size(), 3u);
    EXPECT_EQ(skips[2].Text("shortcut"), "Missing.lnk");
    auto starts = device.Journal("startup.start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Text("program"), "\\Windows\\TriluneTray.exe");
    // reset returned with the tray in its loop: its icon is there.
    EXPECT_EQ(Cli({"tray", "list"}), "\\Windows\\TriluneTray.exe\t5000\t132\n");
    EXPECT_EQ(RedInTopBar("card.png"), 0);

    // The tray's first poll re-applies Previous, once; its icon shows slot 3.
    EXPECT_EQ(Cli({"clock", "advance", "1s"}), "");
    EXPECT_EQ(EngineStarts(), std::vector<std::string>{"3"});
    EXPECT_EQ(Cli({"clock", "advance", "5s"}), "");
    EXPECT_EQ(EngineStarts(), std::vector<std::string>{"3"});
    EXPECT_EQ(Cli({"tray", "list"}), "\\Windows\\TriluneTray.exe\t5000\t221\n");
    EXPECT_GT(RedInTopBar("slot3.png"), 10);

    // A second reset ends the tray and starts it anew: Previous again, once.
    out = Cli({"reset"});
    EXPECT_NE(out.find("started TriluneTray.lnk"), std::string::npos) << out;
    EXPECT_EQ(device.Journal("reset.end").size(), 3u);  // the shell and the tray
    EXPECT_EQ(Cli({"tray", "list"}), "\\Windows\\TriluneTray.exe\t5000\t132\n");
    EXPECT_EQ(Cli({"clock", "advance", "1s"}), "");
    EXPECT_EQ(EngineStarts(), (std::vector<std::string>{"3", "3"}));

    // The icon leaves the top bar with the tray.
    ASSERT_TRUE(Windows().PostMessageW(Windows().FindWindowW(u"TriluneTray", u"TriluneTray"), WM_CLOSE, 0, 0));
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    EXPECT_EQ(Cli({"tray", "list"}), "");
    EXPECT_EQ(RedInTopBar("gone.png"), 0);
}

TEST_F(TrayProgram, AfterAResetTheTodayItemAndTheTrayEachHoldTheBacklightAndRemovingTheItemReleasesOnlyItsOwn) {
    Set(store::kRoot, store::kCurrent, 3);
    Set((std::u16string(store::kRoot) + u"\\3").c_str(), store::kBacklight, 1);
    ASSERT_TRUE(Shortcuts().SHCreateShortcut(kTrayShortcut, u"\"\\Windows\\TriluneTray.exe\""));
    std::string out = Cli({"reset"});
    ASSERT_NE(out.find("started TriluneTray.lnk"), std::string::npos) << out;
    auto holders = [&] {
        std::vector<std::string> programs;
        for (const std::string& line : device.StateLines("power.request")) {
            EXPECT_NE(line.find(" BKL1: D0 "), std::string::npos) << line;
            for (const char* program : {"\\Windows\\shell32.exe", "\\Windows\\TriluneTray.exe"}) {
                if (line.find(program) != std::string::npos) programs.push_back(program);
            }
        }
        std::sort(programs.begin(), programs.end());
        return programs;
    };
    EXPECT_EQ(Cli({"clock", "advance", "6s"}), "");
    EXPECT_EQ(holders(), std::vector<std::string>{});
    EXPECT_EQ(Cli({"clock", "advance", "1s"}), "");
    const std::vector<std::string> both = {"\\Windows\\TriluneTray.exe", "\\Windows\\shell32.exe"};
    EXPECT_EQ(holders(), both);
    // Held once each: later checks make no second request.
    EXPECT_EQ(Cli({"clock", "advance", "14s"}), "");
    EXPECT_EQ(holders(), both);

    // The Today item is switched off and the screen told to reload.
    device.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Today\\Items\\Trilune", u"Enabled", 0);
    HWND desktop = Windows().GetDesktopWindow();
    ASSERT_NE(desktop, kNoWindow);
    ASSERT_TRUE(Windows().PostMessageW(desktop, WM_WININICHANGE, 0xF2, 0));
    EXPECT_EQ(Cli({"today", "items"}), "Date library=- height=20 selected=no\n");
    EXPECT_EQ(holders(), std::vector<std::string>{"\\Windows\\TriluneTray.exe"});
    EXPECT_EQ(Cli({"clock", "advance", "14s"}), "");
    EXPECT_EQ(holders(), std::vector<std::string>{"\\Windows\\TriluneTray.exe"});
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
