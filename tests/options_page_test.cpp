// TriluneOptions run on a device, headless, driven by queued ui actions:
// every control of the profile setup page with its stored value, loaded
// and saved both ways for a user profile and for the automatic profile;
// the saving rules; the menu bar and each command; new, delete and rename
// with their refusals; the ring tone list from the custom folder and
// \Windows; odd names and odd stored values; one page at a time.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "dialog_dump.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kRoot = store::kRoot;
constexpr std::uint32_t kNoPosition = 0xFFFFFFFF;

std::u16string ProfileKey(std::uint32_t profile) { return kRoot + u"\\" + FromUtf8(std::to_string(profile)); }

// The tones of a new device's \Windows, in the list's order.
const std::vector<std::string> kWindowsTones = {"Alarm1.wav",  "Alarm2.wav",     "Connect.wav",
                                                "Disconnect.wav", "Infbeg.wav", "Notify.wav",
                                                "Ring1.wav",   "Ring2.wav",      "Startup.wav",
                                                "Vibrate.wav", "Windows Default.wav"};

// A device with the default store (profiles 1 to 5 in the selection
// slots, Current 3, and the automatic profile 999) and the built programs.
class OptionsDevice {
public:
    explicit OptionsDevice(unsigned language = 0x0409) : device(language) {
        device.WriteDefaultStore();
        files = std::filesystem::path(device.Folder()).parent_path().string();
    }

    void Queue(const std::vector<std::string>& action) { device.QueueUi({action}); }
    void QueueAll(const std::vector<std::vector<std::string>>& actions) {
        for (const auto& action : actions) Queue(action);
    }
    void Answer(const std::vector<std::string>& answers) {
        std::vector<std::string> args = {"answer"};
        args.insert(args.end(), answers.begin(), answers.end());
        ASSERT_EQ(device.Cli(args), 0);
    }
    int Run() {
        int exitCode = device.Run("TriluneOptions.exe", "");
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
        return exitCode;
    }
    std::string DumpPath(const std::string& name = "page") const { return files + "/" + name + ".json"; }
    std::string Dump(const std::string& name = "page") { return ReadText(DumpPath(name)); }

    void SetDword(std::uint32_t profile, const std::u16string& name, std::uint32_t value) {
        device.SetDword(HKEY_LOCAL_MACHINE, ProfileKey(profile), name, value);
    }
    void SetText(std::uint32_t profile, const std::u16string& name, const std::u16string& text) {
        device.SetText(HKEY_LOCAL_MACHINE, ProfileKey(profile), name, text);
    }
    std::optional<std::uint32_t> Dword(std::uint32_t profile, const std::u16string& name) {
        return device.Dword(HKEY_LOCAL_MACHINE, ProfileKey(profile), name);
    }
    std::optional<std::string> Text(std::uint32_t profile, const std::u16string& name) {
        return device.Text(HKEY_LOCAL_MACHINE, ProfileKey(profile), name);
    }
    void SetCurrent(std::uint32_t profile) { device.SetDword(HKEY_LOCAL_MACHINE, kRoot, store::kCurrent, profile); }
    void SetRingFolder(const std::u16string& folder) {
        device.SetText(HKEY_CURRENT_USER, store::kRingCategoryKey, store::kRingDirectory, folder);
    }
    // Makes an empty file on the device.
    void PlaceFile(const std::u16string& devicePath) {
        auto path = MakeDeviceFilePath(device.Raw(), devicePath);
        ASSERT_TRUE(path);
        std::ofstream(*path).put('\0');
    }

    std::vector<JournalEntry> Boxes() { return device.Journal("messagebox"); }
    std::string Remaining() {
        std::string out;
        device.Cli({"ui", "list"}, &out);
        return out;
    }

    TestDevice device;
    std::string files;
};

// Each control of the page with the value it shows: what a profile holds,
// how the page shows it, what the user does, and what a save then stores.
struct ControlCase {
    int id;
    const char16_t* value;
    bool text;                  // a text value, else a number
    std::u16string stored;      // text stored
    std::uint32_t storedNumber;
    std::string shownField;     // "selected", "position", "check" or "text"
    std::string shown;          // the field's value, or the selected item's text for a list
    std::vector<std::string> action;
    std::string saved;          // the text stored after the action, or the number in decimal
    bool triggerGroup;          // only the automatic profile shows and saves it
};

