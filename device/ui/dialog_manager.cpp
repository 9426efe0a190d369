#include "device/ui/dialog_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/dialog_styles.h"
#include "platform/message_box.h"

using namespace platform;

namespace {

constexpr DWORD kStaticTypeMask = 0x1F;

std::u16string Upper(std::u16string text) {
    for (auto& c : text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
    return text;
}

ControlKind KindOf(const DialogItemTemplate& item, std::u16string* className) {
    struct Known {
        WORD atom;
        const char16_t* name;
        ControlKind kind;
    };
    static const Known kKnown[] = {
        {CLASS_ATOM_BUTTON, u"BUTTON", ControlKind::Button},     {CLASS_ATOM_EDIT, u"EDIT", ControlKind::Edit},
        {CLASS_ATOM_STATIC, u"STATIC", ControlKind::Static},     {CLASS_ATOM_LISTBOX, u"LISTBOX", ControlKind::ListBox},
        {CLASS_ATOM_SCROLLBAR, u"SCROLLBAR", ControlKind::ScrollBar},
        {CLASS_ATOM_COMBOBOX, u"COMBOBOX", ControlKind::ComboBox},
        {0, u"MSCTLS_TRACKBAR32", ControlKind::Trackbar},         {0, u"SYSDATETIMEPICK32", ControlKind::DateTime},
    };
    std::u16string name = item.className.isNumber ? u"" : Upper(item.className.text);
    for (const Known& known : kKnown) {
        if ((item.className.isNumber && known.atom && item.className.number == known.atom) ||
            (!item.className.isNumber && name == known.name)) {
            *className = known.name;
            return known.kind;
        }
    }
    if (item.className.isNumber) {
        std::string number = "#" + std::to_string(item.className.number);
        *className = std::u16string(number.begin(), number.end());
    } else {
        *className = item.className.text;
    }
    return ControlKind::Other;
}

// MulDiv of the platform: rounds halves away from zero.
LONG Scale(LONG value, int numerator, int denominator) {
    double exact = static_cast<double>(value) * numerator / denominator;
    return static_cast<LONG>(exact < 0 ? -std::floor(-exact + 0.5) : std::floor(exact + 0.5));
}

}  // namespace

std::string KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Dialog: return "dialog";
        case ControlKind::Button: return "button";
        case ControlKind::Edit: return "edit";
        case ControlKind::Static: return "static";
        case ControlKind::ListBox: return "listbox";
        case ControlKind::ComboBox: return "combobox";
        case ControlKind::ScrollBar: return "scrollbar";
        case ControlKind::Trackbar: return "trackbar";
        case ControlKind::DateTime: return "datetime";
        case ControlKind::Other: break;
    }
    return "other";
}

DialogManager::DialogManager(SimulatedResources& resources, GdiObjects& objects, ScreenPort& screen)
    : resources_(resources), objects_(objects), screen_(screen) {}

DialogManager::~DialogManager() = default;

Control* DialogManager::Get(HWND window) {
    auto found = windows_.find(window);
    if (found != windows_.end()) return &found->second;
    return plainWindows_ ? plainWindows_(window) : nullptr;
}

const Control* DialogManager::Find(HWND window) const { return const_cast<DialogManager*>(this)->Get(window); }

Control* DialogManager::GetKind(HWND window, ControlKind kind) {
    Control* c = Get(window);
    return c && c->kind == kind ? c : nullptr;
}

Control* DialogManager::GetList(HWND window) {
    Control* c = Get(window);
    return c && (c->kind == ControlKind::ListBox || c->kind == ControlKind::ComboBox) ? c : nullptr;
}

HWND DialogManager::Create(Control control) {
    nextWindow_ += 4;  // handles keep their lowest bits clear
    control.window = nextWindow_;
    if (control.kind == ControlKind::Dialog) control.dialog = control.window;
    windows_[control.window] = std::move(control);
    return nextWindow_;
}

std::vector<const Control*> DialogManager::ControlsOf(HWND dialog) const {
    std::vector<const Control*> controls;
    auto found = dialogs_.find(dialog);
    if (found == dialogs_.end()) return controls;
    for (HWND window : found->second.controls) controls.push_back(Find(window));
    return controls;
}

const DialogTemplate* DialogManager::TemplateOf(HWND dialog) const {
    auto found = dialogs_.find(dialog);
    return found == dialogs_.end() ? nullptr : &found->second.layout;
}

bool DialogManager::HasEnded(HWND dialog) const {
    auto found = dialogs_.find(dialog);
    return found == dialogs_.end() || found->second.ended;
}

