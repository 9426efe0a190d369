// tray list|tap|hold: the icons of the notification area.
#include <cstdio>

#include "device/cli/cli.h"
#include "device/processes/device_processes.h"
#include "device/shell/notify_icons.h"

namespace {

// For the owner to take the tap, as for a program to take a timer's tick.
constexpr int kAnswerMs = 10000;
constexpr int kSettleMs = 30000;

int List(Device& device) {
    for (const NotifyIcon& icon : NotifyIconsShown(device)) {
        std::printf("%s\t%u\t%d\n", icon.program.c_str(), icon.id, icon.icon);
    }
    return 0;
}

// Waits for the owner to handle the tap, then for the programs it started.
int Tap(Device& device, const std::string& idText, bool hold) {
    unsigned long id = Number(idText, "icon identifier");
    auto icon = FindNotifyIcon(device, static_cast<platform::UINT>(id));
    if (!icon) Die(1, "no icon " + idText + " in the notification area");
    RunningPrograms before = ProgramsRunning(device);
    long long post = TapNotifyIcon(device, *icon, hold);
    if (!post) Die(1, "icon " + idText + " takes no taps");
    if (!AwaitNotifyTap(device, post, kAnswerMs)) Die(1, "the owner of icon " + idText + " did not take the tap");
    if (!SettleProgramsStartedSince(device, before, kSettleMs)) Die(1, "programs started by the tap still run");
    return 0;
}

int Tray(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "tray list | tap ID | hold ID");
    if (args[0] == "list") {
        Expect(args.size() == 1, "tray list");
        auto device = OpenDevice(folder);
        return List(*device);
    }
    if (args[0] == "tap" || args[0] == "hold") {
        Expect(args.size() == 2, "tray " + args[0] + " ID");
        auto device = OpenDevice(folder);
        return Tap(*device, args[1], args[0] == "hold");
    }
    Usage("unknown tray command: " + args[0]);
}

}  // namespace

TRILUNE_CLI_COMMAND(Tray, "tray", 85, R"(  tray list                the icons of the notification area in the order they
                           were added, one per line: PROGRAM<TAB>ID<TAB>ICON
                           (the owner's device path, the icon's identifier, the
                           resource number of its picture, 0 for none)
  tray tap ID              tap the icon ID (the latest added of that number):
                           its callback message goes to the owner window (ID,
                           WM_LBUTTONDOWN); returns once the owner has handled
                           it and the programs it started have ended
  tray hold ID             the same with the stylus held: the owner's gesture
                           question (SHRecognizeGesture) answers a hold
        The journal keeps icons added, changed and removed ("tray.add",
        "tray.modify", "tray.delete": id, icon, callback) and taps ("tray.tap":
        program, id, gesture tap or hold).
)", Tray);
