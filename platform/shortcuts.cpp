#include "platform/shortcuts.h"

#include "platform/port_slot.h"

namespace platform {

namespace {

// No file system: nothing is made, nothing removed.
class NullShortcuts final : public ShortcutsPort {
public:
    bool SHCreateShortcut(const WideText&, const WideText&) override { return false; }
    bool DeleteFileW(const WideText&) override { return false; }
};

PortSlot<ShortcutsPort, NullShortcuts> slot;

}  // namespace

ShortcutsPort& Shortcuts() { return slot.Get(); }
void InstallShortcuts(ShortcutsPort* port) { slot.Install(port); }

}  // namespace platform