const std::vector<ControlCase>& ControlCases() {
    static const std::vector<ControlCase> cases = {
        {1022, store::kRingerType, true, u"Vibrate", 0, "selected", "Vibrate", {"select", "1022", "index", "5"},
         "Vibrate then ring", false},
        {1023, store::kRingTone, true, u"Ring2.wav", 0, "selected", "Ring2.wav",
         {"select", "1023", "text", "Alarm1.wav"}, "Alarm1.wav", false},
        {1027, store::kSystem, false, u"", 1, "position", "1", {"trackbar", "1027", "4"}, "4", false},
        {1025, store::kRing, false, u"", 2, "position", "2", {"trackbar", "1025", "0"}, "0", false},
        {2, store::kInCall, false, u"", 5, "position", "5", {"trackbar", "2", "1"}, "1", false},
        {1034, store::kBTMode, false, u"", 2, "selected", "Discoverable", {"select", "1034", "text", "Off"}, "0",
         false},
        {1009, store::kBTHSMode, false, u"", 1, "check", "1", {"uncheck", "1009"}, "0", false},
        {1056, store::kFlightMode, false, u"", 3, "selected", "Reset", {"select", "1056", "index", "1"}, "1", false},
        {1079, store::kBacklight, false, u"", 2, "selected", "Device/Backlight Always On",
         {"select", "1079", "index", "0"}, "0", false},
        {1007, store::kBusy, false, u"", 1, "check", "1", {"uncheck", "1007"}, "0", true},
        {1008, store::kMeeting, false, u"", 0, "check", "0", {"check", "1008"}, "1", true},
        {1041, store::kCategory, true, u"Travel", 0, "text", "Travel", {"text", "1041", "Conference"}, "Conference",
         true},
    };
    return cases;
}

std::string Shown(const std::string& control, const std::string& field) {
    if (field == "text") {
        auto fields = JsonFields::Parse(control.substr(0, control.find(",\"visible\"")) + "}");
        return fields ? fields->Text("text").value_or("?") : "?";
    }
    if (field == "selected") return SelectedItem(control);
    return std::to_string(NumberField(control, field));
}

}  // namespace

TEST(OptionsPage, EveryControlShowsItsStoredValueAndOkStoresWhatTheUserSet) {
    for (std::uint32_t profile : {4u, 999u}) {
        SCOPED_TRACE("profile " + std::to_string(profile));
        OptionsDevice page;
        page.SetCurrent(profile);
        for (const ControlCase& c : ControlCases()) {
            if (c.text) page.SetText(profile, c.value, c.stored);
            else page.SetDword(profile, c.value, c.storedNumber);
        }
        bool automatic = profile == 999;
        page.Queue({"dump", page.DumpPath("loaded")});
        for (const ControlCase& c : ControlCases()) {
            if (!c.triggerGroup || automatic) page.Queue(c.action);
        }
        page.QueueAll({{"dump", page.DumpPath("changed")}, {"done"}});
        EXPECT_EQ(page.Run(), 0);
        EXPECT_EQ(page.Remaining(), "");

        std::string loaded = page.Dump("loaded");
        EXPECT_EQ(SelectedItem(ControlJson(loaded, 1021)), profile == 4 ? "Loud" : "Sync");
        for (const ControlCase& c : ControlCases()) {
            SCOPED_TRACE(c.id);
            std::string control = ControlJson(loaded, c.id);
            ASSERT_FALSE(control.empty());
            bool shown = !c.triggerGroup || automatic;
            EXPECT_EQ(FlagField(control, "visible"), shown) << control;
            EXPECT_EQ(FlagField(control, "enabled"), shown) << control;
            if (shown) {
                EXPECT_EQ(Shown(control, c.shownField), c.shown) << control;
            }
            if (c.shownField == "position") {
                EXPECT_NE(control.find("\"range\":[0,5]"), std::string::npos) << control;
            }
            if (c.text) {
                std::string stored = page.Text(profile, c.value).value_or("(none)");
                EXPECT_EQ(stored, shown ? c.saved : ToUtf8(c.stored));
            } else {
                std::optional<std::uint32_t> stored = page.Dword(profile, c.value);
                EXPECT_EQ(stored, shown ? std::stoul(c.saved) : c.storedNumber);
            }
        }
        EXPECT_EQ(FlagField(ControlJson(loaded, 1026), "visible"), automatic);
        EXPECT_EQ(page.Text(profile, store::kScript), "v3w3apw3r");
    }
}

