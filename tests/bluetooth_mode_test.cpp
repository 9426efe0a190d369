// The Bluetooth radio's mode as programs read it: whatever set it last,
// this program, another one or the person at the device.
#include <gtest/gtest.h>

#include "platform/bluetooth.h"
#include "test_device.h"

using namespace platform;

namespace {

// The mode BthGetMode reports, or nothing when the call fails.
std::optional<DWORD> Mode() {
    DWORD mode = 0xDEAD;
    if (Bluetooth().BthGetMode(&mode) != 0) return std::nullopt;
    return mode;
}

TEST(BluetoothMode, FollowsTheRadio) {
    TestDevice device;
    device.Attach();
    EXPECT_EQ(Mode(), BTH_POWER_OFF);  // a new phone's radio
    for (DWORD mode : {BTH_DISCOVERABLE, BTH_CONNECTABLE, BTH_POWER_OFF, BTH_CONNECTABLE}) {
        ASSERT_EQ(Bluetooth().BthSetMode(mode), 0);
        EXPECT_EQ(Mode(), mode);
    }
    // A mode the radio does not have changes nothing.
    EXPECT_NE(Bluetooth().BthSetMode(3), 0);
    EXPECT_EQ(Mode(), BTH_CONNECTABLE);
    // Set from outside this program: read afresh at each call.
    ASSERT_EQ(device.Cli({"state", "set", "bluetooth.mode", "2"}), 0);
    EXPECT_EQ(Mode(), BTH_DISCOVERABLE);
    // A phone without Bluetooth answers no mode, and keeps none it was asked for.
    ASSERT_EQ(device.Cli({"fault", "set", "bluetooth"}), 0);
    EXPECT_FALSE(Mode().has_value());
    EXPECT_NE(Bluetooth().BthSetMode(BTH_POWER_OFF), 0);
    ASSERT_EQ(device.Cli({"fault", "clear", "bluetooth"}), 0);
    EXPECT_EQ(Mode(), BTH_DISCOVERABLE);
}

TEST(BluetoothMode, NoDeviceNoMode) { EXPECT_FALSE(Mode().has_value()); }

}  // namespace
