// The localised, orientation-aware layout: template choice and the
// re-layout of an open dialog, on the device's dialog manager.
#include <gtest/gtest.h>

#include <functional>

#include "common/wstring.h"
#include "device/resources/simulated_resources.h"
#include "device/ui/dialog_picture.h"
#include "device/ui/ui_ports.h"
#include "options/dialog_layout.h"
#include "options/dialog_templates.h"
#include "platform/dialog_styles.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "test_device.h"

using namespace platform;

namespace {

// Drives ChooseTemplate and RelayoutDialog against a simulated device whose screen and language
// the tests change while a dialog is open. OpenDialog opens fixture dialog 100 modally; its
// procedure picks a template from this set and re-lays the dialog out at every WM_SIZE, and the
// test's body runs inside the manager's run loop. RecordingDialogs replaces the manager in one
// test to log the exact order of calls. A device has to be attached before a dialog is opened, as
// the dialogs and resources are reached through global accessors.
constexpr DialogTemplateSet kFixture{100, 101, 102, 102, 100, 101, 100, 101};

// Runs fixture dialog 100 with a procedure that re-lays it out at every size
// change, and `body` while it is open.
class OpenDialog {
public:
    explicit OpenDialog(TestDevice& device) : device_(device) {}

    // The dialog call is modal and returns only when the dialog has ended, so the run loop that
    // executes the body has to be installed first. Ending with IDOK after the body gives the
    // result checked at the bottom.
    void Run(const std::function<void(DialogManager&, HWND)>& body) {
        DialogManager& manager = *CurrentUiPorts()->dialogs;
        manager.SetRunLoop([&](DialogManager& m, HWND dialog) {
            body(m, dialog);
            m.EndDialog(dialog, IDOK);
        });
        ResourceBytes bytes;
        ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 100, kAnyLanguage, &bytes));
        INT_PTR result = Dialogs().DialogBoxIndirectParamW(kNoModule, bytes, kNoWindow,
            [this](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
                // Filled once, before the first WM_SIZE arrives. 1021 sorts its entries, so index
                // 2 is "Silent" although "Loud" was added last.
                if (message == WM_INITDIALOG) {
                    HWND list = Dialogs().GetDlgItem(dialog, 1021);
                    for (const char16_t* name : {u"Normal", u"Silent", u"Loud"}) Dialogs().AddString(list, name);
                    Dialogs().AddString(Dialogs().GetDlgItem(dialog, 1030), u"Off");
                    Dialogs().AddString(Dialogs().GetDlgItem(dialog, 1030), u"On");
                }
                // Showing the dialog sends a first WM_SIZE, so a template is already chosen and
                // applied when the body starts. Nothing is cached: the choice is made anew from
                // the device's current screen and language.
                if (message == WM_SIZE) {
                    ++sizes;
                    chosen = ChooseTemplate(kFixture);
                    RelayoutDialog(kNoModule, dialog, chosen);
                }
                return 1;
            },
            0);
        EXPECT_EQ(result, IDOK);
    }

    int sizes = 0;
    WORD chosen = 0;

private:
    TestDevice& device_;
};

const Control& ControlOf(DialogManager& m, HWND dialog, int id) {
    const Control* c = m.Find(m.GetDlgItem(dialog, id));
    EXPECT_TRUE(c) << id;
    static Control none;
    return c ? *c : none;
}

}  // namespace

TEST(DialogLayout, LanguageAndOrientationChooseTheTemplate) {
    // Height alone decides the orientation: 400x320 is wider than high yet gets the portrait
    // template, and 640x319 the landscape one. Languages without templates of their own get the
    // English ones.
    struct Case {
        unsigned language;
        const char* screen;
        WORD expected;
    } cases[] = {
        {0x0409, "240x320", 135}, {0x0409, "320x240", 202}, {0x0409, "400x320", 135},  // exactly 320 high: portrait
        {0x0409, "640x319", 202}, {0x0407, "240x320", 242}, {0x0807, "320x240", 243},  // Swiss German is German
        {0x0410, "240x320", 275}, {0x041D, "320x240", 257}, {0x040C, "240x320", 135},  // French shows English
        {0x0C0A, "320x240", 202}, {0x0411, "480x640", 135},
    };
    for (const Case& c : cases) {
        // A new device for each row, as the language is given at construction.
        TestDevice device(c.language);
        device.Raw().SetState("screen", c.screen);
        device.Attach();
        EXPECT_EQ(ChooseTemplate(templates::kProfileSetup), c.expected) << c.language << " " << c.screen;
    }
    // One template serves both orientations of the single-layout dialogs.
    EXPECT_EQ(ChooseTemplate(templates::kAutoSwitch, kLangSwedish, true), 251);
    EXPECT_EQ(ChooseTemplate(templates::kSimPin, kLangItalian, false), 283);
    // 9 is the primary language number of English. With language and orientation passed in, the
    // choice needs no attached device.
    EXPECT_EQ(ChooseTemplate(templates::kRename, 9, true), 203);
}

