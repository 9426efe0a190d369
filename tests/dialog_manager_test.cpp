// The device's dialog manager: what the controls do with the calls and
// the user's actions, and what the dialog procedure is told.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>

#include "device/ui/dialog_picture.h"
#include "device/ui/ui_ports.h"
#include "platform/dialog_styles.h"
#include "platform/message_box.h"
#include "test_device.h"

using namespace platform;

namespace {

// Opens fixture dialogs on the simulated device and checks both what the controls hold and which
// messages the procedure receives, in order. RunDialog installs a run loop that plays the user,
// opens the dialog modally and returns one record for each message. A loop that returns without
// ending its dialog makes the manager close it, which appears as WM_CLOSE and WM_DESTROY. Tests
// that need a procedure of their own make the same calls directly, always setting the run loop
// before the modal call.
struct Message {
    UINT message;
    WPARAM wParam;
    std::u16string selectedText;  // of 1021 when the message arrived
};

// Runs fixture dialog `id` with a procedure that records every message.
std::vector<Message> RunDialog(WORD id, const std::function<void(DialogManager&, HWND)>& body,
                               INT_PTR* result = nullptr) {
    std::vector<Message> messages;
    DialogManager& manager = *CurrentUiPorts()->dialogs;
    manager.SetRunLoop([&](DialogManager& m, HWND dialog) { body(m, dialog); });
    ResourceBytes bytes;
    // A non-fatal check, because GoogleTest's fatal ones cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, id, kAnyLanguage, &bytes));
    INT_PTR ended = Dialogs().DialogBoxIndirectParamW(
        kNoModule, bytes, kNoWindow,
        [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            HWND list = Dialogs().GetDlgItem(dialog, 1021);
            int selected = Dialogs().GetCurSel(list);
            // The selected text is stored at once, as later messages may find another selection. A
            // negative index means no selection and gives an empty text.
            messages.push_back({message, wParam, selected >= 0 ? Dialogs().GetItemText(list, selected) : u""});
            // Recorded before the dialog ends, so the OK tap itself is in the list. 42 differs
            // from IDOK, so the result shows that the value given to EndDialog comes back.
            if (message == WM_COMMAND && LowWord(wParam) == IDOK) Dialogs().EndDialog(dialog, 42);
            return 1;
        },
        0);
    if (result) *result = ended;
    return messages;
}

}  // namespace

TEST(DialogManager, ListsSortSearchAndSelectAsThePlatformDoes) {
    TestDevice device;
    device.Attach();
    RunDialog(100, [](DialogManager& m, HWND dialog) {
        HWND sorted = m.GetDlgItem(dialog, 1021);   // CBS_SORT
        HWND plain = m.GetDlgItem(dialog, 1030);    // no LBS_SORT
        // "Loud" and "loud" are equal without regard to case, so the sorted list has to keep them
        // in the order they were added.
        for (const char16_t* name : {u"normal", u"Loud", u"Silent", u"loud", u"Meeting"}) {
            m.AddString(sorted, name);
            m.AddString(plain, name);
        }
        std::vector<std::u16string> order;
        for (int i = 0; i < m.GetCount(sorted); ++i) order.push_back(m.GetItemText(sorted, i));
        EXPECT_EQ(order, (std::vector<std::u16string>{u"Loud", u"loud", u"Meeting", u"normal", u"Silent"}));
        // Without sorting the second string added stays at position 1.
        EXPECT_EQ(m.GetItemText(plain, 1), u"Loud");

        // Exact text without regard to case, starting after a position and wrapping.
        EXPECT_EQ(m.FindStringExact(sorted, -1, u"LOUD"), 0);
        EXPECT_EQ(m.FindStringExact(sorted, 0, u"loud"), 1);
        EXPECT_EQ(m.FindStringExact(sorted, 1, u"loud"), 0);  // wrapped
        // Starting after the last item, 4, the search goes on from the top and finds position 2.
        EXPECT_EQ(m.FindStringExact(sorted, 4, u"Meeting"), 2);
        // A beginning alone is no match: "Meet" does not find "Meeting".
        EXPECT_EQ(m.FindStringExact(sorted, -1, u"Meet"), CB_ERR);

        // Item data follows its item; the selection follows inserts and deletes.
        m.SetItemData(sorted, 3, 7);
        EXPECT_EQ(m.SetCurSel(sorted, 3), 3);
        EXPECT_EQ(m.GetWindowTextW(sorted), u"normal");
        // "Alarm" sorts to position 0 and pushes the selected "normal" from 3 to 4, together with
        // its data 7; deleting position 0 brings it back to 3.
        m.AddString(sorted, u"Alarm");
        EXPECT_EQ(m.GetCurSel(sorted), 4);
        EXPECT_EQ(m.GetItemData(sorted, 4), 7);
        m.DeleteString(sorted, 0);
        EXPECT_EQ(m.GetCurSel(sorted), 3);
        // A position out of range clears the selection (57072 from a missing value).
        EXPECT_EQ(m.SetCurSel(sorted, 57072), CB_ERR);
        EXPECT_EQ(m.GetCurSel(sorted), -1);
        // The text shown in the closed combo goes with the selection.
        EXPECT_EQ(m.GetWindowTextW(sorted), u"");
        m.ResetContent(sorted);
        EXPECT_EQ(m.GetCount(sorted), 0);
        // Position 0 no longer exists in the emptied list, so reading its data gives the error
        // value.
        EXPECT_EQ(m.GetItemData(sorted, 0), CB_ERR);
        m.EndDialog(dialog, 1);
    });
}

