// The shell's part in dialogs on the device: Done button, full-screen
// sizing and the menu bar, kept with the dialog in the dialog manager.
// Activation and setting changes need nothing from a simulated shell;
// gestures and program starts are the shell calls every program has
// (device/ui/shell_calls.h).
#include "device/core/device.h"
#include "device/core/faults.h"
#include "device/ui/ui_ports.h"

using namespace platform;

namespace {

class SimulatedShell final : public ShellPort {
public:
    SimulatedShell(Device& device, DialogManager& dialogs) : device_(device), dialogs_(dialogs) {}

    bool SHInitDialog(HWND dialog, DWORD mask, DWORD flags) override {
        if (!dialogs_.TemplateOf(dialog) || FaultOn(device_, "shell.dialog")) return false;
        if (!(mask & SHIDIM_FLAGS)) return true;
        if (flags & SHIDIF_DONEBUTTON) dialogs_.SetDoneButton(dialog);
        if (flags & SHIDIF_SIZEDLGFULLSCREEN) dialogs_.SizeFullScreen(dialog);
        return true;
    }
    bool SHInitExtraControls() override { return true; }
    HWND SHCreateMenuBar(HWND owner, DWORD flags, HINSTANCE module, WORD menuId) override {
        if (!(flags & SHCMBF_HMENU)) return kNoWindow;
        return dialogs_.CreateMenuBar(owner, module, menuId);
    }
    int AddBitmap(HWND menuBar, HINSTANCE module, WORD bitmapId) override {
        MenuBar* bar = dialogs_.MenuBarOf(menuBar);
        HBITMAP picture = bar ? dialogs_.Objects().LoadBitmapW(module, bitmapId) : 0;
        if (!picture) return -1;
        bar->bitmaps.push_back(bitmapId);
        bar->pictures.push_back(picture);
        return static_cast<int>(bar->bitmaps.size()) - 1;
    }
    bool InsertButton(HWND menuBar, int position, int image, int command, std::uint8_t state,
                      std::uint8_t style) override {
        MenuBar* bar = dialogs_.MenuBarOf(menuBar);
        if (!bar || image < 0 || image >= static_cast<int>(bar->bitmaps.size())) return false;
        position = std::clamp(position, 0, static_cast<int>(bar->buttons.size()));
        bar->buttons.insert(bar->buttons.begin() + position, MenuBarButton{image, command, u"", state, style});
        return true;
    }
    bool SetToolTips(HWND menuBar, const std::vector<WideText>& tips) override {
        MenuBar* bar = dialogs_.MenuBarOf(menuBar);
        if (!bar) return false;
        bar->tips = tips;
        return true;
    }
    bool SHHandleWMActivate(HWND, WPARAM, LPARAM) override { return true; }
    bool SHHandleWMSettingChange(HWND, WPARAM, LPARAM) override { return true; }
    DWORD SHRecognizeGesture(const SHRGINFO& info) override { return RecognizeStylusGesture(device_, info); }
    bool ShellExecuteEx(SHELLEXECUTEINFO* info) override { return ShellStartProgram(device_, info); }

private:
    Device& device_;
    DialogManager& dialogs_;
};

}  // namespace

std::unique_ptr<ShellPort> MakeSimulatedShell(Device& device, DialogManager& dialogs) {
    return std::make_unique<SimulatedShell>(device, dialogs);
}
