// The device's dialog manager: dialogs built from binary templates, their
// controls held as plain records, messages delivered to the dialog
// procedures. It decides nothing about how a dialog is shown: a run loop
// given by the process (the headless queue of ui actions, a test, later a
// window) drives each modal dialog until it ends.
//
// A dialog is told its size (WM_SIZE) and that it is active (WM_ACTIVATE)
// when it is shown, after WM_INITDIALOG; its size again whenever the shell
// sizes it; the setting change (WM_SETTINGCHANGE) and its size when the
// screen turns; and that it is inactive while a dialog it opened is shown.
//
// Simulated: the predefined classes (buttons of every type with automatic
// check boxes and radio groups, edits with text limits and digit-only or
// masked input, statics with text, icons and bitmaps, list and combo boxes
// with sorted insertion and item data, trackbars, date-and-time pickers);
// other classes (SIPPREF, ...) are plain windows. Dialog units map to
// pixels with the metrics of the dialog's font: 6 x 13 for 8 points at 96
// pixels per inch, scaled by point size and resolution, whatever fonts the
// host has. Left out: keyboard navigation, scroll bars, owner drawing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/resources/resource_formats.h"
#include "device/ui/dialog_windows.h"
#include "device/ui/gdi_objects.h"
#include "platform/dialog_template.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/screen.h"

enum class ControlKind { Dialog, Button, Edit, Static, ListBox, ComboBox, ScrollBar, Trackbar, DateTime, Other };

struct ListItem {
    std::u16string text;
    platform::LPARAM data = 0;
};

struct Control {
    platform::HWND window = 0;
    platform::HWND dialog = 0;  // the dialog it belongs to (itself for a dialog)
    int id = 0;
    ControlKind kind = ControlKind::Other;
    std::u16string className;  // as the template names it ("BUTTON" for an atom)
    platform::DWORD style = 0, exStyle = 0;
    platform::RECT rect;  // in the dialog's client area; a dialog's in screen pixels
    std::u16string text;
    bool visible = true, enabled = true;
    platform::UINT check = platform::BST_UNCHECKED;
    std::vector<ListItem> items;
    int selected = -1;
    int rangeMin = 0, rangeMax = 100, position = 0;
    int textLimit = 0;
    platform::SYSTEMTIME time{};
    platform::UINT imageType = platform::IMAGE_BITMAP;
    platform::HGDIOBJ image = 0;
    bool imageFromTemplate = false;
};

// The shell's menu bar of a dialog: the menu resource's top-level items,
// then image buttons inserted among them, each with a tooltip.
struct MenuBarButton {
    int image = -1;          // index into the bar's pictures; -1 for a menu item
    int command = 0;         // the command an image button sends
    std::u16string text;     // a menu item's text
    std::uint8_t state = 0, style = 0;
};
struct MenuBar {
    platform::HWND window = 0;
    platform::WORD menuId = 0;
    std::vector<MenuItem> menu;
    std::vector<platform::WORD> bitmaps;     // resource number of each picture
    std::vector<platform::HBITMAP> pictures;  // the pictures, released with the bar
    std::vector<MenuBarButton> buttons;   // by position
    std::vector<std::u16string> tips;     // by position
};

std::string KindName(ControlKind kind);
// Button type (BS_* low four bits) of a button control.
inline platform::DWORD ButtonType(const Control& c) { return c.style & 0xF; }

class DialogManager : public platform::DialogPort, public DialogWindows {
public:
    DialogManager(SimulatedResources& resources, GdiObjects& objects, platform::ScreenPort& screen);
    ~DialogManager() override;

    // Drives one open modal dialog until it has ended. Without one, a
    // dialog that did not end itself in WM_INITDIALOG is closed at once.
    using RunLoop = std::function<void(DialogManager& manager, platform::HWND dialog)>;
    void SetRunLoop(RunLoop loop) { runLoop_ = std::move(loop); }

    // DialogWindows: what the program's window machinery asks.
    void SetTopLevelObserver(TopLevelObserver observer) override { observer_ = std::move(observer); }
    void SetPlainWindows(std::function<Control*(platform::HWND window)> lookup) override {
        plainWindows_ = std::move(lookup);
    }
    bool IsDialog(platform::HWND window) const override { return TemplateOf(window) != nullptr; }

    // Told when a dialog is ended (EndDialog), by whatever ended it; returns
    // the listener it replaces, for a nested run loop to put back.
    using EndListener = std::function<void(platform::HWND dialog)>;
    EndListener SetEndListener(EndListener listener) {
        std::swap(endListener_, listener);
        return listener;
    }

    // Told of every MessageBeep, with its sound type; the device journals
    // it as the sound a person would hear.
    using BeepListener = std::function<void(platform::UINT type)>;
    void SetBeepListener(BeepListener listener) { beepListener_ = std::move(listener); }

    // The dialog on top; 0 when none is open.
    platform::HWND TopDialog() const { return stack_.empty() ? 0 : stack_.back(); }
    bool HasEnded(platform::HWND dialog) const;
    const Control* Find(platform::HWND window) const;
    // The controls of a dialog in creation (template) order.
    std::vector<const Control*> ControlsOf(platform::HWND dialog) const;
    const platform::DialogTemplate* TemplateOf(platform::HWND dialog) const;
    GdiObjects& Objects() { return objects_; }
    const GdiObjects& Objects() const { return objects_; }

