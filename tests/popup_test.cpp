// TrilunePopup run on a device, headless, driven by queued ui actions: a
// profile chosen with and without "Click Thru" applied through a real engine
// run, Cancel and closing that change nothing, the Sync switch, the settings
// program started from the popup's folder, the about box and the templates
// in each language, one popup at a time, the corner placement of the tray
// selection, odd names on the buttons and the status line, and a shell that
// refuses the dialog.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "dialog_dump.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kRoot = store::kRoot;
const std::u16string kAuto = store::kAutoStateKey;
const std::string kEngine = "\\Windows\\TriluneAuto.exe";
const std::string kFolder = "\\Program Files\\Trilune-Pro";
constexpr long long kDefaultBeep = 0;
constexpr long long kExclamationBeep = 0x30;

// A file that cannot be opened gives an empty text, so a dump that was never written fails the
// searches made in it.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::u16string ProfileKey(std::uint32_t profile) {
    return kRoot + u"\\" + FromUtf8(std::to_string(profile));
}

// The dialog's own rectangle, the first in a dump.
std::string DialogRect(const std::string& dump) {
    std::size_t at = dump.find("\"rect\":");
    if (at == std::string::npos) return "";
    // The marker is 7 characters long and the closing bracket is kept. In a dump that starts with
    // the marker and then [1,2], the bracket stands at 11, so 11 - 0 - 6 gives the 5 characters of
    // [1,2].
    return dump.substr(at + 7, dump.find(']', at) - at - 6);
}

// A device with the default store and the built programs, on which the
// popup runs as the platform starts it.
class PopupDevice {
public:
    explicit PopupDevice(unsigned language = 0x0409) : device(language) {
        device.WriteDefaultStore();
        // The folder above the device's own, so dumps and pictures do not land among the device's
        // files.
        files = std::filesystem::path(device.Folder()).parent_path().string();
        // The engine shows what it applied in the platform's ring script;
        // nothing has been applied yet.
        device.SetText(HKEY_CURRENT_USER, store::kRingToneKey, store::kPlatformScript, u"untouched");
    }

    // Puts "ui" in front, so {"click", "1009"} becomes the command "ui click 1009". Actions wait
    // in the device's queue until a popup takes them, so they must be queued before Run. A failed
    // assertion leaves only this helper; the test itself goes on.
    void Queue(const std::vector<std::string>& action) {
        std::vector<std::string> args = {"ui"};
        args.insert(args.end(), action.begin(), action.end());
        std::string err;
        ASSERT_EQ(device.Cli(args, nullptr, &err), 0) << err;
    }
    void QueueAll(const std::vector<std::vector<std::string>>& actions) {
        for (const auto& action : actions) Queue(action);
    }
    // Runs the popup and waits for every program it started.
    int Run(const std::string& program = "TrilunePopup.exe") {
        int exitCode = device.Run(program, "");
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
        return exitCode;
    }
    std::string DumpPath() const { return files + "/popup.json"; }
    // Holds something only after a run that took a queued dump action with this path.
    std::string Dump() { return ReadText(DumpPath()); }

    void SetRoot(const std::u16string& name, std::uint32_t value) { device.SetDword(HKEY_LOCAL_MACHINE, kRoot, name, value); }
    // An empty result means that the value is missing, which lets a test tell a missing value from
    // a zero.
    std::optional<std::uint32_t> Root(const std::u16string& name) { return device.Dword(HKEY_LOCAL_MACHINE, kRoot, name); }
    std::optional<std::uint32_t> Auto(const std::u16string& name) { return device.Dword(HKEY_LOCAL_MACHINE, kAuto, name); }
    void SetName(std::uint32_t profile, const std::u16string& name) {
        device.SetText(HKEY_LOCAL_MACHINE, ProfileKey(profile), store::kName, name);
    }