// Missing values read as NO_DEFAULT (57072): trackbars at their top, lists
// without selection, check boxes ticked; values of another type or length
// read as the settings key wrapper reads them. A save then stores what the
// page shows, and the store keeps every other value.
TEST(OptionsPage, MissingAndMistypedValuesShowAsUnsetAndSaveAsShown) {
    OptionsDevice page;
    page.SetCurrent(3);
    for (const char16_t* name : {store::kRingerType, store::kRingTone, store::kRing, store::kBTHSMode,
                                 store::kFlightMode, store::kBacklight}) {
        page.device.DeleteValue(HKEY_LOCAL_MACHINE, ProfileKey(3), name);
    }
    // Eight bytes: too long for a number.
    page.device.SetBinary(HKEY_LOCAL_MACHINE, ProfileKey(3), store::kSystem, {1, 0, 0, 0, 0, 0, 0, 0});
    // "2" as text is the bytes 32 00 00 00: 50, beyond the Bluetooth list.
    page.SetText(3, store::kBTMode, u"2");
    page.SetText(3, store::kInCall, u"");
    page.QueueAll({{"dump", page.DumpPath()}, {"done"}});
    EXPECT_EQ(page.Run(), 0);
    std::string dump = page.Dump();
    EXPECT_EQ(NumberField(ControlJson(dump, 1022), "selected"), -1);
    EXPECT_EQ(SelectedItem(ControlJson(dump, 1023)), "Alarm1.wav");  // the first tone
    EXPECT_EQ(NumberField(ControlJson(dump, 1025), "position"), 5);
    EXPECT_EQ(NumberField(ControlJson(dump, 1027), "position"), 5);
    EXPECT_EQ(NumberField(ControlJson(dump, 2), "position"), 0);
    EXPECT_EQ(SelectedItem(ControlJson(dump, 1034)), "Off");  // left as filled
    EXPECT_EQ(NumberField(ControlJson(dump, 1009), "check"), 1);
    EXPECT_EQ(NumberField(ControlJson(dump, 1056), "selected"), -1);
    EXPECT_EQ(NumberField(ControlJson(dump, 1079), "selected"), -1);

    EXPECT_EQ(page.Text(3, store::kRingerType), "");
    EXPECT_EQ(page.Text(3, store::kScript), "apw3r");
    EXPECT_EQ(page.Text(3, store::kRingTone), "Alarm1.wav");
    EXPECT_EQ(page.Dword(3, store::kRing), 5u);
    EXPECT_EQ(page.Dword(3, store::kSystem), 5u);
    EXPECT_EQ(page.Dword(3, store::kInCall), 0u);
    EXPECT_EQ(page.Dword(3, store::kBTMode), 0u);
    EXPECT_EQ(page.Dword(3, store::kBTHSMode), 1u);
    EXPECT_EQ(page.Dword(3, store::kFlightMode), kNoPosition);
    EXPECT_EQ(page.Dword(3, store::kBacklight), kNoPosition);
    EXPECT_EQ(page.Text(3, store::kName), "Normal");
}

// Only OK, next and previous, and opening the profile list save; Cancel,
// the cancel button, closing and a rotation (which reloads the page) lose
// an unsaved change.
TEST(OptionsPage, OnlyOkNextPreviousAndOpeningTheListSave) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> actions;
        std::uint32_t ringOf3;                    // "Ring" of profile 3 afterwards (default 4)
        bool saves;                               // else the store stays as it was
        std::optional<std::string> shownProfile;  // the list's selection at the dump
    } cases[] = {
        {"OK", {{"trackbar", "1025", "1"}, {"done"}}, 1, true, {}},
        {"Cancel", {{"trackbar", "1025", "1"}, {"command", "2"}}, 4, false, {}},
        {"the cancel button", {{"trackbar", "1025", "1"}, {"command", "115"}}, 4, false, {}},
        {"closing", {{"trackbar", "1025", "1"}, {"close"}}, 4, false, {}},
        {"a rotation reloads", {{"trackbar", "1025", "1"}, {"rotate"}, {"done"}}, 4, true, {}},
        {"next", {{"trackbar", "1025", "1"}, {"command", "116"}, {"dump", "DUMP"}, {"command", "115"}}, 1, true,
         "Silent"},
        {"previous", {{"trackbar", "1025", "1"}, {"command", "117"}, {"dump", "DUMP"}, {"command", "115"}}, 1, true,
         "Loud"},
        {"another profile picked",
         {{"trackbar", "1025", "1"}, {"select", "1021", "text", "Car"}, {"dump", "DUMP"}, {"close"}}, 1, true, "Car"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice page;
        std::string before = page.device.Export();
        for (auto action : c.actions) {
            if (action[0] == "dump") action[1] = page.DumpPath();
            page.Queue(action);
        }
        EXPECT_EQ(page.Run(), 0);
        EXPECT_EQ(page.Dword(3, store::kRing), c.ringOf3);
        if (!c.saves) {
            EXPECT_EQ(page.device.Export(), before);
        }
        if (c.shownProfile) {
            std::string dump = page.Dump();
            EXPECT_EQ(SelectedItem(ControlJson(dump, 1021)), *c.shownProfile);
        }
    }
}

