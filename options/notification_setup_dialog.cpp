// The notification dialog keeps the event list's key names and the page's
// profile; everything else it shows is read from the store when an event is
// shown and written back before another one is.
#include "options/notification_setup_dialog.h"

#include <vector>

#include "common/help.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "options/dialog_button_bar.h"
#include "options/dialog_start.h"
#include "options/dialog_templates.h"
#include "options/notification_events.h"
#include "platform/dialogs.h"
#include "platform/file_search.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/sound.h"

using namespace platform;

namespace {

constexpr int kSaveAndExit = 109;
constexpr int kCancelAndExit = 108;
constexpr int kNextEvent = 110;
constexpr int kPreviousEvent = 113;

constexpr std::uint32_t kPlayBit = 1, kVibrateBit = 2, kFlashBit = 4, kMessageBit = 8, kRepeatBit = 16;

struct NotificationDialog {
    ProfileNumber profile = 0;
    std::vector<NotificationEvent> events;  // in the order of the event list
};

NotificationDialog& State() {
    static NotificationDialog state;
    return state;
}

HWND Item(HWND dialog, int id) { return Dialogs().GetDlgItem(dialog, id); }
bool Checked(HWND dialog, int id) { return Dialogs().GetCheck(Item(dialog, id)) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { Dialogs().SetCheck(Item(dialog, id), on ? BST_CHECKED : BST_UNCHECKED); }

void ShowBox(HWND dialog, int id, bool on) {
    Dialogs().EnableWindow(Item(dialog, id), on);
    Dialogs().ShowWindow(Item(dialog, id), on ? SW_SHOW : SW_HIDE);
}

// The shown event's position, or -1 ("No Notifications Found" is no event).
int ShownEvent(HWND dialog) {
    int position = Dialogs().GetCurSel(Item(dialog, IDC_NOTIFY_EVENT_LIST));
    return position >= 0 && position < static_cast<int>(State().events.size()) ? position : -1;
}

void BuildEventList(HWND dialog) {
    HWND list = Item(dialog, IDC_NOTIFY_EVENT_LIST);
    Dialogs().ResetContent(list);
    State().events = ListEventsCopyingIntoProfiles();
    for (const NotificationEvent& event : State().events) Dialogs().AddString(list, event.displayName.Text());
    if (State().events.empty()) Dialogs().AddString(list, u"No Notifications Found");
    Dialogs().SetCurSel(list, 0);
}

void BuildWaveList(HWND dialog) {
    std::vector<WideText> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FileSearch().FindFirstFileW(u"\\Windows\\*.wav", &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            names.push_back(found.cFileName);
        } while (FileSearch().FindNextFileW(search, &found));
        FileSearch().FindClose(search);
    }
    if (names.empty()) MessageBoxes().MessageBoxW(kNoWindow, u"No Wave Files Found!", u"ERROR", MB_OK);
    HWND list = Item(dialog, IDC_NOTIFY_WAVE_LIST);
    Dialogs().ResetContent(list);
    // Without its ".wav": the name the platform plays from \Windows.
    for (const WideText& name : names) Dialogs().AddString(list, name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
    Dialogs().SetCurSel(list, 0);
}

void ShowProfileName(HWND dialog) {
    Dialogs().SetWindowTextW(Item(dialog, IDC_NOTIFY_PROFILE), ReadProfileName(State().profile).Text());
}

// The boxes from the options: a value that repeats without playing, like one
// that is not valid, shows none of the four ways and leaves Repeat as it is.
void ShowOptions(HWND dialog, std::uint32_t options, bool valid) {
    bool shown = valid && !((options & kRepeatBit) && !(options & kPlayBit));
    Check(dialog, IDC_NOTIFY_PLAY_SOUND, shown && (options & kPlayBit));
    Check(dialog, IDC_NOTIFY_MESSAGE, shown && (options & kMessageBit));
    Check(dialog, IDC_NOTIFY_FLASH, shown && (options & kFlashBit));
    Check(dialog, IDC_NOTIFY_VIBRATE, shown && (options & kVibrateBit));
    if (shown) Check(dialog, IDC_NOTIFY_REPEAT, options & kRepeatBit);
}

// Which ways an event offers, by its display name, the first match counting.
void ShowWaysOf(HWND dialog, const WString& displayName) {
    struct Ways {
        const char16_t* nameHolds;
        bool message, flash, vibrate, repeat;
    };
    constexpr Ways kWays[] = {
        {u"ActiveSync", false, false, true, false},
        {u"Connection established", true, false, true, false},
        {u"Connection disconnected", false, false, true, false},
        {u"Reminders", true, true, true, true},
        {u"", true, true, true, false},
    };
    for (const Ways& ways : kWays) {
        if (!displayName.Contains(ways.nameHolds)) continue;
        ShowBox(dialog, IDC_NOTIFY_PLAY_SOUND, true);
        ShowBox(dialog, IDC_NOTIFY_MESSAGE, ways.message);
        ShowBox(dialog, IDC_NOTIFY_FLASH, ways.flash);
        ShowBox(dialog, IDC_NOTIFY_VIBRATE, ways.vibrate);
        ShowBox(dialog, IDC_NOTIFY_REPEAT, ways.repeat);
        return;
    }
}

void LoadEvent(HWND dialog) {
    int position = ShownEvent(dialog);
    if (position < 0) return;
    const NotificationEvent& event = State().events[position];
    // The event's own display name decides whether it is the reminders, as
    // at the opening's copy and at the save: a copy without a display name
    // of its own is judged as the event, not as some other event.
    EventSettings settings = ReadProfileEvent(State().profile, event.key);
    bool valid = AreValidOptions(settings.options, event.displayName);
    if (!valid) {
        // The profile's copy went missing or bad since the opening: the
        // platform's settings take its place, when they are good ones.
        EventSettings platform = ReadPlatformEvent(event.key);
        if (AreValidOptions(platform.options, event.displayName)) {
            CopyIntoProfile(State().profile, event.key, platform);
            settings = platform;
            valid = true;
        }
    }
    ShowOptions(dialog, IsReminders(event.displayName) ? settings.options - kReminderBit : settings.options, valid);
    HWND waves = Item(dialog, IDC_NOTIFY_WAVE_LIST);
    int wave = CB_ERR;
    for (int i = 0, count = Dialogs().GetCount(waves); i < count && wave == CB_ERR; ++i) {
        if (Dialogs().GetItemText(waves, i) == settings.wave.View()) wave = i;
    }
    Dialogs().SetCurSel(waves, wave);
    ShowWaysOf(dialog, event.displayName);
}

void SaveEvent(HWND dialog) {
    int position = ShownEvent(dialog);
    if (position < 0) return;
    const NotificationEvent& event = State().events[position];
    EventSettings settings;
    settings.options = (Checked(dialog, IDC_NOTIFY_PLAY_SOUND) ? kPlayBit : 0) |
                       (Checked(dialog, IDC_NOTIFY_MESSAGE) ? kMessageBit : 0) |
                       (Checked(dialog, IDC_NOTIFY_VIBRATE) ? kVibrateBit : 0) |
                       (Checked(dialog, IDC_NOTIFY_FLASH) ? kFlashBit : 0) |
                       (Checked(dialog, IDC_NOTIFY_REPEAT) ? kRepeatBit : 0) |
                       (IsReminders(event.displayName) ? kReminderBit : 0);
    HWND waves = Item(dialog, IDC_NOTIFY_WAVE_LIST);
    int wave = Dialogs().GetCurSel(waves);
    if (wave >= 0) settings.wave = WString(Dialogs().GetItemText(waves, wave));
    WriteProfileEvent(State().profile, event.key, settings);
}

// The next or the previous event, round from one end to the other.
void StepEvent(HWND dialog, int step) {
    SaveEvent(dialog);
    HWND list = Item(dialog, IDC_NOTIFY_EVENT_LIST);
    int count = Dialogs().GetCount(list);
    if (count <= 0) return;
    int position = Dialogs().GetCurSel(list);
    Dialogs().SetCurSel(list, ((position < 0 ? 0 : position) + step + count) % count);
    LoadEvent(dialog);
}

void TrySound(HWND dialog) {
    HWND waves = Item(dialog, IDC_NOTIFY_WAVE_LIST);
    int wave = Dialogs().GetCurSel(waves);
    // With no sound chosen there is nothing to try: an empty name would
    // play the platform's default sound.
    if (wave < 0) return;
    WideText name = Dialogs().GetItemText(waves, wave);
    // A file gone since the list was made does not play; the dialog says nothing.
    Sound().PlaySoundW(name.c_str(), kNoModule, SND_FILENAME | SND_ASYNC);
}

void OnInitDialog(HWND dialog) {
    if (!StartFullScreenDialog(dialog)) return;
    HWND menuBar = MakeDialogMenuBar(dialog, IDM_NOTIFICATIONS);
    PageButtonBar(menuBar, {kSaveAndExit, kPreviousEvent, kNextEvent, kCancelAndExit, IDC_CMD_HELP});
    BuildEventList(dialog);
    BuildWaveList(dialog);
    LoadEvent(dialog);
    ShowProfileName(dialog);
}

void OnCommand(HWND dialog, WORD command, WORD notification) {
    switch (command) {
        case IDOK:
        case kSaveAndExit:
            SaveEvent(dialog);
            Dialogs().EndDialog(dialog, IDOK);
            break;
        case IDCANCEL:
        case kCancelAndExit: Dialogs().EndDialog(dialog, IDCANCEL); break;
        case kNextEvent: StepEvent(dialog, 1); break;
        case kPreviousEvent: StepEvent(dialog, -1); break;
        case IDC_NOTIFY_EVENT_LIST:
            // The shown event is saved before the list opens, as the user
            // may pick another one from it.
            if (notification == CBN_DROPDOWN) SaveEvent(dialog);
            if (notification == CBN_SELENDOK) LoadEvent(dialog);
            break;
        case IDC_NOTIFY_PLAY_SOUND:
            if (notification != BN_CLICKED) break;
            if (Checked(dialog, IDC_NOTIFY_PLAY_SOUND)) {
                Dialogs().EnableWindow(Item(dialog, IDC_NOTIFY_REPEAT), true);
            } else {
                Dialogs().EnableWindow(Item(dialog, IDC_NOTIFY_REPEAT), false);
                Check(dialog, IDC_NOTIFY_REPEAT, false);
            }
            break;
        case IDC_NOTIFY_PLAY: TrySound(dialog); break;
        case IDC_NOTIFY_STOP: Sound().PlaySoundW(nullptr, kNoModule, SND_FILENAME | SND_ASYNC); break;
        case IDC_CMD_HELP: ShowHelp(dialog, kHelpNotifications); break;
        default: break;
    }
}

INT_PTR NotificationProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Shell().SHInitExtraControls();
    switch (message) {
        case WM_INITDIALOG: OnInitDialog(dialog); return 1;
        case WM_SIZE:
            RelayoutDialog(kNoModule, dialog, ChooseTemplate(templates::kNotifications));
            ShowProfileName(dialog);
            return 1;
        case WM_COMMAND: OnCommand(dialog, LowWord(wParam), HighWord(wParam)); return 1;
        case WM_CLOSE: Dialogs().EndDialog(dialog, IDCANCEL); return 1;
        case WM_ACTIVATE: Shell().SHHandleWMActivate(dialog, wParam, lParam); return 1;
        case WM_SETTINGCHANGE: Shell().SHHandleWMSettingChange(dialog, wParam, lParam); return 1;
        default: return 0;
    }
}

}  // namespace

INT_PTR ShowNotificationSetup(HWND owner, ProfileNumber pageProfile) {
    State() = NotificationDialog{pageProfile, {}};
    INT_PTR result = RunOptionsDialog(templates::kNotifications.english, owner, NotificationProcedure);
    State() = NotificationDialog{};
    return result;
}
