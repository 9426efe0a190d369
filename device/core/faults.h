// Faults of the simulated radios and services, kept in the device state as
// "fault.<name>" so that tests and people can reproduce them. A fault is on
// when its state item is present and not empty; some carry a value (an
// error code to return).
#pragma once

#include <optional>
#include <string>

class Device;

struct FaultInfo {
    const char* name;
    const char* valueHelp;  // null: takes no value
    const char* description;
};

// Every fault the device knows, for checking and for --help.
extern const FaultInfo kFaults[];
extern const std::size_t kFaultCount;

bool FaultOn(const Device& device, const char* name);
// The fault's value as a number (decimal or 0x hex); nothing when it is off.
std::optional<unsigned long> FaultCode(const Device& device, const char* name);
