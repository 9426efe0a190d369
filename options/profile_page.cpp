// The page's dialog procedure. Only OK, next and previous, and opening the
// profile list save the page: every other way out leaves the store as the
// last save left it. The settings dialogs of the menu write their own
// settings themselves.
#include "options/profile_page.h"

#include <vector>

#include "common/about_box.h"
#include "common/help.h"
#include "common/language.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/auto_switch_dialog.h"
#include "options/dialog_button_bar.h"
#include "options/dialog_start.h"
#include "options/dialog_templates.h"
#include "options/page_values.h"
#include "options/profile_list.h"
#include "options/profile_management.h"
#include "options/notification_setup_dialog.h"
#include "options/rename_dialog.h"
#include "options/ring_tones.h"
#include "options/ringtone_location_dialog.h"
#include "options/selection_options_dialog.h"
#include "options/selection_order_dialog.h"
#include "options/sim_pin_dialog.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/shell.h"

using namespace platform;

namespace {

constexpr const char16_t* kCaption = u"Trilune-Pro";

struct PageState {
    HINSTANCE instance = kNoModule;
};

PageState& Page() {
    static PageState state;
    return state;
}

WORD PageMenu() {
    switch (SelectedLanguage(UiLanguage())) {
        case Language::German: return IDM_PAGE_DE;
        case Language::Italian: return IDM_PAGE_IT;
        case Language::Swedish: return IDM_PAGE_SV;
        case Language::English: break;
    }
    return IDM_PAGE_EN;
}

bool HasItsLists(HWND page) {
    for (int id : {IDC_PAGE_PROFILE_LIST, IDC_PAGE_RINGER_TYPE, IDC_PAGE_RING_TONE, IDC_PAGE_BLUETOOTH_MODE,
                   IDC_PAGE_FLIGHT_MODE, IDC_PAGE_BACKLIGHT}) {
        if (Dialogs().GetDlgItem(page, id) == kNoWindow) return false;
    }
    return true;
}

void OnInitDialog(HWND page) {
    ShellPort& shell = Shell();
    DialogPort& dialogs = Dialogs();
    if (!shell.SHInitDialog(page, SHIDIM_FLAGS, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN)) {
        MessageBoxes().MessageBoxW(page, u"Failed to init dialog", u"Failure", MB_OK);
        dialogs.EndDialog(page, IDCANCEL);
    }
    HWND bar = shell.SHCreateMenuBar(page, SHCMBF_HMENU, Page().instance, PageMenu());
    if (bar == kNoWindow) MessageBoxes().MessageBoxW(page, u"SHCreateMenuBar Failed", u"Error", MB_OK);
    dialogs.SetWindowTextW(page, kOptionsTitle);
    PageButtonBar(bar, {IDOK, IDC_CMD_PAGE_PREVIOUS, IDC_CMD_PAGE_NEXT, IDC_CMD_PAGE_CANCEL, IDC_CMD_HELP});
    if (!HasItsLists(page)) {
        dialogs.EndDialog(page, IDCANCEL);
        return;
    }
    FillProfileList(page);
    FillFixedLists(page);
    FillRingToneList(page);
    // The page opens on the profile in force, when the list has it.
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    SelectProfileNumber(page, root.ReadDword(store::kCurrent, NO_DEFAULT));
    LoadSelectedProfile(page);
}

void Step(HWND page, int step) {
    SaveSelectedProfile(page);
    StepProfile(page, step);
    LoadSelectedProfile(page);
}

void Rename(HWND page) {
    ProfileNumber profile = PageProfile();
    if (profile == 0 || ShowRename(kNoWindow, profile) != IDOK) return;
    FillProfileList(page);
    SelectProfileNamed(page, ReadProfileName(profile));
    LoadSelectedProfile(page);
}

void OnCommand(HWND page, WORD command, WORD notification) {
    DialogPort& dialogs = Dialogs();
    switch (command) {
        case IDOK:
            SaveSelectedProfile(page);
            dialogs.EndDialog(page, IDOK);
            break;
        case IDCANCEL:
        case IDC_CMD_PAGE_CANCEL: dialogs.EndDialog(page, IDCANCEL); break;
        case IDC_CMD_PAGE_NEXT: Step(page, 1); break;
        case IDC_CMD_PAGE_PREVIOUS: Step(page, -1); break;
        case IDC_CMD_HELP: ShowHelp(page, kHelpBasicSetup); break;
        case IDC_CMD_HELP_CONTENTS: ShowHelp(page, kHelpMainContents); break;
        case IDC_CMD_ABOUT: ShowAbout(page, kCaption); break;
        case IDC_PAGE_PROFILE_LIST:
            // The shown profile is saved before the user can pick another.
            if (notification == CBN_DROPDOWN) SaveSelectedProfile(page);
            if (notification == CBN_SELENDOK) LoadSelectedProfile(page);
            break;
        case IDC_CMD_NEW_PROFILE: NewProfile(page); break;
        case IDC_CMD_DELETE_PROFILE: DeleteSelectedProfile(page); break;
        case IDC_CMD_CHANGE_NAME: Rename(page); break;
        case IDC_CMD_SETUP_NOTIFICATIONS: OpenNotificationSetup(page); break;
        case IDC_CMD_RINGTONE_LOCATION: OpenRingtoneLocation(page); break;
        case IDC_CMD_SELECTION_OPTIONS: OpenSelectionOptions(page); break;
        case IDC_CMD_SELECTION_ORDER: OpenSelectionOrder(page); break;
        case IDC_CMD_AUTO_SWITCH: OpenAutoSwitchTemplate(page); break;
        case IDC_CMD_SIM_PIN: OpenSimPin(page); break;
        default: break;
    }
}

INT_PTR PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    // Several templates hold the input panel's control, whose class this registers.
    Shell().SHInitExtraControls();
    switch (message) {
        case WM_INITDIALOG: OnInitDialog(page); return 1;
        case WM_SIZE:
            // The re-layout writes the template's texts over the controls;
            // the stored values go back over them (an unsaved change is lost).
            RelayoutDialog(Page().instance, page, ChooseTemplate(templates::kProfileSetup));
            LoadSelectedProfile(page);
            return 1;
        case WM_ACTIVATE: Shell().SHHandleWMActivate(page, wParam, lParam); return 0;
        case WM_SETTINGCHANGE: Shell().SHHandleWMSettingChange(page, wParam, lParam); return 0;
        case WM_CLOSE: Dialogs().EndDialog(page, IDCANCEL); return 1;
        case WM_COMMAND: OnCommand(page, LowWord(wParam), HighWord(wParam)); return 1;
        default: return 0;
    }
}

}  // namespace

