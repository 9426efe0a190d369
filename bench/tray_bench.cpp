// The tray program against the floor of the work it cannot avoid, measured
// side by side in one run; the figures are medians and their ratios:
//   poll tick: one tick of the tray's poll timer (timer 2: the icon follows
//     the slots, automatic mode is followed) when nothing changed, against
//     the same registry reads made straight through the registry port
//     (taken down from a tick, so the floor follows the tick);
//   memory: the resident memory of a running TriluneTray (now and at its
//     peak, after a minute of device time of polls) against the peak of
//     TriluneAuto applying a profile, the program that runs for a moment
//     where the tray stays all day.
// It also counts the store's write transactions of a tick that changes
// nothing; the goal is none.
//
// The tick is timed on the tray's own code in this process, started as the
// program starts it (the same background ports, no window toolkit); the
// memory is that of the real program on the device.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_device.h"
#include "bench/comparison_table.h"
#include "bench/median.h"
#include "bench/program_run.h"
#include "bench/registry_replay.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "device/core/device.h"
#include "device/core/device_ports.h"
#include "device/processes/device_processes.h"
#include "platform/windows.h"
#include "tray/tray_start.h"
#include "tray/tray_state.h"
#include "tray/tray_window.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int kMessageBatch = 50;
constexpr int kSettleMs = 15000;

void Fail(const std::string& why) {
    std::fprintf(stderr, "tray-bench: %s\n", why.c_str());
    std::exit(1);
}

// "VmRSS" or "VmHWM" of a process, in KiB; 0 when it cannot be read.
long MemoryKb(long long pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

HWND RunningTray() { return Windows().FindWindowW(u"TriluneTray", u"TriluneTray"); }

// Starts TriluneTray on the device and waits for its window; its pid.
long long StartTray(Device& device) {
    auto program = FindProgram(device, u"TriluneTray.exe", u"");
    if (!program) Fail("TriluneTray is not on the device");
    RunningPrograms before = ProgramsRunning(device);
    if (!StartProgram(device, *program, u"", false, nullptr)) Fail("TriluneTray does not start");
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
    while (!RunningTray()) {
        if (std::chrono::steady_clock::now() >= until) Fail("TriluneTray made no window");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const auto& [pid, ticks] : ProgramsRunning(device)) {
        bool earlier = false;
        for (const auto& old : before) earlier = earlier || old.first == pid;
        if (!earlier) return pid;
    }
    Fail("TriluneTray is not among the running programs");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 41;
    if (rounds < 3) rounds = 3;
    std::string bin = TRILUNE_BIN_DIR;
    std::string cli = bin + "/trilune-device";
    fs::path folder = MakeBenchDevice("trilune-tray-bench", bin);

    DevicePorts ports(folder.string(), u"\\Windows\\TrayBench.exe");
    if (!ports.Attached()) Fail("cannot attach to the device");
    Device& device = *ports.GetDevice();
    {
        SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
        for (int k = 1; k <= 5; ++k) root.WriteDword(store::kSlotNames[k - 1], static_cast<DWORD>(k));
    }

    // Memory: the running tray after a minute of polls, against the engine's runs.
    long long trayPid = StartTray(device);
    RunProgram(cli, {"clock", "advance", "60s"}, folder.string());
    long trayRssKb = MemoryKb(trayPid, "VmRSS"), trayPeakKb = MemoryKb(trayPid, "VmHWM");
    if (trayRssKb == 0 || trayPeakKb == 0) Fail("cannot read the tray's memory");
    Windows().PostMessageW(RunningTray(), WM_CLOSE, 0, 0);
    if (!SettlePrograms(device, kSettleMs)) Fail("the tray did not end");
    std::vector<long> engineKb;
    for (int i = 0; i < rounds; ++i) engineKb.push_back(RunProgram(bin + "/TriluneAuto", {"3"}, folder.string()).maxRssKb);

    // The tick: the tray's own start in this process, its first poll acting
    // on automatic mode (and starting the engine), the polls after it
    // changing nothing.
    if (!OpenTray(kNoModule)) Fail("the tray's window cannot be made");
    auto tick = [] { Windows().SendMessageW(Tray().window, WM_TIMER, kPollTimer, 0); };
    tick();
    SettlePrograms(device, kSettleMs);
    tick();
    RegistryPort& registry = Registry();
    RegistryRecorder tickReads(registry);
    tickReads.Record(tick);

    std::vector<Comparison> comparisons = {
        {"tray poll tick", "its registry reads", tick, [&] { tickReads.Replay(registry); }, true, kMessageBatch},
    };
    RunComparisons(comparisons, rounds);
    std::uint64_t before = device.WriteTransactions();
    tick();
    std::uint64_t writes = device.WriteTransactions() - before;

    std::printf("rounds: %d, ticks timed %d at a time\n", rounds, kMessageBatch);
    std::printf("a tick reads: %s\n", tickReads.Summary().c_str());
    PrintComparisons(comparisons);
    std::printf("store write transactions of one tick that changes nothing: %llu (goal 0): %s\n",
                static_cast<unsigned long long>(writes), writes == 0 ? "met" : "NOT met");
    double engine = static_cast<double>(Median(engineKb));
    double ratio = trayPeakKb / engine;
    std::printf("TriluneTray after a minute of polls: resident %ld KiB, peak %ld KiB; TriluneAuto 3: peak median %ld "
                "KiB over %d runs\n",
                trayRssKb, trayPeakKb, Median(engineKb), rounds);
    std::printf("memory ratio, tray resident %.2f, tray peak %.2f (goal <= 1.5): %s\n", trayRssKb / engine, ratio,
                ratio <= 1.5 ? "met" : "NOT met");

    Windows().SendMessageW(Tray().window, WM_CLOSE, 0, 0);
    SettlePrograms(device, kSettleMs);
    fs::remove_all(folder);
    return 0;
}