// The list is sorted by name: Car, Loud, Normal, Silent, Soft, Sync. Next
// from the last goes to the first and previous from the first to the last.
TEST(OptionsPage, NextAndPreviousWrapRoundTheList) {
    struct Case {
        std::uint32_t current;
        const char* command;
        const char* shown;
    } cases[] = {{999, "116", "Car"}, {5, "117", "Sync"}, {2, "116", "Sync"}};
    for (const Case& c : cases) {
        OptionsDevice page;
        page.SetCurrent(c.current);
        page.QueueAll({{"command", c.command}, {"dump", page.DumpPath()}, {"command", "115"}});
        EXPECT_EQ(page.Run(), 0);
        std::string list = ControlJson(page.Dump(), 1021);
        EXPECT_EQ(SelectedItem(list), c.shown) << list;
    }
}

// The menu bar in each language, its image buttons and tooltips, and the
// commands that only show something: help, contents and the about box.
TEST(OptionsPage, TheMenuBarHasItsLanguagesMenuAndImageButtonsAndEachCommandActs) {
    struct Case {
        unsigned language;
        int menu;
        const char* advanced;
        const char* alert;  // the template's label in that language
        const char* invitation;
    } cases[] = {
        {0x0409, 147, "Advanced", "Alert:", "join the Trilune-Pro user community."},
        {0x0407, 265, "Mehr...", "Alarm:", "Besuchen Sie die Trilune-Pro-Community."},
        {0x0410, 268, "Avanzate", "Avviso:", "unisciti alla comunit\u00e0 di Trilune-Pro."},
        {0x041D, 266, "Avancerat", "Larma:", "g\u00e5 med i Trilune-Pros anv\u00e4ndargemenskap."},
        {0x040C, 147, "Advanced", "Alert:", "join the Trilune-Pro user community."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        OptionsDevice page(c.language);
        std::string before = page.device.Export();
        page.QueueAll({{"dump", page.DumpPath()}, {"command", "119"}, {"command", "40043"}, {"command", "1015"},
                       {"command", "115"}});
        EXPECT_EQ(page.Run(), 0);
        std::string dump = page.Dump();
        EXPECT_NE(dump.find("\"title\":\"TriluneOptions\""), std::string::npos);
        EXPECT_NE(dump.find("\"done\":true"), std::string::npos);
        EXPECT_NE(ControlJson(dump, 1066).find(TextField(FromUtf8(c.alert))), std::string::npos);
        std::string bar = dump.substr(dump.find("\"menuBar\""));
        EXPECT_NE(bar.find("{\"menu\":" + std::to_string(c.menu) + ","), std::string::npos) << bar;
        const std::string buttons[] = {
            std::string("{\"position\":0,\"bitmap\":0,\"command\":0,\"text\":") + JsonString(c.advanced) +
                ",\"tip\":\"Advanced Options\"}",
            "{\"position\":1,\"bitmap\":192,\"command\":1,\"text\":\"\",\"tip\":\"Save and exit\"}",
            "{\"position\":2,\"bitmap\":195,\"command\":117,\"text\":\"\",\"tip\":\"Save and goto previous\"}",
            "{\"position\":3,\"bitmap\":191,\"command\":116,\"text\":\"\",\"tip\":\"Save and goto next\"}",
            "{\"position\":4,\"bitmap\":193,\"command\":115,\"text\":\"\",\"tip\":\"Cancel and exit\"}",
            "{\"position\":5,\"bitmap\":194,\"command\":119,\"text\":\"\",\"tip\":\"About\"}",
        };
        for (const std::string& button : buttons) EXPECT_NE(bar.find(button), std::string::npos) << button << bar;

        auto executes = page.device.Journal("shell.execute");
        ASSERT_EQ(executes.size(), 2u);
        EXPECT_EQ(executes[0].Text("file"), "peghelp.exe");
        EXPECT_EQ(executes[0].Text("parameters"), "file:Trilune-Pro.htm#BasicSetupOptions");
        EXPECT_EQ(executes[1].Text("parameters"), "file:Trilune-Pro.htm#Main_Contents");
        auto boxes = page.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text("caption"), "Trilune-Pro");
        EXPECT_EQ(boxes[0].Number("flags"), 0x40);
        EXPECT_NE(boxes[0].Text("text").value_or("").find(c.invitation), std::string::npos);
        EXPECT_EQ(page.device.Export(), before);
    }
}

