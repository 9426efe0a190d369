/*
 * Shared steps for bringing up a modal dialog: the first function runs it, and the other two are
 * called from its procedure while it initialises.
 */
#include "options/dialog_start.h"

#include "platform/message_box.h"
#include "platform/shell.h"

using namespace platform;

INT_PTR RunOptionsDialog(WORD englishPortrait, HWND owner, DLGPROC procedure) {
    ResourceBytes dialogTemplate;
    if (!Resources().LoadResource(kNoModule, RT_DIALOG, englishPortrait, kAnyLanguage, &dialogTemplate)) return -1;
    return Dialogs().DialogBoxIndirectParamW(kNoModule, dialogTemplate, owner, std::move(procedure), 0);
}

bool StartFullScreenDialog(HWND dialog, INT_PTR endResult) {
    if (Shell().SHInitDialog(dialog, SHIDIM_FLAGS, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN)) return true;
    MessageBoxes().MessageBoxW(dialog, u"Failed to init dialog", u"Failure", MB_OK);
    // EndDialog only marks the dialog to close and control comes back here, so a caller that gets
    // false should return without further set-up.
    Dialogs().EndDialog(dialog, endResult);
    return false;
}

HWND MakeDialogMenuBar(HWND dialog, WORD menu) {
    HWND menuBar = Shell().SHCreateMenuBar(dialog, SHCMBF_HMENU, kNoModule, menu);
    if (menuBar == kNoWindow) MessageBoxes().MessageBoxW(dialog, u"SHCreateMenuBar Failed", u"Error", MB_OK);
    return menuBar;
}