TEST(DialogManager, ControlsKeepTheirLimits) {
    TestDevice device;
    device.Attach();
    RunDialog(100, [](DialogManager& m, HWND dialog) {
        HWND trackbar = m.GetDlgItem(dialog, 1027);
        m.SetRange(trackbar, 0, 5);
        // Positions outside 0 to 5 are pulled to the nearer end: 57072 becomes 5 and -3 becomes 0.
        m.SetPos(trackbar, 57072);
        EXPECT_EQ(m.GetPos(trackbar), 5);
        m.SetPos(trackbar, -3);
        EXPECT_EQ(m.GetPos(trackbar), 0);
        EXPECT_EQ(m.GetPos(m.GetDlgItem(dialog, 1007)), 0);  // not a trackbar

        HWND edit = m.GetDlgItem(dialog, 1002);
        m.LimitText(edit, 4);
        // Typing beyond the limit still succeeds; only the first four characters are kept.
        EXPECT_TRUE(m.TypeText(dialog, 1002, u"123456"));
        EXPECT_EQ(m.GetWindowTextW(edit), u"1234");
        // The program itself may set a longer text.
        m.SetWindowTextW(edit, u"123456");
        EXPECT_EQ(m.GetWindowTextW(edit), u"123456");

        // Hidden or disabled controls take no taps.
        m.ShowWindow(m.GetDlgItem(dialog, 1007), SW_HIDE);
        // The return value tells whether the tap reached the control, so tests can use it to check
        // that a control is usable.
        EXPECT_FALSE(m.Click(dialog, 1007));
        EXPECT_FALSE(m.IsWindowVisible(m.GetDlgItem(dialog, 1007)));
        m.EnableWindow(m.GetDlgItem(dialog, 1), false);
        EXPECT_FALSE(m.Click(dialog, 1));
        // An id the dialog does not have gives no window.
        EXPECT_EQ(m.GetDlgItem(dialog, 4242), kNoWindow);
        // Ended by code, as the OK button has just been disabled.
        m.EndDialog(dialog, 1);
    });
}

