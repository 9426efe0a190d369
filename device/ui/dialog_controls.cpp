// The controls of the device's dialogs: what their calls do, and what a
// person's tap, pick or typing does before the dialog procedure is told.
#include <algorithm>

#include "device/ui/dialog_manager.h"
#include "platform/dialog_styles.h"

using namespace platform;

namespace {

// Lists compare without regard to case: ASCII and Latin-1 letters fold, which
// covers the texts of the four languages.
char16_t Fold(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    return c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

bool LessNoCase(std::u16string_view a, std::u16string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
}

bool IsSorted(const Control& c) {
    return (c.kind == ControlKind::ListBox && (c.style & LBS_SORT)) ||
           (c.kind == ControlKind::ComboBox && (c.style & CBS_SORT));
}

}  // namespace

bool DialogManager::Click(HWND dialog, int id) {
    Control* c = Get(GetDlgItem(dialog, id));
    if (!c || !c->enabled || !c->visible || c->kind != ControlKind::Button) return false;
    DWORD type = ButtonType(*c);
    if (type == BS_AUTOCHECKBOX) {
        c->check = c->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    } else if (type == BS_AUTO3STATE) {
        c->check = (c->check + 1) % 3;
    } else if (type == BS_AUTORADIOBUTTON) {
        // The radio group: from the control that starts it (WS_GROUP) to the next start.
        const auto& controls = dialogs_[dialog].controls;
        auto at = std::find(controls.begin(), controls.end(), c->window);
        auto first = at;
        while (first != controls.begin() && !(Get(*first)->style & WS_GROUP)) --first;
        for (auto it = first; it != controls.end(); ++it) {
            if (it != first && (Get(*it)->style & WS_GROUP)) break;
            Control* other = Get(*it);
            if (other->kind == ControlKind::Button && ButtonType(*other) == BS_AUTORADIOBUTTON) other->check = BST_UNCHECKED;
        }
        c->check = BST_CHECKED;
    }
    Notify(*c, BN_CLICKED);
    return true;
}

bool DialogManager::SelectItem(HWND dialog, int id, int index) {
    Control* c = GetList(GetDlgItem(dialog, id));
    if (!c || !c->enabled || index < 0 || index >= static_cast<int>(c->items.size())) return false;
    HWND window = c->window;
    if (c->kind == ControlKind::ComboBox) Notify(*c, CBN_DROPDOWN);
    if (!(c = Get(window))) return true;  // the procedure may have ended the dialog
    SetCurSel(window, index);
    if (c->kind == ControlKind::ComboBox) {
        Notify(*c, CBN_SELCHANGE);
        if ((c = Get(window))) Notify(*c, CBN_SELENDOK);
    } else if (c->style & LBS_NOTIFY) {
        Notify(*c, LBN_SELCHANGE);
    }
    return true;
}

bool DialogManager::TypeText(HWND dialog, int id, const std::u16string& text) {
    Control* c = Get(GetDlgItem(dialog, id));
    if (!c || !c->enabled || (c->kind != ControlKind::Edit && c->kind != ControlKind::ComboBox)) return false;
    std::u16string typed;
    for (char16_t ch : text) {
        // A digits-only edit refuses every other key.
        if (c->kind == ControlKind::Edit && (c->style & ES_NUMBER) && (ch < u'0' || ch > u'9')) continue;
        typed.push_back(ch);
    }
    if (c->textLimit > 0 && typed.size() > static_cast<std::size_t>(c->textLimit)) typed.resize(c->textLimit);
    c->text = typed;
    if (c->kind == ControlKind::Edit) Notify(*c, EN_CHANGE);
    return true;
}

bool DialogManager::MoveTrackbar(HWND dialog, int id, int position) {
    Control* c = GetKind(GetDlgItem(dialog, id), ControlKind::Trackbar);
    if (!c || !c->enabled) return false;
    return SetPos(c->window, position);
}

bool DialogManager::PickTime(HWND dialog, int id, const SYSTEMTIME& time) {
    Control* c = GetKind(GetDlgItem(dialog, id), ControlKind::DateTime);
    if (!c || !c->enabled) return false;
    return SetSystemTime(c->window, time);
}

UINT DialogManager::GetCheck(HWND button) {
    const Control* c = Find(button);
    return c && c->kind == ControlKind::Button ? c->check : BST_UNCHECKED;
}

bool DialogManager::SetCheck(HWND button, UINT state) {
    Control* c = GetKind(button, ControlKind::Button);
    if (!c) return false;
    c->check = state;
    return true;
}

int DialogManager::AddString(HWND list, const WideText& text) {
    Control* c = GetList(list);
    if (!c) return CB_ERR;
    int index = static_cast<int>(c->items.size());
    if (IsSorted(*c)) {
        auto at = std::upper_bound(c->items.begin(), c->items.end(), text,
                                   [](const WideText& t, const ListItem& item) { return LessNoCase(t, item.text); });
        index = static_cast<int>(at - c->items.begin());
    }
    return InsertString(list, index, text);
}

int DialogManager::InsertString(HWND list, int index, const WideText& text) {
    Control* c = GetList(list);
    if (!c) return CB_ERR;
    if (index < 0 || index > static_cast<int>(c->items.size())) index = static_cast<int>(c->items.size());
    c->items.insert(c->items.begin() + index, ListItem{text, 0});
    if (c->selected >= index) ++c->selected;
    return index;
}

int DialogManager::DeleteString(HWND list, int index) {
    Control* c = GetList(list);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return CB_ERR;
    c->items.erase(c->items.begin() + index);
    if (c->selected == index) {
        c->selected = -1;
    } else if (c->selected > index) {
        --c->selected;
    }
    return static_cast<int>(c->items.size());
}

bool DialogManager::ResetContent(HWND list) {
    Control* c = GetList(list);
    if (!c) return false;
    c->items.clear();
    c->selected = -1;
    if (c->kind == ControlKind::ComboBox) c->text.clear();
    return true;
}

int DialogManager::GetCount(HWND list) {
    const Control* c = GetList(list);
    return c ? static_cast<int>(c->items.size()) : CB_ERR;
}

WideText DialogManager::GetItemText(HWND list, int index) {
    const Control* c = GetList(list);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
    return c->items[index].text;
}

bool DialogManager::SetItemData(HWND list, int index, LPARAM data) {
    Control* c = GetList(list);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return false;
    c->items[index].data = data;
    return true;
}

LPARAM DialogManager::GetItemData(HWND list, int index) {
    const Control* c = GetList(list);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return CB_ERR;
    return c->items[index].data;
}

int DialogManager::FindStringExact(HWND list, int startAfter, const WideText& text) {
    const Control* c = GetList(list);
    if (!c) return CB_ERR;
    int count = static_cast<int>(c->items.size());
    int start = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int k = 0; k < count; ++k) {
        int index = (start + k) % count;
        if (EqualNoCase(c->items[index].text, text)) return index;
    }
    return CB_ERR;
}