    // The command lines of the engine runs started.
    std::vector<std::string> EngineStarts() {
        std::vector<std::string> starts;
        for (const auto& entry : device.Journal("process.start")) {
            if (entry.Text("application") == kEngine) starts.push_back(entry.Text("arguments").value_or("?"));
        }
        return starts;
    }
    std::vector<long long> Beeps() {
        std::vector<long long> beeps;
        for (const auto& entry : device.Journal("beep")) beeps.push_back(entry.Number("type").value_or(-1));
        return beeps;
    }
    std::string AppliedScript() {
        return device.Text(HKEY_CURRENT_USER, store::kRingToneKey, store::kPlatformScript).value_or("?");
    }
    std::string ProfileScript(std::uint32_t profile) {
        return device.Text(HKEY_LOCAL_MACHINE, ProfileKey(profile), store::kScript).value_or("?");
    }
    // What the popup left in the queue, one action on each line, such as "click 1011". An empty
    // text means that it took them all.
    std::string Remaining() {
        std::string out;
        device.Cli({"ui", "list"}, &out);
        return out;
    }

    TestDevice device;
    std::string files;
};

// The lines of `after` that `before` lacks, and the other way round (blank
// lines, which only separate keys, left out).
std::pair<std::multiset<std::string>, std::multiset<std::string>> ExportChanges(const std::string& before,
                                                                                const std::string& after) {
    // Multisets, because the same value line can stand under several keys and a plain set would
    // count it once. They also iterate in sorted order, which set_difference requires. A value
    // changed from 0 to 1 gives one added and one removed line.
    auto lines = [](const std::string& text) {
        std::multiset<std::string> set;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) set.insert(line);
        }
        return set;
    };
    std::multiset<std::string> a = lines(before), b = lines(after), added, removed;
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::inserter(added, added.end()));
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(removed, removed.end()));
    return {added, removed};
}

}  // namespace

