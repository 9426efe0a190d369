// TriluneUiFixture: a small dialog program for the tests of the headless UI.
// It runs dialog 100 of its resources as an options dialog does: asks the
// shell for a Done button, the full screen and a menu bar (menu 147 and an
// image button sending 119), fills its lists at initialisation, re-lays
// itself out at every size change (English 100/101, German 102 in both
// orientations) and writes what the controls hold into
// HKLM\Software\TriluneFixture when OK ends it. Started with "ask" it
// only asks a yes/no/cancel question (No the default) and exits with the
// answer.
#include <string>

#include "device/core/device_ports.h"
#include "options/dialog_layout.h"
#include "platform/dialog_styles.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/shell.h"

using namespace platform;

namespace {

constexpr DialogTemplateSet kFixture{100, 101, 102, 102, 100, 101, 100, 101};

void Store(const std::u16string& name, const std::u16string& text) {
    HKEY key = kNoKey;
    if (Registry().RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\TriluneFixture", &key) != kErrorSuccess) return;
    std::vector<std::uint8_t> bytes = RegistryTextBytes(text);
    Registry().RegSetValueExW(key, name, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
    Registry().RegCloseKey(key);
}

std::u16string Number(int n) {
    std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DialogPort& d = Dialogs();
    switch (message) {
        case WM_INITDIALOG: {
            Shell().SHInitDialog(dialog, SHIDIM_FLAGS, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN);
            HWND bar = Shell().SHCreateMenuBar(dialog, SHCMBF_HMENU, kNoModule, 147);
            int image = Shell().AddBitmap(bar, kNoModule, 151);
            Shell().InsertButton(bar, 1, image, 119, TBSTATE_ENABLED, TBSTYLE_BUTTON);
            Shell().SetToolTips(bar, {u"Advanced Options", u"Help"});
            HWND profiles = d.GetDlgItem(dialog, 1021);
            const char16_t* names[] = {u"Normal", u"Silent", u"Loud", u"Meeting"};
            for (int i = 0; i < 4; ++i) d.SetItemData(profiles, d.AddString(profiles, names[i]), i + 1);
            d.SetCurSel(profiles, 0);
            HWND list = d.GetDlgItem(dialog, 1030);
            for (const char16_t* item : {u"Off", u"On", u"Discoverable"}) d.AddString(list, item);
            d.SetRange(d.GetDlgItem(dialog, 1027), 0, 5);
            d.LimitText(d.GetDlgItem(dialog, 1002), 8);
            d.SetWindowTextW(dialog, u"TriluneFixture");
            return 1;
        }
        case WM_SIZE:
            RelayoutDialog(kNoModule, dialog, ChooseTemplate(kFixture));
            d.SetWindowTextW(d.GetDlgItem(dialog, 1052), u"Profile 3");
            return 1;
        case WM_COMMAND:
            if (LowWord(wParam) == 119 || LowWord(wParam) == 40043) Store(u"Help", Number(LowWord(wParam)));
            if (LowWord(wParam) == IDOK) {
                HWND profiles = d.GetDlgItem(dialog, 1021);
                int selected = d.GetCurSel(profiles);
                Store(u"Profile", d.GetItemText(profiles, selected));
                Store(u"ProfileData", Number(static_cast<int>(d.GetItemData(profiles, selected))));
                Store(u"Busy", Number(static_cast<int>(d.GetCheck(d.GetDlgItem(dialog, 1007)))));
                Store(u"Name", d.GetWindowTextW(d.GetDlgItem(dialog, 1002)));
                Store(u"Volume", Number(d.GetPos(d.GetDlgItem(dialog, 1027))));
                Store(u"Label", d.GetWindowTextW(d.GetDlgItem(dialog, 1007)));
                d.EndDialog(dialog, IDOK);
            }
            return 1;
        case WM_CLOSE:
            d.EndDialog(dialog, IDCANCEL);
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    if (ports.CommandLine() == u"ask") {
        return MessageBoxes().MessageBoxW(kNoWindow, u"Keep the changes?\nSt\u00e4ngt utan dem.", u"TriluneFixture",
                                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    }
    ResourceBytes dialog;
    if (!Resources().LoadResource(kNoModule, RT_DIALOG, 100, kAnyLanguage, &dialog)) return 3;
    INT_PTR result = Dialogs().DialogBoxIndirectParamW(kNoModule, dialog, kNoWindow, Procedure, 0);
    return result == IDOK ? 0 : 1;
}
