// Names are set as they are stored, never used as a format. A slot label
// goes through a buffer of 100 characters and the status line through one
// of 256, so a longer text shows its first 99 or 255 characters.
#include "popup/popup_labels.h"

#include "common/profile_state.h"
#include "common/store_layout.h"
#include "platform/dialogs.h"
#include "popup/resources/popup_ids.h"

using namespace platform;

namespace {

constexpr std::size_t kSlotLabelChars = 100;
constexpr std::size_t kStatusLineChars = 256;
constexpr int kSlots = 5;

WideText Buffered(const WString& text, std::size_t bufferChars) {
    return WideText(text.View().substr(0, bufferChars - 1));
}

HWND SlotButton(HWND popup, int slot) { return Dialogs().GetDlgItem(popup, IDC_POPUP_SLOT_1 + slot - 1); }

}  // namespace

void UpdateStatusLine(HWND popup) {
    WString name = ReadProfileName(ReadCurrentProfile());
    SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
    bool syncOn = autoState.ReadDword(store::kActive, NO_DEFAULT) == 1;
    WString line(u"Profile: ");
    line += name.View();
    if (syncOn) line += u" (Sync Enabled)";
    Dialogs().SetWindowTextW(Dialogs().GetDlgItem(popup, IDC_POPUP_STATUS), Buffered(line, kStatusLineChars));
}

void UpdateSlotLabels(SettingsKey& root, HWND popup) {
    for (int k = 1; k <= kSlots; ++k) {
        ProfileNumber profile = root.ReadDword(store::kSlotNames[k - 1], NO_DEFAULT);
        Dialogs().SetWindowTextW(SlotButton(popup, k), Buffered(ReadProfileName(profile), kSlotLabelChars));
    }
}

void MarkCurrentSlot(SettingsKey& root, HWND popup) {
    ProfileNumber current = ReadCurrentProfile();
    int marked = 0;
    for (int k = 1; k <= kSlots && marked == 0; ++k) {
        if (root.ReadDword(store::kSlotNames[k - 1], NO_DEFAULT) == current) marked = k;
    }
    if (marked == 0) marked = 1;
    // One radio group: the platform's check does not clear the others, so a
    // slot tapped before a size change does not stay checked beside the
    // marked one (OK would then switch twice).
    for (int k = 1; k <= kSlots; ++k) {
        Dialogs().SetCheck(SlotButton(popup, k), k == marked ? BST_CHECKED : BST_UNCHECKED);
    }
    Dialogs().SetFocus(SlotButton(popup, marked));
}
