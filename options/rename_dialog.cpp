/*
 * Shows a profile's stored name, takes a new one and writes it to that profile's settings key.
 * ShowRename puts the profile's number in a state the handlers share and then runs the dialog,
 * whose procedure reads it from there. The controls are filled from the store at the start and
 * after each new layout, and only OK writes to it.
 */
#include "options/rename_dialog.h"

#include "common/help.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/dialog_button_bar.h"
#include "options/dialog_start.h"
#include "options/dialog_templates.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/shell.h"

using namespace platform;

namespace {

// Longer names do not fit the Today item's buttons.
constexpr int kNameChars = 10;

struct RenameState {
    ProfileNumber profile = 0;
};

// One instance for the whole process, so only one rename dialog may run at a time: a second would
// replace the number the first stores under.
RenameState& Rename() {
    static RenameState state;
    return state;
}

// The stored name in both the "Current" label and the edit; an edit in
// progress is discarded.
void ShowName(HWND dialog) {
    WString name = ReadProfileName(Rename().profile);
    Dialogs().SetWindowTextW(Dialogs().GetDlgItem(dialog, IDC_RENAME_CURRENT), name.Text());
    Dialogs().SetWindowTextW(Dialogs().GetDlgItem(dialog, IDC_RENAME_NEW), name.Text());
}

void OnInitDialog(HWND dialog) {
    StartFullScreenDialog(dialog);
    HWND bar = MakeDialogMenuBar(dialog, IDM_RENAME);
    DialogButtonBar(bar);
    // Binds what the user types; a longer name that is already stored is still shown whole.
    Dialogs().LimitText(Dialogs().GetDlgItem(dialog, IDC_RENAME_NEW), kNameChars);
    ShowName(dialog);
}

// Runs before EndDialog, so the new name is already in the store when the page gets IDOK and reads
// it again.
void StoreName(HWND dialog) {
    WideText typed = Dialogs().GetWindowTextW(Dialogs().GetDlgItem(dialog, IDC_RENAME_NEW));
    SettingsKey key(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(Rename().profile)));
    key.WriteString(store::kName, WString(typed).c_str());
}

INT_PTR RenameProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Shell().SHInitExtraControls();
    switch (message) {
        case WM_INITDIALOG: OnInitDialog(dialog); return 1;
        case WM_SIZE:
            RelayoutDialog(kNoModule, dialog, ChooseTemplate(templates::kRename));
            ShowName(dialog);
            return 1;
        case WM_ACTIVATE: Shell().SHHandleWMActivate(dialog, wParam, lParam); return 0;
        case WM_SETTINGCHANGE: Shell().SHHandleWMSettingChange(dialog, wParam, lParam); return 0;
        case WM_CLOSE: Dialogs().EndDialog(dialog, IDCANCEL); return 1;
        case WM_COMMAND:
            switch (LowWord(wParam)) {
                case IDOK:
                    StoreName(dialog);
                    Dialogs().EndDialog(dialog, IDOK);
                    break;
                case IDCANCEL: Dialogs().EndDialog(dialog, IDCANCEL); break;
                case IDC_CMD_HELP: ShowHelp(dialog, kHelpProfileName); break;
                default: break;
            }
            return 1;
        default: return 0;
    }
}

}  // namespace

INT_PTR ShowRename(HWND owner, ProfileNumber pageProfile) {
    // Must come before the dialog runs: WM_INITDIALOG already reads the name of this profile.
    Rename().profile = pageProfile;
    ResourceBytes dialogTemplate;
    if (!Resources().LoadResource(kNoModule, RT_DIALOG, IDD_RENAME_EN, kAnyLanguage, &dialogTemplate)) return IDCANCEL;
    return Dialogs().DialogBoxIndirectParamW(kNoModule, dialogTemplate, owner, RenameProcedure, 0);
}
