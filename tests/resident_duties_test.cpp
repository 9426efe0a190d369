// What the Today item and the tray program both run: the timer periods
// read from the store, whatever is stored there, and the backlight hold
// following the current profile's Backlight value check by check.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "common/store_layout.h"
#include "platform/power.h"
#include "test_device.h"
#include "today/backlight_hold.h"
#include "today/read_delays.h"

using namespace platform;

namespace {

const std::u16string kRootKey = store::kRoot;

class ResidentDuties : public ::testing::Test {
protected:
    void SetUp() override { device.Attach(u"\\Windows\\TriluneTray.exe"); }

    TestDevice device;
};

}  // namespace

TEST_F(ResidentDuties, ReadDelaysTakesTheStoredPeriodsAndReplacesOnlyAZero) {
    using Store = std::function<void(TestDevice&, const char16_t*)>;
    auto dword = [](std::uint32_t value) -> Store {
        return [value](TestDevice& d, const char16_t* name) { d.SetDword(HKEY_LOCAL_MACHINE, kRootKey, name, value); };
    };
    auto binary = [](std::vector<std::uint8_t> bytes) -> Store {
        return [bytes](TestDevice& d, const char16_t* name) { d.SetBinary(HKEY_LOCAL_MACHINE, kRootKey, name, bytes); };
    };
    auto text = [](std::u16string words) -> Store {
        return [words](TestDevice& d, const char16_t* name) { d.SetText(HKEY_LOCAL_MACHINE, kRootKey, name, words); };
    };
    auto missing = [](TestDevice& d, const char16_t* name) { d.DeleteValue(HKEY_LOCAL_MACHINE, kRootKey, name); };
    struct Case {
        const char* what;
        Store stored;
        std::uint32_t autoDelay, sysDelay;
        bool zeroWrittenBack;  // otherwise the store is left as it was
    };
    const Case cases[] = {
        {"zero", dword(0), 15000, 1000, true},
        {"missing", missing, 57072, 57072, false},
        {"one millisecond", dword(1), 1, 1, false},
        {"the largest number", dword(0xFFFFFFFF), 0xFFFFFFFF, 0xFFFFFFFF, false},
        {"a number in binary", binary({0x10, 0x27}), 10000, 10000, false},
        {"an empty binary reads as zero", binary({}), 15000, 1000, true},
        {"too long for a number", binary({1, 0, 0, 0, 0}), 57072, 57072, false},
        {"a text", text(u"fast"), 57072, 57072, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.stored(device, store::kAutoDelay);
        c.stored(device, store::kSysDelay);
        std::string before = device.Export();
        Delays delays = ReadDelays();
        EXPECT_EQ(delays.autoDelay, c.autoDelay);
        EXPECT_EQ(delays.sysDelay, c.sysDelay);
        if (c.zeroWrittenBack) {
            EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, kRootKey, store::kAutoDelay), 15000u);
            EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, kRootKey, store::kSysDelay), 1000u);
            EXPECT_EQ((device.Value(HKEY_LOCAL_MACHINE, kRootKey, store::kSysDelay)->type), REG_DWORD);
        } else {
            EXPECT_EQ(device.Export(), before);
        }
    }
    // Each is replaced alone.
    device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, store::kAutoDelay, 0);
    device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, store::kSysDelay, 250);
    Delays delays = ReadDelays();
    EXPECT_EQ(delays.autoDelay, 15000u);
    EXPECT_EQ(delays.sysDelay, 250u);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, kRootKey, store::kSysDelay), 250u);
}

TEST_F(ResidentDuties, CheckBacklightHoldsOneRequestWhileTheCurrentProfileAsksForIt) {
    device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, store::kCurrent, 3);
    device.SetDword(HKEY_LOCAL_MACHINE, kRootKey + u"\\4", store::kBacklight, 0);
    struct Step {
        const char* what;
        std::optional<std::uint32_t> backlight;  // of profile 3; nothing: missing
        std::uint32_t current;
        bool held;
        std::size_t requests, releases, idleResets;  // journaled so far
    };
    const Step steps[] = {
        {"missing", std::nullopt, 3, false, 0, 0, 0},
        {"always on", 1, 3, true, 1, 0, 0},
        {"still on: no second request", 1, 3, true, 1, 0, 0},
        {"device too: the request is kept", 2, 3, true, 1, 0, 1},
        {"the idle timer at every check", 2, 3, true, 1, 0, 2},
        {"another profile, normal", 2, 4, false, 1, 1, 2},
        {"nothing left to release", 2, 4, false, 1, 1, 2},
        {"back to the profile", 2, 3, true, 2, 1, 3},
        {"any other value acts as normal", 7, 3, false, 2, 2, 3},
        {"on again", 1, 3, true, 3, 2, 3},
        {"the value went missing", std::nullopt, 3, false, 3, 3, 3},
    };
    HPOWERREQ held = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.backlight) device.SetDword(HKEY_LOCAL_MACHINE, kRootKey + u"\\3", store::kBacklight, *s.backlight);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, kRootKey + u"\\3", store::kBacklight);
        device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, store::kCurrent, s.current);
        CheckBacklight(held);
        EXPECT_EQ(held != 0, s.held);
        auto requests = device.Journal("power.request");
        EXPECT_EQ(requests.size(), s.requests);
        EXPECT_EQ(device.Journal("power.release").size(), s.releases);
        EXPECT_EQ(device.Journal("power.idlereset").size(), s.idleResets);
        if (s.held) {
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.back().Number("handle"), held);
            EXPECT_EQ(requests.back().Text("device"), "BKL1:");
            EXPECT_EQ(requests.back().Text("state"), "D0");
            EXPECT_EQ(requests.back().Number("flags"), POWER_NAME);
        }
    }
    // A missing Backlight is not filled in.
    EXPECT_FALSE(device.Value(HKEY_LOCAL_MACHINE, kRootKey + u"\\3", store::kBacklight));
}

TEST_F(ResidentDuties, ARefusedRequestIsAskedForAgainAtTheNextCheck) {
    device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, store::kCurrent, 3);
    device.SetDword(HKEY_LOCAL_MACHINE, kRootKey + u"\\3", store::kBacklight, 1);
    ASSERT_EQ(device.Cli({"fault", "set", "power"}), 0);
    HPOWERREQ held = 0;
    CheckBacklight(held);
    CheckBacklight(held);
    EXPECT_EQ(held, 0u);
    ASSERT_EQ(device.Cli({"fault", "clear", "power"}), 0);
    CheckBacklight(held);
    EXPECT_NE(held, 0u);
    auto requests = device.Journal("power.request");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Number("handle"), 0);
    EXPECT_EQ(requests[2].Number("handle"), held);

    ReleaseBacklight(held);
    EXPECT_EQ(held, 0u);
    ReleaseBacklight(held);  // nothing held: nothing released
    EXPECT_EQ(device.Journal("power.release").size(), 1u);
}
