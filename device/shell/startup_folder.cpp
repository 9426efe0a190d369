#include "device/shell/startup_folder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/files/device_files.h"
#include "device/files/shortcut_files.h"
#include "device/processes/device_processes.h"
#include "device/processes/program_wake.h"
#include "device/registry/registry_store.h"
#include "device/ui/window_table.h"
#include "platform/messages.h"

namespace fs = std::filesystem;

namespace {

// More than any shortcut holds: a larger file is read this far.
constexpr std::size_t kShortcutBytes = 4096;

struct Shortcut {
    std::string name;
    std::string hostPath;
};

std::vector<Shortcut> Shortcuts(Device& device) {
    std::vector<Shortcut> shortcuts;
    auto folder = FindDeviceFile(device, kStartUpFolder);
    if (!folder) return shortcuts;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(*folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        shortcuts.push_back(Shortcut{entry.path().filename().string(), entry.path().string()});
    }
    std::sort(shortcuts.begin(), shortcuts.end(), [](const Shortcut& a, const Shortcut& b) {
        return FoldName(FromUtf8(a.name)) < FoldName(FromUtf8(b.name));
    });
    return shortcuts;
}

std::string ReadStart(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(kShortcutBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Until the program ended or its first window answered a message posted
// behind whatever it had waiting.
void AwaitSettled(Device& device, long long pid, std::chrono::steady_clock::time_point deadline) {
    auto wake = ProgramWakeUp(device);
    WindowTable windows(device);
    long long post = 0;
    while (ProcessAlive(pid) && std::chrono::steady_clock::now() < deadline) {
        if (!post) {
            if (auto window = windows.FirstOfProgram(pid)) post = windows.PostForAnswer(window->handle, platform::WM_NULL, 0, 0);
        }
        if (post && windows.PostAnswered(post)) return;
        // A program not yet at its window is looked at again shortly.
        if (post) wake->Wait(200);
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

std::vector<std::string> RunStartUpFolder(Device& device, int settleMs) {
    std::vector<std::string> lines;
    std::vector<long long> started;
    for (const Shortcut& shortcut : Shortcuts(device)) {
        auto skip = [&](const std::string& reason) {
            device.Journal("startup.skip", {{"shortcut", JsonString(shortcut.name)}, {"reason", JsonString(reason)}});
            lines.push_back("skipped " + shortcut.name + ": " + reason);
        };
        std::string reason;
        auto target = ReadShortcut(ReadStart(shortcut.hostPath), &reason);
        if (!target) {
            skip(reason);
            continue;
        }
        auto program = FindProgram(device, target->program, u"");
        if (!program) {
            skip("no program " + ToUtf8(target->program));
            continue;
        }
        RunningPrograms before = ProgramsRunning(device);
        if (!StartProgram(device, *program, target->arguments, false, nullptr)) {
            skip("the start failed");
            continue;
        }
        device.Journal("startup.start", {{"shortcut", JsonString(shortcut.name)},
                                         {"program", JsonString(ToUtf8(program->devicePath))},
                                         {"arguments", JsonString(ToUtf8(target->arguments))}});
        lines.push_back("started " + shortcut.name + ": " + ToUtf8(program->devicePath));
        for (const auto& [pid, ticks] : ProgramsRunning(device)) {
            if (std::find(before.begin(), before.end(), std::make_pair(pid, ticks)) == before.end()) started.push_back(pid);
        }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settleMs);
    for (long long pid : started) AwaitSettled(device, pid, deadline);
    return lines;
}