// The commands of the other settings dialogs reach their places on the
// page and leave the page usable and the store as it was.
TEST(OptionsPage, EachSettingsCommandOpensItsDialogAndItsCancelLeavesThePageAndTheStore) {
    struct Case {
        const char* command;
        int control;  // a control that only the opened dialog has
    } cases[] = {
        {"1035", 1082},   // notifications: Repeat
        {"40029", 1086},  // selection options: the names list
        {"40064", 1087},  // selection order: slot 1
        {"1076", 1077},   // ringtone location: the folder
        {"40062", 1125},  // timetable: the first time
        {"40063", 1133},  // SIM PIN: the first entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        OptionsDevice page;
        // Opening notification setup first gives every profile its copy of
        // every event; what the dialog's Cancel leaves is compared after that.
        if (std::string(c.command) == "1035") {
            page.QueueAll({{"command", "1035"}, {"close"}, {"command", "115"}});
            ASSERT_EQ(page.Run(), 0);
        }
        std::string before = page.device.Export();
        std::size_t shown = page.device.Journal("ui.dialog").size();
        page.QueueAll({{"command", c.command}, {"dump", page.DumpPath("opened")}, {"close"}, {"dump", page.DumpPath()},
                       {"command", "115"}});
        EXPECT_EQ(page.Run(), 0);
        for (const auto& action : page.device.Journal("ui.action")) EXPECT_FALSE(action.HasField("error")) << action.fields;
        auto dialogs = page.device.Journal("ui.dialog");
        ASSERT_EQ(dialogs.size(), shown + 2);
        EXPECT_FALSE(ControlJson(page.Dump("opened"), c.control).empty());
        EXPECT_EQ(SelectedItem(ControlJson(page.Dump(), 1021)), "Normal");
        EXPECT_TRUE(page.Boxes().empty());
        EXPECT_EQ(page.device.Export(), before);
    }
}

// New Profile takes the first free slot: a missing key, a key without a
// name, or one whose name is empty.
TEST(OptionsPage, NewProfileTakesTheFirstFreeSlotWithTheDefaults) {
    struct Case {
        const char* what;
        std::function<void(OptionsDevice&)> set;
        std::uint32_t slot;
    } cases[] = {
        {"profile 3 missing", [](OptionsDevice& p) { p.device.Cli({"reg", "delete", "HKLM\\Software\\Trilune\\3"}); }, 3},
        {"profile 2 renamed to nothing", [](OptionsDevice& p) { p.SetText(2, store::kName, u""); }, 2},
        {"profiles 1 to 5 present", [](OptionsDevice&) {}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice page;
        page.SetCurrent(4);
        c.set(page);
        page.QueueAll({{"trackbar", "1025", "0"}, {"command", "40057"}, {"dump", page.DumpPath()}, {"command", "115"}});
        EXPECT_EQ(page.Run(), 0);
        std::string name = "New" + std::to_string(c.slot);
        EXPECT_EQ(page.Text(c.slot, store::kName), name);
        EXPECT_EQ(page.Text(c.slot, store::kRingTone), "Windows Default.wav");
        EXPECT_EQ(page.Text(c.slot, store::kRingerType), "Ring");
        EXPECT_EQ(page.Text(c.slot, store::kScript), "apw3r");
        for (const char16_t* value : {store::kRing, store::kSystem, store::kInCall}) {
            EXPECT_EQ(page.Dword(c.slot, value), 3u);
        }
        EXPECT_EQ(page.Dword(c.slot, store::kBTMode), 3u);
        EXPECT_EQ(page.Dword(c.slot, store::kBTHSMode), 0u);
        EXPECT_EQ(page.Dword(c.slot, store::kFlightMode), 0u);
        EXPECT_EQ(page.Dword(c.slot, store::kBacklight), 0u);
        // The page was not saved before the new profile was shown.
        EXPECT_EQ(page.Dword(4, store::kRing), 5u);
        std::string dump = page.Dump();
        std::string list = ControlJson(dump, 1021);
        EXPECT_EQ(SelectedItem(list), name);
        EXPECT_EQ(NumberField(ControlJson(dump, 1025), "position"), 3);
        auto boxes = page.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text("text"), "New Profile ready to setup!");
        EXPECT_EQ(boxes[0].Number("flags"), 0x40);
        EXPECT_EQ(boxes[0].Text("caption"), "Trilune-Pro");
    }
}

