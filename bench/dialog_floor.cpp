// dialog-floor: the settings program's page template shown as an empty
// dialog on the same dialog machinery, with the shell's full screen, Done
// button, menu bar and re-layout, and nothing read from the store; the
// floor that options-bench measures TriluneOptions' start against.
#include "device/core/device_ports.h"
#include "options/dialog_templates.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/shell.h"

using namespace platform;

namespace {

INT_PTR Procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Shell().SHInitDialog(dialog, SHIDIM_FLAGS, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN);
            Shell().SHCreateMenuBar(dialog, SHCMBF_HMENU, kNoModule, IDM_PAGE_EN);
            return 1;
        case WM_SIZE: RelayoutDialog(kNoModule, dialog, ChooseTemplate(templates::kProfileSetup)); return 1;
        case WM_CLOSE: Dialogs().EndDialog(dialog, IDCANCEL); return 1;
        default: return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    ResourceBytes page;
    if (!Resources().LoadResource(kNoModule, RT_DIALOG, IDD_PROFILE_PAGE_EN, kAnyLanguage, &page)) return 1;
    Dialogs().DialogBoxIndirectParamW(kNoModule, page, kNoWindow, Procedure, 0);
    return 0;
}
