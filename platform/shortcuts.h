// Shortcut port: the files that make a program start from a folder of the
// shell's (the StartUp folder at every device start).
//
// Calls: SHCreateShortcut (makes the shortcut file `shortcut` that starts
// `target`: a program's path, in double quotes when arguments follow it;
// an existing file is left as it is and the call fails), DeleteFileW
// (removes a file; a missing file or a folder is an error).
// Failure: false.
#pragma once

#include "platform/types.h"

namespace platform {

class ShortcutsPort {
public:
    virtual ~ShortcutsPort() = default;
    virtual bool SHCreateShortcut(const WideText& shortcut, const WideText& target) = 0;
    virtual bool DeleteFileW(const WideText& path) = 0;
};

ShortcutsPort& Shortcuts();
void InstallShortcuts(ShortcutsPort* port);

}  // namespace platform
