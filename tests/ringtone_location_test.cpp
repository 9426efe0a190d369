// The ringtone location dialog run through TriluneDialogHost on a device,
// driven by queued ui actions: the stored folder shown as its list item,
// each choice written as the platform's ring folder, and Cancel, closing
// and a rotation that write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "common/store_layout.h"
#include "dialog_dump.h"
#include "platform/message_box.h"
#include "test_device.h"

using namespace platform;

namespace {

// Store and Stored both address the value through this one key, so a test cannot write one place
// and read another.
const std::u16string kRingKey = store::kRingCategoryKey;

// One device for one case. The loops build a new one for each case, so no case sees another's
// folder or leftover actions. The order of use is Store, Queue, Run, and then reading what the run
// left: the actions must be queued before Run, which takes them from the queue.
class LocationDevice {
public:
    // A gtest ASSERT cannot be used in a constructor, because it returns from the function, so a
    // failed placement is recorded with EXPECT and the case goes on.
    LocationDevice() {
        device.WriteDefaultStore();
        EXPECT_TRUE(device.PlaceDialogHost());
        dump = std::filesystem::path(device.Folder()).parent_path().string() + "/location.json";
    }
    // No folder means that the value is deleted, not stored as "". The default store may already
    // hold one, so leaving it alone would not give the missing case.
    void Store(const std::optional<std::u16string>& folder) {
        if (folder) device.SetText(HKEY_CURRENT_USER, kRingKey, store::kRingDirectory, *folder);
        else device.DeleteValue(HKEY_CURRENT_USER, kRingKey, store::kRingDirectory);
    }
    // Gives nothing for a missing value and "" for an empty one, and the cases below rely on that
    // difference.
    std::optional<std::string> Stored() { return device.Text(HKEY_CURRENT_USER, kRingKey, store::kRingDirectory); }
    void Queue(const std::vector<std::vector<std::string>>& actions) { device.QueueUi(actions); }
    int Run() { return device.Run("TriluneDialogHost.exe", "ringtone-location"); }
    // What the run has not taken from the queue; "" shows that each queued action was reached
    // before the dialog ended.
    std::string Remaining() { return device.QueuedUi(); }

    TestDevice device;
    std::string dump;
};

}  // namespace

// What the dialog shows for each stored folder: only an exact fixed folder
// is that item, anything else is "Custom".
TEST(RingtoneLocation, TheStoredFolderShowsAsItsItemAndInTheEdit) {
    // The match is exact: "\Storage Card" lacks only the last backslash and "\storage\" differs
    // only in case, yet both give position 3. An empty and a missing value give it too.
    struct Case {
        std::optional<std::u16string> stored;
        int position;
        const char* item;
    } cases[] = {
        {u"\\Windows\\Rings\\", 0, "Default"},
        {u"\\Storage\\", 1, "Storage"},
        {u"\\Storage Card\\", 2, "Storage Card"},
        {u"\\Storage Card", 3, "Custom"},
        {u"\\storage\\", 3, "Custom"},
        {u"\\My Documents\\Tones", 3, "Custom"},
        {u"", 3, "Custom"},
        {std::nullopt, 3, "Custom"},
    };
    for (const Case& c : cases) {
        // Five cases share the item "Custom", so the trace adds the stored folder to tell them
        // apart.
        SCOPED_TRACE(c.item + std::string(" ") + (c.stored ? ToUtf8(*c.stored) : "missing"));
        LocationDevice location;
        location.Store(c.stored);
        // Only the dump is queued, with no button or close after it, and the run is still expected
        // to end as IDCANCEL.
        location.Queue({{"dump", location.dump}});
        EXPECT_EQ(location.Run(), IDCANCEL);
        std::string dump = ReadText(location.dump);
        // The search stays within one control's part of the dump. In the whole dump "Storage"
        // would also be found among the list's items.
        EXPECT_NE(ControlJson(dump, 1074).find(TextField(FromUtf8(c.item))), std::string::npos) << ControlJson(dump, 1074);
        // The edit shows the folder as stored, even when the item is "Custom"; a missing value
        // shows as an empty edit.
        EXPECT_NE(ControlJson(dump, 1077).find(TextField(c.stored.value_or(u""))), std::string::npos)
            << ControlJson(dump, 1077);
        std::string list = ControlJson(dump, 1076);
        // Finding the digit as plain text is enough, since the four positions 0 to 3 have one
        // digit each.
        EXPECT_NE(list.find("\"selected\":" + std::to_string(c.position)), std::string::npos) << list;
        // The two literals join into one text. Its opening and closing brackets pin the list to
        // exactly these four items in this order.
        EXPECT_NE(list.find(R"("items":[{"text":"Default","data":0},{"text":"Storage","data":0},)"
                            R"({"text":"Storage Card","data":0},{"text":"Custom","data":0}])"),
                  std::string::npos)
            << list;
        // Closed without OK: nothing written, not even a missing value.
        EXPECT_EQ(location.Stored(), c.stored ? std::optional<std::string>(ToUtf8(*c.stored)) : std::nullopt);
    }
}

