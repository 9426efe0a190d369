// The device's scheduler itself, below the notification port.
#include <gtest/gtest.h>

#include "device/clock/device_clock.h"
#include "device/clock/device_scheduler.h"
#include "test_device.h"

using namespace platform;

// Runs are due at 10:00 to 10:04. With a limit of three the clock stops at 10:02, the last run
// fired, and not at the 11:00 asked for, so the other two are not skipped.
TEST(DeviceScheduler, FiringStopsAfterItsLimitWithTheRestStillPending) {
    TestDevice device;
    device.Raw().SetState("clock", "2026-12-14 09:00:00");
    SYSTEMTIME at{2026, 12, 1, 14, 10, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        at.wMinute = static_cast<WORD>(i);
        // The program does not exist, yet its runs count as fired.
        ASSERT_NE(SchedulePendingRun(device.Raw(), 0, at, u"NoSuchProgram", u"x"), 0u);
    }
    FiringResult result = FireDueRuns(device.Raw(), *ToFileTime(SYSTEMTIME{2026, 12, 1, 14, 11, 0, 0, 0}), true, 3);
    EXPECT_EQ(result.fired, 3);
    EXPECT_TRUE(result.limitReached);
    EXPECT_EQ(PendingRuns(device.Raw()).size(), 2u);
    EXPECT_EQ(FormatDeviceTime(DeviceLocalTime(device.Raw())), "2026-12-14 10:02:00");  // the last one fired
    result = FireDueRuns(device.Raw(), *ToFileTime(SYSTEMTIME{2026, 12, 1, 14, 11, 0, 0, 0}), true, 2);
    EXPECT_EQ(result.fired, 2);
    // Firing exactly as many as the limit allows does not count as reaching it when nothing due is
    // left.
    EXPECT_FALSE(result.limitReached);
}
