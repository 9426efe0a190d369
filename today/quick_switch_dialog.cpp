// The chooser keeps the size of its template (no flags for the shell): its
// picture fills it and the buttons stand on the picture's panel.
#include "today/quick_switch_dialog.h"

#include <optional>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "today/quick_switch.h"
#include "today/resources/today_ids.h"

using namespace platform;

namespace {

constexpr FILETIME kUnitsPerSecond = 10000000;

struct Duration {
    WORD control;
    FILETIME seconds;
};

constexpr Duration kDurations[] = {
    {IDC_QS_10_MIN, 600},
    {IDC_QS_15_MIN, 900},
    {IDC_QS_30_MIN, 1800},
    {IDC_QS_1_HOUR, 3600},
};

// The local time `duration` (100-nanosecond units) after `start`; nothing
// when `start` is no date.
std::optional<SYSTEMTIME> TimeAfter(const SYSTEMTIME& start, FILETIME duration) {
    FILETIME time = 0;
    SYSTEMTIME end;
    if (!Clock().SystemTimeToFileTime(start, &time) || !Clock().FileTimeToSystemTime(time + duration, &end)) {
        return std::nullopt;
    }
    return end;
}

void Choose(HWND dialog, WORD control) {
    for (const Duration& duration : kDurations) {
        if (duration.control != control) continue;
        std::optional<SYSTEMTIME> end = TimeAfter(Clock().GetLocalTime(), duration.seconds * kUnitsPerSecond);
        if (end) {
            CancelQuickSwitch();
            StartQuickSwitch(*end);
        }
        Dialogs().EndDialog(dialog, 0);
        return;
    }
    if (control == IDOK || control == IDCANCEL) Dialogs().EndDialog(dialog, 0);
}

}  // namespace

INT_PTR QuickSwitchDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            if (!Shell().SHInitDialog(dialog, SHIDIM_FLAGS, 0)) {
                MessageBoxes().MessageBoxW(dialog, u"Failed to init dialog", u"Failure", MB_OK);
                Dialogs().EndDialog(dialog, 0);
            }
            return 1;
        case WM_COMMAND: Choose(dialog, LowWord(wParam)); return 1;
        case WM_CLOSE: Dialogs().EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}
