// The selection options dialog run through the dialog host on a device,
// driven by queued ui actions: what it shows of the store, what OK stores
// (the item's height from the skin among it), Cancel and close, the grid's
// placement stored at once, the selection order opened with the skin not
// yet stored, the chains through the Today screen, the tray program and
// its StartUp shortcut, and skin files that are damaged, many or long. The
// preview's rectangles are checked in this process through the recording
// drawing port.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <functional>
#include <tuple>
#include <thread>

#include "bmp_file.h"
#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "options/skin_pictures.h"
#include "options_device.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "recording_drawing.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The queued actions name the same controls as text, such as "1042", so a changed number has to be
// changed in both places.
constexpr int kModeList = 1042;
constexpr int kNameList = 1086;
constexpr int kSkinList = 40029;
constexpr int kClickThru = 1139;
// The index in this array is the TextAlignment value that the button stands for: a click on 1145
// stores 6 and one on 1146 stores 7. The nine go row by row, so 4 is the centre and 8 the bottom
// right. The first number does not follow on to the rest, so the value cannot be computed from the
// control.
constexpr int kPlacement[9] = {1132, 1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147};
// In the order in which the list shows them, since the cases choose skins by position: 0 is the
// default skin and 2 the slim one.
const std::vector<std::string> kSkins = {"TriluneDefault.bmp", "TrilunePellwick.bmp", "TriluneSlim.bmp"};
const std::u16string kItemKey = store::kTodayItemKey;
const std::u16string kShortcut = u"\\Windows\\StartUp\\TriluneTray.lnk";

// The lines of `after` that `before` lacks.
std::vector<std::string> AddedLines(const std::string& before, const std::string& after) {
    // Lines are compared by their text alone. A changed value therefore gives one line in each
    // direction: going from placement 1 to 6 adds the line with 6, and a call with the arguments
    // swapped returns the line with 1.
    std::vector<std::string> added;
    std::istringstream in(after);
    for (std::string line; std::getline(in, line);) {
        // The newline in the search keeps a line from being found as the mere beginning of a
        // longer one.
        if (!line.empty() && before.find(line + "\n") == std::string::npos) added.push_back(line);
    }
    return added;
}

}  // namespace

