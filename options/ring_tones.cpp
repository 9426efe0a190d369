/*
 * Gathers sound file names from two folders into one fixed table and shows them in the page's
 * list. Each pattern is searched in turn and adds its matches behind the earlier ones, with a
 * shared count as the next free place. The names stand without gaps from the front, so the first
 * empty entry marks the end.
 */
#include "options/ring_tones.h"

#include "common/settings_key.h"
#include "common/store_layout.h"
#include "options/resources/options_ids.h"
#include "platform/dialogs.h"
#include "platform/file_search.h"

using namespace platform;

namespace {

constexpr const char16_t* kCustomPatterns[] = {u"\\*.wav", u"\\*.wma", u"\\*.mid", u"\\*.mp3"};
constexpr const char16_t* kWindowsPatterns[] = {u"\\Windows\\*.wma", u"\\Windows\\*.wav", u"\\Windows\\*.mid",
                                                u"\\Windows\\*.mp3"};

RingToneNames& Table() {
    static RingToneNames names;
    return names;
}

// Adds the matches of one pattern after the `*count` names taken so far.
void Collect(const WideText& pattern, RingToneNames* names, std::size_t* count) {
    FileSearchPort& search = FileSearch();
    WIN32_FIND_DATAW found;
    HANDLE handle = search.FindFirstFileW(pattern, &found);
    if (handle == INVALID_HANDLE_VALUE) return;
    // The count is tested before each entry, so a full table ends the loop and the search handle
    // is still closed below.
    for (bool more = true; more && *count < names->size(); more = search.FindNextFileW(handle, &found)) {
        // An empty name in the table would be taken for its end and hide the tones after it.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || found.cFileName.empty()) continue;
        (*names)[(*count)++] = WString(found.cFileName);
    }
    search.FindClose(handle);
}

}  // namespace

void CollectRingTones(RingToneNames* names) {
    // The page's table is reused, and a shorter result would otherwise leave old names behind the
    // new ones.
    names->fill(WString());
    SettingsKey ring(HKEY_CURRENT_USER, store::kRingCategoryKey);
    WString folder = ring.ReadString(store::kRingDirectory, nullptr);
    std::size_t count = 0;
    for (const char16_t* pattern : kCustomPatterns) Collect(folder.Text() + pattern, names, &count);
    for (const char16_t* pattern : kWindowsPatterns) Collect(pattern, names, &count);
}

void FillRingToneList(HWND page) {
    RingToneNames& names = Table();
    CollectRingTones(&names);
    DialogPort& dialogs = Dialogs();
    HWND list = dialogs.GetDlgItem(page, IDC_PAGE_RING_TONE);
    dialogs.ResetContent(list);
    for (const WString& name : names) {
        if (name.IsEmpty()) break;
        dialogs.AddString(list, name.Text());
    }
    dialogs.SetCurSel(list, 0);
}
