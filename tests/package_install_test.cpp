// The package installer on real runs: trilune-device install and uninstall
// of the built Trilune-Pro.cab, calling TriluneSetup, on devices that hold
// the platform alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/wstring.h"
#include "device/files/shortcut_files.h"
#include "device/packages/cabinet.h"
#include "platform/registry.h"
#include "test_device.h"

namespace fs = std::filesystem;
using platform::HKEY_LOCAL_MACHINE;

namespace {

// The cabinet is read from the build's output folder, so it must be built before these tests run.
// It is only ever read: the damaged packages of the last test are written to another path.
const std::string kPackage = std::string(TRILUNE_BIN_DIR) + "/Trilune-Pro.cab";
constexpr const char16_t* kRoot = u"Software\\Trilune";
constexpr const char16_t* kTodayKey = u"Software\\Microsoft\\Today\\Items\\Trilune";
// Expected on an English device and on one whose language has no texts of its own. It goes with
// flag 0x40, the platform's information icon, while the question below goes with 0x24: the
// question icon 0x20 plus the Yes and No buttons 0x04.
constexpr const char* kInstalled = "Trilune-Pro has been installed and is now available on your todayscreen.";
constexpr const char* kKeep = "Would you like to keep your profile settings?";
// The path contains a space, so it stands in quotes inside the shortcut's text. Tests write this
// text straight into the StartUp folder, in place of a shortcut the user would have made.
const std::string kTrayShortcut = ShortcutText(u"\"\\Program Files\\Trilune-Pro\\TriluneTray.exe\"");
constexpr const char* kRemoved = "Trilune-Pro has been removed.";
constexpr const char* kNotifications =
    "Notification Options could not be reinstated. Use setup to modify these items for each profile.";

// One message box as the journal recorded it. The defaulted comparison lets a test compare a whole
// vector, so the number and order of the boxes are checked along with their texts.
struct Box {
    std::string text, caption;
    long long flags;
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Box.
// Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const Box& box, std::ostream* out) { *out << "{" << box.text << " | " << box.caption << " | " << box.flags << "}"; }

// Reads the journal from the device's start, so the boxes of earlier installs come back too: after
// an install and an upgrade, index 0 is still the first install's box. A missing field becomes an
// empty text or -1, which differs from the values the tests expect.
std::vector<Box> Boxes(TestDevice& device) {
    std::vector<Box> boxes;
    for (const auto& entry : device.Journal("messagebox")) {
        boxes.push_back({entry.Text("text").value_or(""), entry.Text("caption").value_or(""), entry.Number("flags").value_or(-1)});
    }
    return boxes;
}

// Every file and folder of the device with its bytes' size, sorted.
std::string FileList(TestDevice& device) {
    std::vector<std::string> lines;
    std::string root = device.Folder() + "/fs";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // A folder ends in a slash and a file carries its size, so a file that turned into a
        // folder or changed its length alters the text. Paths are relative to the root, which
        // keeps the device's own temporary location out of the list.
        lines.push_back(fs::relative(entry.path(), root).string() +
                        (entry.is_directory() ? "/" : " " + std::to_string(entry.file_size())));
    }
    // The directory iterator promises no order, so without sorting two lists of the same tree
    // could differ.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

bool DeviceFileExists(TestDevice& device, const std::string& relative) { return fs::exists(device.Folder() + "/fs/" + relative); }

// The export without the platform's own list of installed programs.
std::string ExportWithoutApps(TestDevice& device) {
    std::istringstream in(device.Export());
    std::string out;
    bool skip = false;
    for (std::string line; std::getline(in, line);) {
        // Only a section header changes the flag, which then holds for the value lines after it up
        // to the next header. A search for the path anywhere in the header drops the subkeys of
        // the list along with the key itself.
        if (!line.empty() && line[0] == '[') skip = line.find("\\Software\\Apps") != std::string::npos;
        if (!skip) out += line + "\n";
    }
    return out;
}

// Returns the exit code of the command and drops its normal output. Pass a string to see the error
// text, and another path to install something other than the built package.
int Install(TestDevice& device, std::string* err = nullptr, const std::string& cab = kPackage) {
    std::string out;
    return device.Cli({"install", cab}, &out, err);
}

class PackageInstall : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with a fresh
    // device, an empty store and none of the product's files.
    TestDevice device_{0x0409, TestDeviceHolds::PlatformOnly};
};

TEST_F(PackageInstall, FirstInstallWritesTheDefaultStoreAndRegistersTheItemWithoutAsking) {
    std::string out, err;
    ASSERT_EQ(device_.Cli({"install", kPackage}, &out, &err), 0) << err;
    EXPECT_EQ(out, "installed Trilune-Pro\n");
    // The single box also shows that the question about keeping the settings is not asked on a
    // device without a store.
    EXPECT_EQ(Boxes(device_), (std::vector<Box>{{kInstalled, "Trilune-Pro", 0x40}}));

    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"Current"), 3u);
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\1", u"Name"), "Silent");
    EXPECT_TRUE(device_.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\AutoSwitch\\3"));
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, kTodayKey, u"DLL"), "\\Program Files\\Trilune-Pro\\Trilune.dll");
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kTodayKey, u"Enabled"), 1u);

    for (const char* file : {"Windows/TriluneAuto.exe", "Program Files/Trilune-Pro/Trilune.dll",
                             "Program Files/Trilune-Pro/TrilunePopup.exe", "Program Files/Trilune-Pro/TriluneTray.exe",
                             "Program Files/Trilune-Pro/TriluneDefault.bmp", "Program Files/Trilune-Pro/Trilune-Pro.htm",
                             "Windows/Start Menu/Programs/Trilune-Pro.lnk"}) {
        EXPECT_TRUE(DeviceFileExists(device_, file)) << file;
    }
    // The engine starts by its bare name, as the other programs start it.
    EXPECT_EQ(device_.Cli({"run", "TriluneAuto.exe", "3"}), 0);
    // The command prints one line for each package, its name and folder parted by a tab.
    ASSERT_EQ(device_.Cli({"packages"}, &out), 0);
    EXPECT_EQ(out, "Trilune-Pro\t\\Program Files\\Trilune-Pro\n");
}