    // What a user does, as the platform reports it to the procedure.
    bool Click(platform::HWND dialog, int id);
    bool SelectItem(platform::HWND dialog, int id, int index);
    bool TypeText(platform::HWND dialog, int id, const std::u16string& text);
    bool MoveTrackbar(platform::HWND dialog, int id, int position);
    bool PickTime(platform::HWND dialog, int id, const platform::SYSTEMTIME& time);
    // Sends WM_SIZE with the dialog's client size.
    void SendSize(platform::HWND dialog);
    // After a rotation: WM_SETTINGCHANGE, then a full-screen dialog is sized
    // to the new screen (which sends WM_SIZE), any other is only told.
    void ScreenChanged(platform::HWND dialog);
    // A command from the title bar's Done button or the menu bar; false when
    // the dialog has no such button or command.
    bool SendCommand(platform::HWND dialog, int command);

    // What the shell adds to a dialog.
    bool SetDoneButton(platform::HWND dialog);
    bool SizeFullScreen(platform::HWND dialog);
    platform::HWND CreateMenuBar(platform::HWND owner, platform::HINSTANCE module, platform::WORD menuId);
    MenuBar* MenuBarOf(platform::HWND ownerOrBar);
    const MenuBar* MenuBarOf(platform::HWND ownerOrBar) const;
    bool HasDoneButton(platform::HWND dialog) const;
    // WM_CLOSE; ends the dialog with IDCANCEL when the procedure does not.
    void Close(platform::HWND dialog) override;

    // DialogPort.
    platform::INT_PTR DialogBoxIndirectParamW(platform::HINSTANCE module, const platform::ResourceBytes& dialogTemplate,
                                              platform::HWND owner, platform::DLGPROC procedure,
                                              platform::LPARAM initParam) override;
    bool EndDialog(platform::HWND dialog, platform::INT_PTR result) override;
    platform::INT_PTR SendDialogMessage(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam) override;
    platform::HWND GetDlgItem(platform::HWND dialog, int id) override;
    int GetDlgCtrlID(platform::HWND control) override;
    bool SetWindowTextW(platform::HWND window, const platform::WideText& text) override;
    platform::WideText GetWindowTextW(platform::HWND window) override;
    bool ShowWindow(platform::HWND window, int command) override;
    bool EnableWindow(platform::HWND window, bool enable) override;
    bool IsWindowVisible(platform::HWND window) override;
    bool IsWindowEnabled(platform::HWND window) override;
    bool SetFocus(platform::HWND window) override;
    platform::RECT GetWindowRect(platform::HWND window) override;
    platform::RECT GetClientRect(platform::HWND window) override;
    bool MoveWindow(platform::HWND window, int x, int y, int width, int height) override;
    platform::HDWP BeginDeferWindowPos(int count) override;
    platform::HDWP DeferWindowPos(platform::HDWP batch, platform::HWND window, int x, int y, int width,
                                  int height) override;
    bool EndDeferWindowPos(platform::HDWP batch) override;
    bool MapDialogRect(platform::HWND dialog, platform::RECT* rect) override;
    bool MessageBeep(platform::UINT type) override;
    platform::UINT GetCheck(platform::HWND button) override;
    bool SetCheck(platform::HWND button, platform::UINT state) override;
    int AddString(platform::HWND list, const platform::WideText& text) override;
    int InsertString(platform::HWND list, int index, const platform::WideText& text) override;
    int DeleteString(platform::HWND list, int index) override;
    bool ResetContent(platform::HWND list) override;
    int GetCount(platform::HWND list) override;
    platform::WideText GetItemText(platform::HWND list, int index) override;
    bool SetItemData(platform::HWND list, int index, platform::LPARAM data) override;
    platform::LPARAM GetItemData(platform::HWND list, int index) override;
    int FindStringExact(platform::HWND list, int startAfter, const platform::WideText& text) override;
    int GetCurSel(platform::HWND list) override;
    int SetCurSel(platform::HWND list, int index) override;
    bool SetRange(platform::HWND trackbar, int minimum, int maximum) override;
    bool SetPos(platform::HWND trackbar, int position) override;
    int GetPos(platform::HWND trackbar) override;
    bool LimitText(platform::HWND edit, int limit) override;
    bool GetSystemTime(platform::HWND picker, platform::SYSTEMTIME* time) override;
    bool SetSystemTime(platform::HWND picker, const platform::SYSTEMTIME& time) override;
    platform::HGDIOBJ SetImage(platform::HWND control, platform::UINT type, platform::HGDIOBJ image) override;

    // Pixels of one dialog unit, times 4 across and 8 down.
    struct BaseUnits {
        int x = 6, y = 13;
    };
    BaseUnits UnitsOf(platform::HWND dialog) const;

private:
    struct Dialog {
        platform::HINSTANCE module = 0;
        platform::DLGPROC procedure;
        platform::DialogTemplate layout;
        std::vector<platform::HWND> controls;
        bool ended = false;
        platform::INT_PTR result = 0;
        bool doneButton = false;
        bool fullScreen = false;
        std::optional<MenuBar> menuBar;
    };
    struct Move {
        platform::HWND window;
        platform::RECT rect;
    };

    Control* Get(platform::HWND window);
    Control* GetKind(platform::HWND window, ControlKind kind);
    Control* GetList(platform::HWND window);
    platform::HWND Create(Control control);
    void Notify(const Control& control, platform::WORD code);
    void DestroyDialog(platform::HWND dialog);

    SimulatedResources& resources_;
    GdiObjects& objects_;
    platform::ScreenPort& screen_;
    RunLoop runLoop_;
    TopLevelObserver observer_;
    std::function<Control*(platform::HWND)> plainWindows_;
    EndListener endListener_;
    BeepListener beepListener_;
    std::map<platform::HWND, Control> windows_;
    std::map<platform::HWND, Dialog> dialogs_;
    std::vector<platform::HWND> stack_;
    std::map<platform::HDWP, std::vector<Move>> batches_;
    platform::HWND nextWindow_ = 0x100;
    platform::HDWP nextBatch_ = 0;
};