// The default store: slots 1 to 5 hold profiles 1 to 5 (Silent, Soft,
// Normal, Loud, Car), Current is 3.
TEST(Popup, ChoosingASlotAppliesItsProfileThroughTheEngineAndRemembersIt) {
    struct Case {
        const char* what;
        // Empty stands for a missing value, which is made by deleting it from the default store.
        std::optional<std::uint32_t> clickThru;
        std::uint32_t current;
        std::optional<std::uint32_t> slot4;
        int marked;  // the slot button checked when the popup opens
        // Buttons 1008 to 1012 are slots 1 to 5, so 1009 is slot 2. In the first case the tap on
        // 1009 applies profile 2 and closes the popup, and the click on 1011 stays in the queue.
        std::vector<std::vector<std::string>> actions;
        std::uint32_t chosen;  // the profile applied
        std::string left;      // actions left in the queue
    } cases[] = {
        {"Click Thru 1: one tap switches and closes", 1, 3, {}, 1010, {{"click", "1009"}, {"click", "1011"}}, 2,
         "click 1011\n"},
        {"Click Thru 1: the checked slot again", 1, 3, {}, 1010, {{"click", "1010"}}, 3, ""},
        {"Click Thru 0: a tap checks, Done takes it", 0, 3, {}, 1010, {{"click", "1011"}, {"done"}}, 4, ""},
        {"Click Thru missing", {}, 3, {}, 1010, {{"click", "1012"}, {"done"}}, 5, ""},
        {"Click Thru 2 is not 1", 2, 3, {}, 1010, {{"click", "1008"}, {"click", "1009"}, {"done"}}, 2, ""},
        {"current in slots 2 and 4: slot 2 is marked", 0, 2, 2, 1009, {{"done"}}, 2, ""},
        {"current in no slot: slot 1 is marked", 1, 77, {}, 1008, {{"done"}}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupDevice popup;
        if (c.clickThru) popup.SetRoot(store::kClickThru, *c.clickThru);
        else popup.device.DeleteValue(HKEY_LOCAL_MACHINE, kRoot, store::kClickThru);
        popup.SetRoot(store::kCurrent, c.current);
        // The array counts from 0, so index 3 is slot 4. With profile 2 in it as well as in slot
        // 2, the current profile fits two buttons and the first must be marked.
        if (c.slot4) popup.SetRoot(store::kSlotNames[3], *c.slot4);
        // Queued ahead of the clicks, so the dump shows the popup as it opened and not what the
        // taps made of it.
        popup.Queue({"dump", popup.DumpPath()});
        popup.QueueAll(c.actions);

        EXPECT_EQ(popup.Run(), 0);
        std::string dump = popup.Dump();
        // Checks all five buttons, so exactly one may be marked.
        for (int id = 1008; id <= 1012; ++id) {
            EXPECT_NE(ControlJson(dump, id).find(id == c.marked ? "\"check\":1" : "\"check\":0"), std::string::npos)
                << ControlJson(dump, id);
        }
        // Comparing the whole list means one engine run and no second one, even where two buttons
        // were tapped.
        EXPECT_EQ(popup.EngineStarts(), std::vector<std::string>{std::to_string(c.chosen)});
        EXPECT_EQ(popup.Root(store::kCurrent), c.chosen);
        EXPECT_EQ(popup.Auto(store::kPrevious), c.chosen);
        // The applied script starts out as "untouched", so a match shows that the engine really
        // ran and applied the chosen profile, not just that its number was stored.
        EXPECT_EQ(popup.AppliedScript(), popup.ProfileScript(c.chosen));
        EXPECT_EQ(popup.Beeps(), std::vector<long long>{kDefaultBeep});
        EXPECT_EQ(popup.Remaining(), c.left);
    }
}

TEST(Popup, CancelClosingAndTapsWithoutClickThruChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> actions;
        // Cancel sounds the exclamation beep, while the close box and an empty queue end the popup
        // without a sound.
        std::vector<long long> beeps;
    } cases[] = {
        {"Cancel", {{"click", "2"}}, {kExclamationBeep}},
        {"a tap, then Cancel", {{"click", "1011"}, {"click", "2"}}, {kExclamationBeep}},
        {"a tap, then the close box", {{"click", "1008"}, {"close"}}, {}},
        {"nothing done", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupDevice popup;
        // With 1 here the taps on a slot would apply its profile at once. The export is taken
        // after this line, so the setting itself is not seen as a change.
        popup.SetRoot(store::kClickThru, 0);
        std::string before = popup.device.Export();
        popup.QueueAll(c.actions);
        EXPECT_EQ(popup.Run(), 0);
        EXPECT_EQ(popup.device.Export(), before);
        EXPECT_TRUE(popup.EngineStarts().empty());
        EXPECT_EQ(popup.Beeps(), c.beeps);
        EXPECT_EQ(popup.Remaining(), "");
    }
}

TEST(Popup, SyncTurnsCalendarSwitchingOnAndOffAndLeavesAnyOtherFlag) {
    struct Case {
        // Only 0 and 1 are switched. A missing flag stays missing, so the tap must not create it,
        // and any other number such as 7 is left as it is and shown as not enabled.
        std::optional<std::uint32_t> active;
        std::optional<std::uint32_t> stored;
        const char* status;
    } cases[] = {
        {0, 1, "Profile: Normal"},
        {1, 0, "Profile: Normal (Sync Enabled)"},
        {{}, {}, "Profile: Normal"},
        {7, 7, "Profile: Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active ? std::to_string(*c.active) : "missing");
        PopupDevice popup;
        if (c.active) popup.device.SetDword(HKEY_LOCAL_MACHINE, kAuto, store::kActive, *c.active);
        else popup.device.DeleteValue(HKEY_LOCAL_MACHINE, kAuto, store::kActive);
        std::string before = popup.device.Export();
        // The dump is taken before the tap, so the expected status line belongs to the old flag:
        // with 1 it reads "(Sync Enabled)" although the tap then stores 0.
        popup.QueueAll({{"dump", popup.DumpPath()}, {"click", "1017"}});
        EXPECT_EQ(popup.Run(), 0);
        EXPECT_NE(ControlJson(popup.Dump(), 1036).find(TextField(FromUtf8(c.status))), std::string::npos)
            << popup.Dump();
        EXPECT_EQ(popup.Auto(store::kActive), c.stored);
        // The flag is all it writes: the resident programs act on it.
        auto [added, removed] = ExportChanges(before, popup.device.Export());
        // Two empty values compare equal, so the missing flag counts as unchanged. Otherwise the
        // changed line appears once as added and once as removed.
        EXPECT_EQ(added.size(), c.active == c.stored ? 0u : 1u);
        EXPECT_EQ(removed.size(), added.size());
        EXPECT_TRUE(popup.EngineStarts().empty());
        // The beep sounds in each case, also where the flag was left alone.
        EXPECT_EQ(popup.Beeps(), std::vector<long long>{kDefaultBeep});
    }
}

TEST(Popup, SetupStartsTheSettingsProgramFromThePopupsFolderAndAMissingOneSilently) {
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "present" : "missing");
        PopupDevice popup;
        const std::string popupPath = kFolder + "\\TrilunePopup.exe";
        const std::string optionsPath = kFolder + "\\TriluneOptions.exe";
        // Puts the popup into the product's folder on the device and runs it from there by its
        // full path, because the settings program is looked for beside it.
        ASSERT_TRUE(WriteProgramStub(popup.device.Raw(), FromUtf8(popupPath),
                                     std::string(TRILUNE_BIN_DIR) + "/TrilunePopup"));
        // In the settings program's place a program that shows a message box
        // and ends: the engine with no command shows its about box.
        if (present) {
            ASSERT_TRUE(WriteProgramStub(popup.device.Raw(), FromUtf8(optionsPath),
                                         std::string(TRILUNE_BIN_DIR) + "/TriluneAuto"));
        }
        std::string before = popup.device.Export();
        popup.Queue({"click", "1016"});
        EXPECT_EQ(popup.Run(popupPath), 0);

        auto executes = popup.device.Journal("shell.execute");
        ASSERT_EQ(executes.size(), 1u);
        EXPECT_EQ(executes[0].program, popupPath);
        EXPECT_EQ(executes[0].Text("file"), optionsPath);
        EXPECT_EQ(executes[0].Text("parameters"), "");
        auto starts = popup.device.Journal("process.start");
        // The first start is the popup and the second the settings program. A start that fails is
        // journaled too, with "not found" as its result, while one that succeeds has no result
        // field.
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[1].Text("application"), optionsPath);
        EXPECT_EQ(starts[1].Text("result"), present ? std::nullopt : std::optional<std::string>("not found"));
        auto boxes = popup.device.Journal("messagebox");
        // When the program is there, the single box is its own, as the check of its path shows.
        // When it is missing, the popup shows no message.
        ASSERT_EQ(boxes.size(), present ? 1u : 0u);
        if (present) {
            EXPECT_EQ(boxes[0].program, optionsPath);
        }
        EXPECT_TRUE(popup.Beeps().empty());
        EXPECT_EQ(popup.device.Export(), before);
    }
}