TEST(OptionsPage, NewProfileWithEverySlotTakenSaysSoAndChangesNothing) {
    OptionsDevice page(0x0407);
    for (std::uint32_t slot = 6; slot <= 998; ++slot) page.SetText(slot, store::kName, u"P");
    std::string before = page.device.Export();
    page.QueueAll({{"command", "40057"}, {"command", "115"}});
    EXPECT_EQ(page.Run(), 0);
    auto boxes = page.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text("text"), "Kein Raum f\u00fcr Neues Profil!");
    EXPECT_EQ(boxes[0].Number("flags"), 0x30);
    EXPECT_EQ(page.device.Export(), before);
}

// Delete asks first; a profile that a selection slot offers, and the
// automatic profile, are refused; anything else goes with its subkeys.
TEST(OptionsPage, DeleteAsksAndRefusesTheSelectionsProfilesAndTheAutomaticOne) {
    struct Case {
        const char* what;
        std::uint32_t profile;
        std::vector<std::string> answers;
        std::vector<std::string> texts;     // the boxes shown, in order
        std::vector<long long> flags;
        bool deleted;
    } cases[] = {
        {"no", 7, {"no"}, {"Delete profile \r\nSeven ?"}, {0x24}, false},
        {"yes", 7, {"yes"}, {"Delete profile \r\nSeven ?"}, {0x24}, true},
        {"slot 1", 1, {"yes"}, {"Delete profile \r\nSilent ?", "Profile is set as selectable!"}, {0x24, 0}, false},
        {"slot 3", 3, {"yes"}, {"Delete profile \r\nNormal ?", "Profile is part of selection."}, {0x24, 0}, false},
        {"automatic", 999, {"yes"}, {"Delete profile \r\nSync ?", "500 - Cannot Delete the\r\nAuto Profile!"},
         {0x24, 0x30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice page;
        page.SetText(7, store::kName, u"Seven");
        page.device.SetDword(HKEY_LOCAL_MACHINE, ProfileKey(7) + u"\\Notify", store::kOptions, 1);
        page.SetCurrent(c.profile);
        page.Answer(c.answers);
        std::string before = page.device.Export();
        page.QueueAll({{"command", "40058"}, {"dump", page.DumpPath()}, {"command", "115"}});
        EXPECT_EQ(page.Run(), 0);
        auto boxes = page.Boxes();
        ASSERT_EQ(boxes.size(), c.texts.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].Text("text"), c.texts[i]);
            EXPECT_EQ(boxes[i].Number("flags"), c.flags[i]);
            EXPECT_EQ(boxes[i].Text("caption"), i == 0 || c.profile == 999 ? "Trilune-Pro" : "Delete Failed!");
        }
        EXPECT_EQ(page.device.KeyExists(HKEY_LOCAL_MACHINE, ProfileKey(7)), !c.deleted);
        EXPECT_EQ(page.device.KeyExists(HKEY_LOCAL_MACHINE, ProfileKey(7) + u"\\Notify"), !c.deleted);
        std::string list = ControlJson(page.Dump(), 1021);
        if (c.deleted) {
            EXPECT_EQ(ListItems(list).size(), 6u);
            EXPECT_EQ(NumberField(list, "selected"), 0);
            // Current still names the deleted profile.
            EXPECT_EQ(page.device.Dword(HKEY_LOCAL_MACHINE, kRoot, store::kCurrent), 7u);
        } else {
            EXPECT_EQ(page.device.Export(), before);
        }
    }
}

// Change Name opens the rename dialog on the page's profile; OK stores
// the name (at most 10 characters) and the page shows it selected.
TEST(OptionsPage, ChangeNameStoresTheNewNameAndTheListShowsIt) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> renameActions;
        std::string name;  // profile 4's name afterwards
    } cases[] = {
        {"OK", {{"text", "1035", "Quiet"}, {"done"}}, "Quiet"},
        {"cut to 10", {{"text", "1035", "Quiet Evening"}, {"command", "1"}}, "Quiet Even"},
        {"Cancel", {{"text", "1035", "Quiet"}, {"command", "2"}}, "Loud"},
        {"closed", {{"text", "1035", "Quiet"}, {"close"}}, "Loud"},
        {"a rotation shows the stored name again", {{"text", "1035", "Quiet"}, {"rotate"}, {"done"}}, "Loud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice page;
        page.SetCurrent(4);
        page.Queue({"command", "1037"});
        page.Queue({"dump", page.DumpPath("rename")});
        page.QueueAll(c.renameActions);
        page.QueueAll({{"dump", page.DumpPath()}, {"command", "115"}});
        EXPECT_EQ(page.Run(), 0);
        EXPECT_EQ(page.Remaining(), "");
        EXPECT_EQ(page.Text(4, store::kName), c.name);
        std::string rename = page.Dump("rename");
        EXPECT_NE(ControlJson(rename, 1036).find(TextField(u"Loud")), std::string::npos);
        EXPECT_NE(ControlJson(rename, 1035).find(TextField(u"Loud")), std::string::npos);
        EXPECT_EQ(NumberField(ControlJson(rename, 1035), "limit"), 10);
        std::string list = ControlJson(page.Dump(), 1021);
        EXPECT_EQ(SelectedItem(list), c.name) << list;
    }
}

