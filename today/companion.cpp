#include "today/companion.h"

#include "common/profile_state.h"
#include "platform/processes.h"
#include "today/item_state.h"
#include "today/plugin_directory.h"

namespace {

// The platform fills a buffer of this many characters, terminator included.
constexpr std::size_t kModulePathChars = 260;

}  // namespace

WString ItemDirectory() {
    platform::WideText path = platform::Processes().GetModuleFileNameW(Item().moduleInstance);
    if (path.size() >= kModulePathChars) path.resize(kModulePathChars - 1);
    return PluginDirectory(WString(path));
}

void StartCompanion(Companion program) {
    const char16_t* name = program == Companion::Popup ? u"\\TrilunePopup.exe" : u"\\TriluneOptions.exe";
    WString path = ItemDirectory();
    path += name;
    platform::Processes().CreateProcessW(path.Text(), u"");
}

void LaunchItemEngine(ProfileNumber profile) {
    LaunchEngine(profile);
    Item().lastProfile = profile;
}
