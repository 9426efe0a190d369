// The SIM PIN dialog. The PIN lives only in the two masked edits and in the
// store's protected SimPin (common/sim_pin): it is never written anywhere in
// plain form, and what the user typed is not kept once the dialog ends.
#include "options/sim_pin_dialog.h"

#include "common/help.h"
#include "common/sim_pin.h"
#include "options/dialog_button_bar.h"
#include "options/dialog_start.h"
#include "options/dialog_templates.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/shell.h"

using namespace platform;

namespace {

// What OK reads of each entry: a SIM PIN has at most 9 digits.
constexpr std::size_t kPinLength = 9;

WString Entry(HWND dialog, int id) {
    return WString(Dialogs().GetWindowTextW(Dialogs().GetDlgItem(dialog, id))).Mid(0, kPinLength);
}

void OnInitDialog(HWND dialog) {
    StartFullScreenDialog(dialog, 0);
    HWND menuBar = MakeDialogMenuBar(dialog, IDM_SIM_PIN);
    DialogButtonBar(menuBar);
}

void OnOk(HWND dialog) {
    WString first = Entry(dialog, IDC_PIN_FIRST);
    if (first != Entry(dialog, IDC_PIN_SECOND)) {
        // Both entries stay as typed, for the user to correct.
        MessageBoxes().MessageBoxW(dialog, u"PIN Numbers do not match!", u"Trilune-Pro", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Empty entries store "no PIN". A PIN that cannot be protected is not
    // stored at all, never in plain form.
    StoreSimPin(first);
    Dialogs().EndDialog(dialog, 0);
}

INT_PTR SimPinProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Shell().SHInitExtraControls();
    switch (message) {
        case WM_INITDIALOG: OnInitDialog(dialog); return 1;
        case WM_SIZE:
            // One layout for both orientations; the first entry shows the
            // stored PIN again, over whatever was typed there.
            RelayoutDialog(kNoModule, dialog, ChooseTemplate(templates::kSimPin));
            Dialogs().SetWindowTextW(Dialogs().GetDlgItem(dialog, IDC_PIN_FIRST), ReadStoredPin().Text());
            return 1;
        case WM_COMMAND:
            switch (LowWord(wParam)) {
                case IDOK: OnOk(dialog); return 1;
                case IDCANCEL: Dialogs().EndDialog(dialog, 0); return 1;
                case IDC_CMD_HELP: ShowHelp(dialog, kHelpSimPin); return 1;
                default: return 0;
            }
        case WM_CLOSE: Dialogs().EndDialog(dialog, 0); return 1;
        case WM_ACTIVATE: Shell().SHHandleWMActivate(dialog, wParam, lParam); return 1;
        case WM_SETTINGCHANGE: Shell().SHHandleWMSettingChange(dialog, wParam, lParam); return 1;
        default: return 0;
    }
}

}  // namespace

INT_PTR ShowSimPin() {
    ResourceBytes dialogTemplate;
    if (!Resources().LoadResource(kNoModule, RT_DIALOG, IDD_SIM_PIN_EN, kAnyLanguage, &dialogTemplate)) return 0;
    Dialogs().DialogBoxIndirectParamW(kNoModule, dialogTemplate, kNoWindow, SimPinProcedure, 0);
    return 0;
}