DialogManager::BaseUnits DialogManager::UnitsOf(HWND dialog) const {
    auto found = dialogs_.find(dialog);
    int points = found != dialogs_.end() && found->second.layout.pointSize ? found->second.layout.pointSize : 8;
    int dpi = screen_.GetDeviceCaps(LOGPIXELSY);
    if (dpi <= 0) dpi = 96;
    BaseUnits units;
    units.x = std::max(1, static_cast<int>(std::lround(6.0 * points * dpi / (8.0 * 96))));
    units.y = std::max(1, static_cast<int>(std::lround(13.0 * points * dpi / (8.0 * 96))));
    return units;
}

// Every dialog is modal to the whole program; its owner changes nothing here.
INT_PTR DialogManager::DialogBoxIndirectParamW(HINSTANCE module, const ResourceBytes& dialogTemplate, HWND,
                                               DLGPROC procedure, LPARAM initParam) {
    auto layout = ParseDialogTemplate(dialogTemplate);
    if (!layout || !procedure) return -1;
    Control frame;
    frame.kind = ControlKind::Dialog;
    frame.className = u"#32770";
    frame.style = layout->style;
    frame.exStyle = layout->exStyle;
    frame.id = 0;
    frame.text = layout->title.isNumber ? u"" : layout->title.text;
    HWND dialog = Create(frame);
    Dialog& record = dialogs_[dialog];
    record.module = module;
    record.procedure = std::move(procedure);
    record.layout = std::move(*layout);

    RECT size{0, 0, record.layout.cx, record.layout.cy};
    MapDialogRect(dialog, &size);
    RECT place{record.layout.x, record.layout.y, 0, 0};
    MapDialogRect(dialog, &place);
    if (record.layout.style & DS_CENTER) {
        place.left = (screen_.GetSystemMetrics(SM_CXSCREEN) - size.right) / 2;
        place.top = (screen_.GetSystemMetrics(SM_CYSCREEN) - size.bottom) / 2;
    }
    Get(dialog)->rect = RECT{place.left, place.top, place.left + size.right, place.top + size.bottom};

    for (const DialogItemTemplate& item : record.layout.items) {
        Control control;
        control.dialog = dialog;
        control.id = static_cast<int>(item.id & 0xFFFF);
        control.kind = KindOf(item, &control.className);
        control.style = item.style;
        control.exStyle = item.exStyle;
        control.visible = item.style & WS_VISIBLE;
        control.enabled = !(item.style & WS_DISABLED);
        RECT rect{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(dialog, &rect);
        control.rect = rect;
        if (!item.title.isNumber) {
            control.text = item.title.text;
        } else if (control.kind == ControlKind::Static) {
            DWORD type = item.style & kStaticTypeMask;
            if (type == SS_ICON) {
                control.imageType = IMAGE_ICON;
                control.image = objects_.LoadIconImage(module, item.title.number, 0, 0);
            } else if (type == SS_BITMAP) {
                control.image = objects_.LoadBitmapW(module, item.title.number);
            }
            control.imageFromTemplate = control.image != 0;
        }
        if (control.kind == ControlKind::Trackbar) control.rangeMax = 100;
        HWND window = Create(std::move(control));
        dialogs_[dialog].controls.push_back(window);
    }

    // The dialog below, if any, is no longer the active one.
    HWND below = TopDialog();
    if (below) SendDialogMessage(below, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(dialog));
    stack_.push_back(dialog);
    if (observer_.shown) observer_.shown(dialog, Find(dialog)->text);
    HWND focus = 0;
    for (HWND window : dialogs_[dialog].controls) {
        if (!focus && (Find(window)->style & WS_TABSTOP)) focus = window;
    }
    SendDialogMessage(dialog, WM_INITDIALOG, focus, initParam);
    if (!HasEnded(dialog)) SendSize(dialog);
    if (!HasEnded(dialog)) SendDialogMessage(dialog, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(below));
    if (!HasEnded(dialog)) {
        if (runLoop_) runLoop_(*this, dialog);
        if (!HasEnded(dialog)) Close(dialog);
    }
    INT_PTR result = dialogs_[dialog].result;
    DestroyDialog(dialog);
    if (below && !HasEnded(below)) SendDialogMessage(below, WM_ACTIVATE, WA_ACTIVE, 0);
    // Ended while this one ran, when another listener (this one's loop) was told.
    if (below && HasEnded(below) && endListener_) endListener_(below);
    return result;
}

void DialogManager::DestroyDialog(HWND dialog) {
    SendDialogMessage(dialog, WM_DESTROY, 0, 0);
    if (observer_.gone) observer_.gone(dialog);
    for (HWND window : dialogs_[dialog].controls) {
        Control* c = Get(window);
        if (c && c->imageFromTemplate && c->image) {
            c->imageType == IMAGE_ICON ? objects_.DestroyIcon(c->image) : objects_.DeleteObject(c->image);
        }
        windows_.erase(window);
    }
    if (const auto& bar = dialogs_[dialog].menuBar) {
        for (HBITMAP picture : bar->pictures) objects_.DeleteObject(picture);
    }
    windows_.erase(dialog);
    dialogs_.erase(dialog);
    stack_.erase(std::remove(stack_.begin(), stack_.end(), dialog), stack_.end());
}

bool DialogManager::EndDialog(HWND dialog, INT_PTR result) {
    auto found = dialogs_.find(dialog);
    if (found == dialogs_.end()) return false;
    found->second.ended = true;
    found->second.result = result;
    if (endListener_) endListener_(dialog);
    return true;
}

INT_PTR DialogManager::SendDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto found = dialogs_.find(dialog);
    if (found == dialogs_.end()) return 0;
    DLGPROC procedure = found->second.procedure;  // the procedure may open or end dialogs
    return procedure(dialog, message, wParam, lParam);
}

