#include "tray/tray_window.h"

#include "common/calendar_switching.h"
#include "common/profile_state.h"
#include "common/program_directory.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "today/backlight_hold.h"
#include "today/read_delays.h"
#include "today/track_auto_mode.h"
#include "tray/tray_icon.h"
#include "tray/tray_state.h"

using namespace platform;

namespace {

constexpr const char16_t* kTrayFileName = u"TriluneTray.exe";
constexpr DWORD kGestureRecordSize = 20;

// The calendar triggers kept for the scans of timer 1.
TriggerSettings& Triggers() {
    static TriggerSettings triggers;
    return triggers;
}

void LoadTrayTriggers() { Triggers() = LoadTriggerSettings(); }

void StartCompanion(const char16_t* fileName) {
    // A missing popup or settings program is not reported.
    StartFromProgramDirectory(kTrayFileName, fileName, Tray().window);
}

void OnTimer(WPARAM timer) {
    TrayState& tray = Tray();
    switch (timer) {
        case kCalendarTimer:
            ClearAutoRuns();
            ScanCalendar(Triggers(), tray.window, StartAutoProfileEngine);
            break;
        case kPollTimer:
            UpdateTrayIcon();
            TrackAutoMode(&tray.lastActive,
                          AutoModeHost{tray.window, kCalendarTimer, tray.autoDelay, LoadTrayTriggers, LaunchEngine});
            break;
        case kBacklightTimer: CheckBacklight(tray.backlightRequest); break;
        default: break;
    }
}

}  // namespace

void ReadTrayDelays() {
    Delays delays = ReadDelays();
    Tray().autoDelay = delays.autoDelay;
    Tray().sysDelay = delays.sysDelay;
}

void HandleIconTap(WPARAM iconId) {
    SHRGINFO gesture;
    gesture.cbSize = kGestureRecordSize;
    gesture.hwndClient = Tray().window;
    // The callback names no point: the shell's icon is where the stylus was.
    gesture.ptDown = POINT{0, 0};
    gesture.dwFlags = SHRG_RETURNCMD;
    DWORD result = Shell().SHRecognizeGesture(gesture);
    if (iconId != kTrayIconId) return;
    StartCompanion(result == GN_CONTEXTMENU ? u"TriluneOptions.exe" : u"TrilunePopup.exe");
}

LRESULT TrayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER: OnTimer(wParam); break;
        case kTrayIconMessage:
            if (lParam == WM_LBUTTONDOWN) HandleIconTap(wParam);
            break;
        case WM_CLOSE:
            RemoveTrayIcon();
            ReleaseBacklight(Tray().backlightRequest);
            Windows().DestroyWindow(window);
            break;
        case WM_DESTROY: Windows().PostQuitMessage(0); break;
        default: break;
    }
    return Windows().DefWindowProcW(window, message, wParam, lParam);
}