TEST(DialogManager, RadioGroupsAndTheProcedureSeeTapsInOrder) {
    TestDevice device;
    device.Attach();
    auto messages = RunDialog(110, [](DialogManager& m, HWND dialog) {
        EXPECT_TRUE(m.Click(dialog, 1008));
        EXPECT_TRUE(m.Click(dialog, 1009));
        // Tapping the second radio button clears the first, with no help from the procedure, which
        // only records.
        EXPECT_EQ(m.GetCheck(m.GetDlgItem(dialog, 1008)), BST_UNCHECKED);
        EXPECT_EQ(m.GetCheck(m.GetDlgItem(dialog, 1009)), BST_CHECKED);
        // Moved whole (as the popup moves to a corner) it is not told; resized it is.
        RECT rect = m.GetWindowRect(dialog);
        // Width and height are taken from the current rectangle, so only the position changes and
        // no WM_SIZE may follow.
        m.MoveWindow(dialog, 50, 60, rect.right - rect.left, rect.bottom - rect.top);
        EXPECT_EQ(m.GetWindowRect(dialog).left, 50);
        // This one changes the size, which accounts for the second WM_SIZE expected below. The
        // body then returns without ending the dialog.
        m.MoveWindow(dialog, 0, 0, 240, 268);
    });
    // Initialisation, size and activation when shown, two taps, the resize,
    // then the empty run loop closes it.
    std::vector<std::pair<UINT, WPARAM>> seen;
    // The parameter of WM_SIZE is replaced by 0, so the comparison covers when it arrives but not
    // what it carries.
    for (const auto& m : messages) seen.emplace_back(m.message, m.message == WM_SIZE ? 0 : m.wParam);
    // The parameter of WM_INITDIALOG is copied from the record itself and is therefore not
    // checked. A tap's parameter holds the control id in the low word and the notification in the
    // high word.
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_INITDIALOG, seen.empty() ? 0 : seen[0].second},  // the first control that takes the focus
        {WM_SIZE, 0},
        {WM_ACTIVATE, WA_ACTIVE},
        {WM_COMMAND, MakeWParam(1008, BN_CLICKED)},
        {WM_COMMAND, MakeWParam(1009, BN_CLICKED)},
        {WM_SIZE, 0},
        {WM_CLOSE, 0},
        {WM_DESTROY, 0},
    };
    EXPECT_EQ(seen, expected);
}

TEST(DialogManager, AComboTellsOfTheDropDownBeforeTheSelectionChanges) {
    TestDevice device;
    device.Attach();
    INT_PTR result = 0;
    auto messages = RunDialog(100, [](DialogManager& m, HWND dialog) {
        HWND list = m.GetDlgItem(dialog, 1021);
        m.AddString(list, u"First");
        m.AddString(list, u"Second");
        // Selecting from code tells the procedure nothing: the four commands counted below all
        // come from the user's actions.
        m.SetCurSel(list, 0);
        EXPECT_TRUE(m.SelectItem(dialog, 1021, 1));
        // The list has two items, so 2 is out of range. The attempt fails before the drop-down is
        // announced, or there would be more than four commands.
        EXPECT_FALSE(m.SelectItem(dialog, 1021, 2));
        EXPECT_TRUE(m.Click(dialog, IDOK));
    }, &result);
    EXPECT_EQ(result, 42);
    std::vector<std::pair<WPARAM, std::u16string>> commands;
    for (const auto& message : messages) {
        if (message.message == WM_COMMAND) commands.emplace_back(message.wParam, message.selectedText);
    }
    // Fatal, as the lines below index the list.
    ASSERT_EQ(commands.size(), 4u);
    // At the drop-down the old selection can still be read, which is the moment for a procedure to
    // save what belongs to it. From CBN_SELCHANGE on, the new one is seen.
    EXPECT_EQ(commands[0], std::make_pair(MakeWParam(1021, CBN_DROPDOWN), std::u16string(u"First")));
    EXPECT_EQ(commands[1], std::make_pair(MakeWParam(1021, CBN_SELCHANGE), std::u16string(u"Second")));
    EXPECT_EQ(commands[2], std::make_pair(MakeWParam(1021, CBN_SELENDOK), std::u16string(u"Second")));
    EXPECT_EQ(commands[3].first, MakeWParam(IDOK, BN_CLICKED));
}

