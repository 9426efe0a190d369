// The Today item against the floor of the work it cannot avoid, measured
// side by side in one run; the figures are medians and their ratios:
//   state poll: one tick of the item's poll timer (timer 2) when nothing
//     changed, against the same registry reads made straight through the
//     registry port (taken down from a tick, so the floor follows the tick);
//   paint: one WM_PAINT of the icon-button layout with names below, through
//     the device's Qt drawing backend, against drawing the same images and
//     texts straight with that backend in a paint of the same window; and
//     against that drawing together with the registry reads of a paint
//     made straight, which shows what the paint costs beyond both.
//   tap: `trilune-device today tap` on a slot of the item in the device's
//     resident shell until the profile is applied (the command returns
//     when the engine it started has ended and the item has repainted),
//     against `trilune-device run TriluneAuto.exe N` alone; each switches
//     the profile, between those of slots 3 and 4.
// It also counts the store's write transactions that one message changing
// nothing causes (a poll tick, a paint, a refresh query); the goal is none.
//
// The item runs in this process under a small Today screen of the
// benchmark's own, as the shell runs it. The program runs come after the
// messages, so that every message is timed with nothing changed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "bench/comparison_table.h"
#include "bench/program_run.h"
#include "bench/registry_replay.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "device/core/device.h"
#include "device/core/device_ports.h"
#include "device/core/sqlite_db.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "device/resources/resource_image.h"
#include "device/resources/simulated_resources.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/today.h"
#include "platform/windows.h"
#include "today/item_geometry.h"
#include "today/item_state.h"
#include "today/item_timers.h"
#include "today/module_entry.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr COLORREF kTodayText = RGB(0, 0, 0);
constexpr int kMessageBatch = 50;
constexpr UINT kNameFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

// The item's Today screen: it answers the colours and draws no background.
HWND MakeTodayScreen() {
    WNDCLASS screenClass;
    screenClass.lpszClassName = u"TodayBenchScreen";
    screenClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == TODAYM_GETCOLOR) return kTodayText;
        if (message == TODAYM_DRAWWATERMARK) return 1;
        return Windows().DefWindowProcW(window, message, wParam, lParam);
    };
    Windows().RegisterClassW(screenClass);
    return Windows().CreateWindowExW(0, u"TodayBenchScreen", u"Desktop", 0, 0, 0, 240, 320, kNoWindow, kNoModule, 0);
}

// The write transactions that `message` to the item causes.
std::uint64_t WritesOf(Device& device, const std::function<void()>& message) {
    std::uint64_t before = device.WriteTransactions();
    message();
    return device.WriteTransactions() - before;
}

