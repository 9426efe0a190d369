/*
 * Loads a template and runs it modally; a failed load gives -1, as the platform's own dialog call
 * does.
 */
#include "options/run_options_dialog.h"

using namespace platform;

INT_PTR RunOptionsDialog(WORD templateNumber, HWND owner, DLGPROC procedure) {
    ResourceBytes dialogTemplate;
    if (!Resources().LoadResource(kNoModule, RT_DIALOG, templateNumber, kAnyLanguage, &dialogTemplate)) return -1;
    return Dialogs().DialogBoxIndirectParamW(kNoModule, dialogTemplate, owner, std::move(procedure), 0);
}