TEST_F(PackageInstall, UpgradeAnsweredNoReplacesTheStore) {
    ASSERT_EQ(Install(device_), 0);
    // Two different changes: a default value overwritten and a profile key that the default store
    // lacks. Writing the defaults over the old store would repair the first but leave key 7, so
    // both together show that the store is replaced and not merged.
    device_.SetText(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\3", u"Name", u"Mine");
    device_.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\7", u"Ring", 2);
    ASSERT_EQ(device_.Cli({"answer", "no"}), 0);
    ASSERT_EQ(Install(device_), 0);
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\3", u"Name"), "Normal");
    EXPECT_FALSE(device_.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\7"));
    // The first install adds one box and the upgrade two, with the question before the closing
    // message.
    EXPECT_EQ(Boxes(device_), (std::vector<Box>{{kInstalled, "Trilune-Pro", 0x40},
                                                {kKeep, "Trilune-Pro", 0x24},
                                                {kInstalled, "Trilune-Pro", 0x40}}));
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, kTodayKey, u"DLL"), "\\Program Files\\Trilune-Pro\\Trilune.dll");
}

TEST_F(PackageInstall, UpgradeAnsweredYesOnTheCurrentLayoutChangesOnlyTheFourResetValues) {
    ASSERT_EQ(Install(device_), 0);
    device_.SetText(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\3", u"Name", u"Mine");
    // A key outside the user profiles, whose value has to come through the upgrade as well.
    device_.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\999", u"Active", 1);
    // The store as the upgrade must leave it: the user's own values, the
    // four reset ones at their reset values.
    device_.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"TextAlignment", 1);
    device_.SetBinary(HKEY_LOCAL_MACHINE, kRoot, u"SimPin", {0, 0, 0, 0});
    device_.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"DisplayNames", 2);
    device_.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"Click Thru", 1);
    // The expected state is exported while the four values hold their reset values, and only then
    // are they moved away. The final comparison can therefore hold only if the upgrade writes all
    // four back and touches nothing else.
    std::string expected = device_.Export();
    device_.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"TextAlignment", 0);
    // Six bytes against the four of the reset value, so the upgrade must replace the length too
    // and not just overwrite the first bytes.
    device_.SetBinary(HKEY_LOCAL_MACHINE, kRoot, u"SimPin", {9, 8, 7, 6, 5, 4});
    device_.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"DisplayNames", 0);
    device_.SetDword(HKEY_LOCAL_MACHINE, kRoot, u"Click Thru", 0);

    ASSERT_EQ(device_.Cli({"answer", "yes"}), 0);
    ASSERT_EQ(Install(device_), 0);
    // This is the full export, with the platform's list of installed programs, so that list must
    // come out of a reinstall unchanged as well.
    EXPECT_EQ(device_.Export(), expected);
    auto boxes = Boxes(device_);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], (Box{kKeep, "Trilune-Pro", 0x24}));
}

