// Shortcuts and file removal on the device's file system. Journal:
// "file.shortcut" (shortcut, target, result), "file.delete" (path, result).
#include <filesystem>
#include <fstream>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/simulated_ports.h"
#include "device/files/device_files.h"
#include "device/files/shortcut_files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The platform's longest path, in characters.
constexpr std::size_t kMaxPath = 260;

class SimulatedShortcuts final : public ShortcutsPort {
public:
    explicit SimulatedShortcuts(Device& device) : device_(device) {}

    bool SHCreateShortcut(const WideText& shortcut, const WideText& target) override {
        bool made = Make(shortcut, target);
        device_.Journal("file.shortcut", {{"shortcut", JsonString(ToUtf8(shortcut))},
                                          {"target", JsonString(ToUtf8(target))},
                                          {"result", made ? "true" : "false"}});
        return made;
    }

    bool DeleteFileW(const WideText& path) override {
        auto file = FindDeviceFile(device_, path);
        std::error_code ec;
        bool removed = file && fs::is_regular_file(*file, ec) && fs::remove(*file, ec);
        device_.Journal("file.delete", {{"path", JsonString(ToUtf8(path))}, {"result", removed ? "true" : "false"}});
        return removed;
    }

private:
    bool Make(const WideText& shortcut, const WideText& target) {
        if (target.empty() || target.size() > kMaxPath || shortcut.size() > kMaxPath) return false;
        if (FindDeviceFile(device_, shortcut)) return false;
        auto path = MakeDeviceFilePath(device_, shortcut);
        if (!path) return false;
        std::ofstream out(*path, std::ios::binary | std::ios::trunc);
        out << ShortcutText(target);
        return static_cast<bool>(out);
    }

    Device& device_;
};

}  // namespace

std::unique_ptr<ShortcutsPort> MakeSimulatedShortcuts(Device& device) {
    return std::make_unique<SimulatedShortcuts>(device);
}