TEST(DialogLayout, UiLanguageIsThePrimaryLanguage) {
    TestDevice device(0x0807);
    device.Attach();
    // The low ten bits of a language identifier are the primary language: 0x0807 gives 7.
    EXPECT_EQ(UiLanguage(), 7u);
    // 1053 is 0x041D, whose low ten bits are 0x1D, or 29. Changing it after Attach shows that the
    // language is read at each call.
    device.Raw().SetState("language", "1053");
    EXPECT_EQ(UiLanguage(), 29u);
}

TEST(DialogLayout, RotationMovesEveryControlAndKeepsItsState) {
    TestDevice device;
    device.Attach();
    OpenDialog open(device);
    open.Run([&](DialogManager& m, HWND dialog) {
        EXPECT_EQ(open.chosen, 100);
        // Portrait: 1007 at 5,20 size 60x12 dialog units, 6 x 13 pixels per 4 x 8 units.
        EXPECT_EQ(ControlOf(m, dialog, 1007).rect, (RECT{8, 33, 98, 52}));
        // The state is set as a user would set it, through taps and typing, so the checks after
        // the rotation compare against values that differ from a freshly opened dialog.
        ASSERT_TRUE(m.Click(dialog, 1007));
        ASSERT_TRUE(m.SelectItem(dialog, 1021, 2));
        ASSERT_TRUE(m.SelectItem(dialog, 1030, 1));
        ASSERT_TRUE(m.TypeText(dialog, 1002, u"Work"));
        // Counted while the dialog already holds its pictures; the re-layout replaces them, so an
        // equal count afterwards means that none leaked.
        std::size_t objects = m.Objects().LiveCount();

        device.Raw().SetState("screen", "320x240");
        // Setting the screen state only changes what the device reports; this sends the WM_SIZE
        // that makes the procedure lay the dialog out again.
        m.SendSize(dialog);
        EXPECT_EQ(open.chosen, 101);
        // The size is still 60x12 units, but 12 units are 19.5 pixels: the height was 19 upright,
        // from 33 to 52, and is 20 here, from 8 to 28. Edges are rounded, so a size can differ by
        // a pixel with its position.
        EXPECT_EQ(ControlOf(m, dialog, 1007).rect, (RECT{225, 8, 315, 28}));
        EXPECT_EQ(ControlOf(m, dialog, 1).rect, (RECT{248, 98, 308, 120}));
        EXPECT_EQ(ControlOf(m, dialog, 1007).check, BST_CHECKED);
        const Control& profiles = ControlOf(m, dialog, 1021);
        EXPECT_EQ(profiles.selected, 2);
        EXPECT_EQ(profiles.items.size(), 3u);  // not refilled
        EXPECT_EQ(profiles.text, u"Silent");
        EXPECT_EQ(ControlOf(m, dialog, 1030).selected, 1);
        EXPECT_EQ(ControlOf(m, dialog, 1002).text, u"Work");  // edits only move
        // The picture is loaded again and the one it replaces released.
        const Control& picture = ControlOf(m, dialog, 1050);
        // Stops the test here if no picture was set, because the lines below dereference the
        // lookup.
        ASSERT_NE(picture.image, 0u);
        ASSERT_TRUE(m.Objects().Picture(picture.image));
        EXPECT_EQ(m.Objects().Picture(picture.image)->width, 20);
        EXPECT_FALSE(m.Objects().IsIcon(picture.image));
        EXPECT_TRUE(m.Objects().IsIcon(ControlOf(m, dialog, 1051).image));
        EXPECT_EQ(m.Objects().LiveCount(), objects);
    });
}