void Fail(const std::string& why) {
    std::fprintf(stderr, "today-bench: %s\n", why.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 41;
    if (rounds < 3) rounds = 3;
    std::string bin = TRILUNE_BIN_DIR;
    fs::path folder = MakeBenchDevice("trilune-today-bench", bin);

    DevicePorts ports(folder.string(), u"\\Windows\\TodayBench.exe");
    if (!ports.Attached()) Fail("cannot attach to the device");
    Device& device = *ports.GetDevice();
    // The device's own init places the skins already; the bench draws the
    // one of this tree whatever init placed.
    auto skin = MakeDeviceFilePath(device, u"\\Windows\\TriluneDefault.bmp");
    std::error_code copied;
    if (!skin || !fs::copy_file(fs::path(TRILUNE_SOURCE_DIR) / "art/skins/TriluneDefault.bmp", *skin,
                                fs::copy_options::overwrite_existing, copied)) {
        Fail("cannot place the button skin");
    }
    {
        // The icon-button layout with the names below the buttons.
        SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
        root.WriteDword(store::kSelMode, 2);
        root.WriteDword(store::kDisplayNames, 1);
        for (int k = 1; k <= 5; ++k) root.WriteDword(store::kSlotNames[k - 1], static_cast<DWORD>(k));
    }
    auto image = ResourceImage::Load(bin + "/Trilune.res");
    if (!image) Fail("cannot read Trilune.res");
    HINSTANCE module = ports.Resources()->AddModule(image);
    NameModule(module, u"\\Windows\\Trilune.dll");
    HWND today = MakeTodayScreen();
    if (!AttachItemModule(module)) Fail("the item's module does not attach");
    TODAYLISTITEM record;
    record.szName = u"Trilune";
    HWND item = InitializeItem(&record, today);
    if (!item) Fail("the item made no window");
    SettlePrograms(device, 15000);

    // Lay the item out as the shell does: a paint stores the height its
    // skins need, the refresh query hands it over, the item gets that height.
    auto paint = [item] { Windows().SendMessageW(item, WM_PAINT, 0, 0); };
    auto tick = [item] { Windows().SendMessageW(item, WM_TIMER, kPollTimer, 0); };
    auto refresh = [item, &record] {
        Windows().SendMessageW(item, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record), 0);
    };
    paint();
    refresh();
    Dialogs().MoveWindow(item, 0, 0, 240, static_cast<int>(record.cyp));
    paint();
    refresh();
    tick();

    // The reads of one tick, made again straight through the port.
    RegistryPort& registry = Registry();
    RegistryRecorder tickReads(registry);
    tickReads.Record(tick);
    // And those of one paint, to show what share of a paint they are.
    RegistryRecorder paintReads(registry);
    paintReads.Record(paint);

    // The same pictures and names the item draws, drawn straight.
    DrawingPort& drawing = Drawing();
    const ItemState& state = Item();
    int height = static_cast<int>(record.cyp);
    LOGFONT description = drawing.SystemFont();
    description.height = 11;
    HFONT normal = drawing.CreateFontIndirectW(description);
    description.weight = 700;
    HFONT bold = drawing.CreateFontIndirectW(description);
    std::vector<WString> names;
    ProfileNumber current = ReadCurrentProfile();
    int currentSlot = 0;
    for (int k = 1; k <= 5; ++k) {
        SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
        ProfileNumber profile = root.ReadDword(store::kSlotNames[k - 1], NO_DEFAULT);
        if (profile == current) currentSlot = k;
        SettingsKey key(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(profile)));
        names.push_back(key.ReadString(store::kName, nullptr));
    }
    auto drawStraight = [&] {
        RECT paintRect;
        HDC dc = drawing.BeginPaint(item, &paintRect);
        drawing.SetBkMode(dc, TRANSPARENT);
        drawing.SetTextColor(dc, kTodayText);
        HGDIOBJ previous = drawing.SelectObject(dc, normal);
        for (int k = 1; k <= 5; ++k) {
            drawing.ImageList_Draw(state.buttonList, 2 * (k - 1) + (k == currentSlot ? 0 : 1), dc, item::kSlotLeft[k - 1], 2,
                                   ILD_TRANSPARENT);
        }
        for (int k = 1; k <= 5; ++k) {
            drawing.SelectObject(dc, k == currentSlot ? bold : normal);
            RECT rect{item::kSlotLeft[k - 1], height - 22, item::kSlotLeft[k - 1] + item::kSlotWidth, height - 4};
            drawing.DrawTextW(dc, names[k - 1].Text(), &rect, kNameFormat);
        }
        drawing.SelectObject(dc, normal);
        drawing.ImageList_Draw(state.appList, state.indicatorIndex, dc, 0, 2, ILD_TRANSPARENT);
        drawing.ImageList_Draw(state.syncList, state.autoModeIndex, dc, 220, 2, ILD_TRANSPARENT);
        drawing.SelectObject(dc, previous);
        drawing.EndPaint(item, dc);
    };

    std::vector<Comparison> comparisons = {
        {"state poll tick", "its registry reads", tick, [&] { tickReads.Replay(registry); }, true, kMessageBatch, {}, {}},
        {"paint, icon buttons with names", "the same drawn straight", paint, drawStraight, true, kMessageBatch, {}, {}},
        // What the paint adds to the reads it must make at every paint and
        // the drawing: its own overhead.
        {"paint, icon buttons with names", "the same drawn straight with its reads made straight", paint,
         [&] {
             paintReads.Replay(registry);
             drawStraight();
         },
         false, kMessageBatch, {}, {}},
        // What the paint would cost if its reads shared one snapshot of the
        // store: the same paint inside one read transaction of this
        // process's connection (a paint that changes nothing writes nothing).
        // Inside a transaction the store answers every read itself, none
        // from the reads kept since the last commit.
        {"paint, its reads in one read transaction", "the same drawn straight",
         [&] {
             Exec(device.Db(), "BEGIN");
             paint();
             Exec(device.Db(), "COMMIT");
         },
         drawStraight, false, kMessageBatch, {}, {}},
    };
    RunComparisons(comparisons, rounds);

    std::printf("rounds: %d, messages timed %d at a time; item height %d\n", rounds, kMessageBatch, height);
    std::printf("a tick reads: %s\n", tickReads.Summary().c_str());
    std::printf("a paint reads: %s\n", paintReads.Summary().c_str());
    PrintComparisons(comparisons);
    struct Message {
        const char* name;
        std::function<void()> send;
    };
    const Message messages[] = {{"state poll tick", tick}, {"paint", paint}, {"refresh query", refresh}};
    std::uint64_t writes = 0;
    for (const Message& m : messages) {
        std::uint64_t caused = WritesOf(device, m.send);
        writes += caused;
        std::printf("store write transactions of one %s that changes nothing: %llu\n", m.name,
                    static_cast<unsigned long long>(caused));
    }
    std::printf("store writes (goal 0): %s\n", writes == 0 ? "met" : "NOT met");

    // A tap through the resident shell against the engine alone. Each run
    // applies whichever of profiles 3 and 4 the run before did not (slot k
    // holds profile k), so that every run switches. The engine alone
    // applies a profile without recording it as Current; a tap records it.
    std::string cli = bin + "/trilune-device";
    RunProgram(cli, {"shell", "start"}, folder.string());
    ProfileNumber applied = ReadCurrentProfile();
    int tapsUnapplied = 0;
    auto next = [&applied] { return applied = applied == 3 ? 4 : 3; };
    std::vector<Comparison> programs = {
        {"today tap on a slot, until applied", "trilune-device run TriluneAuto.exe N alone",
         [&] {
             ProfileNumber profile = next();
             std::string x = std::to_string(item::kSlotLeft[profile - 1] + item::kSlotWidth / 2);
             RunProgram(cli, {"today", "tap", x, "10"}, folder.string());
             if (ReadCurrentProfile() != profile) ++tapsUnapplied;
         },
         [&] { RunProgram(cli, {"run", "TriluneAuto.exe", std::to_string(next())}, folder.string()); }, true, 1},
    };
    RunComparisons(programs, rounds);
    RunProgram(cli, {"shell", "stop"}, folder.string());
    if (tapsUnapplied > 0) Fail(std::to_string(tapsUnapplied) + " taps left Current other than the slot's profile");
    std::printf("program runs, one at a time, each switching between profiles 3 and 4:\n");
    PrintComparisons(programs);

    drawing.DeleteObject(normal);
    drawing.DeleteObject(bold);
    Windows().DestroyWindow(item);
    DetachItemModule();
    NameModule(module, u"");
    Windows().DestroyWindow(today);
    SettlePrograms(device, 15000);
    fs::remove_all(folder);
    return 0;
}
