// The device's own secret behind data protection (device.key).
#pragma once

#include <string>

class Device;

// Why the device's key file cannot serve, in words; empty when it can (or
// when there is none yet: the first protection makes it).
std::string DeviceKeyProblem(const Device& device);

// Makes the crypto library ready on first use, once per process: most
// programs never protect or hash anything, and its start (CPU probes, the
// random source) is theirs to skip. False when it cannot start.
bool CryptoReady();