// Each case alters the default store, dumps the dialog and closes it. A choice that is missing or
// out of range shows as no selection (-1) in the lists, while Click Thru then shows checked and
// the grid shows its centre, 4.
TEST(SelectionOptions, ShowsTheStoredChoicesAndReadingThemWritesNothing) {
    // The change is a function because some cases delete values and others set them.
    struct Case {
        const char* what;
        std::function<void(OptionsDevice&)> set;
        int mode, names;
        bool clickThru;
        int skin;       // position in the skin list, -1 none
        int placement;  // the grid button checked
        bool gridEnabled;
    } cases[] = {
        {"the default store", [](OptionsDevice&) {}, 2, 2, true, 0, 1, true},
        {"tray selection, names below, bottom right, the skin spelt otherwise",
         [](OptionsDevice& d) {
             d.SetRoot(store::kSelMode, 3);
             d.SetRoot(store::kDisplayNames, 1);
             // 8 is the bottom right button. It is still shown checked, although the grid is
             // disabled because the names go below the buttons and not over them.
             d.SetRoot(store::kTextAlignment, 8);
             d.SetRoot(store::kClickThru, 0);
             // Only the case of the letters differs from the file's name, and the skin is still
             // found at position 2.
             d.SetRootText(store::kButtonSkin, u"TRILUNESLIM.bmp");
         },
         3, 1, false, 2, 8, false},
        {"every value missing",
         [](OptionsDevice& d) {
             // The values are deleted and not set to zero, because zero is a real choice: mode 0
             // is "Popup Select" and names 0 is "Do Not Display Names".
             for (const char16_t* name : {store::kSelMode, store::kDisplayNames, store::kTextAlignment,
                                          store::kClickThru, store::kButtonSkin}) {
                 d.device.DeleteValue(HKEY_LOCAL_MACHINE, store::kRoot, name);
             }
         },
         -1, -1, true, -1, 4, false},
        {"values out of range and a skin that is not there",
         [](OptionsDevice& d) {
             // Each number is the first one past its range: the modes go from 0 to 3, the names
             // from 0 to 2 and the placements from 0 to 8.
             d.SetRoot(store::kSelMode, 4);
             d.SetRoot(store::kDisplayNames, 3);
             d.SetRoot(store::kTextAlignment, 9);
             d.SetRootText(store::kButtonSkin, u"Gone.bmp");
         },
         -1, -1, true, -1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice options;
        c.set(options);
        // Taken after the case's own changes, so that only what the dialog writes could make a
        // difference.
        std::string before = options.device.Export();
        // The dump must come before the close, since it records the open dialog.
        options.QueueAll({{"dump", options.DumpPath()}, {"close"}});
        EXPECT_EQ(options.Run("selection-options"), IDCANCEL);
        auto controls = options.Controls();
        EXPECT_EQ(controls[kModeList]["selected"].toInt(), c.mode);
        EXPECT_EQ(ItemTexts(controls[kModeList]),
                  (std::vector<std::string>{"Popup Select", "Text Buttons", "Icon Buttons", "Tray Select"}));
        EXPECT_EQ(controls[kNameList]["selected"].toInt(), c.names);
        EXPECT_EQ(ItemTexts(controls[kNameList]), (std::vector<std::string>{"Do Not Display Names",
                                                                            "Display Names Below Buttons",
                                                                            "Display Names Over Buttons"}));
        EXPECT_EQ(controls[kClickThru]["check"].toInt(), c.clickThru ? 1 : 0);
        EXPECT_EQ(ItemTexts(controls[kSkinList]), kSkins);
        EXPECT_EQ(controls[kSkinList]["selected"].toInt(), c.skin);
        // All nine are looked at, so a second checked button would fail as well as a wrong one.
        // The grid is enabled or disabled as a whole.
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(controls[kPlacement[i]]["check"].toInt(), i == c.placement ? 1 : 0) << kPlacement[i];
            EXPECT_EQ(controls[kPlacement[i]]["enabled"].toBool(), c.gridEnabled) << kPlacement[i];
        }
        auto bar = options.Dump()["menuBar"].toObject();
        EXPECT_EQ(bar["menu"].toInt(), 174);
        // The menu's blank item (Cancel), then the image buttons.
        std::vector<std::tuple<int, int, std::string>> buttons;
        // Collected in the order of the bar, so the comparison covers the order too. An entry
        // without a bitmap reads as 0, which is what the blank item gives.
        for (const auto& b : bar["buttons"].toArray()) {
            buttons.emplace_back(b.toObject()["bitmap"].toInt(), b.toObject()["command"].toInt(),
                                 b.toObject()["tip"].toString().toStdString());
        }
        EXPECT_EQ(buttons, (std::vector<std::tuple<int, int, std::string>>{{0, 2, "Cancel and exit"},
                                                                           {192, 1, "Save and exit"},
                                                                           {215, 120, "Selection order"},
                                                                           {193, 2, "Cancel and exit"},
                                                                           {194, 119, "Help"}}));
        // Opening must not repair the store either: a missing or wrong value stays as it is until
        // OK.
        EXPECT_EQ(options.device.Export(), before);
        EXPECT_TRUE(options.device.Journal("messagebox").empty());
    }
}

