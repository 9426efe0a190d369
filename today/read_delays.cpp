// Read once, when the component's window is made: a changed delay holds
// from its next window. A stored 0 would make a timer that never rests, so
// it stands for the default period, which is written back. Both are read
// without a default: a missing one stays missing and its 57072 ms become
// the period (the installer stores both). Any other number, however large,
// is the period as it stands.
#include "today/read_delays.h"

#include "common/settings_key.h"
#include "common/store_layout.h"

using namespace platform;

namespace {

constexpr std::uint32_t kDefaultAutoDelay = 15000;
constexpr std::uint32_t kDefaultSysDelay = 1000;

std::uint32_t ZeroStandsFor(SettingsKey& root, const char16_t* name, std::uint32_t read, std::uint32_t period) {
    if (read != 0) return read;
    root.WriteDword(name, period);
    return period;
}

}  // namespace

Delays ReadDelays() {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    std::uint32_t autoDelay = root.ReadDword(store::kAutoDelay, NO_DEFAULT);
    std::uint32_t sysDelay = root.ReadDword(store::kSysDelay, NO_DEFAULT);
    Delays delays;
    delays.autoDelay = ZeroStandsFor(root, store::kAutoDelay, autoDelay, kDefaultAutoDelay);
    delays.sysDelay = ZeroStandsFor(root, store::kSysDelay, sysDelay, kDefaultSysDelay);
    return delays;
}