// Each choice and OK (or the Done button) writes its folder; the custom
// folder is written as typed, cut to 509 characters.
TEST(RingtoneLocation, EachChoiceWritesItsFolder) {
    // 5001 characters with the backslash; the 509 that are kept are the backslash and 508 letters.
    const std::string longFolder = "\\" + std::string(5000, 'f');
    // In the last three cases the stored and the written folder are equal, so they show that OK
    // leaves the folder as it was. In the others the two differ, so a run that wrote nothing would
    // fail.
    struct Case {
        const char* what;
        std::optional<std::u16string> stored;
        std::vector<std::vector<std::string>> actions;
        std::string written;
    } cases[] = {
        {"Default", u"\\Storage\\", {{"select", "1076", "index", "0"}, {"command", "1"}}, "\\Windows\\Rings\\"},
        {"Storage", std::nullopt, {{"select", "1076", "text", "Storage"}, {"command", "1"}}, "\\Storage\\"},
        {"Storage Card, Done", u"", {{"select", "1076", "index", "2"}, {"done"}}, "\\Storage Card\\"},
        {"Custom, typed", u"\\Storage\\",
         {{"select", "1076", "index", "3"}, {"text", "1077", "\\SD Card\\Tones"}, {"command", "1"}}, "\\SD Card\\Tones"},
        {"Custom, a folder that does not exist", u"\\Storage\\",
         {{"select", "1076", "index", "3"}, {"text", "1077", "\\Nowhere\\%s\\"}, {"command", "1"}}, "\\Nowhere\\%s\\"},
        {"Custom, empty", u"\\Storage\\", {{"select", "1076", "index", "3"}, {"text", "1077", ""}, {"command", "1"}}, ""},
        {"Custom, 5000 characters", u"\\Storage\\",
         {{"select", "1076", "index", "3"}, {"text", "1077", longFolder}, {"command", "1"}}, longFolder.substr(0, 509)},
        {"a fixed folder, then Custom keeps it", u"",
         {{"select", "1076", "index", "1"}, {"select", "1076", "index", "3"}, {"command", "1"}}, "\\Storage\\"},
        {"typing without Custom writes the chosen folder", u"\\Storage Card\\",
         {{"text", "1077", "\\Elsewhere"}, {"command", "1"}}, "\\Storage Card\\"},
        {"a stored custom folder, saved as it was", u"\\Storage Card", {{"command", "1"}}, "\\Storage Card"},
        {"a stored Default, saved as it was", u"\\Windows\\Rings\\", {{"done"}}, "\\Windows\\Rings\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocationDevice location;
        location.Store(c.stored);
        location.Queue(c.actions);
        EXPECT_EQ(location.Run(), IDOK);
        // A missing value is unequal to every string, "" included, so the empty custom folder must
        // really be stored as an empty value and not deleted.
        EXPECT_EQ(location.Stored(), c.written);
        EXPECT_EQ(location.Remaining(), "");
    }
}

// Cancel and closing write nothing; a rotation puts the stored folder back
// over a choice not yet taken, so OK then writes the stored one.
TEST(RingtoneLocation, CancelClosingAndARotationLeaveTheStoredFolder) {
    // The stored folder is item 1, and each case first chooses another item (0, 2 or 3), so a
    // choice written by mistake would change the store.
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> actions;
        int result;
    } cases[] = {
        {"Cancel", {{"select", "1076", "index", "2"}, {"command", "2"}}, IDCANCEL},
        {"the close box", {{"select", "1076", "index", "3"}, {"text", "1077", "\\X"}, {"close"}}, IDCANCEL},
        {"a rotation, then OK", {{"select", "1076", "index", "2"}, {"rotate"}, {"command", "1"}}, IDOK},
        {"a size change, then OK", {{"select", "1076", "index", "0"}, {"size"}, {"command", "1"}}, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocationDevice location;
        location.Store(u"\\Storage\\");
        // Taken after Store and before Run. Comparing the whole export also catches a write to
        // some value other than the ring folder.
        std::string before = location.device.Export();
        location.Queue(c.actions);
        EXPECT_EQ(location.Run(), c.result);
        EXPECT_EQ(location.device.Export(), before);
    }
}

// The menu bar carries the OK, Cancel and help buttons; help opens the
// help file at the ring folder's page; each language shows its template's
// texts and the English items.
TEST(RingtoneLocation, MenuBarHelpAndLanguages) {
    // The languages are Windows language identifiers: US English, German, Italian and Swedish.
    struct Case {
        unsigned language;
        const char* hint;
    } cases[] = {
        {0x0409, "Select the location for your custom ringtones."},
        {0x0407, "Speicherort f\u00fcr eigene Ruft\u00f6ne w\u00e4hlen."},
        {0x0410, "Selezionare cartella contenente le suonerie."},
        {0x041D, "V\u00e4lj s\u00f6kv\u00e4g till dina personliga ringsignaler."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LocationDevice location;
        // Must come before Run, as the dialog picks its texts while it runs. The state holds the
        // number in decimal, so 0x0409 is written as "1033".
        location.device.Raw().SetState("language", std::to_string(c.language));
        location.Store(u"\\Storage Card\\");
        // The dump comes first, while the dialog is untouched; 119 is the help button and 2 is
        // Cancel, which ends the run.
        location.Queue({{"dump", location.dump}, {"command", "119"}, {"command", "2"}});
        EXPECT_EQ(location.Run(), IDCANCEL);
        std::string dump = ReadText(location.dump);
        EXPECT_NE(ControlJson(dump, 1065).find(TextField(FromUtf8(c.hint))), std::string::npos) << ControlJson(dump, 1065);
        EXPECT_NE(ControlJson(dump, 1074).find(TextField(u"Storage Card")), std::string::npos);
        // The searched text stops after the command, so the button's further fields are left open.
        EXPECT_NE(dump.find(R"("menuBar":{"menu":212,"buttons":[{"position":0,"bitmap":192,"command":1,)"), std::string::npos)
            << dump;
        EXPECT_NE(dump.find(R"({"position":2,"bitmap":194,"command":119,)"), std::string::npos) << dump;
        // Help must be the only thing started. The count is an ASSERT because the next line reads
        // the first entry.
        auto executes = location.device.Journal("shell.execute");
        ASSERT_EQ(executes.size(), 1u);
        EXPECT_EQ(executes[0].Text("parameters"), "file:Trilune-Pro.htm#AdvancedSetupOptionsLocations");
    }
}
