// Applying profiles through real TriluneAuto runs, checked through the
// platform's settings and the journal.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kRingCategory = u"ControlPanel\\SoundCategories\\Ring";
const std::u16string kRingTone0 = u"ControlPanel\\Sounds\\RingTone0";
const std::u16string kVolume = u"ControlPanel\\Volume";
const std::u16string kHeadset = u"Software\\HTC\\BTProfile";

// "device volume" of each wave volume set, in order; an entry with other
// fields fails.
std::vector<std::string> WaveVolumes(TestDevice& device) {
    std::vector<std::string> volumes;
    for (const auto& entry : device.Journal("wave.volume")) {
        EXPECT_EQ(entry.Names(), (std::vector<std::string>{"device", "volume"})) << entry.fields;
        volumes.push_back(std::to_string(entry.Number("device").value_or(-1)) + " " +
                          entry.Text("volume").value_or("none"));
    }
    return volumes;
}

class ApplyProfileRun : public ::testing::Test {
protected:
    void SetUp() override { device.WriteDefaultStore(); }
    void Apply(const std::string& profile) { ASSERT_EQ(device.Run("TriluneAuto.exe", profile), 0); }
    std::optional<std::uint32_t> User(const std::u16string& key, const char16_t* name) {
        return device.Dword(HKEY_CURRENT_USER, key, name);
    }
    TestDevice device;
};

}  // namespace

TEST(VolumeWord, LevelsMapToTheVolumeWord) {
    const std::uint32_t expected[] = {0, 0x33333333, 0x66666666, 0x99999999, 0xCCCCCCCC, 0xFFFFFFFF, 0xFFFFFFFF};
    for (std::uint32_t level = 0; level <= 6; ++level) EXPECT_EQ(VolumeWord(level), expected[level]) << level;
    EXPECT_EQ(VolumeWord(57072), 0xFFFFFFFFu);
}

TEST(ApplyProfile, SilentAndCarProfiles) {
    struct Case {
        const char* profile;
        std::uint32_t ringLevel, ringer, volume;
        const char* script;
        std::uint32_t headset;
        const char* waveVolume;
    } cases[] = {
        {"1", 0, 0, 0, "a", 0, "0x00000000"},
        {"5", 5, 0xFFFFFFFF, 0xFFFFFFFF, "apw3r", 1, "0xFFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        TestDevice device;
        device.WriteDefaultStore();
        ASSERT_EQ(device.Run("TriluneAuto.exe", c.profile), 0);
        EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, kRingCategory, u"InitVol"), c.ringLevel);
        EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, kVolume, u"Ringer"), c.ringer);
        EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, kVolume, u"Volume"), c.volume);
        EXPECT_EQ(device.Text(HKEY_CURRENT_USER, kRingTone0, u"Script"), c.script);
        // Neither profile names a ring tone: the platform's stays.
        EXPECT_EQ(device.Text(HKEY_CURRENT_USER, kRingTone0, u"Sound"), "\\Windows\\Ring1.wav");
        EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, kHeadset, u"ON"), c.headset);
        EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Auto Active"), 0u);
        EXPECT_EQ(WaveVolumes(device), (std::vector<std::string>{std::string("0 ") + c.waveVolume}));
        EXPECT_EQ(device.Raw().State("wave.volume.0"), c.waveVolume);
        auto opens = device.Journal("wave.open");
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].Number("samplesPerSec"), 8000000) << opens[0].fields;
        EXPECT_EQ(opens[0].Number("channels"), 1) << opens[0].fields;
        EXPECT_EQ(opens[0].Number("bitsPerSample"), 8) << opens[0].fields;
    }
}

TEST_F(ApplyProfileRun, AutomaticProfile) {
    device.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Auto Active", 0);
    Apply("999");
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Auto Active"), 1u);
    EXPECT_EQ(User(kVolume, u"Volume"), 0u);
    Apply("3");
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Auto Active"), 0u);
    EXPECT_EQ(User(kVolume, u"Volume"), 0xCCCCCCCCu);
}

TEST_F(ApplyProfileRun, ProfileThatDoesNotExist) {
    device.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Auto Active", 1);
    std::string platformBefore;
    ASSERT_EQ(device.Cli({"reg", "export", "HKEY_CURRENT_USER"}, &platformBefore), 0);
    Apply("77");
    std::string platformAfter;
    ASSERT_EQ(device.Cli({"reg", "export", "HKEY_CURRENT_USER"}, &platformAfter), 0);
    EXPECT_EQ(platformAfter, platformBefore);
    EXPECT_TRUE(device.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\77"));
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Auto Active"), 0u);
    EXPECT_TRUE(WaveVolumes(device).empty());
}

TEST_F(ApplyProfileRun, RingToneAndOddLevels) {
    const std::u16string profile = u"Software\\Trilune\\2";
    device.SetText(HKEY_LOCAL_MACHINE, profile, u"Ring Tone", u"Alarm2.wav");
    device.SetDword(HKEY_LOCAL_MACHINE, profile, u"Ring", 9);
    device.SetText(HKEY_LOCAL_MACHINE, profile, u"System", u"loud");  // too long for a number
    device.DeleteValue(HKEY_LOCAL_MACHINE, profile, u"BTHSMode");
    device.SetDword(HKEY_CURRENT_USER, kHeadset, u"ON", 1);
    Apply("2");
    EXPECT_EQ(device.Text(HKEY_CURRENT_USER, kRingTone0, u"Sound"), "Alarm2.wav");
    EXPECT_EQ(device.Text(HKEY_CURRENT_USER, kRingTone0, u"Script"), "c50apw3c150r");
    EXPECT_EQ(User(kRingCategory, u"InitVol"), 5u);
    EXPECT_EQ(User(kVolume, u"Ringer"), 0xFFFFFFFFu);
    // A level that cannot be read leaves the platform's volume alone.
    EXPECT_EQ(User(kVolume, u"Volume"), 0x99999999u);
    EXPECT_TRUE(WaveVolumes(device).empty());
    EXPECT_EQ(User(kHeadset, u"ON"), 1u);
    EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, profile, u"System"), "loud");
}

TEST_F(ApplyProfileRun, WaveVolumeGoesToTheFirstDeviceThatOpens) {
    struct Case {
        const char* devices;
        const char* refuse;
        std::vector<std::string> volumes;
        std::size_t opens;
    } cases[] = {
        {"2", "0", {"1 0xCCCCCCCC"}, 2},
        {"3", "1", {"0 0xCCCCCCCC"}, 1},
        {"2", "0,1", {}, 2},
        {"0", "", {}, 0},
    };
    for (const Case& c : cases) {
        TestDevice fresh;
        fresh.WriteDefaultStore();
        fresh.Raw().SetState("wave.devices", c.devices);
        fresh.Raw().SetState("wave.refuse", c.refuse);
        ASSERT_EQ(fresh.Run("TriluneAuto.exe", "3"), 0);
        EXPECT_EQ(WaveVolumes(fresh), c.volumes) << c.devices << " / " << c.refuse;
        EXPECT_EQ(fresh.Journal("wave.open").size(), c.opens);
        EXPECT_TRUE(fresh.Journal("messagebox").empty());
    }
}
