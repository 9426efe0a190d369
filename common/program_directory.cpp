#include "common/program_directory.h"

#include <string_view>

#include "platform/processes.h"

namespace {

// The platform fills a buffer of this many characters, terminator included.
constexpr std::size_t kModulePathChars = 260;

}  // namespace

WString ProgramDirectory(const char16_t* programFileName) {
    platform::WideText path = platform::Processes().GetModuleFileNameW();
    if (path.size() >= kModulePathChars) path.resize(kModulePathChars - 1);
    // The name is not looked for: as many characters as it has go, and the
    // separator before them. A path shorter than that leaves nothing.
    std::size_t cut = std::u16string_view(programFileName).size() + 1;
    return WString(path.size() > cut ? path.substr(0, path.size() - cut) : platform::WideText());
}
