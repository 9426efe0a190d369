// The store holds the whole quick switch (QS Active, QSProfile, QSReset,
// the handle of the scheduled end under QSOff and its time under
// QSOffTime), because the engine ends it from its own process.
#include "today/quick_switch.h"

#include "common/profile_state.h"
#include "common/scheduled_runs.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "today/companion.h"

using namespace platform;

namespace {

// Profile numbers stop below the automatic profile's thousand; a missing
// QSProfile reads as NO_DEFAULT, above it, and so never comes back.
constexpr std::uint32_t kProfileLimit = 1000;

}  // namespace

void StartQuickSwitch(const SYSTEMTIME& end) {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    // The run of a quick switch this one replaces must not end it early.
    ClearStoredRun(root, store::kQSOff);
    StoreRunHandle(root, store::kQSOff, RegisterEngineRun(u"qsoff", end));
    StoreRunTime(root, store::kQSOffTime, end);
    root.WriteDword(store::kQSProfile, ReadCurrentProfile());
    root.WriteDword(store::kQSActive, 1);
}

void CancelQuickSwitch() {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    ClearStoredRun(root, store::kQSOff);
    root.WriteDword(store::kQSProfile, 0);
    root.WriteDword(store::kQSActive, 0);
    root.WriteDword(store::kQSReset, 0);
}

void CheckQuickSwitchReturn() {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    if (root.ReadDword(store::kQSActive, NO_DEFAULT) == 1) return;
    std::uint32_t profile = root.ReadDword(store::kQSProfile, NO_DEFAULT);
    if (profile >= kProfileLimit) return;
    // Only the engine's end of a quick switch sets QSReset; a missing one
    // (NO_DEFAULT) means no end is waiting, not that one is.
    std::uint32_t reset = root.ReadDword(store::kQSReset, NO_DEFAULT);
    if (reset == 0 || reset == NO_DEFAULT) return;
    root.WriteDword(store::kQSReset, 0);
    LaunchItemEngine(profile);
}