TEST(OptionsPage, TheRenameDialogShowsItsLanguageAndItsHelp) {
    OptionsDevice page(0x0407);
    ASSERT_TRUE(page.device.PlaceDialogHost());
    page.QueueAll({{"dump", page.DumpPath()}, {"command", "119"}, {"command", "2"}});
    EXPECT_EQ(page.device.Run("TriluneDialogHost.exe", "rename 5"), 2);
    std::string dump = page.Dump();
    EXPECT_NE(ControlJson(dump, 1066).find(TextField(u"Aktuell:")), std::string::npos);
    EXPECT_NE(ControlJson(dump, 1036).find(TextField(u"Auto")), std::string::npos);
    std::string bar = dump.substr(dump.find("\"menuBar\""));
    EXPECT_NE(bar.find("{\"menu\":149,"), std::string::npos);
    auto executes = page.device.Journal("shell.execute");
    ASSERT_EQ(executes.size(), 1u);
    EXPECT_EQ(executes[0].Text("parameters"), "file:Trilune-Pro.htm#AdvancedSetupOptionsName");
}

// Names are listed and asked about whole, whatever they hold; none is
// ever a format.
TEST(OptionsPage, OddNamesAreListedWholeAndNeverFormatted) {
    const std::u16string longName = [] {
        std::u16string text;
        for (int i = 0; text.size() < 5000; ++i) text += FromUtf8(std::to_string(i)) + u" ";
        return text.substr(0, 5000);
    }();
    const std::u16string names[] = {u"",
                                    std::u16string(255, u'x'),
                                    std::u16string(256, u'y'),
                                    longName,
                                    u"100% %s %d %n \"q\" \\ {\"text\":\"a\",\"data\":1}",
                                    u"\u00c5\u00e4\u00f6 \u03a9 \u65e5\u672c"};
    OptionsDevice page;
    for (std::uint32_t k = 0; k < std::size(names); ++k) page.SetText(10 + k, store::kName, names[k]);
    page.SetCurrent(13);
    page.Answer({"no"});
    std::string before = page.device.Export();
    page.QueueAll({{"dump", page.DumpPath()}, {"command", "40058"}, {"command", "115"}});
    EXPECT_EQ(page.Run(), 0);
    auto items = ListItems(ControlJson(page.Dump(), 1021));
    for (std::uint32_t k = 0; k < std::size(names); ++k) {
        auto found = std::find(items.begin(), items.end(), std::make_pair(ToUtf8(names[k]), 10LL + k));
        EXPECT_NE(found, items.end()) << k;
    }
    EXPECT_EQ(SelectedItem(ControlJson(page.Dump(), 1021)), ToUtf8(longName));
    auto boxes = page.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text("text"), "Delete profile \r\n" + ToUtf8(longName) + " ?");
    EXPECT_EQ(page.device.Export(), before);
}

