// Top-level windows on the device: this program's dialogs are entered in
// the device's window table as they appear, so other programs find them by
// title; requests for them are taken by the dialog run loop.
#include <map>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/ui/ui_ports.h"
#include "device/ui/window_table.h"
#include "platform/windows.h"

using namespace platform;

namespace {

constexpr char kDialogClass[] = "Dialog";

class SimulatedWindows final : public WindowsPort {
public:
    SimulatedWindows(Device& device, DialogManager& dialogs) : device_(device), table_(device) {
        DialogManager::TopLevelObserver observer;
        observer.shown = [this](HWND dialog, const std::u16string& title) {
            handles_[dialog] = table_.Add(dialog, ToUtf8(title), kDialogClass);
        };
        observer.retitled = [this](HWND dialog, const std::u16string& title) {
            if (handles_.count(dialog)) table_.Retitle(handles_[dialog], ToUtf8(title));
        };
        observer.gone = [this](HWND dialog) {
            if (handles_.count(dialog)) table_.Remove(handles_[dialog]);
            handles_.erase(dialog);
        };
        dialogs.SetTopLevelObserver(std::move(observer));
    }
    ~SimulatedWindows() override {
        for (const auto& [local, handle] : handles_) table_.Remove(handle);
    }

    HWND FindWindowW(const WideText& className, const WideText& windowName) override {
        auto row = table_.Find(ToUtf8(windowName), ToUtf8(className));
        return row ? row->handle : kNoWindow;
    }
    bool SetForegroundWindow(HWND window) override {
        // The lowest bit asks for the owned windows too; they come along anyway.
        auto row = table_.Get(window & ~HWND{1});
        if (!row || !table_.BringToFront(row->handle)) return false;
        device_.Journal("window.front", {{"title", JsonString(row->title)}, {"owned", window & 1 ? "true" : "false"}});
        return true;
    }
    bool PostMessageW(HWND window, UINT message, WPARAM, LPARAM) override {
        auto row = table_.Get(window);
        if (!row || message != WM_CLOSE) return false;
        device_.Journal("window.post", {{"title", JsonString(row->title)}, {"message", std::to_string(message)}});
        return table_.Post(row->handle, message);
    }

private:
    Device& device_;
    WindowTable table_;
    std::map<HWND, HWND> handles_;  // dialog of this program -> its handle in the table
};

}  // namespace

std::unique_ptr<WindowsPort> MakeSimulatedWindows(Device& device, DialogManager& dialogs) {
    return std::make_unique<SimulatedWindows>(device, dialogs);
}