TEST_F(PackageInstall, UpgradeAnsweredYesMigratesTheOldLayoutValueByValue) {
    ASSERT_EQ(Install(device_), 0);
    // The store of the first install is removed whole before the import. Otherwise keys of the
    // current layout would stand beside the old ones and the migration would not start from the
    // old layout alone.
    ASSERT_EQ(device_.Cli({"reg", "delete", "HKEY_LOCAL_MACHINE\\Software\\Trilune"}), 0);
    std::string err;
    ASSERT_EQ(device_.Cli({"reg", "import", std::string(TRILUNE_SOURCE_DIR) + "/tests/fixtures/old_layout.reg"}, nullptr, &err), 0) << err;
    ASSERT_EQ(device_.Cli({"answer", "yes"}), 0);
    ASSERT_EQ(Install(device_), 0);

    // In the old layout these names are subkeys of the root. The migrated store uses the same
    // names for values of the root, which are the slots checked below, so the keys have to be
    // looked up as keys here.
    for (const char* old : {"Profile1", "Profile2", "Profile3", "Profile4", "Profile5"}) {
        EXPECT_FALSE(device_.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\" + FromUtf8(old))) << old;
    }
    // The root: read values carried, a missing number as 57072, slots 1 to 5.
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"Auto Active"), 1u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"AutoDelay"), 15000u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"SelMode"), 1u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"QSReset"), 57072u);
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, kRoot, u"Button Skin"), "TrilunePellwick.bmp");
    // Each slot value names the profile it shows, so Profile1 holds 1 and so on up to Profile5,
    // which holds 5.
    for (std::uint32_t slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"Profile" + FromUtf8(std::to_string(slot))), slot);
    }
    // The reset values after the migration.
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"TextAlignment"), 1u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"DisplayNames"), 2u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, kRoot, u"Click Thru"), 1u);
    // The binary value is compared whole, so its length of four bytes counts as well as the zeros.
    EXPECT_EQ(device_.Value(HKEY_LOCAL_MACHINE, kRoot, u"SimPin")->data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // User profiles keep their numbers; a missing text arrives empty.
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\3", u"Name"), "Plane");
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\3", u"Flight Mode"), 2u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\3", u"Backlight"), 0u);
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\2", u"Script"), "");
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\2", u"Ring Tone"), "\\Windows\\Ring2.wav");
    // The old automatic profile is 999; a number held as text arrives as
    // 57072, a missing binary value as zero bytes.
    const std::u16string autoKey = u"Software\\Trilune\\999";
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, autoKey, u"Name"), "Meetings");
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, autoKey, u"Ring"), 57072u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, autoKey, u"InCall"), 2u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, autoKey, u"Previous"), 2u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, autoKey, u"Active"), 0u);
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, autoKey, u"Category"), "Work");
    EXPECT_EQ(device_.Value(HKEY_LOCAL_MACHINE, autoKey, u"AutoOff")->data, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
    // The carried time is checked by its length and first byte. The one missing from the old store
    // must have the same length of 16, filled with zeros, so that a reader finds a value of the
    // usual size.
    EXPECT_EQ(device_.Value(HKEY_LOCAL_MACHINE, autoKey, u"AutoOffTime")->data.size(), 16u);
    EXPECT_EQ(device_.Value(HKEY_LOCAL_MACHINE, autoKey, u"AutoOffTime")->data[0], 0xEA);
    EXPECT_EQ(device_.Value(HKEY_LOCAL_MACHINE, autoKey, u"AutoOnTime")->data, std::vector<std::uint8_t>(16, 0));
    // A fifth user profile with old profile 4's ring tone.
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\5", u"Name"), "Car");
    EXPECT_EQ(device_.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\5", u"Ring Tone"), "\\Windows\\Alarm2.wav");
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\5", u"Backlight"), 2u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\AutoSwitch\\2", u"Thurs"), 0u);
    EXPECT_EQ(device_.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\AutoSwitch\\2", u"Profile"), 0u);

    auto boxes = Boxes(device_);
    // One box from the first install and three from the upgrade. The note about the notifications
    // comes only with a migration: an upgrade of the current layout ends with three boxes in all.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1], (Box{kKeep, "Trilune-Pro", 0x24}));
    EXPECT_EQ(boxes[2], (Box{kNotifications, "Trilune-Pro", 0}));
    EXPECT_EQ(boxes[3], (Box{kInstalled, "Trilune-Pro", 0x40}));
}

