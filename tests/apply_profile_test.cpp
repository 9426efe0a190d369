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

class ApplyProfileRun : public ::testing::Test {
protected:
    void SetUp() override { device.WriteDefaultStore(); }
    void Apply(const std::string& profile) { ASSERT_EQ(device.Run("TriluneAuto.exe", profile), 0); }
    std::optional<std::uint32_t> User(const std::u16string& key, const char16_t* name) {
        return device.Dword(HKEY_CURRENT_USER, key, name);
    }
    std::vector<std::string> WaveVolumes() {
        std::vector<std::string> volumes;
        for (const auto& entry : device.Journal("wave.volume")) volumes.push_back(entry.fields);
        return volumes;
    }
    TestDevice device;
};

}  // namespace

TEST(VolumeWord, LevelsMapToTheVolumeWord) {
    const std::uint32_t expected[] = {0, 0x33333333, 0x66666666, 0x99999999, 0xCCCCCCCC, 0xFFFFFFFF, 0xFFFFFFFF};
    for (std::uint32_t level = 0; level <= 6; ++level) EXPECT_EQ(VolumeWord(level), expected[level]) << level;
    EXPECT_EQ(VolumeWord(57072), 0xFFFFFFFFu);
}

TEST_F(ApplyProfileRun, SilentProfile) {
    Apply("1");
    EXPECT_EQ(User(kRingCategory, u"InitVol"), 0u);
    EXPECT_EQ(User(kVolume, u"Ringer"), 0u);
    EXPECT_EQ(User(kVolume, u"Volume"), 0u);
    EXPECT_EQ(device.Text(HKEY_CURRENT_USER, kRingTone0, u"Script"), "a");
    EXPECT_EQ(device.Text(HKEY_CURRENT_USER, kRingTone0, u"Sound"), "\\Windows\\Ring1.wav");
    EXPECT_EQ(User(kHeadset, u"ON"), 0u);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Auto Active"), 0u);
    EXPECT_EQ(WaveVolumes(), (std::vector<std::string>{"{\"device\":0,\"volume\":\"0x00000000\"}"}));
    auto opens = device.Journal("wave.open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_TRUE(opens[0].Has("\"samplesPerSec\":8000000,\"channels\":1,\"bitsPerSample\":8")) << opens[0].fields;
}

TEST_F(ApplyProfileRun, CarProfile) {
    Apply("5");
    EXPECT_EQ(User(kRingCategory, u"InitVol"), 5u);
    EXPECT_EQ(User(kVolume, u"Ringer"), 0xFFFFFFFFu);
    EXPECT_EQ(User(kVolume, u"Volume"), 0xFFFFFFFFu);
    EXPECT_EQ(device.Text(HKEY_CURRENT_USER, kRingTone0, u"Script"), "apw3r");
    EXPECT_EQ(User(kHeadset, u"ON"), 1u);
    EXPECT_EQ(WaveVolumes(), (std::vector<std::string>{"{\"device\":0,\"volume\":\"0xFFFFFFFF\"}"}));
    EXPECT_EQ(device.Raw().State("wave.volume.0"), "0xFFFFFFFF");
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
    EXPECT_TRUE(WaveVolumes().empty());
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
    EXPECT_TRUE(WaveVolumes().empty());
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
        {"2", "0", {"{\"device\":1,\"volume\":\"0xCCCCCCCC\"}"}, 2},
        {"3", "1", {"{\"device\":0,\"volume\":\"0xCCCCCCCC\"}"}, 1},
        {"2", "0,1", {}, 2},
        {"0", "", {}, 0},
    };
    for (const Case& c : cases) {
        TestDevice fresh;
        fresh.WriteDefaultStore();
        fresh.Raw().SetState("wave.devices", c.devices);
        fresh.Raw().SetState("wave.refuse", c.refuse);
        ASSERT_EQ(fresh.Run("TriluneAuto.exe", "3"), 0);
        std::vector<std::string> volumes;
        for (const auto& entry : fresh.Journal("wave.volume")) volumes.push_back(entry.fields);
        EXPECT_EQ(volumes, c.volumes) << c.devices << " / " << c.refuse;
        EXPECT_EQ(fresh.Journal("wave.open").size(), c.opens);
        EXPECT_TRUE(fresh.Journal("messagebox").empty());
    }
}
