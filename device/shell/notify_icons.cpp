#include "device/shell/notify_icons.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/sqlite_db.h"
#include "device/processes/device_processes.h"
#include "device/processes/program_wake.h"
#include "device/resources/icon_sources.h"
#include "device/ui/shell_calls.h"
#include "device/ui/window_table.h"
#include "platform/processes.h"

using namespace platform;

namespace {

// The platform keeps this many characters of a tip.
constexpr std::size_t kTipChars = 63;

// Devices made before the notification area get the table on first use.
bool EnsureTable(Device& device) {
    return Exec(device.Db(),
                "CREATE TABLE IF NOT EXISTS notify_icons(seq INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER NOT NULL, "
                "program TEXT NOT NULL, window INTEGER NOT NULL, id INTEGER NOT NULL, callback INTEGER NOT NULL, "
                "icon_module TEXT NOT NULL, icon INTEGER NOT NULL, tip TEXT NOT NULL, UNIQUE(window, id))");
}

#define ICON_COLUMNS "SELECT pid, program, window, id, callback, icon_module, icon, tip FROM notify_icons "

NotifyIcon RowToIcon(const Statement& row) {
    return NotifyIcon{row.Int(0),
                      row.Text(1),
                      static_cast<HWND>(row.Int(2)),
                      static_cast<UINT>(row.Int(3)),
                      static_cast<UINT>(row.Int(4)),
                      row.Text(5),
                      static_cast<int>(row.Int(6)),
                      row.Text(7)};
}

// The live icons that the query's rows name; rows of programs that ended
// are dropped.
std::vector<NotifyIcon> LiveIcons(Device& device, Statement& query) {
    std::vector<NotifyIcon> icons;
    std::vector<long long> ended;
    while (query.Step()) {
        NotifyIcon icon = RowToIcon(query);
        if (ProcessAlive(icon.pid)) icons.push_back(icon);
        else ended.push_back(icon.pid);
    }
    query.Reset();
    for (long long pid : ended) {
        Statement remove(device.Db(), "DELETE FROM notify_icons WHERE pid = ?");
        remove.Bind(1, pid).Run();
    }
    return icons;
}

std::optional<NotifyIcon> OwnIcon(Device& device, HWND window, UINT id) {
    Statement query(device.Db(), ICON_COLUMNS "WHERE window = ? AND id = ? AND pid = ?");
    query.Bind(1, window).Bind(2, id).Bind(3, getpid());
    if (!query.Step()) return std::nullopt;
    return RowToIcon(query);
}

class SimulatedNotifyIcons final : public NotifyIconsPort {
public:
    explicit SimulatedNotifyIcons(Device& device) : device_(device), windows_(device) {}
    ~SimulatedNotifyIcons() override {
        if (!EnsureTable(device_)) return;
        Statement remove(device_.Db(), "DELETE FROM notify_icons WHERE pid = ?");
        if (remove.Bind(1, getpid()).Run() && sqlite3_changes(device_.Db()) > 0) TellShell();
    }

