// TriluneTimerFixture: a small windowed program for the tests of the
// message queue and of timers on the device clock. It journals what its
// window receives ("fixture.tick" with the timer and the device time,
// "fixture.posted" with the parameters of WM_USER + 1; "fixture.ready" once
// its timers run) and ends when its window is closed.
//   (no argument)  window "TimerFixture": timer 1 every 2 s, timer 2 every
//                  5 s; each tick of timer 2 starts "TriluneTimerFixture
//                  note", which journals "fixture.note" after a short pause
//   fast           window "FastFixture": timer 7 every millisecond
//   hold           window "HoldFixture": holds the backlight ("BKL1:" at
//                  D0; "fixture.ready" carries the handle) and never
//                  releases it
//   note | run     journal "fixture.note" or "fixture.run" and end
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "device/core/device.h"
#include "device/core/device_ports.h"
#include "platform/clock.h"
#include "platform/power.h"
#include "platform/processes.h"
#include "platform/windows.h"

using namespace platform;

namespace {

Device* device = nullptr;

std::string Now() {
    SYSTEMTIME t = Clock().GetLocalTime();
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            device->Journal("fixture.tick", {{"id", std::to_string(wParam)}, {"at", JsonString(Now())}});
            if (wParam == 2) Processes().CreateProcessW(u"\\Windows\\TriluneTimerFixture.exe", u"note");
            return 0;
        case WM_USER + 1:
            device->Journal("fixture.posted", {{"wparam", std::to_string(wParam)}, {"lparam", std::to_string(lParam)}});
            return 0;
        case WM_DESTROY:
            Windows().PostQuitMessage(3);
            return 0;
    }
    return Windows().DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    device = ports.GetDevice();
    if (!device) return 2;
    const WString& command = ports.CommandLine();
    if (command == u"note" || command == u"run") {
        // Long enough that a mover of the clock that did not wait for this
        // program would be seen going on without it.
        if (command == u"note") std::this_thread::sleep_for(std::chrono::milliseconds(300));
        device->Journal(command == u"note" ? "fixture.note" : "fixture.run", {{"at", JsonString(Now())}});
        return 0;
    }
    bool fast = command == u"fast";
    bool hold = command == u"hold";
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = u"TimerFixture";
    Windows().RegisterClassW(windowClass);
    const char16_t* title = fast ? u"FastFixture" : hold ? u"HoldFixture" : u"TimerFixture";
    HWND window = Windows().CreateWindowExW(0, u"TimerFixture", title, 0, 0, 0, 10, 10, kNoWindow, kNoModule, 0);
    if (!window) return 2;
    HPOWERREQ held = 0;
    if (fast) {
        Windows().SetTimer(window, 7, 1);
    } else if (hold) {
        held = Power().SetPowerRequirement(u"BKL1:", D0, POWER_NAME, u"", 0);
    } else {
        Windows().SetTimer(window, 1, 2000);
        Windows().SetTimer(window, 2, 5000);
    }
    JournalFields ready;
    if (hold) ready.emplace_back("handle", std::to_string(held));
    device->Journal("fixture.ready", ready);
    MSG message;
    while (Windows().GetMessageW(&message, kNoWindow, 0, 0) > 0) Windows().DispatchMessageW(message);
    return static_cast<int>(message.wParam);
}
