// The selection order dialog. Each list holds every user profile (the
// automatic profile 999 and the timetable's key are not offered), sorted by
// name, each item carrying its profile's number. Nothing is stored before
// OK; the dialog keeps no state beyond its controls.
#include "options/selection_order_dialog.h"

#include "common/help.h"
#include "common/profile_state.h"
#include "common/program_directory.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/dialog_button_bar.h"
#include "options/dialog_templates.h"
#include "options/options_program.h"
#include "options/dialog_start.h"
#include "options/skin_pictures.h"
#include "platform/message_box.h"
#include "platform/shell.h"

using namespace platform;

namespace {

constexpr int kSlots = 5;
constexpr INT_PTR kEnded = 0;
constexpr INT_PTR kListMissing = 1;

int SlotList(int slot) { return IDC_ORDER_SLOT_1 + slot - 1; }

// What every message reads first: the stored skin and the names of the
// profiles the slots hold now.
struct SlotView {
    WString storedSkin;
    WString names[kSlots];
};

SlotView ReadSlots() {
    SlotView view;
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    view.storedSkin = root.ReadString(store::kButtonSkin, nullptr);
    for (int k = 1; k <= kSlots; ++k) {
        view.names[k - 1] = ReadProfileName(root.ReadDword(store::kSlotNames[k - 1], NO_DEFAULT));
    }
    return view;
}

bool IsUserProfileKey(const WString& subkey) {
    return !subkey.Contains(store::kAutoProfileName) && !subkey.Contains(u"AutoSwitch");
}

// False when the list is missing: the dialog has then ended.
bool FillSlotList(int slot, HWND dialog) {
    DialogPort& dialogs = Dialogs();
    HWND list = dialogs.GetDlgItem(dialog, SlotList(slot));
    if (list == kNoWindow) {
        dialogs.EndDialog(dialog, kListMissing);
        return false;
    }
    dialogs.ResetContent(list);
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    WString subkey;
    bool found = root.FirstSubkey(&subkey);
    if (!found) dialogs.SetItemData(list, dialogs.AddString(list, u"No Profiles Found"), 0);
    for (; found; found = root.NextSubkey(&subkey)) {
        if (!IsUserProfileKey(subkey)) continue;
        SettingsKey profile(HKEY_LOCAL_MACHINE, ProfileKeyPath(subkey));
        int item = dialogs.AddString(list, profile.ReadString(store::kName, nullptr).Text());
        dialogs.SetItemData(list, item, static_cast<LPARAM>(DecimalFromText(subkey)));
    }
    dialogs.SetCurSel(list, 0);
    return true;
}

// The current profile follows its slot: Current is compared with what the
// slot holds at the moment this slot is stored, after the slots before it.
void SaveSlot(HWND dialog, int slot) {
    DialogPort& dialogs = Dialogs();
    HWND list = dialogs.GetDlgItem(dialog, SlotList(slot));
    int selected = dialogs.GetCurSel(list);
    if (dialogs.GetCount(list) <= 0 || selected == CB_ERR) return;
    auto chosen = static_cast<std::uint32_t>(dialogs.GetItemData(list, selected));
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    const char16_t* slotValue = store::kSlotNames[slot - 1];
    if (root.ReadDword(store::kCurrent, NO_DEFAULT) == root.ReadDword(slotValue, NO_DEFAULT)) {
        root.WriteDword(store::kCurrent, chosen);
    }
    root.WriteDword(slotValue, chosen);
}

void OnInitDialog(HWND dialog, const SlotView& view) {
    DialogPort& dialogs = Dialogs();
    StartFullScreenDialog(dialog, kEnded);
    HWND menuBar = MakeDialogMenuBar(dialog, IDM_SELECTION_ORDER);
    DialogButtonBar(menuBar);
    for (int k = 1; k <= kSlots; ++k) {
        if (!FillSlotList(k, dialog)) return;
        // The first item of that name, searched from the second item on
        // and round: with two profiles of one name it may be the other one.
        HWND list = dialogs.GetDlgItem(dialog, SlotList(k));
        dialogs.SetCurSel(list, dialogs.FindStringExact(list, 0, view.names[k - 1].Text()));
    }
}

void OnPaint(HWND dialog, const SlotView& view, const WString& pendingSkin) {
    DrawingPort& drawing = Drawing();
    RECT paintRect;
    HDC dc = drawing.BeginPaint(dialog, &paintRect);
    PaintSlotPictures(dc, ProgramDirectory(kOptionsFileName), pendingSkin.IsEmpty() ? view.storedSkin : pendingSkin);
    drawing.EndPaint(dialog, dc);
}

void OnCommand(HWND dialog, WORD command) {
    switch (command) {
        case IDOK:
            for (int k = 1; k <= kSlots; ++k) SaveSlot(dialog, k);
            Dialogs().EndDialog(dialog, kEnded);
            break;
        case IDCANCEL: Dialogs().EndDialog(dialog, kEnded); break;
        case IDC_CMD_HELP: ShowHelp(dialog, kHelpSelectionOrder); break;
        default: break;
    }
}

}  // namespace

INT_PTR ShowSelectionOrder(HWND owner, const WString& pendingSkin) {
    auto procedure = [pendingSkin](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        Shell().SHInitExtraControls();
        SlotView view = ReadSlots();
        switch (message) {
            case WM_INITDIALOG: OnInitDialog(dialog, view); return 1;
            // The lists keep their items and choices: nothing to show again.
            case WM_SIZE: RelayoutDialog(kNoModule, dialog, ChooseTemplate(templates::kSelectionOrder)); return 1;
            case WM_PAINT: OnPaint(dialog, view, pendingSkin); return 1;
            case WM_COMMAND: OnCommand(dialog, LowWord(wParam)); return 1;
            case WM_CLOSE: Dialogs().EndDialog(dialog, kEnded); return 1;
            case WM_ACTIVATE: Shell().SHHandleWMActivate(dialog, wParam, lParam); return 0;
            case WM_SETTINGCHANGE: Shell().SHHandleWMSettingChange(dialog, wParam, lParam); return 0;
            default: return 0;
        }
    };
    return RunOptionsDialog(IDD_SELECTION_ORDER_EN, owner, procedure);
}
