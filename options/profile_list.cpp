// The profile list of the page. Every profile key under Software\Trilune
// is listed but the timetable's: the automatic profile 999 too.
#include "options/profile_list.h"

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/page_values.h"
#include "options/resources/options_ids.h"
#include "platform/dialogs.h"
#include "platform/registry.h"

using namespace platform;

namespace {

constexpr const char16_t* kNoProfiles = u"No Profiles Found";
// The item of an empty store stands for no profile: nothing is loaded into
// or saved from the page while it is selected.
constexpr ProfileNumber kNoProfile = 0;

ProfileNumber& ShownProfile() {
    static ProfileNumber profile = kNoProfile;
    return profile;
}

HWND List(HWND page) { return Dialogs().GetDlgItem(page, IDC_PAGE_PROFILE_LIST); }

ProfileNumber SelectedProfile(HWND page) {
    HWND list = List(page);
    int selected = Dialogs().GetCurSel(list);
    if (selected == CB_ERR) return kNoProfile;
    return static_cast<ProfileNumber>(Dialogs().GetItemData(list, selected));
}

}  // namespace

ProfileNumber PageProfile() { return ShownProfile(); }

void FillProfileList(HWND page) {
    DialogPort& dialogs = Dialogs();
    HWND list = List(page);
    dialogs.ResetContent(list);
    // One snapshot of the store for all the names: a store of 998 profiles
    // opens as fast as one of five.
    RegistryChanges reads;
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    WString subkey;
    bool listed = false;
    for (bool more = root.FirstSubkey(&subkey); more; more = root.NextSubkey(&subkey)) {
        if (subkey.Contains(u"AutoSwitch")) continue;
        SettingsKey profile(HKEY_LOCAL_MACHINE, ProfileKeyPath(subkey));
        int item = dialogs.AddString(list, profile.ReadString(store::kName, nullptr).Text());
        dialogs.SetItemData(list, item, static_cast<LPARAM>(DecimalFromText(subkey)));
        listed = true;
    }
    // Also when the timetable's key is all there is: the list is never
    // empty.
    if (!listed) dialogs.SetItemData(list, dialogs.AddString(list, kNoProfiles), kNoProfile);
    dialogs.SetCurSel(list, 0);
}

void LoadSelectedProfile(HWND page) {
    if (Dialogs().GetCount(List(page)) < 1) return;
    ProfileNumber profile = SelectedProfile(page);
    ShownProfile() = profile;
    if (profile != kNoProfile) LoadProfilePage(profile, page);
}

void SaveSelectedProfile(HWND page) {
    ProfileNumber profile = SelectedProfile(page);
    if (profile != kNoProfile) SaveProfilePage(profile, page);
}

bool SelectProfileNumber(HWND page, ProfileNumber profile) {
    HWND list = List(page);
    int count = Dialogs().GetCount(list);
    for (int item = 0; item < count; ++item) {
        if (static_cast<ProfileNumber>(Dialogs().GetItemData(list, item)) == profile) {
            Dialogs().SetCurSel(list, item);
            return true;
        }
    }
    return false;
}

bool SelectProfileNamed(HWND page, const WString& name) {
    HWND list = List(page);
    int count = Dialogs().GetCount(list);
    for (int item = 0; item < count; ++item) {
        if (Dialogs().GetItemText(list, item) == name.Text()) {
            Dialogs().SetCurSel(list, item);
            return true;
        }
    }
    return false;
}

void StepProfile(HWND page, int step) {
    HWND list = List(page);
    int count = Dialogs().GetCount(list);
    if (count < 1) return;
    int selected = Dialogs().GetCurSel(list);
    Dialogs().SetCurSel(list, ((selected == CB_ERR ? 0 : selected) + step + count) % count);
}

void AddProfileItem(HWND page, const WString& name, ProfileNumber profile) {
    DialogPort& dialogs = Dialogs();
    HWND list = List(page);
    // The first profile of an empty store takes the place of "No Profiles Found".
    if (dialogs.GetCount(list) == 1 && dialogs.GetItemData(list, 0) == kNoProfile) dialogs.ResetContent(list);
    int item = dialogs.AddString(list, name.Text());
    dialogs.SetItemData(list, item, profile);
    dialogs.SetCurSel(list, item);
}
