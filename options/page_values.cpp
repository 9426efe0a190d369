// The mapping between the page's controls and a profile's stored values.
// A value that is missing reads as NO_DEFAULT (57072): a trackbar then
// shows its top, a list no selection and a check box a tick, so the user
// sees at once which values the profile lacks.
#include "options/page_values.h"

#include <array>

#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/resources/options_ids.h"
#include "platform/bluetooth.h"
#include "platform/dialogs.h"

using namespace platform;

namespace {

// The Bluetooth list's texts, by the code stored in BTMode.
constexpr std::array<const char16_t*, 4> kBluetoothModes = {u"Off", u"On", u"Discoverable", u"Leave as is"};
// Flight Mode and Backlight are stored as positions in these lists.
constexpr std::array<const char16_t*, 4> kFlightModes = {u"Leave As Is", u"Turn Off", u"Turn On", u"Reset"};
// The order is part of the stored format: "Backlight Always On" is stored as 1. Moving or
// inserting an entry would change what profiles already in the store mean, so a new one belongs at
// the end.
constexpr std::array<const char16_t*, 3> kBacklights = {u"Default Backlight Settings", u"Backlight Always On",
                                                        u"Device/Backlight Always On"};
// A ringer type with no selection rings as the first does.
constexpr const char16_t* kFallbackScript = u"apw3r";
// The calendar category is kept in a buffer of 30 characters.
constexpr std::size_t kCategoryChars = 29;
// A list without selection is stored as -1.
constexpr std::uint32_t kNoPosition = 0xFFFFFFFF;

// LoadProfilePage shows this group for the automatic profile and hides it for the others.
constexpr int kTriggerControls[] = {IDC_PAGE_BUSY, IDC_PAGE_MEETING, IDC_PAGE_TRIGGER_GROUP, IDC_PAGE_CATEGORY};
constexpr int kBluetoothControls[] = {IDC_PAGE_BLUETOOTH_MODE, IDC_PAGE_HEADSET, IDC_PAGE_BLUETOOTH_GROUP};

HWND Item(HWND page, int id) { return Dialogs().GetDlgItem(page, id); }

// The list is emptied first because LoadProfilePage calls this on each load, and the items would
// otherwise pile up. The reset also drops the selection, so the caller selects afterwards.
template <std::size_t N>
void Refill(HWND list, const std::array<const char16_t*, N>& items) {
    Dialogs().ResetContent(list);
    for (const char16_t* item : items) Dialogs().AddString(list, item);
}

// Visibility and the enabled state change together, so a hidden control is also disabled, and
// showing it again undoes both.
void ShowControls(HWND page, const int* ids, std::size_t count, bool shown) {
    for (std::size_t i = 0; i < count; ++i) {
        HWND control = Item(page, ids[i]);
        Dialogs().ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
        Dialogs().EnableWindow(control, shown);
    }
}

// Any value but 0 is a tick, so a missing value (57072) shows ticked, and Checked then stores it
// as 1 with the next save.
UINT CheckState(std::uint32_t value) { return value != 0 ? BST_CHECKED : BST_UNCHECKED; }
std::uint32_t Checked(HWND page, int id) { return Dialogs().GetCheck(Item(page, id)) == BST_CHECKED ? 1 : 0; }

WString SelectedText(HWND list) {
    int selected = Dialogs().GetCurSel(list);
    if (selected == CB_ERR) return WString();
    return WString(std::u16string_view(Dialogs().GetItemText(list, selected)));
}

// kNoPosition survives a round trip: SelectPosition finds 0xFFFFFFFF beyond every list and clears
// the selection again.
std::uint32_t SelectedPosition(HWND list) {
    int selected = Dialogs().GetCurSel(list);
    return selected == CB_ERR ? kNoPosition : static_cast<std::uint32_t>(selected);
}

// A position beyond the list (57072 for a missing value) selects nothing.
void SelectPosition(HWND list, std::uint32_t position) {
    // The comparison is unsigned, so with four items positions 0 to 3 are selected, while both
    // 57072 and a stored -1 go to the other branch.
    if (position < static_cast<std::uint32_t>(Dialogs().GetCount(list))) {
        Dialogs().SetCurSel(list, static_cast<int>(position));
    } else {
        Dialogs().SetCurSel(list, -1);
    }
}

WString ProfilePath(ProfileNumber profile) { return ProfileKeyPath(ProfileKeyName(profile)); }

}  // namespace

