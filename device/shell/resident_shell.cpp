#include "device/shell/resident_shell.h"

#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/device_ports.h"
#include "device/processes/device_processes.h"
#include "device/shell/notify_icons.h"
#include "device/shell/shell_requests.h"
#include "device/shell/today_screen.h"
#include "device/shell/today_window.h"
#include "device/core/windowed_run.h"
#include "device/ui/qt_application.h"
#include "device/ui/ui_ports.h"
#include "platform/dialog_styles.h"
#include "platform/dialogs.h"
#include "platform/windows.h"

using namespace platform;

namespace {

// WM_WININICHANGE's wParam that asks the Today screen to load its items again.
constexpr WPARAM kReloadTodayItems = 0xF2;
// For a request's programs to end before the shell answers.
constexpr int kSettleMs = 60000;

bool Coordinate(const std::string& text, int* value) {
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || number < 0 || number > 0xFFFF) return false;
    *value = static_cast<int>(number);
    return true;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

ShellReply Handle(TodayScreen& today, const std::vector<std::string>& words, bool* stop) {
    const std::string verb = words.empty() ? "" : words[0];
    std::size_t count = words.size();
    if (verb == "stop" && count == 1) {
        today.Unload("shell stops");
        *stop = true;
        return {0, "shell stopped\n"};
    }
    if (verb == "items" && count == 1) return {0, Lines(today.Items())};
    if (verb == "refresh" && count == 1) return {0, Lines(today.Refresh(true))};
    if (verb == "key" && count == 2) return today.Key(words[1]);
    if (verb == "snap" && count == 2) return today.Snap(words[1]);
    if (verb == "options" && count == 1) return today.Options(kOurItem);
    int x = 0, y = 0;
    if ((verb == "tap" || verb == "hold") && count == 3 && Coordinate(words[1], &x) && Coordinate(words[2], &y)) {
        return today.Tap(kOurItem, x, y, verb == "hold");
    }
    return {2, "the shell does not know the request: " + verb};
}

// The shell's messages go out between a person's taps and keys: when its
// wake-up fires or its next real-time tick is due; the loop ends with the
// shell's quit.
void RunWindowed(TodayScreen& today, WindowManager& windows) {
    EnsureQtApplication();
    TodayWindow window(today, [&today] { today.PaintWaiting(); });
    window.show();
    QEventLoop loop;
    QTimer nextTick;
    nextTick.setSingleShot(true);
    auto pump = [&]() {
        bool delivered = false;
        for (;;) {
            int dispatched = windows.DispatchWaiting();
            if (dispatched < 0) {
                loop.quit();
                return;
            }
            if (dispatched == 0) break;
            delivered = true;
        }
        if (delivered) {
            today.PaintWaiting();
            window.Refresh();
        }
        int ms = windows.NextTickMs();
        if (ms >= 0) nextTick.start(ms);
    };
    QObject::connect(&nextTick, &QTimer::timeout, pump);
    std::unique_ptr<QSocketNotifier> wake;
    if (windows.WakeFd() >= 0) {
        wake = std::make_unique<QSocketNotifier>(windows.WakeFd(), QSocketNotifier::Read);
        QObject::connect(wake.get(), &QSocketNotifier::activated, pump);
    }
    QTimer::singleShot(0, pump);
    loop.exec();
}

}  // namespace

int RunResidentShell(const std::string& folder, long long starter) {
    DevicePorts ports(folder, u"\\Windows\\shell32.exe");
    Device* device = ports.GetDevice();
    UiPorts* ui = CurrentUiPorts();
    if (!device || !ports.Resources() || !ui) return 1;
    if (auto other = RunningShell(*device)) {
        ReplyToShellRequest(*device, starter, {1, "a shell runs on this device (pid " + std::to_string(other->pid) + ")"});
        return 3;
    }
    RunningPrograms before = ProgramsRunning(*device);
    TodayScreen today(*device, *ports.Resources(), *ui->objects);
    bool stop = false;
    HWND desktop = kNoWindow;

    WNDCLASS desktopClass;
    desktopClass.lpszClassName = FromUtf8(kDesktopWindowClass);
    desktopClass.lpfnWndProc = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_WININICHANGE && wParam == kReloadTodayItems) {
            today.Unload("reload");
            today.Load();
            return 0;
        }
        if (message == kShellRequest) {
            auto asker = static_cast<long long>(wParam);
            RunningPrograms running = ProgramsRunning(*device);
            ShellReply reply = Handle(today, TakeShellRequest(*device, asker), &stop);
            SettleProgramsStartedSince(*device, running, kSettleMs);
            today.PaintWaiting();
            ReplyToShellRequest(*device, asker, reply);
            if (stop) Windows().DestroyWindow(window);
            return 0;
        }
        // Nothing to do here: the windowed screen draws itself again after
        // every message that went out, this one included.
        if (message == kNotifyIconsChanged) return 0;
        if (message == WM_DESTROY) Windows().PostQuitMessage(0);
        return Windows().DefWindowProcW(window, message, wParam, lParam);
    };
    Windows().RegisterClassW(desktopClass);
    desktop = Windows().CreateWindowExW(0, desktopClass.lpszClassName, u"Desktop", WS_VISIBLE, CW_USEDEFAULT, 0,
                                        CW_USEDEFAULT, 0, kNoWindow, kNoModule, 0);
    if (!desktop || !today.Create(desktop, kTopBarHeight)) {
        ReplyToShellRequest(*device, starter, {1, "the shell could not make its windows"});
        return 1;
    }
    device->Journal("shell.start", {{"pid", std::to_string(getpid())}});
    today.Load();
    SettleProgramsStartedSince(*device, before, kSettleMs);
    today.PaintWaiting();
    ReplyToShellRequest(*device, starter, {0, "shell started (pid " + std::to_string(getpid()) + ")\n"});

    if (WindowedRun() && CanShowWindows()) {
        RunWindowed(today, *ui->windows);
    } else {
        MSG message;
        while (Windows().GetMessageW(&message, kNoWindow, 0, 0) > 0) {
            if (message.message == WM_PAINT) {
                std::string item = today.ItemName(message.hwnd);
                if (!item.empty()) device->Journal("today.paint", {{"item", JsonString(item)}});
            }
            Windows().DispatchMessageW(message);
        }
    }
    today.Unload("shell stops");
    device->Journal("shell.stop", {{"pid", std::to_string(getpid())}});
    return 0;
}
