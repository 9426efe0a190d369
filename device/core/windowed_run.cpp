#include "device/core/windowed_run.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool WindowedRun() {
    const char* value = std::getenv(kWindowedVariable);
    return value && *value && std::strcmp(value, "0") != 0;
}

bool CanShowWindows() { return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }
