// The selection options dialog. The skin list holds the .bmp files beside
// the program; the preview is painted from the chosen skin with the Today
// item's image lists. Everything but the name placement is stored on OK.
#include "options/selection_options_dialog.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "common/help.h"
#include "common/program_directory.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/dialog_button_bar.h"
#include "options/dialog_templates.h"
#include "options/options_program.h"
#include "options/dialog_start.h"
#include "options/selection_order_dialog.h"
#include "options/skin_pictures.h"
#include "platform/file_search.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/shortcuts.h"
#include "platform/windows.h"
#include "today/button_skin.h"
#include "today/item_geometry.h"
#include "today/item_height.h"

using namespace platform;

namespace {

// The position in this list is the value stored as the selection mode, and the four constants
// below name the same positions. A new order here would change the meaning of values already
// stored.
constexpr const char16_t* kModes[] = {u"Popup Select", u"Text Buttons", u"Icon Buttons", u"Tray Select"};
constexpr int kPopupSelect = 0;
constexpr int kTextButtons = 1;
constexpr int kIconButtons = 2;
constexpr int kTraySelect = 3;

// Stored by position as well: 2, names over the buttons, is the one choice that opens the
// placement grid.
constexpr const char16_t* kNamePlaces[] = {u"Do Not Display Names", u"Display Names Below Buttons",
                                           u"Display Names Over Buttons"};
constexpr int kNamesOver = 2;

// The grid's buttons by the TextAlignment each stands for: three rows of
// three, top left first.
constexpr int kPlacementButtons[] = {IDC_SELECT_PLACE_TOP_LEFT,     IDC_SELECT_PLACE_TOP_CENTRE,
                                     IDC_SELECT_PLACE_TOP_RIGHT,    IDC_SELECT_PLACE_MIDDLE_LEFT,
                                     IDC_SELECT_PLACE_MIDDLE_CENTRE, IDC_SELECT_PLACE_MIDDLE_RIGHT,
                                     IDC_SELECT_PLACE_BOTTOM_LEFT,  IDC_SELECT_PLACE_BOTTOM_CENTRE,
                                     IDC_SELECT_PLACE_BOTTOM_RIGHT};
constexpr std::uint32_t kMiddleCentre = 4;

// Finds the running tray program's window, both to close it and to avoid starting a second one.
constexpr const char16_t* kTrayTitle = u"TriluneTray";
constexpr const char16_t* kTrayFileName = u"TriluneTray.exe";
constexpr const char16_t* kTrayShortcut = u"\\Windows\\StartUp\\TriluneTray.lnk";
// WM_WININICHANGE's wParam that makes the Today screen reload its items.
constexpr WPARAM kTodayItemsChanged = 0xF2;

// The working state: the skin chosen in the list, stored only on OK.
struct SelectionOptions {
    // Empty when no skin is selected. The preview, the selection order dialog and OK all take the
    // skin from here and not from the store.
    WString skinName;
};

// Callers put the backslash before the file name themselves.
WString SkinDirectory() { return ProgramDirectory(kOptionsFileName); }

HWND Control(HWND dialog, int id) { return Dialogs().GetDlgItem(dialog, id); }

// Fills a list whose positions are the stored values: with the four modes, a stored 3 selects
// "Tray Select", while 4 or more selects nothing. The comparison is made unsigned, before the
// cast, so a huge value cannot turn into a negative position that passes.
void FillList(HWND list, std::span<const char16_t* const> items, std::uint32_t selected) {
    DialogPort& dialogs = Dialogs();
    dialogs.ResetContent(list);
    for (const char16_t* item : items) dialogs.AddString(list, item);
    // A stored position that is no item leaves the list without selection.
    dialogs.SetCurSel(list, selected < items.size() ? static_cast<int>(selected) : CB_ERR);
}

// The grid is for names over the buttons only.
void EnablePlacement(HWND dialog) {
    // With nothing selected GetCurSel gives CB_ERR, which is not 2 either, so the grid is disabled
    // then too.
    bool over = Dialogs().GetCurSel(Control(dialog, IDC_SELECT_NAMES_LIST)) == kNamesOver;
    for (int id : kPlacementButtons) Dialogs().EnableWindow(Control(dialog, id), over);
}

// Every .bmp file beside the program, the list sorting them; folders that
// happen to end in .bmp are no skins.
void FillSkinList(HWND dialog) {
    DialogPort& dialogs = Dialogs();
    FileSearchPort& files = FileSearch();
    HWND list = Control(dialog, IDC_SELECT_SKIN_LIST);
    dialogs.ResetContent(list);
    WString pattern = SkinDirectory();
    pattern += u"\\*.bmp";
    WIN32_FIND_DATAW found;
    HANDLE search = files.FindFirstFileW(pattern.Text(), &found);
    // The list stays empty after the message; OnInitDialog goes on, finds no item for the stored
    // skin and ends with an empty skin name.
    if (search == INVALID_HANDLE_VALUE) {
        MessageBoxes().MessageBoxW(dialog, u"No Skin Files Found!", u"ERROR", MB_OK);
        return;
    }
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) dialogs.AddString(list, found.cFileName);
    } while (files.FindNextFileW(search, &found));
    files.FindClose(search);
    dialogs.SetCurSel(list, 0);
}

WString SelectedText(HWND list) {
    int selected = Dialogs().GetCurSel(list);
    return selected == CB_ERR ? WString() : WString(Dialogs().GetItemText(list, selected));
}

// Marks the whole window for redrawing, background included. The preview itself is drawn when the
// WM_PAINT that follows reaches OnPaint, so the state must be up to date by then.
void Repaint(HWND dialog) { Windows().InvalidateRect(dialog, nullptr, true); }

void AddMenuBar(HWND dialog) {
    HWND menuBar = Shell().SHCreateMenuBar(dialog, SHCMBF_HMENU, kNoModule, IDM_SELECTION_OPTIONS);
    if (menuBar == kNoWindow) {
        MessageBoxes().MessageBoxW(dialog, u"SHCreateMenuBar Failed", u"Error", MB_OK);
        return;
    }
    // After the menu's blank item, which cancels.
    constexpr BarButton kButtons[] = {{IDB_BAR_OK, IDOK},
                                      {IDB_BAR_SELECTION_ORDER, IDC_CMD_OPEN_SELECTION_ORDER},
                                      {IDB_BAR_CANCEL, IDCANCEL},
                                      {IDB_BAR_HELP, IDC_CMD_HELP}};
    AddBarButtons(menuBar, 1, kButtons);
    // Five tips for four buttons: the first belongs to the blank item at position 0, and the rest
    // follow the order of kButtons.
    Shell().SetToolTips(menuBar, {u"Cancel and exit", u"Save and exit", u"Selection order", u"Cancel and exit",
                                  u"Help"});
}

// Fills the controls from the store. The order matters: EnablePlacement reads the selection of the
// names list, and the stored skin can only be looked up once the skin list has its items.
void OnInitDialog(SelectionOptions& state, HWND dialog, const WString& storedSkin) {
    DialogPort& dialogs = Dialogs();
    StartFullScreenDialog(dialog);
    AddMenuBar(dialog);
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    FillList(Control(dialog, IDC_SELECT_MODE_LIST), kModes, root.ReadDword(store::kSelMode, NO_DEFAULT));
    bool clickThru = root.ReadDword(store::kClickThru, NO_DEFAULT) != 0;
    dialogs.SetCheck(Control(dialog, IDC_SELECT_CLICK_THRU), clickThru ? BST_CHECKED : BST_UNCHECKED);
    FillList(Control(dialog, IDC_SELECT_NAMES_LIST), kNamePlaces, root.ReadDword(store::kDisplayNames, NO_DEFAULT));
    EnablePlacement(dialog);

    FillSkinList(dialog);
    // The stored skin, when it is among the files; otherwise no skin.
    HWND skins = Control(dialog, IDC_SELECT_SKIN_LIST);
    // The search from -1 starts at the first item. A skin whose file is gone gives CB_ERR, which
    // clears the selection FillSkinList made, and SelectedText then returns an empty name.
    dialogs.SetCurSel(skins, dialogs.FindStringExact(skins, -1, storedSkin.Text()));
    state.skinName = SelectedText(skins);
    Repaint(dialog);

    std::uint32_t alignment = root.ReadDword(store::kTextAlignment, NO_DEFAULT);
    // The grid has the values 0 to 8, row times three plus column: 7 is row 2, column 1, the
    // bottom centre. From 9 on the value is no index into the table, and the middle is checked
    // instead.
    if (alignment >= std::size(kPlacementButtons)) alignment = kMiddleCentre;
    dialogs.SetCheck(Control(dialog, kPlacementButtons[alignment]), BST_CHECKED);
}

void OnPaint(const SelectionOptions& state, HWND dialog) {
    DrawingPort& drawing = Drawing();
    RECT paintRect;
    HDC dc = drawing.BeginPaint(dialog, &paintRect);
    // Taken from the list, not from the store, so the preview shows a choice that has not been
    // saved yet.
    int namePosition = Dialogs().GetCurSel(Control(dialog, IDC_SELECT_NAMES_LIST));
    PaintSkinPreview(dc, SkinDirectory(), state.skinName, namePosition);
    EnablePlacement(dialog);
    drawing.EndPaint(dialog, dc);
}

// The Today screen reloads its items, and with them ours, shown or not.
void RefreshTodayScreen() { Windows().SendMessageW(Windows().GetDesktopWindow(), WM_WININICHANGE, kTodayItemsChanged, 0); }

// The value is written before the message goes out, because the Today screen reads its items again
// on receiving it.
void ShowTodayItem(bool shown) {
    SettingsKey item(HKEY_LOCAL_MACHINE, store::kTodayItemKey);
    item.WriteDword(store::kTodayItemEnabled, shown ? 1 : 0);
    RefreshTodayScreen();
}

// Closing the window ends the tray for now, and deleting the shortcut keeps it from coming back at
// the next device start. The shortcut goes even when no tray is running.
void RemoveTray() {
    HWND tray = Windows().FindWindowW(u"", kTrayTitle);
    if (tray != kNoWindow) Windows().SendMessageW(tray, WM_CLOSE, 0, 0);
    Shortcuts().DeleteFileW(kTrayShortcut);
}

// The StartUp shortcut starts the tray at every device start; this start
// is for now, unless one runs already.
void InstallTray(HWND dialog) {
    // The quotes keep a path with blanks together: without them a folder such as \Program Files
    // would end the target at its first blank.
    WString target(u"\"");
    target += SkinDirectory().View();
    target += u"\\";
    target += kTrayFileName;
    target += u"\"";
    Shortcuts().SHCreateShortcut(kTrayShortcut, target.Text());
    if (Windows().FindWindowW(u"", kTrayTitle) == kNoWindow) {
        StartFromProgramDirectory(kOptionsFileName, kTrayFileName, dialog);
    }
}

// Stores the choices first and then acts on the mode, since ShowTodayItem makes the Today screen
// reload and the new values must be in place by then. With no mode selected CB_ERR, -1, is stored
// as 4294967295, which FillList shows as no selection the next time.
void Save(const SelectionOptions& state, HWND dialog) {
    DialogPort& dialogs = Dialogs();
    int mode = dialogs.GetCurSel(Control(dialog, IDC_SELECT_MODE_LIST));
    int names = dialogs.GetCurSel(Control(dialog, IDC_SELECT_NAMES_LIST));
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    root.WriteString(store::kButtonSkin, state.skinName.c_str());
    root.WriteDword(store::kSelMode, static_cast<std::uint32_t>(mode));
    root.WriteDword(store::kDisplayNames, static_cast<std::uint32_t>(names));
    bool clickThru = dialogs.GetCheck(Control(dialog, IDC_SELECT_CLICK_THRU)) == BST_CHECKED;
    root.WriteDword(store::kClickThru, clickThru ? 1 : 0);
    switch (mode) {
        case kPopupSelect:
        case kTextButtons:
            // Both modes use one fixed height, whatever the skin. It is stored ahead of
            // ShowTodayItem so that the reload finds it.
            StoreItemHeight(item::kTextLayoutHeight);
            RemoveTray();
            ShowTodayItem(true);
            break;
        case kIconButtons:
            // The skin is measured now, as the item will measure it.
            StoreItemHeight(HeightWithNames(MeasureSkin(SkinDirectory(), state.skinName),
                                            static_cast<std::uint32_t>(names)));
            RemoveTray();
            ShowTodayItem(true);
            break;
        case kTraySelect:
            // The reverse of the other modes: the item is hidden first, then the tray program
            // takes its place.
            ShowTodayItem(false);
            InstallTray(dialog);
            break;
        default: break;  // no mode chosen
    }
}

