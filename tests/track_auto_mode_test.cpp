// Following automatic mode on the state poll, as the Today item and the
// tray share it: when "Active" counts as changed, and what each change does
// to Previous, the calendar-scan timer, the triggers, the automatic runs
// and the profile in force.
#include "today/track_auto_mode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/store_layout.h"
#include "device/clock/device_timers.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;

namespace {

std::vector<ProfileNumber> launches;
int triggerLoads = 0;

void RecordLaunch(ProfileNumber profile) { launches.push_back(profile); }
void RecordTriggerLoad() { ++triggerLoads; }

constexpr std::uint32_t kMissing = 0xDEF0;  // not stored
constexpr std::int32_t kMissingSeen = static_cast<std::int32_t>(kMissing);
constexpr UINT_PTR kScanTimer = 1;
constexpr UINT kScanPeriod = 15000;

struct Case {
    const char* name;
    const char* what;
    std::int32_t lastSeen;
    std::uint32_t active, current, previous;
    bool timerBefore;
    // What the poll did.
    std::int32_t lastAfter;
    std::uint32_t previousAfter;
    bool timerAfter;
    int triggerLoads;
    std::vector<ProfileNumber> launches;
    bool runsCleared;
};

const Case kCases[] = {
    {"FirstPollOn", "first poll, on: Previous takes Current, the scan runs",
     -1, 1, 7, 4, false, 1, 7, true, 1, {}, false},
    {"OnSeenBefore", "on, seen before: nothing, though Current changed",
     1, 1, 8, 4, true, 1, 4, true, 0, {}, false},
    {"FirstPollOff", "first poll, off: Previous is applied, the scan stops",
     -1, 0, 7, 4, true, 0, 4, false, 0, {4}, true},
    {"OffSeenBefore", "off, seen before: nothing",
     0, 0, 7, 4, true, 0, 4, true, 0, {}, false},
    {"SwitchedOff", "switched off by another program",
     1, 0, 7, 4, true, 0, 4, false, 0, {4}, true},
    {"TwoIsOff", "any value but 1 is off",
     1, 2, 7, 4, true, 2, 4, false, 0, {4}, true},
    {"MissingActiveIsOff", "missing Active is off",
     -1, kMissing, 7, 4, true, kMissingSeen, 4, false, 0, {4}, true},
    {"MissingPrevious", "missing Previous: its not-set number is switched to",
     -1, 0, 7, kMissing, true, 0, kMissing, false, 0, {kMissing}, true},
    {"AllOnesLookUnseen", "0xFFFFFFFF reads as the never-seen mark: no change",
     -1, 0xFFFFFFFF, 7, 4, true, -1, 4, true, 0, {}, false},
    {"MissingCurrent", "missing Current is remembered as it reads",
     0, 1, kMissing, 4, false, 1, kMissing, true, 1, {}, false},
};

class TrackAutoModeSteps : public ::testing::TestWithParam<Case> {};

bool ScanTimerRuns(Device& device, HWND window) {
    // Due or not, a timer of this program shows in the device's table.
    auto timer = NextDueTimer(device, DeviceMs{1} << 50);
    return timer && timer->pid == getpid() && timer->window == window && timer->id == kScanTimer &&
           timer->period == kScanPeriod;
}

TEST_P(TrackAutoModeSteps, ActsOnlyOnAChangeOfActive) {
    const Case& c = GetParam();
    TestDevice device;
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
    device.Attach();
    auto set = [&](const char16_t* key, const char16_t* name, std::uint32_t value) {
        if (value == kMissing)
            device.DeleteValue(HKEY_LOCAL_MACHINE, key, name);
        else
            device.SetDword(HKEY_LOCAL_MACHINE, key, name, value);
    };
    set(store::kAutoStateKey, store::kActive, c.active);
    set(store::kRoot, store::kCurrent, c.current);
    set(store::kAutoStateKey, store::kPrevious, c.previous);
    device.SetBinary(HKEY_LOCAL_MACHINE, store::kAutoStateKey, store::kAutoOn, {0x11, 0, 0, 0});

    HWND window = MakeQuietWindow(u"AutoModeHost");
    ASSERT_NE(window, kNoWindow);
    if (c.timerBefore) Windows().SetTimer(window, kScanTimer, kScanPeriod);

    launches.clear();
    triggerLoads = 0;
    std::int32_t lastSeen = c.lastSeen;
    TrackAutoMode(&lastSeen, AutoModeHost{window, kScanTimer, kScanPeriod, RecordTriggerLoad, RecordLaunch});

    SCOPED_TRACE(c.what);
    EXPECT_EQ(lastSeen, c.lastAfter);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, store::kAutoStateKey, store::kPrevious).value_or(kMissing),
              c.previousAfter);
    EXPECT_EQ(ScanTimerRuns(device.Raw(), window), c.timerAfter);
    EXPECT_EQ(triggerLoads, c.triggerLoads);
    EXPECT_EQ(launches, c.launches);
    EXPECT_EQ(device.Journal("notify.clear").size(), c.runsCleared ? 1u : 0u);
    Windows().DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackAutoModeSteps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