TEST(DialogLayout, LanguageTextsReplaceLabelsAndEmptyLabelsEmpty) {
    TestDevice device(0x0407);
    device.Attach();
    OpenDialog open(device);
    open.Run([&](DialogManager& m, HWND dialog) {
        // The fixture set gives 102 for upright German, while the dialog itself was opened from
        // 100.
        EXPECT_EQ(open.chosen, 102);
        // Created from the English template, shown with the German texts.
        EXPECT_EQ(ControlOf(m, dialog, 1007).text, u"Belegt");
        m.SetWindowTextW(m.GetDlgItem(dialog, 1052), u"Profile 3");
        m.Click(dialog, 1007);
        // 1033 is 0x0409, English. The screen stays as it is, so the next layout differs only by
        // language.
        device.Raw().SetState("language", "1033");
        m.SendSize(dialog);
        EXPECT_EQ(ControlOf(m, dialog, 1007).text, u"Busy");
        EXPECT_EQ(ControlOf(m, dialog, 1007).check, BST_CHECKED);
        // The "Profile 3" set at run time is gone: a label takes the template's text even when
        // that is empty. Code that fills such a label has to fill it again after each re-layout.
        EXPECT_EQ(ControlOf(m, dialog, 1052).text, u"");
    });
}

TEST(DialogLayout, MissingOrDamagedTemplateChangesNothing) {
    TestDevice device;
    device.Attach();
    // A second module whose dialog 5 is template 101 cut short by 3 bytes.
    auto fixture = ResourceImage::Load(TRILUNE_FIXTURE_RES);
    auto good = fixture->Find(RT_DIALOG, 101)->data;
    std::vector<std::uint8_t> res(32, 0);
    // The entry's header size, 32, in its second four bytes; with a data size of zero the next
    // entry starts right behind it.
    res[4] = 32;  // the empty first entry
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 3);
    std::vector<std::uint8_t> header = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 5, 0, 0xFF, 0xFF, 5, 0,
                                        0, 0, 0, 0, 0, 0, 9, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    std::uint32_t size = static_cast<std::uint32_t>(cut.size());
    // Writes the data size into the first four header bytes, lowest byte first: a size of 300
    // would become 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) header[i] = static_cast<std::uint8_t>(size >> (8 * i));
    res.insert(res.end(), header.begin(), header.end());
    res.insert(res.end(), cut.begin(), cut.end());
    auto* resources = dynamic_cast<SimulatedResources*>(&Resources());
    ASSERT_TRUE(resources);
    HINSTANCE damaged = resources->AddModule(ResourceImage::Parse(res));
    // The resource itself is found, so the damage lies only inside the template and has to be
    // noticed by the re-layout.
    ASSERT_TRUE(resources->Image(damaged)->Find(RT_DIALOG, 5));

    OpenDialog open(device);
    open.Run([&](DialogManager& m, HWND dialog) {
        m.Click(dialog, 1007);
        // The whole dialog as text, taken after a tap so that it holds a state that a partial
        // re-layout could disturb.
        std::string before = DialogJson(m, dialog);
        // The cut is at the very end, so the earlier controls can still be read; the equal
        // snapshot shows that none of them is moved before the whole template has proved readable.
        RelayoutDialog(damaged, dialog, 5);
        EXPECT_EQ(DialogJson(m, dialog), before);
        RelayoutDialog(kNoModule, dialog, 999);
        EXPECT_EQ(DialogJson(m, dialog), before);
        // The counter-check: an intact template does change the snapshot, so the equalities above
        // mean something.
        RelayoutDialog(kNoModule, dialog, 101);
        EXPECT_NE(DialogJson(m, dialog), before);
    });
}

namespace {

// The dialog manager with a record of the calls the re-layout makes.
class RecordingDialogs : public DialogManager {
public:
    using DialogManager::DialogManager;
    // Filled by the overrides, each of which notes its call and then passes it on, so the dialog
    // behaves as with the plain manager.
    std::vector<std::string> calls;

