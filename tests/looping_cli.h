// Runs trilune-device on a test's device while this process takes its
// messages, as a program on the device does: a clock move then reaches the
// timers of this process's windows.
#pragma once

#include <string>
#include <vector>

class TestDevice;

// Hands out every message there is now.
void PumpMessages();
// Returns once the command ended; fails the test when it did not succeed.
void CliWhileLooping(TestDevice& device, const std::vector<std::string>& args);
