// Shortcut files and the soft reset, run for real on a device with a set
// clock: the StartUp folder's programs start after the shell, the tray
// among them shows its icon in the shell's top bar, and the backlight is
// held by the Today item and the tray each for itself.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "device/files/shortcut_files.h"
#include "device/processes/device_processes.h"
#include "platform/shortcuts.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const std::u16string kTrayShortcut = u"\\Windows\\StartUp\\TriluneTray.lnk";

TEST(ShortcutFiles, ReadWhatTheTargetStartsAndRefuseWhatIsNoShortcut) {
    struct Case {
        const char* bytes;
        const char16_t* program;  // null: refused
        const char16_t* arguments;
        const char* reason;
    };
    const Case cases[] = {
        {"24#\\Windows\\TriluneTray.exe", u"\\Windows\\TriluneTray.exe", u"", ""},
        {"26#\"\\Windows\\TriluneTray.exe\"", u"\\Windows\\TriluneTray.exe", u"", ""},
        {"33#\"\\Program Files\\A b\\x.exe\" -q 1\r\n", u"\\Program Files\\A b\\x.exe", u"-q 1", ""},
        {"19#\\Windows\\a.exe two", u"\\Windows\\a.exe", u"two", ""},
        // The length counts: what follows it is not the target.
        {"14#\\Windows\\a.exe junk", u"\\Windows\\a.exe", u"", ""},
        {"", nullptr, nullptr, "empty"},
        {"\\Windows\\a.exe", nullptr, nullptr, "not a shortcut"},
        {"#\\Windows\\a.exe", nullptr, nullptr, "not a shortcut"},
        {"1x#\\Windows\\a.exe", nullptr, nullptr, "not a shortcut"},
        {"14#\\Windows\\\x01\xff\xfe.exe", nullptr, nullptr, "not a shortcut"},
        {"5#\"\\Win", nullptr, nullptr, "no closing quote"},
        {"0#\\Windows\\a.exe", nullptr, nullptr, "no target"},
        {"3#\"\"x", nullptr, nullptr, "no target"},
    };
    for (const Case& c : cases) {
        std::string reason;
        auto target = ReadShortcut(c.bytes, &reason);
        if (!c.program) {
            EXPECT_FALSE(target) << c.bytes;
            EXPECT_EQ(reason, c.reason) << c.bytes;
            continue;
        }
        ASSERT_TRUE(target) << c.bytes << ": " << reason;
        EXPECT_EQ(target->program, c.program) << c.bytes;
        EXPECT_EQ(target->arguments, c.arguments) << c.bytes;
    }
    // A zero byte within the file is binary too.
    std::string reason;
    EXPECT_FALSE(ReadShortcut(std::string("14#\\Windows\\a\0.exe", 18), &reason));
    EXPECT_EQ(reason, "not a shortcut");
}

std::string HostFile(TestDevice& device, const std::u16string& path) {
    auto file = FindDeviceFile(device.Raw(), path);
    if (!file) return "(none)";
    std::ifstream in(*file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ShortcutFiles, TheShellMakesThemInThePlatformsFormAndDeletesFiles) {
    TestDevice device;
    device.Attach();
    ASSERT_TRUE(Shortcuts().SHCreateShortcut(kTrayShortcut, u"\"\\Windows\\TriluneTray.exe\""));
    EXPECT_EQ(HostFile(device, kTrayShortcut), "26#\"\\Windows\\TriluneTray.exe\"");
    // An existing shortcut is left as it is.
    EXPECT_FALSE(Shortcuts().SHCreateShortcut(kTrayShortcut, u"\\Windows\\Other.exe"));
    EXPECT_EQ(HostFile(device, kTrayShortcut), "26#\"\\Windows\\TriluneTray.exe\"");
    EXPECT_FALSE(Shortcuts().SHCreateShortcut(u"\\Windows\\StartUp\\Empty.lnk", u""));

    EXPECT_FALSE(Shortcuts().DeleteFileW(u"\\Windows\\StartUp"));  // a folder
    EXPECT_TRUE(Shortcuts().DeleteFileW(u"\\WINDOWS\\startup\\triluneTRAY.LNK"));
    EXPECT_EQ(HostFile(device, kTrayShortcut), "(none)");
    EXPECT_FALSE(Shortcuts().DeleteFileW(kTrayShortcut));
    EXPECT_FALSE(Shortcuts().DeleteFileW(u"\\Windows\\..\\registry.db"));

    auto made = device.Journal("file.shortcut");
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].Text("target"), "\"\\Windows\\TriluneTray.exe\"");
    EXPECT_EQ(made[0].Flag("result"), true);
    EXPECT_EQ(made[1].Flag("result"), false);
    auto deleted = device.Journal("file.delete");
    ASSERT_EQ(deleted.size(), 4u);
    EXPECT_EQ(deleted[1].Flag("result"), true);
    EXPECT_EQ(deleted[2].Flag("result"), false);
}

