// Shortcut files: what a shortcut's text starts, and the shell's calls
// that make shortcuts and remove files on the device.
#include <gtest/gtest.h>

#include <fstream>

#include "device/files/device_files.h"
#include "device/files/shortcut_files.h"
#include "platform/shortcuts.h"
#include "test_device.h"

using namespace platform;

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

}  // namespace