void FillFixedLists(HWND page) {
    DialogPort& dialogs = Dialogs();
    HWND ringer = Item(page, IDC_PAGE_RINGER_TYPE);
    dialogs.ResetContent(ringer);
    // The items go in by table order because SaveProfilePage uses the selected position as an
    // index into kRingerTypes to find the script.
    for (const store::RingerType& type : store::kRingerTypes) dialogs.AddString(ringer, type.text);
    dialogs.SetCurSel(ringer, 0);
    HWND bluetooth = Item(page, IDC_PAGE_BLUETOOTH_MODE);
    Refill(bluetooth, kBluetoothModes);
    dialogs.SetCurSel(bluetooth, 0);
    DWORD mode = 0;
    // Only the return code counts here, not the mode. The controls are hidden but keep working as
    // storage: loading still fills them and saving still reads them.
    if (Bluetooth().BthGetMode(&mode) != 0) ShowControls(page, kBluetoothControls, std::size(kBluetoothControls), false);
}

void LoadProfilePage(ProfileNumber profile, HWND page) {
    DialogPort& dialogs = Dialogs();
    HWND ring = Item(page, IDC_PAGE_RINGER_VOLUME);
    HWND system = Item(page, IDC_PAGE_SYSTEM_VOLUME);
    HWND inCall = Item(page, IDC_PAGE_IN_CALL_VOLUME);
    // The ranges come before the positions, since a trackbar limits a position to the range it has
    // at that moment. With the range set, a missing level of 57072 ends at 5.
    for (HWND trackbar : {ring, system, inCall}) dialogs.SetRange(trackbar, 0, store::kMaxVolumeLevel);

    SettingsKey key(HKEY_LOCAL_MACHINE, ProfilePath(profile));
    HWND ringer = Item(page, IDC_PAGE_RINGER_TYPE);
    // A text that is not in the list gives CB_ERR, which is -1, and SetCurSel takes -1 as no
    // selection. Saving in that state stores an empty ringer type with kFallbackScript.
    dialogs.SetCurSel(ringer, dialogs.FindStringExact(ringer, -1, key.ReadString(store::kRingerType, nullptr).Text()));
    HWND tone = Item(page, IDC_PAGE_RING_TONE);
    int toneItem = dialogs.FindStringExact(tone, -1, key.ReadString(store::kRingTone, nullptr).Text());
    // Unlike the ringer type, a tone that is not listed falls back to the first item, and the next
    // save stores that first tone in its place.
    dialogs.SetCurSel(tone, toneItem == CB_ERR ? 0 : toneItem);

    // Out-of-range levels are left to the trackbars, which keep to 0..5.
    dialogs.SetPos(ring, static_cast<int>(key.ReadDword(store::kRing, NO_DEFAULT)));
    dialogs.SetPos(system, static_cast<int>(key.ReadDword(store::kSystem, NO_DEFAULT)));
    dialogs.SetPos(inCall, static_cast<int>(key.ReadDword(store::kInCall, NO_DEFAULT)));

    std::uint32_t bluetoothMode = key.ReadDword(store::kBTMode, NO_DEFAULT);
    // The check keeps a missing value (57072), or any code above 3, from indexing past the four
    // texts.
    if (bluetoothMode < kBluetoothModes.size()) {
        HWND bluetooth = Item(page, IDC_PAGE_BLUETOOTH_MODE);
        dialogs.SetCurSel(bluetooth, dialogs.FindStringExact(bluetooth, -1, kBluetoothModes[bluetoothMode]));
    }
    dialogs.SetCheck(Item(page, IDC_PAGE_HEADSET), CheckState(key.ReadDword(store::kBTHSMode, NO_DEFAULT)));

    bool automatic = profile == store::kAutoProfile;
    // Both ticks are cleared for every profile, so those of an automatic profile shown before do
    // not stay in the hidden boxes. The automatic profile's own values are read further down.
    dialogs.SetCheck(Item(page, IDC_PAGE_BUSY), BST_UNCHECKED);
    dialogs.SetCheck(Item(page, IDC_PAGE_MEETING), BST_UNCHECKED);
    ShowControls(page, kTriggerControls, std::size(kTriggerControls), automatic);
    dialogs.EnableWindow(ring, true);
    dialogs.EnableWindow(system, true);
    if (automatic) {
        dialogs.SetCheck(Item(page, IDC_PAGE_BUSY), CheckState(key.ReadDword(store::kBusy, NO_DEFAULT)));
        dialogs.SetCheck(Item(page, IDC_PAGE_MEETING), CheckState(key.ReadDword(store::kMeeting, NO_DEFAULT)));
        dialogs.SetWindowTextW(Item(page, IDC_PAGE_CATEGORY), key.ReadString(store::kCategory, nullptr).Text());
    }

    HWND flight = Item(page, IDC_PAGE_FLIGHT_MODE);
    // The refill must precede SelectPosition, which checks the position against the item count: in
    // an empty list no position could be selected.
    Refill(flight, kFlightModes);
    SelectPosition(flight, key.ReadDword(store::kFlightMode, NO_DEFAULT));
    HWND backlight = Item(page, IDC_PAGE_BACKLIGHT);
    Refill(backlight, kBacklights);
    SelectPosition(backlight, key.ReadDword(store::kBacklight, NO_DEFAULT));
}

void SaveProfilePage(ProfileNumber profile, HWND page) {
    DialogPort& dialogs = Dialogs();
    HWND bluetooth = Item(page, IDC_PAGE_BLUETOOTH_MODE);
    // The radio's present mode stands in when the list has no selection. Its codes 0, 1 and 2
    // (off, connectable, discoverable) match the first three entries of kBluetoothModes.
    DWORD reported = store::kBluetoothLeave;
    if (Bluetooth().BthGetMode(&reported) != 0) {
        // No radio: whatever the profile said, it leaves Bluetooth alone.
        dialogs.SetCurSel(bluetooth, dialogs.FindStringExact(bluetooth, -1, kBluetoothModes[store::kBluetoothLeave]));
        // Set again in case the failed call wrote to it.
        reported = store::kBluetoothLeave;
    }

    WString tone = SelectedText(Item(page, IDC_PAGE_RING_TONE));
    HWND ringer = Item(page, IDC_PAGE_RINGER_TYPE);
    WString ringerType = SelectedText(ringer);
    // The ringer type is stored twice: as text, by which LoadProfilePage finds the item again, and
    // as the script at the same position in kRingerTypes. No selection gives 0xFFFFFFFF, which is
    // past the table and so takes the fallback.
    std::uint32_t ringerPosition = SelectedPosition(ringer);
    const char16_t* script =
        ringerPosition < std::size(store::kRingerTypes) ? store::kRingerTypes[ringerPosition].script : kFallbackScript;

    std::uint32_t bluetoothMode = reported;
    WString bluetoothText = SelectedText(bluetooth);
    // The code is found by text, not by list position: "Discoverable" matches entry 2 and stores
    // 2. An empty text matches nothing and leaves the reported mode.
    for (std::uint32_t code = 0; code < kBluetoothModes.size(); ++code) {
        if (bluetoothText == kBluetoothModes[code]) bluetoothMode = code;
    }

    // One profile's values reach the engine together.
    RegistryChanges changes;
    SettingsKey key(HKEY_LOCAL_MACHINE, ProfilePath(profile));
    // The trackbars hold the levels within their range, so a level that was missing or too high
    // when loaded is stored as 5 from here on.
    key.WriteDword(store::kRing, static_cast<std::uint32_t>(dialogs.GetPos(Item(page, IDC_PAGE_RINGER_VOLUME))));
    key.WriteDword(store::kSystem, static_cast<std::uint32_t>(dialogs.GetPos(Item(page, IDC_PAGE_SYSTEM_VOLUME))));
    key.WriteDword(store::kInCall, static_cast<std::uint32_t>(dialogs.GetPos(Item(page, IDC_PAGE_IN_CALL_VOLUME))));
    key.WriteString(store::kScript, script);
    key.WriteString(store::kRingerType, ringerType.c_str());
    key.WriteString(store::kRingTone, tone.c_str());
    key.WriteDword(store::kBTHSMode, Checked(page, IDC_PAGE_HEADSET));
    key.WriteDword(store::kBTMode, bluetoothMode);
    // For other profiles the trigger controls are hidden and hold nothing of theirs, so their
    // trigger values are left unwritten.
    if (profile == store::kAutoProfile) {
        key.WriteDword(store::kBusy, Checked(page, IDC_PAGE_BUSY));
        key.WriteDword(store::kMeeting, Checked(page, IDC_PAGE_MEETING));
        WideText category = dialogs.GetWindowTextW(Item(page, IDC_PAGE_CATEGORY));
        // The cut leaves room for the terminator in the 30-character buffer: a category of 35
        // characters keeps its first 29, and a shorter or empty one is stored whole.
        key.WriteString(store::kCategory, WString(std::u16string_view(category).substr(0, kCategoryChars)).c_str());
    }
    // Both lists store the bare position, so a profile that lacked the value and got no selection
    // now holds 0xFFFFFFFF instead of nothing.
    key.WriteDword(store::kFlightMode, SelectedPosition(Item(page, IDC_PAGE_FLIGHT_MODE)));
    key.WriteDword(store::kBacklight, SelectedPosition(Item(page, IDC_PAGE_BACKLIGHT)));
}
