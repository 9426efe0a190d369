// The ringtone location dialog. It keeps nothing of its own: the platform's
// "Directory" value of the ring sound category is the state, read afresh
// for every message and written only by OK.
#include "options/ringtone_location_dialog.h"

#include "common/settings_key.h"
#include "common/help.h"
#include "common/store_layout.h"
#include "options/dialog_button_bar.h"
#include "options/dialog_start.h"
#include "options/dialog_templates.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/shell.h"

using namespace platform;

namespace {

// The list's items, in the English of every language, and the folder each
// writes; the last takes the folder typed into the edit.
struct Location {
    const char16_t* item;
    const char16_t* folder;
};
constexpr Location kLocations[] = {
    {u"Default", u"\\Windows\\Rings\\"},
    {u"Storage", u"\\Storage\\"},
    {u"Storage Card", u"\\Storage Card\\"},
    {u"Custom", nullptr},
};
constexpr int kCustom = 3;
// The longest folder taken from the edit.
constexpr std::size_t kFolderLength = 509;

// The fixed folder that `folder` names exactly, else the custom position:
// "\Storage Card" without its backslash is a custom folder.
int PositionOf(const WString& folder) {
    for (int position = 0; position < kCustom; ++position) {
        if (folder == kLocations[position].folder) return position;
    }
    return kCustom;
}

void ShowCurrentLocation(SettingsKey& ring, HWND dialog) {
    DialogPort& dialogs = Dialogs();
    WString folder = ring.ReadString(store::kRingDirectory, nullptr);
    int position = PositionOf(folder);
    dialogs.SetWindowTextW(dialogs.GetDlgItem(dialog, IDC_LOCATION_FOLDER), folder.Text());
    dialogs.SetWindowTextW(dialogs.GetDlgItem(dialog, IDC_LOCATION_CURRENT), kLocations[position].item);
    dialogs.SetCurSel(dialogs.GetDlgItem(dialog, IDC_LOCATION_LIST), position);
}

void OnInitDialog(SettingsKey& ring, HWND dialog) {
    DialogPort& dialogs = Dialogs();
    StartFullScreenDialog(dialog);
    HWND menuBar = MakeDialogMenuBar(dialog, IDM_RINGTONE_LOCATION);
    DialogButtonBar(menuBar);
    HWND list = dialogs.GetDlgItem(dialog, IDC_LOCATION_LIST);
    dialogs.ResetContent(list);
    for (const Location& location : kLocations) dialogs.AddString(list, location.item);
    ShowCurrentLocation(ring, dialog);
}

void OnChoice(HWND dialog) {
    DialogPort& dialogs = Dialogs();
    int position = dialogs.GetCurSel(dialogs.GetDlgItem(dialog, IDC_LOCATION_LIST));
    HWND edit = dialogs.GetDlgItem(dialog, IDC_LOCATION_FOLDER);
    if (position >= 0 && position < kCustom) dialogs.SetWindowTextW(edit, kLocations[position].folder);
    else if (position == kCustom) dialogs.SetFocus(edit);
}

void OnOk(SettingsKey& ring, HWND dialog) {
    DialogPort& dialogs = Dialogs();
    int position = dialogs.GetCurSel(dialogs.GetDlgItem(dialog, IDC_LOCATION_LIST));
    if (position < 0 || position > kCustom) position = 0;
    // A typed folder is written as typed: a folder that does not exist only
    // adds no tones to the page's list.
    WString folder = position == kCustom
                         ? WString(dialogs.GetWindowTextW(dialogs.GetDlgItem(dialog, IDC_LOCATION_FOLDER)))
                               .Mid(0, kFolderLength)
                         : WString(kLocations[position].folder);
    ring.WriteString(store::kRingDirectory, folder.c_str());
    dialogs.EndDialog(dialog, IDOK);
}

INT_PTR LocationProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Shell().SHInitExtraControls();
    SettingsKey ring(HKEY_CURRENT_USER, store::kRingCategoryKey);
    switch (message) {
        case WM_INITDIALOG: OnInitDialog(ring, dialog); return 1;
        case WM_SIZE:
            // A choice not yet taken gives way to the stored folder.
            RelayoutDialog(kNoModule, dialog, ChooseTemplate(templates::kRingtoneLocation));
            ShowCurrentLocation(ring, dialog);
            return 1;
        case WM_COMMAND:
            switch (LowWord(wParam)) {
                case IDOK: OnOk(ring, dialog); return 1;
                case IDCANCEL: Dialogs().EndDialog(dialog, IDCANCEL); return 1;
                case IDC_CMD_HELP: ShowHelp(dialog, kHelpRingLocations); return 1;
                case IDC_LOCATION_LIST:
                    if (HighWord(wParam) == CBN_SELENDOK) OnChoice(dialog);
                    return 1;
                default: return 0;
            }
        case WM_CLOSE: Dialogs().EndDialog(dialog, IDCANCEL); return 1;
        case WM_ACTIVATE: Shell().SHHandleWMActivate(dialog, wParam, lParam); return 1;
        case WM_SETTINGCHANGE: Shell().SHHandleWMSettingChange(dialog, wParam, lParam); return 1;
        default: return 0;
    }
}

}  // namespace

INT_PTR ShowRingtoneLocation(HWND owner) {
    ResourceBytes dialogTemplate;
    if (!Resources().LoadResource(kNoModule, RT_DIALOG, IDD_RINGTONE_LOCATION_EN, kAnyLanguage, &dialogTemplate)) {
        return IDCANCEL;
    }
    return Dialogs().DialogBoxIndirectParamW(kNoModule, dialogTemplate, owner, LocationProcedure, 0);
}
