// A package's _setup.xml as the package installer reads it: any bytes give
// a plan or a one-line refusal, and every path of a plan lies on the device.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/packages/setup_document.h"

namespace {

bool OnDevice(const std::u16string& path) {
    if (path.empty() || path[0] != u'\\' || path.find_first_of(u"/:") != std::u16string::npos) return false;
    // Only the names "." and ".." step out of a folder; "...A" is a name.
    for (std::size_t at = 1; at <= path.size();) {
        std::size_t end = std::min(path.find(u'\\', at), path.size());
        std::u16string_view part(path.data() + at, end - at);
        if (part == u"." || part == u"..") return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto plan = ReadSetupDocument(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!plan) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // a refusal says why, in one line
        return 0;
    }
    if (!OnDevice(plan->installDir)) __builtin_trap();
    for (const auto& folder : plan->folders) {
        if (!OnDevice(folder)) __builtin_trap();
    }
    for (const auto& file : plan->files) {
        if (!OnDevice(file.devicePath)) __builtin_trap();
    }
    for (const auto& shortcut : plan->shortcuts) {
        if (!OnDevice(shortcut.devicePath) || !OnDevice(shortcut.target)) __builtin_trap();
    }
    for (const auto& value : plan->values) {
        if (value.root != platform::HKEY_LOCAL_MACHINE && value.root != platform::HKEY_CURRENT_USER) __builtin_trap();
    }
    return 0;
}