TEST_F(PackageInstall, RemovalClosesTheRunningTrayAndDeletesItsShortcutBeforeTheFilesGo) {
    ASSERT_EQ(Install(device_), 0);
    // A device with the platform alone may lack the StartUp folder, and the stream below would not
    // create it. create_directories accepts a folder that is already there.
    fs::create_directories(device_.Folder() + "/fs/Windows/StartUp");
    std::ofstream(device_.Folder() + "/fs/Windows/StartUp/TriluneTray.lnk") << kTrayShortcut;
    std::string out, err;
    // The reset starts what the StartUp folder holds, so the shortcut must be written before it.
    ASSERT_EQ(device_.Cli({"reset"}, &out, &err), 0) << err;
    ASSERT_EQ(device_.Cli({"tray", "list"}, &out), 0);
    // Shows that the tray program is running before the removal. Without this, the empty list
    // after it would prove nothing. The Today item below is looked for before and after for the
    // same reason.
    ASSERT_NE(out.find("TriluneTray.exe"), std::string::npos) << out;
    const std::string item = "Trilune library=\\Program Files\\Trilune-Pro\\Trilune.dll";
    ASSERT_EQ(device_.Cli({"today", "items"}, &out), 0);
    EXPECT_NE(out.find(item), std::string::npos) << out;

    ASSERT_EQ(device_.Cli({"uninstall", "Trilune-Pro"}, &out, &err), 0) << err;
    EXPECT_EQ(out, "removed Trilune-Pro\n");
    ASSERT_EQ(device_.Cli({"tray", "list"}, &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_FALSE(DeviceFileExists(device_, "Windows/StartUp/TriluneTray.lnk"));
    auto removal = device_.Journal("package.remove");
    auto iconGone = device_.Journal("tray.delete");
    auto shortcutGone = device_.Journal("file.delete");
    ASSERT_EQ(removal.size(), 1u);
    ASSERT_FALSE(iconGone.empty());
    // Exactly one entry, the shortcut: the files that the package removal takes away are not
    // journaled under this name.
    ASSERT_EQ(shortcutGone.size(), 1u);
    EXPECT_EQ(shortcutGone[0].Flag("result"), true);
    // Sequence numbers give the order of journal entries. Taking the last icon deletion means that
    // any earlier one also came before the removal of the package.
    EXPECT_LT(iconGone.back().seq, removal[0].seq);
    EXPECT_LT(shortcutGone[0].seq, removal[0].seq);
    // The shell saw the item go when it was blanked.
    ASSERT_EQ(device_.Cli({"today", "items"}, &out), 0);
    EXPECT_EQ(out.find(item), std::string::npos) << out;
    EXPECT_FALSE(device_.KeyExists(HKEY_LOCAL_MACHINE, kRoot));
    EXPECT_FALSE(device_.KeyExists(HKEY_LOCAL_MACHINE, kTodayKey));
    // The last box is taken because the journal also holds the one from the install.
    EXPECT_EQ(Boxes(device_).back(), (Box{kRemoved, "Trilune-Pro", 0x30}));
    // The lists above are asked of the running shell, so it is stopped only after the last check.
    device_.Cli({"shell", "stop"});
}

TEST_F(PackageInstall, RemovalWithTheTodayKeyMissingSaysSoKeepsTheShortcutAndStillDeletesTheStore) {
    ASSERT_EQ(Install(device_), 0);
    // With its key gone, the removal cannot open the Today item. It still has to exit with 0 and
    // go on to the store and the files.
    ASSERT_EQ(device_.Cli({"reg", "delete", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Trilune"}), 0);
    fs::create_directories(device_.Folder() + "/fs/Windows/StartUp");
    std::ofstream(device_.Folder() + "/fs/Windows/StartUp/TriluneTray.lnk") << kTrayShortcut;
    ASSERT_EQ(device_.Cli({"uninstall", "Trilune-Pro"}), 0);
    auto boxes = Boxes(device_);
    // The boxes are those of the install, the failed key and the removal. The middle one carries
    // the caption of the setup program instead of the product's name.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], (Box{"Failed to open Today Key!", "TriluneSetup", 0x30}));
    EXPECT_EQ(boxes[2], (Box{kRemoved, "Trilune-Pro", 0x30}));
    // In the test above the same shortcut is deleted. Here it stays, because the failed opening of
    // the key ends that part of the clean-up.
    EXPECT_TRUE(DeviceFileExists(device_, "Windows/StartUp/TriluneTray.lnk"));
    EXPECT_FALSE(device_.KeyExists(HKEY_LOCAL_MACHINE, kRoot));
    EXPECT_FALSE(DeviceFileExists(device_, "Program Files/Trilune-Pro"));
}

// A plain test without the fixture, since the language is fixed when the device is built and each
// case needs another one.
TEST(PackageInstallLanguages, TheMessagesAndDefaultNamesFollowTheLanguageEnglishForAnyOther) {
    struct Case {
        unsigned language;
        const char* installed;
        const char* silentName;
    };
    const Case cases[] = {
        {0x040C, kInstalled, "Silent"},  // French: English
        {0x0407, "Trilune-Pro ist installiert und erscheint auf Ihrem Heute-Bildschirm.", "Still"},
        {0x041D, "Trilune-Pro \u00e4r installerat och finns nu tillg\u00e4ngligt p\u00e5 din today-sk\u00e4rm.", "Tyst"},
    };
    for (const Case& c : cases) {
        // A new device for each case keeps the list of boxes down to the one install.
        TestDevice device(c.language, TestDeviceHolds::PlatformOnly);
        ASSERT_EQ(Install(device), 0);
        EXPECT_EQ(Boxes(device), (std::vector<Box>{{c.installed, "Trilune-Pro", 0x40}})) << c.language;
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\1", u"Name"), c.silentName) << c.language;
    }
}

TEST_F(PackageInstall, AWholeRoundLeavesTheDeviceAsBareAsItWas) {
    // Both snapshots are taken before the first install. The platform's list of programs is left
    // out of them because it is the platform's own and not part of what the product must clean up.
    std::string registryBefore = ExportWithoutApps(device_);
    std::string filesBefore = FileList(device_);
    ASSERT_EQ(Install(device_), 0);
    // An engine run and an upgrade stand between install and removal, so that what they add is
    // covered too and not just what a first install writes.
    ASSERT_EQ(device_.Cli({"run", "TriluneAuto.exe", "3"}), 0);
    ASSERT_EQ(device_.Cli({"answer", "yes"}), 0);
    ASSERT_EQ(Install(device_), 0);
    ASSERT_EQ(device_.Cli({"uninstall", "Trilune-Pro"}), 0);
    // The engine's run switched the platform's settings (HKCU): those are the
    // user's. What the product itself added is all gone.
    auto machine = [](const std::string& text) {
        // Cuts out the part from the machine hive's header up to the user hive's header, which
        // relies on the export writing the machine hive first.
        std::size_t start = text.find("[HKEY_LOCAL_MACHINE]");
        return text.substr(start, text.find("[HKEY_CURRENT_USER]") - start);
    };
    EXPECT_EQ(machine(ExportWithoutApps(device_)), machine(registryBefore));
    EXPECT_EQ(FileList(device_), filesBefore);
    std::string out;
    ASSERT_EQ(device_.Cli({"packages"}, &out), 0);
    EXPECT_EQ(out, "");
}

// Each damaged or unsafe package is refused with one line, and the device
// is exactly as it was.
TEST_F(PackageInstall, BadPackagesAreRefusedWholeWithOneLine) {
    std::string error;
    auto files = ReadCabinet(kPackage, &error);
    ASSERT_TRUE(files) << error;
    auto document = std::find_if(files->begin(), files->end(), [](const CabinetFile& f) { return f.name == "_setup.xml"; });
    ASSERT_NE(document, files->end());
    const std::string good(document->bytes.begin(), document->bytes.end());
    std::vector<std::uint8_t> packageBytes;
    {
        std::ifstream in(kPackage, std::ios::binary);
        packageBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the first match only. If the text is not found, the test is marked as failed and
    // the document comes back unchanged, so a change to the real _setup.xml shows up here by name.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string xml;               // the _setup.xml to put in; empty: none
        int cut = 0;                   // bytes cut off the real package
        int flipped = 0;               // a byte of the real package's data flipped, from the end
        // A piece of text the error line must contain, so that a package refused for another
        // reason does not pass.
        const char* why;
    };
    const std::string extract = "<characteristic type=\"Trilune-Pro.htm\" translation=\"install\">";
    // The first two cases damage the bytes of the real package; the others put a changed document,
    // or none, into a well-formed cabinet. For the folder case, %CE1% is \Program Files: the first
    // step up reaches the root and the second leaves the device.
    const Case cases[] = {
        {"truncated", "", static_cast<int>(packageBytes.size() / 2), 0, "cabinet"},
        {"bad checksum", "", 0, 100, "checksum"},
        {"no _setup.xml", "", 0, 0, "no _setup.xml"},
        {"malformed", "<wap-provisioningdoc><characteristic type=\"Install\">", 0, 0, "malformed"},
        {"dot-dot file", replaced(extract, "<characteristic type=\"..\\..\\x\" translation=\"install\">"), 0, 0, "outside the device"},
        {"host path", replaced(extract, "<characteristic type=\"/tmp/x\" translation=\"install\">"), 0, 0, "outside the device"},
        {"dot-dot folder", replaced("%CE1%\\Trilune-Pro", "%CE1%\\..\\..\\Trilune-Pro"), 0, 0, "outside the device"},
        {"hive", replaced("HKLM\\Software\\Microsoft\\Today", "HKCR\\Software\\Microsoft\\Today"), 0, 0, "outside HKLM and HKCU"},
    };
    ASSERT_EQ(Install(device_), 0);  // refusals leave an installed product alone too
    for (const Case& c : cases) {
        // Beside the device's folder and not in it, so that writing the package does not itself
        // change the file list. Each case overwrites the last one's file.
        std::string cab = device_.Folder() + "/../bad.cab";
        if (c.cut || c.flipped) {
            std::vector<std::uint8_t> bytes = packageBytes;
            if (c.cut) bytes.resize(bytes.size() - c.cut);
            // Counted from the end: with 100, in a package of 5000 bytes, index 4900 is changed.
            // The mask is not zero, so the byte always becomes a different one.
            if (c.flipped) bytes[bytes.size() - c.flipped] ^= 0x5A;
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before the install reads it.
            std::ofstream(cab, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        } else {
            // The other files are kept as they are and in their order, so the setup document is
            // the only difference from the real package.
            std::vector<CabinetFile> bad;
            for (const auto& file : *files) {
                if (file.name != "_setup.xml") bad.push_back(file);
                else if (!c.xml.empty()) bad.push_back({file.name, std::vector<std::uint8_t>(c.xml.begin(), c.xml.end())});
            }
            ASSERT_TRUE(WriteCabinet(cab, bad, &error)) << error;
        }
        std::string registry = device_.Export(), fileList = FileList(device_);
        std::size_t journal = device_.Journal().size();
        std::string err;
        EXPECT_EQ(Install(device_, &err, cab), 1) << c.name;
        // Counting line ends catches both a missing message and a second line added by a later
        // step.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(device_.Export(), registry) << c.name;
        EXPECT_EQ(FileList(device_), fileList) << c.name;
        // An unchanged journal means that the refusal showed no message box and recorded no other
        // action on the device.
        EXPECT_EQ(device_.Journal().size(), journal) << c.name;
    }
    std::string err;
    ASSERT_EQ(device_.Cli({"uninstall", "Trilune-Pro"}), 0);
    // Removing the package a second time fails with exit code 1, as it is no longer in the list of
    // installed packages.
    EXPECT_EQ(device_.Cli({"uninstall", "Trilune-Pro"}, nullptr, &err), 1);
    EXPECT_EQ(err, "trilune-device: no package Trilune-Pro is installed\n");
}

}  // namespace