void DialogManager::SendSize(HWND dialog) {
    RECT client = GetClientRect(dialog);
    SendDialogMessage(dialog, WM_SIZE, 0, MakeLParam(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

void DialogManager::ScreenChanged(HWND dialog) {
    auto found = dialogs_.find(dialog);
    if (found == dialogs_.end()) return;
    SendDialogMessage(dialog, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    if (found->second.fullScreen) {
        SizeFullScreen(dialog);
    } else {
        SendSize(dialog);
    }
}

// The shell's bars above and below a full-screen dialog, at 96 pixels per inch.
constexpr int kBarHeight = 26;

bool DialogManager::SizeFullScreen(HWND dialog) {
    auto found = dialogs_.find(dialog);
    if (found == dialogs_.end()) return false;
    found->second.fullScreen = true;
    int dpi = screen_.GetDeviceCaps(LOGPIXELSY);
    int bar = kBarHeight * (dpi > 0 ? dpi : 96) / 96;
    return MoveWindow(dialog, 0, bar, screen_.GetSystemMetrics(SM_CXSCREEN),
                      screen_.GetSystemMetrics(SM_CYSCREEN) - 2 * bar);
}

bool DialogManager::SetDoneButton(HWND dialog) {
    auto found = dialogs_.find(dialog);
    if (found == dialogs_.end()) return false;
    found->second.doneButton = true;
    return true;
}

bool DialogManager::HasDoneButton(HWND dialog) const {
    auto found = dialogs_.find(dialog);
    return found != dialogs_.end() && found->second.doneButton;
}

HWND DialogManager::CreateMenuBar(HWND owner, HINSTANCE module, WORD menuId) {
    auto found = dialogs_.find(owner);
    const ResourceImage* image = resources_.Image(module);
    const ResourceEntry* entry = image ? image->Find(RT_MENU, menuId) : nullptr;
    auto menu = entry ? DecodeMenu(entry->data) : std::nullopt;
    if (found == dialogs_.end() || !menu) return kNoWindow;
    MenuBar bar;
    nextWindow_ += 4;
    bar.window = nextWindow_;
    bar.menuId = menuId;
    bar.menu = std::move(*menu);
    for (const MenuItem& item : bar.menu) bar.buttons.push_back(MenuBarButton{-1, item.command, item.text, 0, 0});
    found->second.menuBar = std::move(bar);
    return found->second.menuBar->window;
}

MenuBar* DialogManager::MenuBarOf(HWND ownerOrBar) {
    for (auto& [window, dialog] : dialogs_) {
        if (dialog.menuBar && (window == ownerOrBar || dialog.menuBar->window == ownerOrBar)) return &*dialog.menuBar;
    }
    return nullptr;
}

const MenuBar* DialogManager::MenuBarOf(HWND ownerOrBar) const {
    return const_cast<DialogManager*>(this)->MenuBarOf(ownerOrBar);
}

namespace {

bool MenuHasCommand(const std::vector<MenuItem>& items, int command) {
    for (const MenuItem& item : items) {
        if ((!item.separator && !(item.flags & kMenuPopup) && item.command == command) ||
            MenuHasCommand(item.items, command)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool DialogManager::SendCommand(HWND dialog, int command) {
    bool known = command == IDOK && HasDoneButton(dialog);
    if (const MenuBar* bar = MenuBarOf(dialog)) {
        known = known || MenuHasCommand(bar->menu, command);
        for (const MenuBarButton& button : bar->buttons) {
            known = known || (button.image >= 0 && button.command == command && (button.state & 0x04));
        }
    }
    if (!known || HasEnded(dialog)) return false;
    SendDialogMessage(dialog, WM_COMMAND, MakeWParam(static_cast<WORD>(command), 0), 0);
    return true;
}

void DialogManager::Close(HWND dialog) {
    if (HasEnded(dialog)) return;
    SendDialogMessage(dialog, WM_CLOSE, 0, 0);
    if (!HasEnded(dialog)) EndDialog(dialog, IDCANCEL);
}

void DialogManager::Notify(const Control& control, WORD code) {
    SendDialogMessage(control.dialog, WM_COMMAND, MakeWParam(static_cast<WORD>(control.id), code),
                      static_cast<LPARAM>(control.window));
}

HWND DialogManager::GetDlgItem(HWND dialog, int id) {
    auto found = dialogs_.find(dialog);
    if (found == dialogs_.end()) return kNoWindow;
    for (HWND window : found->second.controls) {
        if (Get(window)->id == (id & 0xFFFF)) return window;
    }
    return kNoWindow;
}

int DialogManager::GetDlgCtrlID(HWND control) {
    const Control* c = Find(control);
    return c ? c->id : 0;
}

bool DialogManager::SetWindowTextW(HWND window, const WideText& text) {
    Control* c = Get(window);
    if (!c) return false;
    c->text = text;
    // A dialog or a window of its own (no dialog holds it) is top-level.
    if ((c->kind == ControlKind::Dialog || !c->dialog) && observer_.retitled) observer_.retitled(window, text);
    return true;
}

WideText DialogManager::GetWindowTextW(HWND window) {
    const Control* c = Find(window);
    return c ? c->text : WideText();
}

bool DialogManager::ShowWindow(HWND window, int command) {
    Control* c = Get(window);
    if (!c) return false;
    bool was = c->visible;
    c->visible = command != SW_HIDE;
    return was;
}

bool DialogManager::EnableWindow(HWND window, bool enable) {
    Control* c = Get(window);
    if (!c) return false;
    bool wasDisabled = !c->enabled;
    c->enabled = enable;
    return wasDisabled;
}

bool DialogManager::IsWindowVisible(HWND window) {
    const Control* c = Find(window);
    return c && c->visible;
}

bool DialogManager::IsWindowEnabled(HWND window) {
    const Control* c = Find(window);
    return c && c->enabled;
}

bool DialogManager::SetFocus(HWND window) { return Find(window) != nullptr; }

RECT DialogManager::GetWindowRect(HWND window) {
    const Control* c = Find(window);
    return c ? c->rect : RECT{};
}

RECT DialogManager::GetClientRect(HWND window) {
    const Control* c = Find(window);
    return c ? RECT{0, 0, c->rect.right - c->rect.left, c->rect.bottom - c->rect.top} : RECT{};
}

bool DialogManager::MoveWindow(HWND window, int x, int y, int width, int height) {
    Control* c = Get(window);
    if (!c) return false;
    bool resized = c->rect.right - c->rect.left != width || c->rect.bottom - c->rect.top != height;
    c->rect = RECT{x, y, x + width, y + height};
    // Only a change of size is a size change: a dialog moved whole is not told.
    if (c->kind == ControlKind::Dialog && resized) SendSize(window);
    return true;
}

HDWP DialogManager::BeginDeferWindowPos(int count) {
    if (count < 0) return 0;
    ++nextBatch_;
    batches_[nextBatch_].reserve(static_cast<std::size_t>(std::min(count, 1024)));
    return nextBatch_;
}

HDWP DialogManager::DeferWindowPos(HDWP batch, HWND window, int x, int y, int width, int height) {
    auto found = batches_.find(batch);
    if (found == batches_.end() || !Find(window)) return 0;
    found->second.push_back(Move{window, RECT{x, y, x + width, y + height}});
    return batch;
}

bool DialogManager::EndDeferWindowPos(HDWP batch) {
    auto found = batches_.find(batch);
    if (found == batches_.end()) return false;
    for (const Move& move : found->second) {
        if (Control* c = Get(move.window)) c->rect = move.rect;
    }
    batches_.erase(found);
    return true;
}

bool DialogManager::MapDialogRect(HWND dialog, RECT* rect) {
    if (!dialogs_.count(dialog) || !rect) return false;
    BaseUnits units = UnitsOf(dialog);
    rect->left = Scale(rect->left, units.x, 4);
    rect->right = Scale(rect->right, units.x, 4);
    rect->top = Scale(rect->top, units.y, 8);
    rect->bottom = Scale(rect->bottom, units.y, 8);
    return true;
}

bool DialogManager::MessageBeep(UINT type) {
    if (beepListener_) beepListener_(type);
    return true;
}