// The default store holds SelMode 2, DisplayNames 2, TextAlignment 1,
// Click Thru 1 and the 36-pixel default skin. The tray and the Today
// screen are not there: their part is in the chains below.
TEST(SelectionOptions, OkStoresTheChoicesAndTheItemsHeightFromTheSkin) {
    // With icon buttons the height is the skin's plus 4, or plus 28 when the names go below: 20 +
    // 4 = 24, 36 + 4 = 40, 20 + 28 = 48, and 32 + 28 = 60 for the marker skin. Text buttons and
    // the popup give 24 with the 36-pixel skin as well. The actions leave out OK, which the loop
    // adds.
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> actions;
        std::uint32_t selMode, displayNames, clickThru;
        std::string skin;
        std::uint32_t height, alignment;
    } cases[] = {
        {"icon buttons, names below, a 20-pixel skin",
         {{"select", "1042", "index", "2"}, {"select", "1086", "index", "1"}, {"select", "40029", "text", "TriluneSlim.bmp"},
          {"uncheck", "1139"}},
         2, 1, 0, "TriluneSlim.bmp", 48, 1},
        {"icon buttons without names", {{"select", "1086", "index", "0"}, {"select", "40029", "index", "2"}},
         2, 0, 1, "TriluneSlim.bmp", 24, 1},
        {"names over the default skin, bottom centre", {{"click", "1146"}}, 2, 2, 1, "TriluneDefault.bmp", 40, 7},
        {"a marker skin with names below", {{"select", "1086", "index", "1"}, {"select", "40029", "index", "1"}},
         2, 1, 1, "TrilunePellwick.bmp", 60, 1},
        {"text buttons keep 24 whatever the skin", {{"select", "1042", "index", "1"}, {"select", "1086", "index", "1"}},
         1, 1, 1, "TriluneDefault.bmp", 24, 1},
        {"the popup", {{"select", "1042", "index", "0"}}, 0, 2, 1, "TriluneDefault.bmp", 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice options;
        // 77 is none of the expected heights, so a height that was not written cannot pass. The
        // item is switched off below for the same reason: the 1 read at the end must come from OK.
        options.SetRoot(store::kPluginHeight, 77);
        options.device.SetDword(HKEY_LOCAL_MACHINE, kItemKey, store::kTodayItemEnabled, 0);
        options.QueueAll(c.actions);
        // Goes behind the case's actions, as the dialog ends with it.
        options.Queue({"command", "1"});
        EXPECT_EQ(options.Run("selection-options"), IDOK);
        EXPECT_EQ(options.Remaining(), "");
        EXPECT_EQ(options.Root(store::kSelMode), c.selMode);
        EXPECT_EQ(options.Root(store::kDisplayNames), c.displayNames);
        EXPECT_EQ(options.Root(store::kClickThru), c.clickThru);
        EXPECT_EQ(options.RootText(store::kButtonSkin), c.skin);
        EXPECT_EQ(options.Root(store::kPluginHeight), c.height);
        // Only the case that clicks 1146 expects another placement than the stored 1.
        EXPECT_EQ(options.Root(store::kTextAlignment), c.alignment);
        EXPECT_EQ(options.device.Dword(HKEY_LOCAL_MACHINE, kItemKey, store::kTodayItemEnabled), 1u);
        // No tray runs; its shortcut is removed all the same.
        auto deletes = options.device.Journal("file.delete");
        // Stops the test before the first entry is read if there is none. More than one delete
        // would be wrong too.
        ASSERT_EQ(deletes.size(), 1u);
        EXPECT_EQ(deletes[0].Text("path"), "\\Windows\\StartUp\\TriluneTray.lnk");
        // None of these cases chooses the tray mode, so nothing may be started.
        EXPECT_TRUE(options.device.Journal("shell.execute").empty());
    }
}

