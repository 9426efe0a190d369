// The notification dialog's opening against the floor of the writes it
// cannot avoid, medians side by side with their ratios:
//   opening: the dialog run as the setup page runs it (it lists the device's
//     events, copies every event into each of 20 profiles that lack it,
//     lists the sounds and shows the first event) and closed at once, on a
//     device with 30 and with 500 events, against writing the same copies
//     (Options, Wave, Default of every event in every profile) straight
//     through SettingsKey in one change of the store, as the copy makes them.
// Before each timed run the copies are taken away again, so that every run
// copies all of them. The opening with every copy in place is printed too:
// the dialog's own cost beside the copy.
//
// It also counts the store's write transactions of the copy when every
// profile already holds every event (the goal is none), and of the whole
// opening then (the device's journal of the dialog's showing and closing
// counts there too).
//
// The dialog runs in this process on the device's headless ui ports and the
// settings program's own resources, as in TriluneDialogHost.
#include "bench/notification_opening.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/comparison_table.h"
#include "bench/median.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "device/core/device.h"
#include "device/core/device_ports.h"
#include "options/notification_events.h"
#include "options/notification_setup_dialog.h"
#include "platform/message_box.h"
#include "platform/registry.h"

using namespace platform;

namespace {

constexpr int kProfiles = 20;

void Fail(const std::string& why) {
    std::fprintf(stderr, "options-bench: %s\n", why.c_str());
    std::exit(1);
}

WString ProfilePath(int profile) {
    WString path(store::kRoot);
    path += u"\\";
    path += WString::Decimal(profile).View();
    return path;
}

WString EventName(int event) {
    char name[32];
    std::snprintf(name, sizeof name, "{BENCH-%04d}", event);
    return WString::FromUtf8(name);
}

// The device's events replaced by `events` of the bench's own, the
// profiles by 20 that hold a name only.
void SetUpStore(int events) {
    RegistryChanges changes;
    Registry().RegDeleteKeyW(HKEY_CURRENT_USER, store::kNotificationsKey);
    for (int i = 0; i < events; ++i) {
        WString path(store::kNotificationsKey);
        path += u"\\";
        path += EventName(i).View();
        SettingsKey event(HKEY_CURRENT_USER, path);
        WString name = WString::FromUtf8("Event " + std::to_string(i));
        event.WriteString(store::kDefault, name.c_str());
        event.WriteDword(store::kOptions, static_cast<std::uint32_t>(i % 32));
        event.WriteString(store::kWave, u"Notify");
    }
    Registry().RegDeleteKeyW(HKEY_LOCAL_MACHINE, store::kRoot);
    for (int p = 1; p <= kProfiles; ++p) {
        SettingsKey profile(HKEY_LOCAL_MACHINE, ProfilePath(p));
        profile.WriteString(store::kName, WString::FromUtf8("Profile " + std::to_string(p)).c_str());
    }
}

// Takes every profile's copies away again.
void DropCopies(int events) {
    RegistryChanges changes;
    for (int p = 1; p <= kProfiles; ++p) {
        SettingsKey profile(HKEY_LOCAL_MACHINE, ProfilePath(p));
        for (int i = 0; i < events; ++i) Registry().RegDeleteKeyW(profile.Handle(), EventName(i).View());
    }
}

// The floor: the copies written straight, the platform's values known.
void WriteCopiesStraight(int events) {
    RegistryChanges changes;
    for (int p = 1; p <= kProfiles; ++p) {
        for (int i = 0; i < events; ++i) {
            WString path = ProfilePath(p);
            path += u"\\";
            path += EventName(i).View();
            SettingsKey copy(HKEY_LOCAL_MACHINE, path);
            WString name = WString::FromUtf8("Event " + std::to_string(i));
            copy.WriteDword(store::kOptions, static_cast<std::uint32_t>(i % 32));
            copy.WriteString(store::kWave, u"Notify");
            copy.WriteString(store::kDefault, name.c_str());
        }
    }
}

double TimeMicros(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void CompareNotificationOpening(const std::string& folder, int rounds) {
    DevicePorts ports(folder, u"\\Windows\\TriluneOptions.exe");
    if (!ports.Attached()) Fail("cannot attach to the device");
    Device& device = *ports.GetDevice();

    std::printf("notification setup, %d profiles, %d rounds:\n", kProfiles, rounds);
    for (int events : {30, 500}) {
        SetUpStore(events);
        auto open = [] {
            // No ui actions queued: the dialog comes up and is closed at once.
            if (ShowNotificationSetup(kNoWindow, 1) != IDCANCEL) Fail("the dialog did not open and close");
        };
        std::string name = "opening with " + std::to_string(events) + " events";
        std::vector<Comparison> comparison = {
            {name.c_str(), "writing the copies straight", open, [events] { WriteCopiesStraight(events); }, true, 1,
             {}, {}, 1.5, [events] { DropCopies(events); }},
        };
        RunComparisons(comparison, rounds);
        PrintComparisons(comparison);

        // Every profile holds every event now: what the opening costs beside the copy.
        open();
        std::vector<double> nothingToCopy;
        for (int round = 0; round < rounds; ++round) nothingToCopy.push_back(TimeMicros(open));
        std::printf("  opening with every copy in place: median %.0f us\n", Median(nothingToCopy));
        std::uint64_t before = device.WriteTransactions();
        ListEventsCopyingIntoProfiles();
        std::uint64_t copyWrites = device.WriteTransactions() - before;
        before = device.WriteTransactions();
        open();
        std::uint64_t openWrites = device.WriteTransactions() - before;
        std::printf("  with every copy in place: the copy's write transactions %llu (goal 0): %s; the whole opening's "
                    "%llu (the journal of the dialog shown and closed)\n",
                    static_cast<unsigned long long>(copyWrites), copyWrites == 0 ? "met" : "NOT met",
                    static_cast<unsigned long long>(openWrites));
    }
}