    bool Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA& data) override {
        if (!EnsureTable(device_)) return false;
        // Only a window of the device's table can own an icon: the shell posts to it.
        auto owner = windows_.Get(data.hWnd);
        if (!owner || owner->pid != getpid()) return false;
        auto existing = OwnIcon(device_, data.hWnd, data.uID);
        switch (message) {
            case NIM_ADD: {
                if (existing) return false;
                NotifyIcon icon;
                icon.window = data.hWnd;
                icon.id = data.uID;
                Apply(data, &icon);
                Statement insert(device_.Db(),
                                 "INSERT INTO notify_icons(pid, program, window, id, callback, icon_module, icon, tip) "
                                 "VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
                if (!insert.Bind(1, getpid()).Bind(2, device_.Program()).Bind(3, icon.window).Bind(4, icon.id)
                         .Bind(5, icon.callbackMessage).Bind(6, icon.iconModule).Bind(7, icon.icon).Bind(8, icon.tip)
                         .Run()) {
                    return false;
                }
                Journal("tray.add", icon);
                TellShell();
                return true;
            }
            case NIM_MODIFY: {
                if (!existing) return false;
                NotifyIcon icon = *existing;
                Apply(data, &icon);
                Statement update(device_.Db(),
                                 "UPDATE notify_icons SET callback = ?, icon_module = ?, icon = ?, tip = ? "
                                 "WHERE window = ? AND id = ?");
                if (!update.Bind(1, icon.callbackMessage).Bind(2, icon.iconModule).Bind(3, icon.icon)
                         .Bind(4, icon.tip).Bind(5, icon.window).Bind(6, icon.id).Run()) {
                    return false;
                }
                Journal("tray.modify", icon);
                TellShell();
                return true;
            }
            case NIM_DELETE: {
                if (!existing) return false;
                Statement remove(device_.Db(), "DELETE FROM notify_icons WHERE window = ? AND id = ?");
                if (!remove.Bind(1, data.hWnd).Bind(2, data.uID).Run()) return false;
                Journal("tray.delete", *existing);
                TellShell();
                return true;
            }
            default: return false;
        }
    }

private:
    void TellShell() {
        if (auto shell = windows_.FindClass(kDesktopWindowClass)) windows_.Post(shell->handle, kNotifyIconsChanged, 0, 0);
    }

    // The fields that uFlags names.
    static void Apply(const NOTIFYICONDATA& data, NotifyIcon* icon) {
        if (data.uFlags & NIF_MESSAGE) icon->callbackMessage = data.uCallbackMessage;
        if (data.uFlags & NIF_TIP) icon->tip = ToUtf8(data.szTip.substr(0, kTipChars));
        if (data.uFlags & NIF_ICON) {
            // A handle this process did not load from a module shows nothing.
            auto source = IconSourceOf(data.hIcon);
            icon->icon = source ? source->id : 0;
            icon->iconModule = source ? ToUtf8(Processes().GetModuleFileNameW(source->module)) : std::string();
        }
    }

    void Journal(const std::string& kind, const NotifyIcon& icon) {
        device_.Journal(kind, {{"id", std::to_string(icon.id)},
                               {"icon", std::to_string(icon.icon)},
                               {"callback", std::to_string(icon.callbackMessage)}});
    }

    Device& device_;
    WindowTable windows_;
};

}  // namespace

std::unique_ptr<NotifyIconsPort> MakeSimulatedNotifyIcons(Device& device) {
    return std::make_unique<SimulatedNotifyIcons>(device);
}

std::vector<NotifyIcon> NotifyIconsShown(Device& device) {
    if (!EnsureTable(device)) return {};
    Statement query(device.Db(), ICON_COLUMNS "ORDER BY seq");
    return LiveIcons(device, query);
}

std::optional<NotifyIcon> FindNotifyIcon(Device& device, UINT id) {
    if (!EnsureTable(device)) return std::nullopt;
    Statement query(device.Db(), ICON_COLUMNS "WHERE id = ? ORDER BY seq DESC");
    query.Bind(1, id);
    auto icons = LiveIcons(device, query);
    if (icons.empty()) return std::nullopt;
    return icons.front();
}

long long TapNotifyIcon(Device& device, const NotifyIcon& icon, bool hold) {
    if (!icon.callbackMessage) return 0;
    device.Journal("tray.tap", {{"program", JsonString(icon.program)},
                                {"id", std::to_string(icon.id)},
                                {"gesture", JsonString(hold ? "hold" : "tap")}});
    device.SetState(kStylusHold, hold ? "1" : "0");
    WindowTable windows(device);
    return windows.PostForAnswer(icon.window, icon.callbackMessage, icon.id, WM_LBUTTONDOWN);
}

bool AwaitNotifyTap(Device& device, long long post, int timeoutMs) {
    if (!post) return false;
    auto wake = ProgramWakeUp(device);
    WindowTable windows(device);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool answered = false;
    while (!(answered = windows.PostAnswered(post))) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Looked at again every fifth of a second in case the owner died.
        wake->Wait(static_cast<int>(std::min<long long>(left.count(), 200)));
    }
    device.SetState(kStylusHold, "0");
    return answered;
}