// Every button in every language: the template's texts and places, the
// names over them, the about box's text, and the same effects.
TEST(Popup, EachLanguageShowsItsTemplateAndItsAboutBoxAndEveryButtonActsTheSame) {
    struct Case {
        unsigned language;
        const char* cancel;
        const char* setup;
        // Both places use 1.5 pixels to a dialog unit: 94 gives 141, and 91 gives 136.5, which
        // appears as 137.
        const char* cancelRect;  // 94 or 91 dialog units from the left
        const char* invitation;
    } cases[] = {
        {0x0409, "Cancel", "Setup", "[141,54,180,78]", "join the Trilune-Pro user community."},
        {0x0407, "L\u00f6schen", "Wahlen", "[137,54,182,78]", "Besuchen Sie die Trilune-Pro-Community."},
        {0x0410, "Annulla", "Opzioni", "[137,54,182,78]", "unisciti alla comunit\u00e0 di Trilune-Pro."},
        {0x041D, "Avbryt", "Inst.", "[137,54,182,78]", "g\u00e5 med i Trilune-Pros anv\u00e4ndargemenskap."},
        {0x040C, "Cancel", "Setup", "[141,54,180,78]", "join the Trilune-Pro user community."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        PopupDevice popup(c.language);
        // Needed for the later run, in which a single tap on a slot has to apply its profile
        // without Done.
        popup.SetRoot(store::kClickThru, 1);
        popup.QueueAll({{"dump", popup.DumpPath()}, {"click", "1015"}});
        EXPECT_EQ(popup.Run(), 0);
        std::string dump = popup.Dump();
        std::string cancel = ControlJson(dump, 2);
        EXPECT_NE(cancel.find(TextField(FromUtf8(c.cancel))), std::string::npos) << cancel;
        EXPECT_NE(cancel.find(std::string("\"rect\":") + c.cancelRect), std::string::npos) << cancel;
        EXPECT_NE(ControlJson(dump, 1016).find(TextField(FromUtf8(c.setup))), std::string::npos);
        // The slots carry the profiles' names (the store's defaults in the
        // device's language), not the template's.
        auto name = [&](std::uint32_t profile) {
            return FromUtf8(popup.device.Text(HKEY_LOCAL_MACHINE, ProfileKey(profile), store::kName).value_or("?"));
        };
        EXPECT_NE(ControlJson(dump, 1012).find(TextField(name(5))), std::string::npos) << ControlJson(dump, 1012);
        EXPECT_NE(ControlJson(dump, 1036).find(TextField(u"Profile: " + name(3))), std::string::npos);
        EXPECT_NE(ControlJson(dump, 1010).find("\"check\":1"), std::string::npos);
        auto boxes = popup.device.Journal("messagebox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text("caption"), "Trilune-Pro");
        EXPECT_EQ(boxes[0].Number("flags"), 0x40);
        std::string text = boxes[0].Text("text").value_or("");
        // A search backwards from position 0 can match only at the start, so this checks how the
        // text begins.
        EXPECT_EQ(text.rfind("Trilune-Pro\nV3.00a (build 1.01)\n\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.invitation), std::string::npos) << text;
        EXPECT_TRUE(popup.Beeps().empty());

        // A slot, Sync and Cancel, one run each.
        popup.QueueAll({{"click", "1009"}});
        EXPECT_EQ(popup.Run(), 0);
        EXPECT_EQ(popup.EngineStarts(), std::vector<std::string>{"2"});
        EXPECT_EQ(popup.Auto(store::kPrevious), 2u);
        popup.QueueAll({{"click", "1017"}});
        EXPECT_EQ(popup.Run(), 0);
        EXPECT_EQ(popup.Auto(store::kActive), 1u);
        std::string before = popup.device.Export();
        popup.QueueAll({{"click", "2"}});
        EXPECT_EQ(popup.Run(), 0);
        EXPECT_EQ(popup.device.Export(), before);
        EXPECT_EQ(popup.Beeps(), (std::vector<long long>{kDefaultBeep, kDefaultBeep, kExclamationBeep}));
    }
}

TEST(Popup, ASecondStartBringsTheShownPopupToTheFront) {
    PopupDevice popup;
    std::string before = popup.device.Export();
    // Keeps the first popup open while the second one starts. Without it the empty queue would let
    // the popup end at once.
    popup.Queue({"wait", "30000"});
    auto program = FindProgram(popup.device.Raw(), u"TrilunePopup.exe", u"");
    ASSERT_TRUE(program);
    // Started without waiting for its end, unlike Run, since this popup has to stay open for the
    // rest of the test.
    ASSERT_TRUE(StartProgram(popup.device.Raw(), *program, u"", false, nullptr));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The start returns before the dialog is up, so the journal is polled until it appears, for at
    // most 15 seconds. A second start made too early would find no popup to bring forward.
    while (popup.device.Journal("ui.dialog").empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(popup.device.Journal("ui.dialog").size(), 1u);

    // The second start ends by itself with 0. The count of dialogs below stays at one, so it
    // opened none of its own.
    EXPECT_EQ(popup.device.Run("TrilunePopup.exe", ""), 0);
    auto fronts = popup.device.Journal("window.front");
    ASSERT_EQ(fronts.size(), 1u);
    EXPECT_EQ(fronts[0].Text("title"), "TrilunePopup");
    EXPECT_EQ(fronts[0].Flag("owned"), true);
    EXPECT_EQ(popup.device.Journal("ui.dialog").size(), 1u);

    // The shown popup closes as a close box would close it.
    popup.device.Attach();
    HWND shown = Windows().FindWindowW(u"", u"TrilunePopup");
    ASSERT_NE(shown, kNoWindow);
    // The popup is still in its queued wait of 30000 milliseconds when this arrives. The wait for
    // its end below is only half as long, so the message has to cut the queued wait short.
    ASSERT_TRUE(Windows().PostMessageW(shown, WM_CLOSE, 0, 0));
    EXPECT_TRUE(SettlePrograms(popup.device.Raw(), 15000));
    auto starts = popup.device.Journal("process.start");
    // The two popups and nothing else: closing starts no engine.
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(popup.device.Export(), before);
    EXPECT_TRUE(popup.Beeps().empty());
}

TEST(Popup, TraySelectionPlacesThePopupInTheBottomRightCornerAboveANarrowScreensMenuBar) {
    // The popup is 191 by 210 pixels. In the corner of 240x320 its left edge is 240 - 191 = 49,
    // and its bottom 320 - 26 = 294. Centred there, 49 / 2 is cut to 24 and (320 - 210) / 2 is 55.
    // The higher or wider screens of the other corner cases have the popup end at their bottom
    // edge.
    struct Case {
        std::uint32_t selMode;
        const char* screen;
        const char* rect;
    } cases[] = {
        {3, "240x320", "[49,84,240,294]"},   // 26 pixels above the bottom
        {3, "320x240", "[129,30,320,240]"},
        {3, "480x640", "[289,430,480,640]"},
        {2, "240x320", "[24,55,215,265]"},   // centred
        {0, "320x240", "[64,15,255,225]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen + std::string(" SelMode ") + std::to_string(c.selMode));
        PopupDevice popup;
        popup.device.Raw().SetState("screen", c.screen);
        popup.SetRoot(store::kSelMode, c.selMode);
        popup.Queue({"dump", popup.DumpPath()});
        EXPECT_EQ(popup.Run(), 0);
        EXPECT_EQ(DialogRect(popup.Dump()), c.rect);
    }
}

// Names are shown as stored, cut to what their buffers hold (99 characters
// on a button, 255 on the status line), and never used as a format; slots
// that are missing, name a missing profile or hold another type read as the
// settings key wrapper reads them. Only the keys opened for missing profiles are added.
TEST(Popup, ButtonsAndStatusLineShowOddNamesAsStoredAndCutToTheirBuffers) {
    // Counting numbers, "0 1 2 ", and so on, make each stretch of the text different, so a name
    // cut at the wrong place or taken from the wrong offset does not match.
    const std::u16string longName = [] {
        std::u16string text;
        for (int i = 0; text.size() < 5000; ++i) text += FromUtf8(std::to_string(i)) + u" ";
        return text.substr(0, 5000);
    }();
    // Holds format signs, quotes, a backslash and letters outside ASCII, which must reach the
    // control unchanged.
    const std::u16string percent = u"100% %s %d %n \"q\" \\ \u00c5\u00e4\u00f6 \u03a9";
    struct Run {
        // One prepared store and what the popup must show from it. The function sets up the device
        // before the first export, so the keys it makes itself do not count as added by the popup.
        const char* what;
        std::function<void(PopupDevice&)> set;
        std::u16string labels[5];
        std::u16string status;
        std::multiset<std::string> keysAdded;
    };
    const Run runs[] = {
        {"odd names",
         [&](PopupDevice& p) {
             p.SetName(11, u"");
             p.SetName(12, std::u16string(255, u'x'));
             p.SetName(13, longName);
             p.SetName(14, percent);
             // Slots 1 to 5 get profiles 11 to 15. Profile 15 is never written, so the last button
             // stays empty and its key is the one that the popup's reading adds.
             for (int k = 0; k < 5; ++k) p.SetRoot(store::kSlotNames[k], static_cast<std::uint32_t>(11 + k));
             p.SetRoot(store::kCurrent, 13);
             // The flag is on, yet the status line shows no sign of it: "Profile: " takes 9 of the
             // 255 characters, the name fills the other 246, and the ending no longer fits.
             p.device.SetDword(HKEY_LOCAL_MACHINE, kAuto, store::kActive, 1);
         },
         {u"", std::u16string(99, u'x'), longName.substr(0, 99), percent, u""},
         (u"Profile: " + longName).substr(0, 255),
         {"[HKEY_LOCAL_MACHINE\\Software\\Trilune\\15]"}},
        {"a name with % signs on the status line",
         [&](PopupDevice& p) {
             p.SetName(14, percent);
             p.SetRoot(store::kCurrent, 14);
             p.SetRoot(store::kSlotNames[0], 14);
             p.device.SetDword(HKEY_LOCAL_MACHINE, kAuto, store::kActive, 1);
         },
         {percent, u"Soft", u"Normal", u"Loud", u"Car"},
         u"Profile: " + percent + u" (Sync Enabled)",
         {}},
        {"slots of other types and a missing one",
         [&](PopupDevice& p) {
             // "3" as text is the bytes 33 00 00 00: profile 51.
             p.SetName(51, u"Fifty-one");
             p.device.SetText(HKEY_LOCAL_MACHINE, kRoot, store::kSlotNames[0], u"3");
             // As text this takes 12 bytes with its end mark, more than the 4 of a number, so it
             // reads as 57072, a profile without a name.
             p.device.SetText(HKEY_LOCAL_MACHINE, kRoot, store::kSlotNames[1], u"12345");
             // Two bytes are enough here: 04 00 reads as profile 4, so the button shows "Loud".
             p.device.SetBinary(HKEY_LOCAL_MACHINE, kRoot, store::kSlotNames[2], {4, 0});
             p.device.DeleteValue(HKEY_LOCAL_MACHINE, kRoot, store::kSlotNames[3]);
             // A name stored as a number spells its bytes: 41 00 42 00.
             p.device.SetDword(HKEY_LOCAL_MACHINE, ProfileKey(5), store::kName, 0x00420041);
             // The missing current profile, the missing slot 4 and the unfit slot 2 all read as
             // 57072, so just one key is added for the three of them.
             p.device.DeleteValue(HKEY_LOCAL_MACHINE, kRoot, store::kCurrent);
         },
         {u"Fifty-one", u"", u"Loud", u"", u"AB"},
         u"Profile: ",
         {"[HKEY_LOCAL_MACHINE\\Software\\Trilune\\57072]"}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        PopupDevice popup;
        run.set(popup);
        std::string before = popup.device.Export();
        // A size change lays the template out again; the names come back.
        popup.QueueAll({{"size"}, {"dump", popup.DumpPath()}});
        EXPECT_EQ(popup.Run(), 0);
        std::string dump = popup.Dump();
        for (int k = 0; k < 5; ++k) {
            EXPECT_NE(ControlJson(dump, 1008 + k).find(TextField(run.labels[k])), std::string::npos)
                << "slot " << k + 1 << ": " << ControlJson(dump, 1008 + k);
        }
        EXPECT_NE(ControlJson(dump, 1036).find(TextField(run.status)), std::string::npos) << ControlJson(dump, 1036);
        auto [added, removed] = ExportChanges(before, popup.device.Export());
        EXPECT_EQ(added, run.keysAdded);
        // Added keys are allowed for, but no existing line may vanish. As a changed value would
        // show up as a removed line, this also covers the values.
        EXPECT_TRUE(removed.empty());
        EXPECT_TRUE(popup.EngineStarts().empty());
    }
}

TEST(Popup, ASizeChangeMarksTheCurrentSlotAgainSoDoneTakesOneProfile) {
    PopupDevice popup;
    popup.SetRoot(store::kClickThru, 0);
    // The tap marks slot 4, and the size change then marks slot 3 again, the slot of the current
    // profile. Done therefore takes 3, and the tap is lost.
    popup.QueueAll({{"click", "1011"}, {"size"}, {"dump", popup.DumpPath()}, {"done"}});
    EXPECT_EQ(popup.Run(), 0);
    std::string dump = popup.Dump();
    EXPECT_NE(ControlJson(dump, 1010).find("\"check\":1"), std::string::npos);
    EXPECT_NE(ControlJson(dump, 1011).find("\"check\":0"), std::string::npos);
    EXPECT_EQ(popup.EngineStarts(), std::vector<std::string>{"3"});
}

TEST(Popup, AShellThatRefusesTheDialogIsReportedAndThePopupEnds) {
    PopupDevice popup;
    // Makes the device's shell refuse dialogs. It is set before the export, so it cannot show up
    // as a change made by the popup.
    ASSERT_EQ(popup.device.Cli({"fault", "set", "shell.dialog"}), 0);
    std::string before = popup.device.Export();
    popup.Queue({"click", "1009"});
    // The popup reports the refusal in a message box and still exits with 0.
    EXPECT_EQ(popup.Run(), 0);
    auto boxes = popup.device.Journal("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text("text"), "Failed to init dialog");
    EXPECT_EQ(boxes[0].Text("caption"), "Failure");
    EXPECT_EQ(boxes[0].Number("flags"), 0);
    EXPECT_TRUE(popup.device.Journal("ui.dialog").empty());
    // The tap is still in the queue, since no dialog was there to take it.
    EXPECT_EQ(popup.Remaining(), "click 1009\n");
    EXPECT_TRUE(popup.EngineStarts().empty());
    EXPECT_EQ(popup.device.Export(), before);
}

// The popup paints its background picture under its controls: the blue
// banner at the left, the white bar behind the status line, the panel
// behind the slots and the purple texture, in each orientation.
TEST(Popup, ThePictureShowsTheBackgroundUnderTheControls) {
    for (const char* screen : {"240x320", "320x240"}) {
        SCOPED_TRACE(screen);
        PopupDevice popup(0x0407);
        popup.device.Raw().SetState("screen", screen);
        std::string png = popup.files + "/popup.png";
        popup.Queue({"snap", png});
        EXPECT_EQ(popup.Run(), 0);
        QImage picture(QString::fromStdString(png));
        // An image that was not written or cannot be read is null, and reading its pixels below
        // would mean nothing.
        ASSERT_FALSE(picture.isNull());
        // The same size in both orientations, and the same as the rectangles of the placement
        // test: 240 - 49 is 191 and 294 - 84 is 210.
        EXPECT_EQ(picture.width(), 191);
        EXPECT_EQ(picture.height(), 210);
        auto rgb = [&](int x, int y) { return QColor(picture.pixel(x, y)); };
        // One point from each area, chosen where no control covers the picture. Apart from the
        // pure white bar, the colours are compared by how their channels relate and not by exact
        // values, so small differences in the picture do not matter.
        QColor banner = rgb(20, 60), bar = rgb(13, 20), panel = rgb(55, 45), texture = rgb(3, 3);
        EXPECT_GT(banner.blue(), banner.red() + 60);
        EXPECT_EQ(bar, QColor(Qt::white));
        EXPECT_GT(panel.red(), texture.red());
        EXPECT_GT(texture.blue(), texture.green() + 40);
        EXPECT_GT(texture.red(), texture.green() + 20);
    }
}
