#include "popup/popup_commands.h"

#include "common/profile_state.h"
#include "common/program_directory.h"
#include "common/store_layout.h"

using namespace platform;

namespace {

constexpr const char16_t* kPopupFileName = u"TrilunePopup.exe";

}  // namespace

void SwitchToSlot(SettingsKey& root, int slot) {
    ProfileNumber profile = root.ReadDword(store::kSlotNames[slot - 1], NO_DEFAULT);
    LaunchEngine(profile);
    // A profile chosen by hand is the one automatic switching comes back to.
    RememberPrevious();
}

void ToggleSync() {
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    std::uint32_t active = autoState.ReadDword(store::kActive, NO_DEFAULT);
    // The Today item and the tray notice the flag at their next poll and
    // start or stop the calendar scans themselves.
    if (active == 0) autoState.WriteDword(store::kActive, 1);
    else if (active == 1) autoState.WriteDword(store::kActive, 0);
}

void StartOptions(HWND popup) { StartFromProgramDirectory(kPopupFileName, u"TriluneOptions.exe", popup); }
