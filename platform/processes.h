// Processes port.
//
// Calls: CreateProcessW (start a program by application name with a command
// line, without waiting), GetModuleFileNameW (the running program's own
// path on the device; with a module handle, the device path that module,
// the program or a library it loaded, was loaded from; empty for a handle
// that names no module).
//
// A bare application name is looked for in the device's \Windows first, then
// in the starting program's folder. A start that fails returns false.
#pragma once

#include "platform/resources.h"
#include "platform/types.h"

namespace platform {

class ProcessesPort {
public:
    virtual ~ProcessesPort() = default;
    virtual bool CreateProcessW(const WideText& applicationName, const WideText& commandLine) = 0;
    virtual WideText GetModuleFileNameW() = 0;
    virtual WideText GetModuleFileNameW(HINSTANCE module) = 0;
};

ProcessesPort& Processes();
void InstallProcesses(ProcessesPort* port);

}  // namespace platform