int DialogManager::GetCurSel(HWND list) {
    const Control* c = GetList(list);
    return c ? c->selected : CB_ERR;
}

int DialogManager::SetCurSel(HWND list, int index) {
    Control* c = GetList(list);
    if (!c) return CB_ERR;
    bool valid = index >= 0 && index < static_cast<int>(c->items.size());
    c->selected = valid ? index : -1;
    if (c->kind == ControlKind::ComboBox) c->text = valid ? c->items[index].text : u"";
    return valid ? index : CB_ERR;
}

bool DialogManager::SetRange(HWND trackbar, int minimum, int maximum) {
    Control* c = GetKind(trackbar, ControlKind::Trackbar);
    if (!c) return false;
    c->rangeMin = minimum;
    c->rangeMax = maximum;
    c->position = std::clamp(c->position, minimum, std::max(minimum, maximum));
    return true;
}

bool DialogManager::SetPos(HWND trackbar, int position) {
    Control* c = GetKind(trackbar, ControlKind::Trackbar);
    if (!c) return false;
    c->position = std::clamp(position, c->rangeMin, std::max(c->rangeMin, c->rangeMax));
    return true;
}

int DialogManager::GetPos(HWND trackbar) {
    const Control* c = Find(trackbar);
    return c && c->kind == ControlKind::Trackbar ? c->position : 0;
}

bool DialogManager::LimitText(HWND edit, int limit) {
    Control* c = Get(edit);
    if (!c || (c->kind != ControlKind::Edit && c->kind != ControlKind::ComboBox)) return false;
    c->textLimit = std::max(0, limit);
    return true;
}

bool DialogManager::GetSystemTime(HWND picker, SYSTEMTIME* time) {
    const Control* c = Find(picker);
    if (!c || c->kind != ControlKind::DateTime || !time) return false;
    *time = c->time;
    return true;
}

bool DialogManager::SetSystemTime(HWND picker, const SYSTEMTIME& time) {
    Control* c = GetKind(picker, ControlKind::DateTime);
    if (!c) return false;
    c->time = time;
    return true;
}

HGDIOBJ DialogManager::SetImage(HWND control, UINT type, HGDIOBJ image) {
    Control* c = GetKind(control, ControlKind::Static);
    if (!c || (type != IMAGE_BITMAP && type != IMAGE_ICON)) return 0;
    HGDIOBJ previous = c->image;
    c->image = image;
    c->imageType = type;
    c->imageFromTemplate = false;
    return previous;
}