void OnPlacement(HWND dialog, int id) {
    HWND button = Control(dialog, id);
    // Only the button that is now checked stores its place; a message from one that is not checked
    // changes nothing.
    if (Dialogs().GetCheck(button) != BST_CHECKED) return;
    // OnCommand has already found the id in the table, so the search succeeds and its distance
    // from the start is the value to store: the bottom left button gives 6.
    auto chosen = std::find(std::begin(kPlacementButtons), std::end(kPlacementButtons), id);
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    root.WriteDword(store::kTextAlignment, static_cast<std::uint32_t>(chosen - std::begin(kPlacementButtons)));
    Repaint(dialog);
}

void OnCommand(SelectionOptions& state, HWND dialog, WORD id, WORD code) {
    DialogPort& dialogs = Dialogs();
    if (std::find(std::begin(kPlacementButtons), std::end(kPlacementButtons), id) != std::end(kPlacementButtons)) {
        OnPlacement(dialog, id);
        return;
    }
    switch (id) {
        case IDOK:
            Save(state, dialog);
            // Save has sent this already when a mode was chosen; without one, this is the only
            // reload after the new values are stored.
            RefreshTodayScreen();
            dialogs.EndDialog(dialog, IDOK);
            break;
        case IDCANCEL:
            state.skinName = WString();
            dialogs.EndDialog(dialog, IDCANCEL);
            break;
        // Hands over the skin chosen here, so the order dialog paints its pictures with it even
        // before it is stored.
        case IDC_CMD_OPEN_SELECTION_ORDER: ShowSelectionOrder(kNoWindow, state.skinName); break;
        case IDC_CMD_HELP: ShowHelp(dialog, kHelpSelections); break;
        case IDC_SELECT_NAMES_LIST:
            // The list sends other notifications too, such as those for opening and closing; only
            // an accepted choice counts.
            if (code != CBN_SELENDOK) break;
            EnablePlacement(dialog);
            Repaint(dialog);
            break;
        case IDC_SELECT_SKIN_LIST:
            if (code != CBN_SELENDOK) break;
            state.skinName = SelectedText(Control(dialog, IDC_SELECT_SKIN_LIST));
            Repaint(dialog);
            break;
        default: break;
    }
}

}  // namespace

// The procedure holds a reference to the state on this stack frame. That holds because the dialog
// is modal: RunOptionsDialog returns only after the last message has used it.
INT_PTR ShowSelectionOptions(HWND owner) {
    SelectionOptions state;
    auto procedure = [&state](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        Shell().SHInitExtraControls();
        // Read anew for each message, though only WM_INITDIALOG uses it; from then on the working
        // skin is the one in the state.
        WString storedSkin = SettingsKey(HKEY_LOCAL_MACHINE, store::kRoot).ReadString(store::kButtonSkin, nullptr);
        switch (message) {
            case WM_INITDIALOG: OnInitDialog(state, dialog, storedSkin); return 1;
            // The preview is painted again with the dialog: nothing else to show.
            case WM_SIZE: RelayoutDialog(kNoModule, dialog, ChooseTemplate(templates::kSelectionOptions)); return 1;
            case WM_PAINT: OnPaint(state, dialog); return 1;
            case WM_COMMAND: OnCommand(state, dialog, LowWord(wParam), HighWord(wParam)); return 1;
            case WM_CLOSE: Dialogs().EndDialog(dialog, IDCANCEL); return 1;
            // Zero tells the dialog manager to go on with its own handling after the shell's.
            case WM_ACTIVATE: Shell().SHHandleWMActivate(dialog, wParam, lParam); return 0;
            case WM_SETTINGCHANGE: Shell().SHHandleWMSettingChange(dialog, wParam, lParam); return 0;
            default: return 0;
        }
    };
    return RunOptionsDialog(IDD_SELECTION_OPTIONS_EN, owner, procedure);
}
