#include "today/companion.h"

#include "common/profile_state.h"
#include "common/program_directory.h"
#include "platform/processes.h"
#include "today/item_state.h"
#include "today/plugin_directory.h"

WString ItemDirectory() {
    return PluginDirectory(WString(ModulePath(Item().moduleInstance)));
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
