// The popup's dialog procedure. The popup reads everything it shows from
// the store when it needs it and keeps nothing between runs; every command
// but a plain tap on a profile closes it.
#include "popup/popup_dialog.h"

#include "common/about_box.h"
#include "common/store_layout.h"
#include "options/dialog_layout.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "popup/popup_commands.h"
#include "popup/popup_labels.h"
#include "popup/resources/popup_ids.h"

using namespace platform;

namespace {

// One template per language, the same in both orientations.
constexpr DialogTemplateSet kPopupTemplates{TEMPLATES_POPUP};

// SelMode 3: the tray program stands in for the Today item, and the popup
// opens in the bottom-right corner, where the tray icon is.
constexpr std::uint32_t kTraySelection = 3;
// Below this screen width the menu bar covers the bottom 26 pixels.
constexpr int kNarrowScreen = 320;
constexpr int kMenuBarHeight = 26;
constexpr UINT kDefaultBeep = 0;
constexpr UINT kExclamationBeep = 0x30;

struct PopupState {
    HINSTANCE instance = kNoModule;
};

PopupState& Popup() {
    static PopupState state;
    return state;
}

void ShowNames(SettingsKey& root, HWND dialog) {
    UpdateStatusLine(dialog);
    UpdateSlotLabels(root, dialog);
    MarkCurrentSlot(root, dialog);
}

void PlaceInCorner(HWND dialog) {
    RECT frame = Dialogs().GetWindowRect(dialog);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    int screenWidth = Screen().GetSystemMetrics(SM_CXSCREEN);
    int x = screenWidth - width;
    int y = Screen().GetSystemMetrics(SM_CYSCREEN) - height;
    if (screenWidth < kNarrowScreen) y -= kMenuBarHeight;
    Dialogs().MoveWindow(dialog, x, y, width, height);
}

void OnInitDialog(SettingsKey& root, HWND dialog) {
    // The Done button only: the popup keeps its own size, and Done (IDOK)
    // takes the checked profile.
    if (!Shell().SHInitDialog(dialog, SHIDIM_FLAGS, SHIDIF_DONEBUTTON)) {
        MessageBoxes().MessageBoxW(dialog, u"Failed to init dialog", u"Failure", MB_OK);
        Dialogs().EndDialog(dialog, IDCANCEL);
    }
    if (root.ReadDword(store::kSelMode, NO_DEFAULT) == kTraySelection) PlaceInCorner(dialog);
    Dialogs().SetWindowTextW(dialog, kPopupTitle);
    ShowNames(root, dialog);
}

void OnPaint(HWND dialog) {
    DrawingPort& drawing = Drawing();
    RECT paintRect;
    HDC dc = drawing.BeginPaint(dialog, &paintRect);
    HBITMAP background = drawing.LoadBitmapW(Popup().instance, IDB_POPUP_BACKGROUND);
    if (background) {
        HDC memory = drawing.CreateCompatibleDC(dc);
        HGDIOBJ previous = drawing.SelectObject(memory, background);
        RECT client = Dialogs().GetClientRect(dialog);
        // Unscaled: the picture is the popup's size on a 96-dpi screen.
        drawing.BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, memory, 0, 0, SRCCOPY);
        drawing.SelectObject(memory, previous);
        drawing.DeleteDC(memory);
        drawing.DeleteObject(background);
    }
    drawing.EndPaint(dialog, dc);
}

void End(HWND dialog, UINT beep) {
    Dialogs().MessageBeep(beep);
    Dialogs().EndDialog(dialog, IDOK);
}

void OnCommand(SettingsKey& root, HWND dialog, WORD command) {
    DialogPort& dialogs = Dialogs();
    if (command >= IDC_POPUP_SLOT_1 && command <= IDC_POPUP_SLOT_5) {
        // Without "Click Thru" a tap only checks the profile; OK takes it.
        int slot = command - IDC_POPUP_SLOT_1 + 1;
        if (root.ReadDword(store::kClickThru, NO_DEFAULT) != 1) return;
        if (dialogs.GetCheck(dialogs.GetDlgItem(dialog, command)) != BST_CHECKED) return;
        dialogs.MessageBeep(kDefaultBeep);
        SwitchToSlot(root, slot);
        dialogs.EndDialog(dialog, IDOK);
        return;
    }
    switch (command) {
        case IDOK:
            for (int slot = 1; slot <= 5; ++slot) {
                HWND button = dialogs.GetDlgItem(dialog, IDC_POPUP_SLOT_1 + slot - 1);
                if (dialogs.GetCheck(button) == BST_CHECKED) SwitchToSlot(root, slot);
            }
            End(dialog, kDefaultBeep);
            break;
        case IDC_POPUP_CANCEL: End(dialog, kExclamationBeep); break;
        case IDC_POPUP_SYNC:
            ToggleSync();
            UpdateStatusLine(dialog);
            End(dialog, kDefaultBeep);
            break;
        case IDC_POPUP_SETUP:
            StartOptions(dialog);
            dialogs.EndDialog(dialog, IDOK);
            break;
        case IDC_POPUP_ABOUT:
            ShowAbout(dialog, u"Trilune-Pro");
            dialogs.EndDialog(dialog, IDOK);
            break;
        default: break;
    }
}

INT_PTR PopupProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    switch (message) {
        case WM_INITDIALOG: OnInitDialog(root, dialog); return 1;
        case WM_SIZE:
            // The re-layout brings back the template's texts; the names and
            // the status go back over them.
            RelayoutDialog(Popup().instance, dialog, ChooseTemplate(kPopupTemplates));
            ShowNames(root, dialog);
            return 1;
        case WM_PAINT: OnPaint(dialog); return 1;
        case WM_CLOSE: Dialogs().EndDialog(dialog, IDCANCEL); return 1;
        case WM_COMMAND: OnCommand(root, dialog, LowWord(wParam)); return 1;
        default: return 0;
    }
}

}  // namespace

void ShowPopup(HINSTANCE instance) {
    Popup().instance = instance;
    ResourceBytes dialogTemplate;
    if (!Resources().LoadResource(instance, RT_DIALOG, IDD_POPUP_EN, kAnyLanguage, &dialogTemplate)) return;
    Dialogs().DialogBoxIndirectParamW(instance, dialogTemplate, kNoWindow, PopupProcedure, 0);
}
