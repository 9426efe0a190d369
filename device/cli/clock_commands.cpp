// clock show|set|follow.
#include <cstdio>

#include "device/cli/cli.h"
#include "device/device_clock.h"

namespace {

int Clock(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "clock show | set TIME | follow");
    auto device = OpenDevice(folder);
    if (args[0] == "show") {
        Expect(args.size() == 1, "clock show");
        std::printf("%s %s\n", FormatDeviceTime(DeviceLocalTime(*device)).c_str(),
                    DeviceClockFollowsHost(*device) ? "follow" : "set");
        return 0;
    }
    if (args[0] == "set") {
        Expect(args.size() == 2, "clock set \"YYYY-MM-DD HH:MM[:SS]\"");
        auto time = ParseDeviceTime(args[1]);
        if (!time) Usage("bad time: " + args[1] + " (YYYY-MM-DD HH:MM[:SS])");
        if (!device->SetState("clock", FormatDeviceTime(*time))) Die(1, "cannot set the clock");
        return 0;
    }
    if (args[0] == "follow") {
        Expect(args.size() == 1, "clock follow");
        if (!device->SetState("clock", "follow")) Die(1, "cannot set the clock");
        return 0;
    }
    Usage("unknown clock command: " + args[0]);
}

}  // namespace

TRILUNE_CLI_COMMAND(Clock, "clock", 40, R"(  clock show               YYYY-MM-DD HH:MM:SS (follow|set)
  clock set "YYYY-MM-DD HH:MM[:SS]"   stop the clock at that time
  clock follow             let the clock follow the host's local time
)", Clock);
