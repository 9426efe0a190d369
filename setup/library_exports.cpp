// TriluneSetup's exports, under the C names the package installer looks up.
// Only the parent window is used: it owns the library's message boxes.
#include <type_traits>

#include "platform/setup_library.h"
#include "setup/setup_entries.h"

using namespace platform;

extern "C" {

__attribute__((visibility("default"))) int Install_Exit(HWND parent, const WideText&, WORD, WORD, WORD, WORD, WORD) {
    return setup::InstallExit(parent);
}

__attribute__((visibility("default"))) int Install_Init(HWND parent, bool, bool, const WideText&) {
    return setup::InstallInit(parent);
}

__attribute__((visibility("default"))) int Uninstall_Exit(HWND parent) { return setup::UninstallExit(parent); }

__attribute__((visibility("default"))) int Uninstall_Init(HWND parent, const WideText&) {
    return setup::UninstallInit(parent);
}

}  // extern "C"

// The installer calls through these pointer types; a change of a signature
// shows here.
static_assert(std::is_same_v<decltype(&Install_Init), InstallInitFn>);
static_assert(std::is_same_v<decltype(&Install_Exit), InstallExitFn>);
static_assert(std::is_same_v<decltype(&Uninstall_Init), UninstallInitFn>);
static_assert(std::is_same_v<decltype(&Uninstall_Exit), UninstallExitFn>);
