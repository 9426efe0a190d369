// The settings program's start against the floor of a program that shows
// an empty dialog on the same dialog machinery, measured side by side in
// one run; the figures are medians and their ratios:
//   TriluneOptions, from its start until its page is shown and idle (with
//     no action queued the page closes as soon as it waits for one), on a
//     store of 5 profiles and on one of all 998, against
//   dialog-floor, the page's template shown as an empty dialog: full
//     screen, Done button, menu bar and re-layout, nothing from the store.
// Both run headless, as the device starts programs, on the same device.
//
// Then the notification dialog's opening, which copies every event into
// every profile, against writing the same copies straight (see
// notification_opening.h), in half as many rounds: one opening with 500
// events takes about a second.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "bench/comparison_table.h"
#include "bench/notification_opening.h"
#include "bench/program_run.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "device/core/device_ports.h"

using namespace platform;

namespace {

void Fail(const std::string& why) {
    std::fprintf(stderr, "options-bench: %s\n", why.c_str());
    std::exit(1);
}

// Profiles 6 to 998 beside the default store's, each a whole profile.
void FillEverySlot(const std::string& folder) {
    DevicePorts ports(folder, u"\\Windows\\OptionsBench.exe");
    if (!ports.Attached()) Fail("cannot attach to the device");
    RegistryChanges changes;
    for (ProfileNumber profile = 6; profile <= store::kLastUserProfile; ++profile) {
        SettingsKey key(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(profile)));
        WString name(u"Profile ");
        name += ProfileKeyName(profile).View();
        key.WriteString(store::kName, name.c_str());
        key.WriteString(store::kRingerType, u"Ring");
        key.WriteString(store::kScript, u"apw3r");
        key.WriteString(store::kRingTone, u"Ring1.wav");
        for (const char16_t* level : {store::kRing, store::kSystem, store::kInCall}) key.WriteDword(level, 3);
        key.WriteDword(store::kBTMode, store::kBluetoothLeave);
        key.WriteDword(store::kBTHSMode, 0);
        key.WriteDword(store::kFlightMode, 0);
        key.WriteDword(store::kBacklight, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    if (rounds < 3) rounds = 3;
    std::string bin = TRILUNE_BIN_DIR;
    std::string few = MakeBenchDevice("trilune-options-bench-5", bin);
    std::string all = MakeBenchDevice("trilune-options-bench-998", bin);
    FillEverySlot(all);

    auto options = [&](const std::string& device) { return [&bin, device] { RunProgram(bin + "/TriluneOptions", {}, device); }; };
    auto floor = [&](const std::string& device) { return [&bin, device] { RunProgram(bin + "/dialog-floor", {}, device); }; };
    std::vector<Comparison> comparisons = {
        {"TriluneOptions shown and idle, 5 profiles", "an empty dialog shown and idle", options(few), floor(few),
         true, 1, {}, {}, 1.3},
        {"TriluneOptions shown and idle, 998 profiles", "an empty dialog shown and idle", options(all), floor(all),
         true, 1, {}, {}, 2.0},
    };
    RunComparisons(comparisons, rounds);
    PrintComparisons(comparisons);

    CompareNotificationOpening(MakeBenchDevice("trilune-options-bench-notifications", bin), std::max(3, rounds / 2));
    return 0;
}
