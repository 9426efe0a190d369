#include "looping_cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "device/processes/program_wake.h"
#include "device/ui/ui_ports.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;

void PumpMessages() {
    MSG message;
    while (Windows().PeekMessageW(&message, kNoWindow, 0, 0)) Windows().DispatchMessageW(message);
}

void CliWhileLooping(TestDevice& device, const std::vector<std::string>& args) {
    std::atomic<bool> done = false;
    int code = -1;
    std::string err;
    std::thread cli([&]() {
        code = device.Cli(args, nullptr, &err);
        done = true;
        WakeProgram(device.Raw(), getpid());
    });
    WindowManager& windows = *CurrentUiPorts()->windows;
    while (!done) {
        PumpMessages();
        if (!done) windows.WaitForMessages(-1);
    }
    cli.join();
    ASSERT_EQ(code, 0) << err;
}
