// Slot and null implementation of the file search port: without a
// platform there are no files, so every search finds no folder.
#include "platform/file_search.h"

#include "platform/port_slot.h"

namespace platform {
namespace {

class NullFileSearch final : public FileSearchPort {
public:
    HANDLE FindFirstFileW(const WideText&, WIN32_FIND_DATAW*) override { return INVALID_HANDLE_VALUE; }
    bool FindNextFileW(HANDLE, WIN32_FIND_DATAW*) override { return false; }
    bool FindClose(HANDLE) override { return false; }
    LONG GetLastError() override { return kErrorPathNotFound; }
};

PortSlot<FileSearchPort, NullFileSearch> slot;

}  // namespace

FileSearchPort& FileSearch() { return slot.Get(); }
void InstallFileSearch(FileSearchPort* port) { slot.Install(port); }

}  // namespace platform