    HDWP BeginDeferWindowPos(int count) override {
        calls.push_back("Begin " + std::to_string(count));
        return DialogManager::BeginDeferWindowPos(count);
    }
    HDWP DeferWindowPos(HDWP batch, HWND window, int x, int y, int width, int height) override {
        calls.push_back("Defer " + std::to_string(GetDlgCtrlID(window)) + " " + std::to_string(x) + "," +
                        std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height));
        return DialogManager::DeferWindowPos(batch, window, x, y, width, height);
    }
    bool EndDeferWindowPos(HDWP batch) override {
        calls.push_back("End");
        return DialogManager::EndDeferWindowPos(batch);
    }
    bool SetWindowTextW(HWND window, const WideText& text) override {
        // Windows with control id 0 are left out of the record, so a new dialog caption does not
        // show up in it.
        if (GetDlgCtrlID(window)) calls.push_back("Text " + std::to_string(GetDlgCtrlID(window)) + " " + ToUtf8(text));
        return DialogManager::SetWindowTextW(window, text);
    }
    int SetCurSel(HWND list, int index) override {
        calls.push_back("Select " + std::to_string(GetDlgCtrlID(list)) + " " + std::to_string(index));
        return DialogManager::SetCurSel(list, index);
    }
    HGDIOBJ SetImage(HWND control, UINT type, HGDIOBJ image) override {
        calls.push_back("Image " + std::to_string(GetDlgCtrlID(control)) + (type == IMAGE_ICON ? " icon" : " bitmap"));
        return DialogManager::SetImage(control, type, image);
    }
};

}  // namespace

TEST(DialogLayout, OneBatchMovesEveryControlThenContentsAreRestoredByClass) {
    TestDevice device;
    device.Attach();
    UiPorts& ui = *CurrentUiPorts();
    // Shares the device's resources, objects and screen, so live objects are counted in the same
    // place as for the device's own manager.
    RecordingDialogs recorder(*dynamic_cast<SimulatedResources*>(&Resources()), *ui.objects, *ui.screen);
    InstallDialogs(&recorder);
    recorder.SetRunLoop([&](DialogManager& m, HWND dialog) {
        m.SetCurSel(m.GetDlgItem(dialog, 1030), 1);
        std::size_t objects = m.Objects().LiveCount();
        // Cleared after the selection is made, so the record holds only what the re-layout calls.
        recorder.calls.clear();
        device.Raw().SetState("screen", "320x240");
        // Called directly, as the procedure of this dialog does nothing on WM_SIZE.
        RelayoutDialog(kNoModule, dialog, 101);
        // The icon and the bitmap shown before were released.
        EXPECT_EQ(m.Objects().LiveCount(), objects);
        m.EndDialog(dialog, 1);
    });
    ResourceBytes bytes;
    ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 100, kAnyLanguage, &bytes));
    Dialogs().DialogBoxIndirectParamW(kNoModule, bytes, kNoWindow, [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            Dialogs().AddString(Dialogs().GetDlgItem(dialog, 1030), u"Off");
            Dialogs().AddString(Dialogs().GetDlgItem(dialog, 1030), u"On");
        }
        return 1;
    }, 0);
    // The recorder is local to this test; the device's own manager has to be back in place before
    // it is destroyed.
    InstallDialogs(ui.dialogs.get());
    // Ten controls are announced and ten deferred, in template order. What a control shows is
    // restored right after its own Defer and before End; the edit 1002 and the trackbar 1027 are
    // only moved. Order and pixel values are compared exactly, so changing either in the re-layout
    // means changing this list.
    std::vector<std::string> expected = {
        "Begin 10",
        "Defer 1001 8,8 60x16",   "Text 1001 Name:",
        "Defer 1002 75,7 135x19",
        "Defer 1007 225,8 90x20", "Text 1007 Busy",
        "Defer 1021 8,33 150x97",  // the combo keeps its list unselected: no selection to restore
        "Defer 1030 165,33 90x65", "Select 1030 1",
        "Defer 1027 8,65 150x24",
        "Defer 1050 270,33 30x32", "Image 1050 bitmap",
        "Defer 1051 300,33 0x0",   "Image 1051 icon",  // windres gives ICON statements no size
        "Defer 1052 8,98 150x16",  "Text 1052 ",
        "Defer 1 248,98 60x22",    "Text 1 OK",
        "End",
    };
    EXPECT_EQ(recorder.calls, expected);
}
