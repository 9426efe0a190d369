// A slot is free when its key holds no name or an empty one: a profile
// renamed to nothing is taken by the next New Profile. The automatic
// profile 999 is never created or deleted here.
#include "options/profile_management.h"

#include "common/language.h"
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/profile_list.h"
#include "options/resources/options_ids.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/registry.h"

using namespace platform;

namespace {

constexpr const char16_t* kCaption = u"Trilune-Pro";
constexpr const char16_t* kDeleteFailed = u"Delete Failed!";

// The texts stand in the order English, German, Italian, Swedish, here and in the other messages.
constexpr LocalisedText kNoRoom = {u"No room for new profile!", u"Kein Raum f\u00fcr Neues Profil!",
                                   u"Spazio insufficiente per nuovo profilo!", u"Inget utrymme f\u00f6r ny profil!"};
constexpr LocalisedText kReady = {u"New Profile ready to setup!", u"Neues Profil bereit f\u00fcr Einstellungen!",
                                  u"Nuovo Profilo pronto per le impostazioni!", u"Ny Profil klar att s\u00e4ttas upp!"};
// Followed by the profile's name and " ?".
constexpr LocalisedText kDeleteQuestion = {u"Delete profile \r\n", u"L\u00f6schung-Profil \r\n",
                                           u"Cancella Profilo \r\n", u"Ta bort Profil \r\n"};

const char16_t* InUiLanguage(const LocalisedText& text) { return text.In(SelectedLanguage(UiLanguage())); }

int Say(HWND owner, const WideText& text, const char16_t* caption, DWORD flags) {
    return MessageBoxes().MessageBoxW(owner, text, caption, flags);
}

// The slot may still have a key whose name is empty, so these defaults overwrite what it held.
// Values not named here are left as they are.
void WriteNewProfile(ProfileNumber slot) {
    // The new profile appears whole or not at all to the other programs.
    RegistryChanges changes;
    SettingsKey key(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(slot)));
    key.WriteDword(store::kBacklight, 0);
    key.WriteDword(store::kBTHSMode, 0);
    key.WriteDword(store::kBTMode, store::kBluetoothLeave);
    key.WriteDword(store::kFlightMode, store::kRadioLeave);
    // The three volumes start at 3 on the page's scale of 0 to 5.
    key.WriteDword(store::kInCall, 3);
    key.WriteDword(store::kRing, 3);
    key.WriteDword(store::kSystem, 3);
    // The name must not be empty, because it is what marks the slot as taken for the next
    // NewProfile.
    WString name(u"New");
    name += ProfileKeyName(slot).View();
    key.WriteString(store::kName, name.c_str());
    key.WriteString(store::kRingTone, u"Windows Default.wav");
    // Text and script come from the same table entry, the pairing SaveProfilePage keeps as well.
    key.WriteString(store::kRingerType, store::kRingerTypes[0].text);
    key.WriteString(store::kScript, store::kRingerTypes[0].script);
}

}  // namespace

void NewProfile(HWND page) {
    ProfileNumber slot = 1;
    // The lowest free slot wins: with names in 1, 2 and 4 the loop stops at 3. If none is free it
    // ends one past kLastUserProfile, which the check below recognises.
    for (; slot <= store::kLastUserProfile; ++slot) {
        SettingsKey key(HKEY_LOCAL_MACHINE, ProfileKeyPath(ProfileKeyName(slot)));
        if (key.ReadString(store::kName, nullptr).IsEmpty()) break;
    }
    if (slot > store::kLastUserProfile) {
        Say(page, InUiLanguage(kNoRoom), kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The store is written first, because the list item's text is read back from it.
    // AddProfileItem selects the new item, so LoadSelectedProfile then shows it. Unsaved changes
    // to the profile shown before are not kept.
    WriteNewProfile(slot);
    AddProfileItem(page, ReadProfileName(slot), slot);
    LoadSelectedProfile(page);
    Say(page, InUiLanguage(kReady), kCaption, MB_OK | MB_ICONINFORMATION);
}

void DeleteSelectedProfile(HWND page) {
    DialogPort& dialogs = Dialogs();
    HWND list = dialogs.GetDlgItem(page, IDC_PAGE_PROFILE_LIST);
    int selected = dialogs.GetCurSel(list);
    if (selected == CB_ERR) return;
    // The item's number identifies the profile, since two profiles may have the same name.
    ProfileNumber profile = static_cast<ProfileNumber>(dialogs.GetItemData(list, selected));
    // "No Profiles Found" names no profile.
    if (profile == 0) return;
    // The name is shown as it is, never read as a format.
    WideText question = InUiLanguage(kDeleteQuestion);
    question += dialogs.GetItemText(list, selected);
    question += u" ?";
    if (Say(page, question, kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;

    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    // A missing slot reads as 57072, which is above every profile number and so never blocks a
    // deletion. The first slot is tested apart from the other four only for its different message.
    if (root.ReadDword(store::kSlotNames[0], NO_DEFAULT) == profile) {
        Say(page, u"Profile is set as selectable!", kDeleteFailed, MB_OK);
        return;
    }
    for (int slot = 1; slot < 5; ++slot) {
        if (root.ReadDword(store::kSlotNames[slot], NO_DEFAULT) == profile) {
            Say(page, u"Profile is part of selection.", kDeleteFailed, MB_OK);
            return;
        }
    }
    // The automatic profile can come this far, and DeleteProfile turns it away.
    DeleteProfile(profile, page);
}

// This neither asks the user nor looks at the selection slots, so a caller has to do both first,
// as DeleteSelectedProfile does.
void DeleteProfile(ProfileNumber profile, HWND page) {
    constexpr DWORD kFailure = MB_OK | MB_ICONEXCLAMATION;
    if (profile == store::kAutoProfile) {
        Say(kNoWindow, u"500 - Cannot Delete the\r\nAuto Profile!", kCaption, kFailure);
        return;
    }
    RegistryPort& registry = Registry();
    HKEY root = kNoKey;
    if (registry.RegOpenKeyExW(HKEY_LOCAL_MACHINE, store::kRoot, &root) != kErrorSuccess) {
        Say(kNoWindow, u"501 - Failed to delete Profile!", kCaption, kFailure);
        return;
    }
    // The profile's notification settings are its subkeys and go with it.
    WString subkey(u"\\");
    subkey += ProfileKeyName(profile).View();
    // A failure here does not return: the root key still has to be closed, and the list rebuilt
    // from the store then shows the profile that is still there.
    if (registry.RegDeleteKeyW(root, subkey.View()) != kErrorSuccess) {
        Say(kNoWindow, u"502 - Failed to delete Profile!", kCaption, kFailure);
    }
    if (registry.RegCloseKey(root) != kErrorSuccess) {
        Say(kNoWindow, u"503 - Failed to delete Profile!", kCaption, kFailure);
    }
    Dialogs().SetCurSel(Dialogs().GetDlgItem(page, IDC_PAGE_PROFILE_LIST), 0);
    FillProfileList(page);
    // Loading moves PageProfile off the deleted number, on which Rename and notification setup
    // would otherwise still act. After the last profile is gone, it becomes 0.
    LoadSelectedProfile(page);
}
