/*
 * Refits an open dialog to another template without creating it again. The language and the
 * screen's height pick a template number; that template is loaded and parsed, and its items are
 * matched to the dialog's controls by id. Moves are gathered into one batch and applied at the
 * end, while texts and pictures are restored at once, item by item.
 */
#include "options/dialog_layout.h"

#include "platform/dialog_styles.h"
#include "platform/dialog_template.h"
#include "platform/drawing.h"
#include "platform/screen.h"

using namespace platform;

namespace {

// The type is a number in the low five bits of the style, so it is compared whole after masking;
// other style bits would spoil the comparison.
constexpr DWORD kStaticTypeMask = 0x1F;

// Brings back what the template says of one control's content; controls of
// the other classes (edits, trackbars, pickers, ...) only move.
void RestoreContent(HINSTANCE module, HWND control, const DialogItemTemplate& item) {
    DialogPort& dialogs = Dialogs();
    switch (ClassAtom(item)) {
        case CLASS_ATOM_BUTTON:
            if (!item.title.isNumber) dialogs.SetWindowTextW(control, item.title.text);
            break;
        case CLASS_ATOM_STATIC:
            if (!item.title.isNumber) {
                dialogs.SetWindowTextW(control, item.title.text);
            } else if ((item.style & kStaticTypeMask) == SS_ICON) {
                HICON icon = Drawing().LoadIconImage(module, item.title.number, 0, 0);
                HGDIOBJ previous = dialogs.SetImage(control, IMAGE_ICON, icon);
                // The control hands back the picture it showed before and does not free it;
                // without this, each relayout could leave one behind.
                if (previous) Drawing().DestroyIcon(previous);
            } else if ((item.style & kStaticTypeMask) == SS_BITMAP) {
                HBITMAP bitmap = Drawing().LoadBitmapW(module, item.title.number);
                HGDIOBJ previous = dialogs.SetImage(control, IMAGE_BITMAP, bitmap);
                if (previous) Drawing().DeleteObject(previous);
            }
            break;
        case CLASS_ATOM_LISTBOX:
        case CLASS_ATOM_COMBOBOX: {
            int selected = dialogs.GetCurSel(control);
            // Selects the entry already chosen, so the user's choice survives; with nothing chosen
            // the list is left alone.
            if (selected != CB_ERR) dialogs.SetCurSel(control, selected);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// A 240 by 320 screen gives false, a 320 by 240 one true.
bool IsLandscape() { return Screen().GetSystemMetrics(SM_CYSCREEN) < 320; }

WORD ChooseTemplate(const DialogTemplateSet& set, DWORD language, bool landscape) {
    switch (SelectedLanguage(language)) {
        case Language::German: return landscape ? set.germanLandscape : set.german;
        case Language::Italian: return landscape ? set.italianLandscape : set.italian;
        case Language::Swedish: return landscape ? set.swedishLandscape : set.swedish;
        case Language::English: break;
    }
    return landscape ? set.englishLandscape : set.english;
}

WORD ChooseTemplate(const DialogTemplateSet& set) { return ChooseTemplate(set, UiLanguage(), IsLandscape()); }

// The whole template is read and checked before anything moves, so a
// damaged template leaves the dialog exactly as it was. A template item
// whose control the dialog lacks is passed over.
void RelayoutDialog(HINSTANCE module, HWND dialog, WORD templateNumber) {
    ResourceBytes bytes;
    if (!Resources().LoadResource(module, RT_DIALOG, templateNumber, kAnyLanguage, &bytes)) return;
    auto layout = ParseDialogTemplate(bytes);
    if (!layout) return;
    DialogPort& dialogs = Dialogs();
    HDWP batch = dialogs.BeginDeferWindowPos(static_cast<int>(layout->items.size()));
    for (const DialogItemTemplate& item : layout->items) {
        HWND control = dialogs.GetDlgItem(dialog, static_cast<int>(item.id));
        if (control == kNoWindow) continue;
        // The template gives position and size in dialog units, but the mapping works on edges: x
        // 10 with cx 50 becomes left 10, right 60, and the width in pixels is the difference
        // afterwards.
        RECT rect{item.x, item.y, item.x + item.cx, item.y + item.cy};
        dialogs.MapDialogRect(dialog, &rect);
        // Each call may return a different handle, so the newest is kept. Once it is null no more
        // moves are queued, but contents are still restored.
        if (batch) batch = dialogs.DeferWindowPos(batch, control, rect.left, rect.top, rect.right - rect.left,
                                                  rect.bottom - rect.top);
        RestoreContent(module, control, item);
    }
    if (batch) dialogs.EndDeferWindowPos(batch);
}