// A click in the grid is written at once, so Cancel does not take it back; all other choices wait
// for OK. The cases compare the store before and after line by line.
TEST(SelectionOptions, CancelAndCloseStoreNothingButThePlacementChosenInTheGrid) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> actions;
        std::vector<std::string> added;
    } cases[] = {
        {"Cancel",
         {{"select", "1042", "index", "3"}, {"select", "40029", "index", "2"}, {"uncheck", "1139"}, {"command", "2"}},
         {}},
        {"close", {{"select", "1042", "index", "0"}, {"select", "1086", "index", "1"}, {"close"}}, {}},
        {"a placement, then Cancel", {{"click", "1145"}, {"command", "2"}}, {"\"TextAlignment\"=dword:00000006"}},
        // Without names over the buttons the grid takes no taps.
        {"the grid while names go below", {{"select", "1086", "index", "1"}, {"click", "1145"}, {"command", "2"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice options;
        std::string before = options.device.Export();
        options.QueueAll(c.actions);
        EXPECT_EQ(options.Run("selection-options"), IDCANCEL);
        EXPECT_EQ(AddedLines(before, options.device.Export()), c.added);
        // With the arguments swapped this counts the lines that went. As many must go as came, so
        // the placement replaces its old line and nothing else is lost.
        EXPECT_EQ(AddedLines(options.device.Export(), before).size(), c.added.size());
        // Deleting the tray's shortcut and sending messages to other windows belong to OK alone,
        // so neither may appear here, even in the case that had chosen the tray.
        EXPECT_TRUE(options.device.Journal("file.delete").empty());
        EXPECT_TRUE(options.device.Journal("window.send").empty());
    }
}

// The selection order opened from here shows the skin chosen but not yet
// stored; from the page it shows the stored one.
TEST(SelectionOptions, TheSelectionOrderItOpensShowsTheSkinNotYetStored) {
    // Three pictures of the selection order are taken: with the slim skin pending, with the
    // default skin stored and with the slim skin stored. The first must look like the third and
    // not like the second.
    OptionsDevice options;
    std::string before = options.device.Export();
    auto snap = [&](const std::string& name) { return options.files + "/" + name + ".png"; };
    // The first command 2 closes the selection order, the second cancels the options dialog
    // beneath it.
    options.QueueAll({{"select", "40029", "text", "TriluneSlim.bmp"},
                      {"command", "120"},
                      {"snap", snap("pending")},
                      {"command", "2"},
                      {"command", "2"}});
    EXPECT_EQ(options.Run("selection-options"), IDCANCEL);
    EXPECT_EQ(options.Remaining(), "");
    // The pending skin must not have reached the store; otherwise the next run would not show the
    // default skin, and the comparison below would mean nothing.
    EXPECT_EQ(options.device.Export(), before);
    options.QueueAll({{"snap", snap("stored-default")}, {"command", "2"}});
    EXPECT_EQ(options.Run("selection-order"), 0);
    options.SetRootText(store::kButtonSkin, u"TriluneSlim.bmp");
    options.QueueAll({{"snap", snap("stored-slim")}, {"command", "2"}});
    EXPECT_EQ(options.Run("selection-order"), 0);

    QImage pending(QString::fromStdString(snap("pending")));
    // Two null images compare equal, so without this check two failed snapshots could pass for the
    // same picture.
    ASSERT_FALSE(pending.isNull());
    EXPECT_EQ(pending, QImage(QString::fromStdString(snap("stored-slim"))));
    // Shows that the skin makes a visible difference at all; if it did not, the equality above
    // would prove nothing.
    EXPECT_NE(pending, QImage(QString::fromStdString(snap("stored-default"))));
}

// Damaged skins are listed and can be chosen; they show no buttons and
// count as 20 pixels high, as on the Today item.
TEST(SelectionOptions, SkinFilesThatDoNotLoadAreListedAndCountAs20PixelsHigh) {
    // The files fail in different ways: no bitmap header, a header for 400 by 20 pixels without
    // the pixels, a header with sizes far too large, and no bytes at all.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"not a bitmap", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", BmpHeader(400, 20)},
        {"claims a huge size", BmpHeader(100000, 100000)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice options;
        options.WriteFile(u"\\Windows\\Bad.bmp", c.bytes);
        std::string picture = options.files + "/bad.png";
        // The names are put below so that the height shows the 20 pixels being used: 20 + 28 = 48.
        // The picture and the dump come before OK, while the bad skin is the one selected.
        options.QueueAll({{"select", "40029", "text", "Bad.bmp"},
                          {"select", "1086", "index", "1"},
                          {"snap", picture},
                          {"dump", options.DumpPath()},
                          {"command", "1"}});
        EXPECT_EQ(options.Run("selection-options"), IDOK);
        EXPECT_EQ(options.Remaining(), "");
        EXPECT_EQ(ItemTexts(options.Controls()[kSkinList]),
                  (std::vector<std::string>{"Bad.bmp", "TriluneDefault.bmp", "TrilunePellwick.bmp", "TriluneSlim.bmp"}));
        // A picture that can be read back shows that the dialog was still open and drawing with
        // the bad skin chosen.
        EXPECT_FALSE(QImage(QString::fromStdString(picture)).isNull());
        EXPECT_EQ(options.RootText(store::kButtonSkin), "Bad.bmp");
        EXPECT_EQ(options.Root(store::kPluginHeight), 48u);
    }
}

// Three separate blocks, each with its own device, so the files written or removed in one do not
// show in the next.
TEST(SelectionOptions, AThousandSkinsLongNamesAndNoSkinsAtAll) {
    {
        SCOPED_TRACE("a thousand skins");
        OptionsDevice options;
        // 24 pixels high; with the default store's icon buttons and names over them OK must store
        // 24 + 4 = 28.
        std::vector<std::uint8_t> skin = SolidBmp(400, 24, 0x3366CC);
        for (int i = 0; i < 1000; ++i) {
            char name[32];
            // The files are created from 0999 down to 0000, so the rising order expected below has
            // to come from sorting and not from the order of creation.
            std::snprintf(name, sizeof name, "Skin%04d.bmp", 999 - i);
            options.WriteFile(u"\\Windows\\" + FromUtf8(name), skin);
        }
        options.QueueAll({{"select", "40029", "text", "Skin0999.bmp"}, {"dump", options.DumpPath()}, {"command", "1"}});
        EXPECT_EQ(options.Run("selection-options"), IDOK);
        auto items = ItemTexts(options.Controls()[kSkinList]);
        // The thousand skins and the three that the device already has. It is an ASSERT because
        // positions up to 1000 are read next.
        ASSERT_EQ(items.size(), 1003u);
        EXPECT_EQ(items[0], "Skin0000.bmp");
        EXPECT_EQ(items[999], "Skin0999.bmp");
        EXPECT_EQ(items[1000], "TriluneDefault.bmp");
        EXPECT_EQ(options.RootText(store::kButtonSkin), "Skin0999.bmp");
        EXPECT_EQ(options.Root(store::kPluginHeight), 28u);
    }
    {
        SCOPED_TRACE("a stored skin name of 300 characters and a skin file of 251");
        OptionsDevice options;
        // 296 letters and the four of ".bmp" make 300. The file below has 247 + 4 = 251, so the
        // stored name cannot match it.
        options.SetRootText(store::kButtonSkin, std::u16string(296, u'n') + u".bmp");
        std::u16string longFile = std::u16string(247, u'L') + u".bmp";
        options.WriteFile(u"\\Windows\\" + longFile, SolidBmp(400, 30, 0x3366CC));
        options.QueueAll({{"dump", options.DumpPath()}, {"command", "1"}});
        EXPECT_EQ(options.Run("selection-options"), IDOK);
        // Not among the files: no skin is chosen, and OK stores none.
        EXPECT_EQ(options.Controls()[kSkinList]["selected"].toInt(), -1);
        // The long name is replaced by an empty one and not kept. Without a skin the height is
        // reckoned from 20 pixels: 20 + 4 = 24.
        EXPECT_EQ(options.RootText(store::kButtonSkin), "");
        EXPECT_EQ(options.Root(store::kPluginHeight), 24u);
        // A second run on the same device. The long file is at position 0, since "L" sorts before
        // the "T" of the others, and its 30 pixels give 30 + 4 = 34.
        options.QueueAll({{"select", "40029", "index", "0"}, {"command", "1"}});
        EXPECT_EQ(options.Run("selection-options"), IDOK);
        EXPECT_EQ(options.RootText(store::kButtonSkin), ToUtf8(longFile));
        EXPECT_EQ(options.Root(store::kPluginHeight), 34u);
    }
    {
        SCOPED_TRACE("no skins");
        OptionsDevice options;
        for (const std::string& skin : kSkins) {
            // The device path is turned into the path of the real file, which is then removed
            // before the dialog starts and reads the folder.
            fs::remove(*MakeDeviceFilePath(options.device.Raw(), u"\\Windows\\" + FromUtf8(skin)));
        }
        options.QueueAll({{"dump", options.DumpPath()}, {"command", "1"}});
        EXPECT_EQ(options.Run("selection-options"), IDOK);
        auto boxes = options.device.Journal("messagebox");
        // Exactly one box, although both the list and the preview have no skin to show. The run
        // has still ended with IDOK, so the message does not end the dialog.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text("text"), "No Skin Files Found!");
        EXPECT_EQ(boxes[0].Text("caption"), "ERROR");
        // Flags 0 is MB_OK: a single OK button and no icon.
        EXPECT_EQ(boxes[0].Number("flags"), 0);
        EXPECT_TRUE(ItemTexts(options.Controls()[kSkinList]).empty());
        EXPECT_EQ(options.RootText(store::kButtonSkin), "");
        EXPECT_EQ(options.Root(store::kPluginHeight), 24u);
    }
}

namespace {

// A device with the Today screen running and the tray program beside the
// settings program; the tray is closed and the shell stopped afterwards.
class SelectionChains : public ::testing::Test {
protected:
    // The clock and the attachment come before the shell, so the Today screen starts on a prepared
    // device. A failed ASSERT here keeps the test's body from running.
    void SetUp() override {
        ASSERT_EQ(options.Cli({"clock", "set", "2026-12-14 10:00:00"}), "");
        options.device.Attach();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the process number after it differs from run to run.
        ASSERT_EQ(options.Cli({"shell", "start"}).rfind("shell started (pid ", 0), 0u);
    }
    void TearDown() override {
        // gtest calls this after a failed test too, so a tray left running does not outlive it. A
        // test that has already closed the tray finds no window here, and nothing is posted. The
        // tray is asked to close while the shell still runs.
        HWND tray = Windows().FindWindowW(u"", u"TriluneTray");
        if (tray != kNoWindow) Windows().PostMessageW(tray, WM_CLOSE, 0, 0);
        options.Cli({"shell", "stop"});
    }
    // The tray's icon line, once it shows or the wait is over.
    std::string AwaitTrayList(bool shown) {
        // The tray is a process of its own and shows or removes its icon in its own time, so the
        // list is asked for every 20 milliseconds for up to 15 seconds. When the time is up, the
        // last list is returned and the caller's comparison fails with it.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        std::string list;
        while (std::chrono::steady_clock::now() < until) {
            list = options.Cli({"tray", "list"});
            // With shown true this stops at the first list that is not empty, with shown false at
            // the first empty one.
            if (list.empty() != shown) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return list;
    }
    // Counts over the journal of the whole test and not of the last run, so the expected numbers
    // add up across runs. The tests pass 0x1A, which is WM_SETTINGCHANGE, and 0x10, which is
    // WM_CLOSE.
    int Sends(const std::string& title, int message, int wParam) {
        int sends = 0;
        for (const auto& e : options.device.Journal("window.send")) {
            // An entry that lacks one of these fields is unequal to the wanted value and is not
            // counted.
            if (e.Text("title") == title && e.Number("message") == message && e.Number("wparam") == wParam) ++sends;
        }
        return sends;
    }

    // gtest builds a new fixture for each test, so each chain starts from a fresh device.
    OptionsDevice options;
};

// The row beside the Trilune item. When the item is hidden, the whole listing must be exactly
// this.
const std::string kDateRow = "Date library=- height=20 selected=no\n";
// Only the beginning of the tray's line; callers test it as a prefix, so what follows the last tab
// is left open.
const std::string kTrayIcon = "\\Windows\\TriluneTray.exe\t5000\t";

}  // namespace

TEST_F(SelectionChains, TraySelectHidesTheItemAndStartsTheTrayOnceWhichAResetBringsBack) {
    // The starting point: the item is shown at 36 + 4 = 40 pixels. Without this check its absence
    // later would prove little.
    ASSERT_EQ(options.Cli({"today", "items"}), kDateRow + "Trilune library=\\Windows\\Trilune.dll height=40 selected=no\n");
    options.QueueAll({{"select", "1042", "index", "3"}, {"command", "1"}});
    EXPECT_EQ(options.Run("selection-options"), IDOK);
    EXPECT_EQ(options.Cli({"today", "items"}), kDateRow);
    EXPECT_EQ(options.device.Dword(HKEY_LOCAL_MACHINE, kItemKey, store::kTodayItemEnabled), 0u);
    // The icon has to be waited for, as the dialog's run can end before the tray has put it up.
    EXPECT_EQ(AwaitTrayList(true).rfind(kTrayIcon, 0), 0u);
    EXPECT_TRUE(options.FileExists(kShortcut));
    auto shortcuts = options.device.Journal("file.shortcut");
    ASSERT_EQ(shortcuts.size(), 1u);
    // The shortcut's target is in quotes, while the program started directly below is named
    // without them.
    EXPECT_EQ(shortcuts[0].Text("target"), "\"\\Windows\\TriluneTray.exe\"");
    auto starts = options.device.Journal("shell.execute");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Text("file"), "\\Windows\\TriluneTray.exe");
    // The item switched off, then OK: the Today screen reloads each time.
    EXPECT_EQ(Sends("Desktop", 0x1A, 0xF2), 2);
    EXPECT_EQ(options.Root(store::kSelMode), 3u);

    // Chosen again while the tray runs: no second tray.
    options.QueueAll({{"command", "1"}});
    // The dialog opens with the stored tray mode still selected, so OK alone chooses it again. The
    // journal must still hold just the one start from the first run.
    EXPECT_EQ(options.Run("selection-options"), IDOK);
    EXPECT_EQ(options.device.Journal("shell.execute").size(), 1u);

    std::string out = options.Cli({"reset"});
    // The reset must start the tray through the shortcut in StartUp, and the wait for its icon
    // shows that it really runs and was not merely reported.
    EXPECT_NE(out.find("started TriluneTray.lnk: \\Windows\\TriluneTray.exe\n"), std::string::npos) << out;
    EXPECT_EQ(AwaitTrayList(true).rfind(kTrayIcon, 0), 0u);
    // The item stays hidden after the reset, because the switched-off state is in the store.
    EXPECT_EQ(options.Cli({"today", "items"}), kDateRow);
}

TEST_F(SelectionChains, IconButtonsCloseTheTrayRemoveItsShortcutAndShowTheItemAtTheSkinsHeight) {
    options.QueueAll({{"select", "1042", "index", "3"}, {"command", "1"}});
    EXPECT_EQ(options.Run("selection-options"), IDOK);
    // The tray must be up before the next run. Otherwise it might have no window yet to receive
    // the close message, and the chain would test nothing.
    ASSERT_EQ(AwaitTrayList(true).rfind(kTrayIcon, 0), 0u);

    // Names below the 36-pixel default skin: 36 + 28.
    options.QueueAll({{"select", "1042", "index", "2"}, {"select", "1086", "index", "1"}, {"command", "1"}});
    EXPECT_EQ(options.Run("selection-options"), IDOK);
    // One close message and no more. It only asks the tray to end, so the icon's going is waited
    // for next.
    EXPECT_EQ(Sends("TriluneTray", 0x10, 0), 1);
    EXPECT_EQ(AwaitTrayList(false), "");
    EXPECT_FALSE(options.FileExists(kShortcut));
    EXPECT_EQ(options.Root(store::kPluginHeight), 64u);
    EXPECT_EQ(options.device.Dword(HKEY_LOCAL_MACHINE, kItemKey, store::kTodayItemEnabled), 1u);
    // The running Today screen shows the new height without a restart, so it has reloaded after
    // OK.
    EXPECT_EQ(options.Cli({"today", "items"}), kDateRow + "Trilune library=\\Windows\\Trilune.dll height=64 selected=no\n");
    // A reset starts no tray any more.
    std::string out = options.Cli({"reset"});
    // With the shortcut gone the reset's output must not name the tray at all, so the list can be
    // read next without waiting.
    EXPECT_EQ(out.find("TriluneTray"), std::string::npos) << out;
    EXPECT_EQ(options.Cli({"tray", "list"}), "");
}

namespace {

// Gives the preview a screen of any size, whatever the test runs on. Each metric other than
// SM_CXSCREEN answers with the height, and each device capability with 96, so code that asks for
// more needs more here.
class PreviewScreen final : public ScreenPort {
public:
    int width = 240, height = 320;
    int GetSystemMetrics(int metric) override { return metric == SM_CXSCREEN ? width : height; }
    int GetDeviceCaps(int) override { return 96; }
};

}  // namespace

// The preview through the recording drawing port: the five buttons, the
// names where the name list and the grid put them, and the etched band of
// the height the item will take.
TEST(SkinPreview, DrawsTheButtonsTheNamesAndTheItemsBand) {
    struct Case {
        const char* what;
        int width, height;
        std::u16string skin;
        int skinHeight;  // 0: the file does not load
        int names;
        std::uint32_t alignment;
        // The row's top follows the screen: 120 on 240 by 320 and 65 on 320 by 240. A skin of 10
        // pixels and one that does not load both count as 20.
        int top, used;         // the row's top and the skin height used
        // Names below start 2 pixels under the skin and are 18 high: 38 to 56 for 36 pixels. Names
        // over it keep 2 pixels from its top and bottom: 2 to 34. A marker skin has its own place
        // for them, 12 to 36 across, whatever the name list says.
        RECT name;             // relative to (X, top); empty: no names
        // 37 is DT_SINGLELINE, DT_VCENTER and DT_CENTER together (32 + 4 + 1); 40 is DT_SINGLELINE
        // and DT_BOTTOM at the left (32 + 8 + 0). A placement out of range gives the centred 37.
        UINT format;
        // The same reckoning as the stored height: the used height plus 4, or plus 28 with the
        // names below, so 36 gives 40 or 64.
        int band;              // the band's bottom below the top
    } cases[] = {
        {"portrait, no names", 240, 320, u"TriluneDefault.bmp", 36, 0, 1, 120, 36, {}, 0, 40},
        {"landscape, names below", 320, 240, u"TriluneDefault.bmp", 36, 1, 1, 65, 36, {0, 38, 40, 56}, 37, 64},
        {"names over, bottom left", 240, 320, u"TriluneDefault.bmp", 36, 2, 6, 120, 36, {0, 2, 40, 34}, 40, 40},
        {"names over, a placement out of range", 240, 320, u"TriluneSlim.bmp", 20, 2, 12, 120, 20, {0, 2, 40, 18}, 37,
         24},
        {"a marker skin with names below", 240, 320, u"TrilunePellwick.bmp", 32, 1, 8, 120, 32, {12, 0, 36, 18}, 37,
         60},
        {"a marker skin with no name place chosen", 240, 320, u"TrilunePellwick.bmp", 32, -1, 8, 120, 32,
         {12, 0, 36, 18}, 37, 36},
        {"no name place chosen", 240, 320, u"TriluneDefault.bmp", 36, -1, 1, 120, 36, {}, 0, 40},
        {"a skin that does not load", 240, 320, u"Bad.bmp", 0, 1, 1, 120, 20, {0, 22, 40, 40}, 37, 48},
        {"a 10-pixel skin", 240, 320, u"Thin.bmp", 10, 0, 1, 120, 20, {}, 0, 24},
    };
    // All cases share this device; each sets the placement anew and leaves the rest of the store
    // as it is.
    TestDevice device;
    device.WriteDefaultStore();
    device.Attach();
    RecordingDrawing drawing;
    PreviewScreen screen;
    // Both ports must be in place before the first painting. They are passed as pointers to
    // locals, so they are taken out again at the end, before the locals go.
    InstallDrawing(&drawing);
    InstallScreen(&screen);
    const char16_t* names[5] = {u"Silent", u"Soft", u"Normal", u"Loud", u"Car"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.width = c.width;
        screen.height = c.height;
        // A size of 0 by 0 makes the recording port treat the file as one that does not load.
        drawing.bitmapFiles[u"\\Windows\\" + c.skin] = SIZE{c.skinHeight ? 400 : 0, c.skinHeight};
        // The name list's choice is passed to the painter as an argument, but the placement is
        // not, so it has to be in the store before the call.
        device.SetDword(HKEY_LOCAL_MACHINE, store::kRoot, store::kTextAlignment, c.alignment);
        // Without this the calls of earlier cases would be counted again.
        drawing.calls.clear();
        EXPECT_EQ(PaintSkinPreview(7, u"\\Windows", WString(c.skin), c.names), c.used);
        std::vector<DrawCall> buttons, texts, edges;
        for (const DrawCall& call : drawing.calls) {
            if (call.op == "ImageListDraw") buttons.push_back(call);
            else if (call.op == "DrawText") texts.push_back(call);
            else if (call.op == "DrawEdge") edges.push_back(call);
            else ADD_FAILURE() << call.op;
        }
        // The indexes are listed because they follow no single step: the second is 3 above the
        // first, the others 2 above the one before.
        const int images[5] = {0, 3, 5, 7, 9};
        // A skin that does not load draws no buttons, yet its names and its band are still
        // expected below.
        ASSERT_EQ(buttons.size(), c.skinHeight ? 5u : 0u);
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            // The buttons are 40 wide from 15 on, so the fifth spans 175 to 215, on the wide
            // screen as well.
            int x = 15 + 40 * static_cast<int>(k);
            // The button has the skin's real height and not the height used: the 10-pixel skin is
            // drawn 10 high in a row that counts as 20.
            EXPECT_EQ(buttons[k].rect, (RECT{x, c.top, x + 40, c.top + c.skinHeight}));
            EXPECT_EQ(buttons[k].index, images[k]);
            EXPECT_EQ(buttons[k].format, ILD_TRANSPARENT);
        }
        // A case written with {} has a rectangle of zeros, so a right edge of 0 stands for no
        // names.
        bool named = c.name.right != 0;
        ASSERT_EQ(texts.size(), named ? 5u : 0u);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            int x = 15 + 40 * static_cast<int>(k);
            EXPECT_EQ(texts[k].text, names[k]);
            // For the marker skin in portrait the second name has x = 55 and so spans 67 to 91
            // across and 120 to 138 down.
            EXPECT_EQ(texts[k].rect, (RECT{x + c.name.left, c.top + c.name.top, x + c.name.right,
                                           c.top + c.name.bottom}));
            EXPECT_EQ(texts[k].format, c.format);
            // Keeps the background of the text from covering the button under it.
            EXPECT_EQ(texts[k].bkMode, TRANSPARENT);
        }
        ASSERT_EQ(edges.size(), 2u);
        for (const DrawCall& edge : edges) {
            // For the first case this is 2 to 238 across and 118 to 160 down. Both edges get the
            // same rectangle, one drawing its top side and the other its bottom, which together
            // make the band.
            EXPECT_EQ(edge.rect, (RECT{2, c.top - 2, c.width - 2, c.top + c.band}));
            EXPECT_EQ(edge.format, EDGE_ETCHED);
        }
        EXPECT_EQ(edges[0].sides, BF_TOP);
        EXPECT_EQ(edges[1].sides, BF_BOTTOM);
        // Checked within the loop, so that anything left over is reported under the case that
        // caused it.
        EXPECT_EQ(drawing.Live(), 0);
        EXPECT_EQ(drawing.badReleases, 0);
    }
    InstallDrawing(nullptr);
    InstallScreen(nullptr);
}