// The ring tones: the custom folder's sound files first, then \Windows's,
// sorted by the list; folders, other files and a missing folder are not
// tones, and a folder of thousands fills the 255 names and no more.
TEST(OptionsPage, TheRingToneListHoldsTheCustomFoldersTonesAndThoseOfWindows) {
    // The longest file name the device's folder can hold, in a folder
    // whose path is over 300 characters.
    const std::u16string longName = std::u16string(251, u'r') + u".mid";
    const std::u16string deepFolder = u"\\" + std::u16string(150, u'd') + u"\\" + std::u16string(150, u'e');
    struct Case {
        const char* what;
        std::u16string folder;
        std::function<void(OptionsDevice&)> place;
        std::vector<std::string> extra;  // beside the tones of \Windows
        std::size_t count;               // 0: the extra and \Windows's
    } cases[] = {
        {"custom folder",
         u"\\My Documents\\Tones",
         [&](OptionsDevice& p) {
             for (const char16_t* name : {u"Bell.WAV", u"Song.mp3", u"Beat.wma", u"Chime.mid", u"Notes.txt"}) {
                 p.PlaceFile(u"\\My Documents\\Tones\\" + std::u16string(name));
             }
             p.PlaceFile(u"\\My Documents\\Tones\\Folder.wav\\Inner.wav");
             p.PlaceFile(u"\\My Documents\\Tones\\" + longName);
         },
         {"Beat.wma", "Bell.WAV", "Chime.mid", "Song.mp3", ToUtf8(longName)},
         0},
        {"a folder path of 304 characters",
         deepFolder,
         [&](OptionsDevice& p) { p.PlaceFile(deepFolder + u"\\Deep.wav"); },
         {"Deep.wav"},
         0},
        {"missing folder", u"\\Nowhere", [](OptionsDevice&) {}, {}, 0},
        {"no folder", u"", [](OptionsDevice&) {}, {}, 0},
        {"ten thousand tones",
         u"\\Tones",
         [](OptionsDevice& p) {
             auto folder = MakeDeviceFilePath(p.device.Raw(), u"\\Tones\\a.wav");
             ASSERT_TRUE(folder);
             std::filesystem::path parent = std::filesystem::path(*folder).parent_path();
             for (int i = 0; i < 10000; ++i) std::ofstream(parent / ("tone" + std::to_string(i) + ".wav")).put('\0');
         },
         {},
         255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice page;
        page.SetRingFolder(c.folder);
        c.place(page);
        page.QueueAll({{"dump", page.DumpPath()}, {"select", "1023", "index", "0"}, {"done"}});
        EXPECT_EQ(page.Run(), 0);
        auto items = ListItems(ControlJson(page.Dump(), 1023));
        std::vector<std::string> names;
        for (const auto& item : items) names.push_back(item.first);
        if (c.count == 0) {
            std::vector<std::string> expected = c.extra;
            expected.insert(expected.end(), kWindowsTones.begin(), kWindowsTones.end());
            std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
                return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
            });
            EXPECT_EQ(names, expected);
        } else {
            EXPECT_EQ(names.size(), c.count);
            EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("tone", 0) == 0; }));
        }
        EXPECT_EQ(page.Text(3, store::kRingTone), names.empty() ? "" : names[0]);
    }
}

TEST(OptionsPage, WithoutBluetoothItsControlsGoAndEverySaveLeavesTheRadioAlone) {
    OptionsDevice page;
    ASSERT_EQ(page.device.Cli({"fault", "set", "bluetooth"}), 0);
    page.SetDword(3, store::kBTMode, 1);
    page.QueueAll({{"dump", page.DumpPath()}, {"done"}});
    EXPECT_EQ(page.Run(), 0);
    std::string dump = page.Dump();
    for (int id : {1034, 1009, 1028}) {
        EXPECT_FALSE(FlagField(ControlJson(dump, id), "visible")) << id;
        EXPECT_FALSE(FlagField(ControlJson(dump, id), "enabled")) << id;
    }
    EXPECT_EQ(page.Dword(3, store::kBTMode), 3u);
}

TEST(OptionsPage, AStoreWithoutProfilesListsNoneAndNothingIsSaved) {
    OptionsDevice page;
    for (const char* profile : {"1", "2", "3", "4", "5", "999"}) {
        page.device.Cli({"reg", "delete", std::string("HKLM\\Software\\Trilune\\") + profile});
    }
    std::string before = page.device.Export();
    page.QueueAll({{"dump", page.DumpPath()}, {"command", "40058"}, {"command", "1037"}, {"done"}});
    EXPECT_EQ(page.Run(), 0);
    auto items = ListItems(ControlJson(page.Dump(), 1021));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], std::make_pair(std::string("No Profiles Found"), 0LL));
    EXPECT_TRUE(page.Boxes().empty());
    EXPECT_EQ(page.device.Export(), before);
}

TEST(OptionsPage, ASecondStartBringsTheOpenPageToTheFront) {
    OptionsDevice page;
    page.Queue({"wait", "30000"});
    ASSERT_TRUE(page.device.StartShown(u"TriluneOptions.exe"));
    EXPECT_EQ(page.device.Run("TriluneOptions.exe", ""), 0);
    auto fronts = page.device.Journal("window.front");
    ASSERT_EQ(fronts.size(), 1u);
    EXPECT_EQ(fronts[0].Text("title"), "TriluneOptions");
    EXPECT_EQ(fronts[0].Flag("owned"), true);
    EXPECT_EQ(page.device.Journal("ui.dialog").size(), 1u);
    EXPECT_TRUE(page.device.CloseWindow(u"TriluneOptions"));
}