class SoftReset : public ::testing::Test {
protected:
    void SetUp() override {
        device.WriteDefaultStore();
        ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
        device.Attach();
        Set(store::kRoot, store::kAutoActive, 0);
        Set(store::kAutoStateKey, store::kActive, 0);
        Set(store::kAutoStateKey, store::kPrevious, 3);
        for (int k = 0; k < 5; ++k) Set(store::kRoot, store::kSlotNames[k], static_cast<std::uint32_t>(k + 1));
        Set(store::kRoot, store::kCurrent, 1);
    }
    void TearDown() override {
        if (HWND tray = Windows().FindWindowW(u"TriluneTray", u"TriluneTray")) {
            Windows().PostMessageW(tray, WM_CLOSE, 0, 0);
        }
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
        std::string out;
        device.Cli({"shell", "stop"}, &out);
    }
    void Set(const char16_t* key, const char16_t* name, std::uint32_t value) {
        device.SetDword(HKEY_LOCAL_MACHINE, key, name, value);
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
    // The engine starts of the tray (the Today item in the shell starts its own).
    std::vector<std::string> TrayEngineStarts() {
        std::vector<std::string> starts;
        for (const JournalEntry& e : device.Journal("process.start")) {
            if (e.program == "\\Windows\\TriluneTray.exe" && e.Text("application") == "\\Windows\\TriluneAuto.exe") {
                starts.push_back(e.Text("arguments").value_or("?"));
            }
        }
        return starts;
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

TEST_F(SoftReset, StartsTheShellThenTheStartUpProgramsAndTheTrayShowsItsIconInTheTopBar) {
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
    EXPECT_EQ(TrayEngineStarts(), std::vector<std::string>{"3"});
    EXPECT_EQ(Cli({"clock", "advance", "5s"}), "");
    EXPECT_EQ(TrayEngineStarts(), std::vector<std::string>{"3"});
    EXPECT_EQ(Cli({"tray", "list"}), "\\Windows\\TriluneTray.exe\t5000\t221\n");
    EXPECT_GT(RedInTopBar("slot3.png"), 10);

    // A second reset ends the tray and starts it anew: Previous again, once.
    out = Cli({"reset"});
    EXPECT_NE(out.find("started TriluneTray.lnk"), std::string::npos) << out;
    EXPECT_EQ(device.Journal("reset.end").size(), 3u);  // the shell and the tray
    EXPECT_EQ(Cli({"tray", "list"}), "\\Windows\\TriluneTray.exe\t5000\t132\n");
    EXPECT_EQ(Cli({"clock", "advance", "1s"}), "");
    EXPECT_EQ(TrayEngineStarts(), (std::vector<std::string>{"3", "3"}));

    // The icon leaves the top bar with the tray.
    ASSERT_TRUE(Windows().PostMessageW(Windows().FindWindowW(u"TriluneTray", u"TriluneTray"), WM_CLOSE, 0, 0));
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    EXPECT_EQ(Cli({"tray", "list"}), "");
    EXPECT_EQ(RedInTopBar("gone.png"), 0);
}

TEST_F(SoftReset, TheTodayItemAndTheTrayEachHoldTheBacklightAndRemovingTheItemReleasesOnlyItsOwn) {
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
