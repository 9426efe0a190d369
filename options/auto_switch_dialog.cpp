// The editor keeps nothing of its own: each row shows its entry as stored,
// and OK writes the rows back and schedules them the way the engine does
// after a run (ScheduleEntry), so that both compute the same occurrence.
#include "options/auto_switch_dialog.h"

#include "common/help.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "common/timetable.h"
#include "options/dialog_button_bar.h"
#include "options/dialog_start.h"
#include "options/dialog_templates.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/shell.h"

using namespace platform;

namespace {

// The store's "Profile" when the row's list has no profile chosen.
constexpr std::uint32_t kNoProfileChosen = 0xFFFFFFFF;

int EnableBox(int entry) { return IDC_AUTO_ENABLE_1 + entry - 1; }
// Weekdays as the store counts them, 0 Sunday to 6 Saturday; the boxes run
// from Monday to Sunday, three numbers apart.
int WeekdayBox(int entry, int weekday) { return EnableBox(entry) + 3 * (weekday == 0 ? 7 : weekday); }
int TimePicker(int entry) { return EnableBox(entry) + 33; }
int ProfileList(int entry) { return IDC_AUTO_PROFILE_1 + entry - 1; }

HWND Item(HWND dialog, int id) { return Dialogs().GetDlgItem(dialog, id); }
bool Checked(HWND dialog, int id) { return Dialogs().GetCheck(Item(dialog, id)) == BST_CHECKED; }

WString EntryName(int entry) { return WString::Decimal(entry); }

// The user's profiles by their names. Only keys named by a profile number
// are profiles: the automatic profile, the timetable and anything else
// under the root are not offered.
void FillProfileList(HWND dialog, int entry) {
    HWND list = Item(dialog, ProfileList(entry));
    Dialogs().ResetContent(list);
    std::uint32_t chosen =
        SettingsKey(HKEY_LOCAL_MACHINE, TimetableEntryPath(EntryName(entry)), SettingsKey::Opening::ExistingOnly)
            .ReadDword(store::kEntryProfile, NO_DEFAULT);
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot, SettingsKey::Opening::ExistingOnly);
    WString name;
    bool any = root.FirstSubkey(&name);
    if (!any) {
        Dialogs().SetCurSel(list, Dialogs().AddString(list, u"No Profiles Found"));
        return;
    }
    for (bool more = any; more; more = root.NextSubkey(&name)) {
        ProfileNumber profile = DecimalFromText(name);
        if (profile < 1 || profile > store::kLastUserProfile || !(ProfileKeyName(profile) == name)) continue;
        int at = Dialogs().AddString(list, ReadProfileName(profile).Text());
        if (at >= 0) Dialogs().SetItemData(list, at, static_cast<LPARAM>(profile));
    }
    // A profile that is gone leaves the list without a choice.
    int selected = CB_ERR;
    for (int i = 0, count = Dialogs().GetCount(list); i < count && selected == CB_ERR; ++i) {
        if (static_cast<std::uint32_t>(Dialogs().GetItemData(list, i)) == chosen) selected = i;
    }
    Dialogs().SetCurSel(list, selected);
}

void LoadEntry(HWND dialog, int entry) {
    SettingsKey settings(HKEY_LOCAL_MACHINE, TimetableEntryPath(EntryName(entry)), SettingsKey::Opening::ExistingOnly);
    auto show = [&](int box, const char16_t* value) {
        std::uint32_t stored = settings.ReadDword(value, NO_DEFAULT);
        Dialogs().SetCheck(Item(dialog, box), stored != 0 && stored != NO_DEFAULT ? BST_CHECKED : BST_UNCHECKED);
    };
    show(EnableBox(entry), store::kEntryActive);
    for (int day = 0; day < 7; ++day) show(WeekdayBox(entry, day), store::kWeekdays[day]);
    // An entry without a whole time of day shows the present time, as a
    // new picker does.
    SYSTEMTIME time{};
    if (ReadBinaryValue(settings, store::kSwitchTime, &time, sizeof time) != static_cast<long>(sizeof time) ||
        time.wHour > 23 || time.wMinute > 59) {
        time = Clock().GetLocalTime();
    }
    Dialogs().SetSystemTime(Item(dialog, TimePicker(entry)), time);
}

void SaveEntry(HWND dialog, int entry) {
    WString name = EntryName(entry);
    bool anyDay = false;
    {
        SettingsKey settings(HKEY_LOCAL_MACHINE, TimetableEntryPath(name));
        settings.WriteDword(store::kEntryActive, Checked(dialog, EnableBox(entry)) ? 1 : 0);
        HWND list = Item(dialog, ProfileList(entry));
        int chosen = Dialogs().GetCurSel(list);
        settings.WriteDword(store::kEntryProfile,
                            chosen >= 0 ? static_cast<std::uint32_t>(Dialogs().GetItemData(list, chosen)) : kNoProfileChosen);
        // Monday first, Sunday last, as the store has always had them written.
        for (int i = 1; i <= 7; ++i) {
            int day = i % 7;
            bool on = Checked(dialog, WeekdayBox(entry, day));
            anyDay = anyDay || on;
            settings.WriteDword(store::kWeekdays[day], on ? 1 : 0);
        }
        SYSTEMTIME time{};
        Dialogs().GetSystemTime(Item(dialog, TimePicker(entry)), &time);
        WriteBinaryValue(settings, store::kSwitchTime, &time, sizeof time);
    }
    if (Checked(dialog, EnableBox(entry)) && anyDay) ScheduleEntry(name);
    else ClearEntryRun(name);
}

void OnInitDialog(HWND dialog) {
    if (!StartFullScreenDialog(dialog)) return;
    DialogButtonBar(MakeDialogMenuBar(dialog, IDM_AUTO_SWITCH));
    for (int entry = 1; entry <= store::kTimetableEntries; ++entry) {
        FillProfileList(dialog, entry);
        LoadEntry(dialog, entry);
    }
}

INT_PTR AutoSwitchProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Shell().SHInitExtraControls();
    switch (message) {
        case WM_INITDIALOG: OnInitDialog(dialog); return 1;
        case WM_SIZE: RelayoutDialog(kNoModule, dialog, ChooseTemplate(templates::kAutoSwitch)); return 1;
        case WM_COMMAND:
            switch (LowWord(wParam)) {
                case IDOK:
                    for (int entry = 1; entry <= store::kTimetableEntries; ++entry) SaveEntry(dialog, entry);
                    Dialogs().EndDialog(dialog, IDOK);
                    break;
                case IDCANCEL: Dialogs().EndDialog(dialog, IDCANCEL); break;
                case IDC_CMD_HELP: ShowHelp(dialog, kHelpAutoSwitchTemplate); break;
                default: break;
            }
            return 1;
        case WM_CLOSE: Dialogs().EndDialog(dialog, IDCANCEL); return 1;
        case WM_ACTIVATE: Shell().SHHandleWMActivate(dialog, wParam, lParam); return 1;
        case WM_SETTINGCHANGE: Shell().SHHandleWMSettingChange(dialog, wParam, lParam); return 1;
        default: return 0;
    }
}

}  // namespace

INT_PTR ShowAutoSwitch(HWND owner) { return RunOptionsDialog(templates::kAutoSwitch.english, owner, AutoSwitchProcedure); }