TEST(DialogManager, ATemplateThatIsNoTemplateOpensNothing) {
    TestDevice device;
    device.Attach();
    bool called = false;
    // Six bytes, fewer than the 18 of the fixed part of a dialog template.
    ResourceBytes bytes = {1, 0, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(Dialogs().DialogBoxIndirectParamW(kNoModule, bytes, kNoWindow,
                                                [&](HWND, UINT, WPARAM, LPARAM) -> INT_PTR {
                                                    called = true;
                                                    return 0;
                                                },
                                                0),
              -1);
    // The template is refused before the procedure hears of anything, so it cannot count on a
    // message when the call returns -1.
    EXPECT_FALSE(called);
}

TEST(DialogManager, AHostileTemplateMakesNoHugePicture) {
    TestDevice device;
    device.Attach();
    // Largest dialog size, one static at the most negative place with the largest size.
    std::vector<std::uint8_t> bytes = {0, 0, 0, 0x80, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0x50, 0, 0, 0, 0, 0, 0x80, 0, 0x80, 0xFF, 0x7F, 0xFF, 0x7F, 0xE9, 0x03,
                                       0xFF, 0xFF, 0x82, 0, 'A', 0, 0, 0, 0, 0};
    // Written next to the device's folder, not into it.
    std::string png = std::filesystem::path(device.Folder()).parent_path().string() + "/huge.png";
    DialogManager& manager = *CurrentUiPorts()->dialogs;
    manager.SetRunLoop([&](DialogManager& m, HWND dialog) {
        // The dialog keeps its full size, as 32767 * 6 / 4 is 49150.5, rounded up to 49151. Only
        // the picture written from it is limited.
        EXPECT_EQ(m.GetClientRect(dialog).right, 49151);  // 32767 units of 6/4 pixels
        EXPECT_TRUE(WriteDialogPng(m, dialog, png));
        m.EndDialog(dialog, 1);
    });
    EXPECT_EQ(Dialogs().DialogBoxIndirectParamW(kNoModule, bytes, kNoWindow,
                                                [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; }, 0),
              1);
    // Read back from the file; an unreadable file would give an empty image of width 0 and fail
    // the check below.
    QImage picture(QString::fromStdString(png));
    EXPECT_EQ(picture.width(), 4096);
}

TEST(DialogManager, ADialogOpenedFromAnotherTakesAndGivesBackTheActivation) {
    TestDevice device;
    device.Attach();
    std::vector<std::string> log;
    ResourceBytes outer, inner;
    ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 100, kAnyLanguage, &outer));
    ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 110, kAnyLanguage, &inner));
    // Makes a procedure that logs under the given name. The name is captured by value because the
    // returned procedure outlives this call's argument, while the log is shared by reference.
    auto procedure = [&](const std::string& name) {
        return [&, name](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            if (message == WM_ACTIVATE) log.push_back(name + (wParam == WA_ACTIVE ? " active" : " inactive"));
            if (message == WM_SETTINGCHANGE) log.push_back(name + " setting");
            if (message == WM_SIZE) log.push_back(name + " size");
            if (message == WM_COMMAND && LowWord(wParam) == IDOK && name == "outer") {
                // The inner dialog runs inside the outer one's handling of the OK tap. The text is
                // built from its result, so this entry is added only after everything the inner
                // dialog logs, and the outer one ends after that.
                log.push_back("inner ended " + std::to_string(Dialogs().DialogBoxIndirectParamW(
                                                   kNoModule, inner, dialog,
                                                   [&](HWND d, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
                                                       if (m == WM_ACTIVATE) log.push_back(w ? "inner active" : "inner inactive");
                                                       // The inner dialog is ended by its own answer to
                                                       // WM_CLOSE, and 7 is the value its caller gets.
                                                       if (m == WM_CLOSE) Dialogs().EndDialog(d, 7);
                                                       return 1;
                                                   },
                                                   0)));
                Dialogs().EndDialog(dialog, 1);
            }
            return 1;
        };
    };
    DialogManager& manager = *CurrentUiPorts()->dialogs;
    bool rotated = false;
    manager.SetRunLoop([&](DialogManager& m, HWND dialog) {
        // Both dialogs use this one run loop. Returning at once makes the manager send the inner
        // dialog its WM_CLOSE.
        if (rotated) return;  // the inner dialog: closed at once
        // Set before the tap, because the tap opens the inner dialog and enters this loop again
        // before it returns.
        rotated = true;
        device.Raw().SetState("screen", "320x240");
        // Brings the outer dialog a WM_SETTINGCHANGE followed by a WM_SIZE.
        m.ScreenChanged(dialog);
        m.Click(dialog, IDOK);
    });
    EXPECT_EQ(Dialogs().DialogBoxIndirectParamW(kNoModule, outer, kNoWindow, procedure("outer"), 0), 1);
    // The outer dialog is active again before the inner one's call returns.
    std::vector<std::string> expected = {"outer size",   "outer active",   "outer setting", "outer size",
                                         "outer inactive", "inner active", "outer active", "inner ended 7"};
    // The outer dialog is not full screen: the rotation only tells it its (unchanged) size.
    EXPECT_EQ(log, expected);
}