void ShowProfilePage(HINSTANCE instance) {
    Page().instance = instance;
    RunOptionsDialog(IDD_PROFILE_PAGE_EN, kNoWindow, PageProcedure);
}

// Notification setup (template 143) edits PageProfile's copy of each
// event; after its OK the page selects that profile's item again and loads
// it (SelectProfileNamed with its name, LoadSelectedProfile).
void OpenNotificationSetup(HWND page) {
    ProfileNumber profile = PageProfile();
    if (profile == 0 || ShowNotificationSetup(kNoWindow, profile) != IDOK) return;
    SelectProfileNamed(page, ReadProfileName(profile));
    LoadSelectedProfile(page);
}

// Selection options (template 170) writes the Today item's settings and
// starts or closes the tray; the page shows none of them.
void OpenSelectionOptions(HWND) { ShowSelectionOptions(kNoWindow); }

// Selection order (template 214) fills the five selection slots; the page
// shows none of them.
void OpenSelectionOrder(HWND) { ShowSelectionOrder(kNoWindow); }

// Ringtone location (template 210) writes the custom ring folder; after its
// OK the page lists that folder's tones (FillRingToneList) and loads the
// profile again (LoadSelectedProfile).
void OpenRingtoneLocation(HWND page) {
    if (ShowRingtoneLocation(kNoWindow) != IDOK) return;
    FillRingToneList(page);
    LoadSelectedProfile(page);
}

// The timetable (template 218) registers its own scheduled runs; the page
// shows none of it.
void OpenAutoSwitchTemplate(HWND) { ShowAutoSwitch(kNoWindow); }

// SIM PIN entry (template 220) stores the PIN protected; the page shows
// nothing of it.
void OpenSimPin(HWND) { ShowSimPin(); }
