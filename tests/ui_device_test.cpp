// Headless UI driving through the device: actions queued with
// trilune-device ui, taken by a real dialog program as its dialog appears,
// seen through the store, the journal, dumps and pictures; and dialogs
// rendered straight from a deliverable's resources.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/resources/resource_image.h"
#include "device/ui/dialog_render.h"
#include "device/ui/ui_actions.h"
#include "device/ui/ui_ports.h"
#include "options/dialog_layout.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "test_device.h"

using namespace platform;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UiDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.PlaceUiFixture());
        files = std::filesystem::path(device.Folder()).parent_path().string();
    }
    void Queue(const std::vector<std::string>& action) {
        std::vector<std::string> args = {"ui"};
        args.insert(args.end(), action.begin(), action.end());
        std::string err;
        ASSERT_EQ(device.Cli(args, nullptr, &err), 0) << err;
    }
    std::optional<std::string> Stored(const std::u16string& name) {
        return device.Text(HKEY_LOCAL_MACHINE, u"Software\\TriluneFixture", name);
    }

    TestDevice device;
    std::string files;
};

}  // namespace

TEST_F(UiDevice, QueuedActionsDriveTheDialogAndItsResultIsStored) {
    Queue({"check", "1007"});
    Queue({"select", "1021", "text", "Meeting"});
    Queue({"text", "1002", "Work and more"});
    Queue({"trackbar", "1027", "9"});
    Queue({"snap", files + "/before.png"});
    Queue({"rotate"});
    Queue({"dump", files + "/after.json"});
    Queue({"command", "40043"});
    Queue({"command", "4242"});
    Queue({"done"});
    EXPECT_EQ(device.Run("TriluneUiFixture.exe", ""), 0);

    EXPECT_EQ(Stored(u"Profile"), "Meeting");
    EXPECT_EQ(Stored(u"ProfileData"), "4");
    EXPECT_EQ(Stored(u"Busy"), "1");
    EXPECT_EQ(Stored(u"Name"), "Work and");  // the edit's limit of 8
    EXPECT_EQ(Stored(u"Volume"), "5");       // range 0 to 5
    EXPECT_EQ(Stored(u"Help"), "40043");
    EXPECT_EQ(device.Raw().State("screen"), "320x240");

    std::string dump = ReadText(files + "/after.json");
    EXPECT_NE(dump.find("\"title\":\"TriluneFixture\",\"rect\":[0,26,320,214]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"done\":true,\"menuBar\":{\"menu\":147,\"buttons\":["
                        "{\"position\":0,\"bitmap\":0,\"command\":0,\"text\":\"Advanced\",\"tip\":\"Advanced Options\"},"
                        "{\"position\":1,\"bitmap\":151,\"command\":119,\"text\":\"\",\"tip\":\"Help\"}],"
                        "\"items\":[{\"text\":\"Advanced\",\"command\":0,\"separator\":false,\"items\":["
                        "{\"text\":\"\",\"command\":0,\"separator\":true},"),
              std::string::npos)
        << dump;
    // Landscape template 101 places 1007 at 150,5 (225,8 in pixels), still checked.
    EXPECT_NE(dump.find("{\"id\":1007,\"kind\":\"button\",\"class\":\"BUTTON\",\"style\":1342242819,\"text\":\"Busy\","
                        "\"visible\":true,\"enabled\":true,\"rect\":[225,8,315,28],\"check\":1}"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\"selected\":1"), std::string::npos);
    EXPECT_NE(dump.find("\"image\":{\"type\":\"bitmap\",\"width\":20,\"height\":20}"), std::string::npos);
    // The refresh after the re-layout wrote the label again.
    EXPECT_NE(dump.find("\"text\":\"Profile 3\""), std::string::npos);

    QImage picture(QString::fromStdString(files + "/before.png"));
    ASSERT_FALSE(picture.isNull());
    // The whole screen: title bar, the dialog sized between the shell's bars, menu bar.
    EXPECT_EQ(picture.width(), 240);
    EXPECT_EQ(picture.height(), 320);
    // Bitmap 151 at 110,20 dialog units (165,33 in pixels, below the title
    // bar): green corner, red middle.
    EXPECT_EQ(picture.pixel(165, 26 + 33) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(picture.pixel(165 + 10, 26 + 33 + 10) & 0xFFFFFF, 0xFF0000u);
    // The menu bar's image button shows the same bitmap after the "Advanced" menu.
    bool menuButton = false;
    for (int x = 0; x < 240; ++x) menuButton = menuButton || (picture.pixel(x, 294 + 13) & 0xFFFFFF) == 0xFF0000u;
    EXPECT_TRUE(menuButton);

    auto actions = device.Journal("ui.action");
    ASSERT_EQ(actions.size(), 10u);
    EXPECT_EQ(actions[1].Text("action"), "select 1021 text Meeting");
    EXPECT_EQ(actions[8].Text("error"), "no command 4242 in the menu bar");
    actions.erase(actions.begin() + 8);
    for (const auto& entry : actions) EXPECT_FALSE(entry.HasField("error")) << entry.fields;
}

TEST_F(UiDevice, AnEmptyQueueClosesTheDialogSoEveryRunEnds) {
    Queue({"click", "4242"});
    Queue({"select", "1021", "text", "Nowhere"});
    EXPECT_EQ(device.Run("TriluneUiFixture.exe", ""), 1);  // cancelled
    EXPECT_FALSE(Stored(u"Profile"));
    auto actions = device.Journal("ui.action");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].Text("error"), "no control 4242");
    EXPECT_EQ(actions[1].Text("error"), "no item Nowhere in 1021");
    auto closes = device.Journal("ui.close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].Text("dialog"), "TriluneFixture");
}

TEST_F(UiDevice, QueuedActionsCanBeListedAndCleared) {
    Queue({"select", "1021", "text", "Two words"});
    Queue({"snap", "relative.png"});
    std::string out;
    ASSERT_EQ(device.Cli({"ui", "list"}, &out), 0);
    // A file is named for the program that writes it: made absolute when queued.
    std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(out, "select 1021 text Two words\nsnap " + here + "/relative.png\n");
    ASSERT_EQ(device.Cli({"ui", "clear"}), 0);
    ASSERT_EQ(device.Cli({"ui", "list"}, &out), 0);
    EXPECT_EQ(out, "");
}

TEST_F(UiDevice, TextForAMaskedEditLeavesNoCopyInTheDeviceDatabase) {
    auto stored = [&]() {
        std::string files = ReadText(device.Folder() + "/registry.db") + ReadText(device.Folder() + "/registry.db-wal");
        return files.find("739158") != std::string::npos;
    };
    // Queued, then cleared before any dialog took it.
    Queue({"text", "1068", "739158"});
    ASSERT_TRUE(stored());
    ASSERT_EQ(device.Cli({"ui", "clear"}), 0);
    EXPECT_FALSE(stored());

    // Queued, then typed into the masked edit of a dialog.
    Queue({"text", "1068", "739158"});
    device.Attach();
    CurrentUiPorts()->dialogs->SetRunLoop(MakeQueuedActionLoop(device.Raw()));
    ResourceBytes bytes;
    ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 111, kAnyLanguage, &bytes));
    Dialogs().DialogBoxIndirectParamW(kNoModule, bytes, kNoWindow, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; },
                                      0);
    auto actions = device.Journal("ui.action");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].Text("action"), "text 1068 ******") << actions[0].fields;
    EXPECT_FALSE(stored());
}

TEST_F(UiDevice, BadActionsAreRefusedWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"ui", "wiggle", "3"}, "unknown action: wiggle"},
        {{"ui", "click"}, "wrong number of words for click"},
        {{"ui", "click", "70000"}, "bad control number: 70000"},
        {{"ui", "time", "1090", "25:00"}, "bad time: 25:00"},
        {{"ui", "select", "1021", "by", "x"}, "select ID (text|index) VALUE"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(device.Cli(c.args, nullptr, &err), 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    }
}

TEST_F(UiDevice, RenderShowsATemplateInTheChosenOrientation) {
    std::string out, err;
    ASSERT_EQ(device.Cli({"ui", "render", "ui_fixture", "101", "--png", files + "/l.png", "--json", files + "/l.json"},
                         &out, &err),
              0)
        << err;
    std::string dump = ReadText(files + "/l.json");
    EXPECT_NE(dump.find("\"id\":1007"), std::string::npos);
    EXPECT_NE(dump.find("[225,8,315,28]"), std::string::npos) << dump;
    QImage picture(QString::fromStdString(files + "/l.png"));
    EXPECT_EQ(picture.width(), 240);  // sized to the screen between the shell's bars,
    EXPECT_EQ(picture.height(), 268 + 26);  // shown below the title bar
    EXPECT_EQ(device.Cli({"ui", "render", "ui_fixture", "4000", "--png", files + "/x.png"}, &out, &err), 1);
    EXPECT_NE(err.find("no dialog 4000"), std::string::npos);
    EXPECT_EQ(device.Cli({"ui", "render", "NoSuchProgram", "100", "--png", files + "/x.png"}, &out, &err), 1);
}

// From the command line a dialog of a deliverable's dialog table is shown in
// the template the table gives for the language and orientation, sized as
// the table says the shell sizes it; any other template as it is.
TEST_F(UiDevice, RenderShowsADeliverablesDialogAsItsDialogTableSays) {
    struct Case {
        std::vector<std::string> args;
        int control;
        const char* text;
        const char* rect;  // of the dialog
    } cases[] = {
        // The options page in German landscape (template 243), between the shell's bars.
        {{"TriluneOptions", "135", "--language", "7", "--landscape"}, 1069, "Lautstärke", "[0,26,320,214]"},
        {{"TriluneOptions", "135"}, 1069, "Volume    Lo           Hi", "[0,26,240,294]"},
        // The German landscape template asked for by its own number: as it is, still full screen.
        {{"TriluneOptions", "243"}, 1069, "Lautstärke", "[0,26,240,294]"},
        // The popup keeps its size, centred; Swedish has one layout for both orientations.
        {{"TrilunePopup", "131", "--language", "29", "--landscape"}, 2, "Avbryt", "[64,15,255,225]"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"ui", "render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--json", files + "/t.json"});
        std::string out, err;
        ASSERT_EQ(device.Cli(args, &out, &err), 0) << err;
        std::string dump = ReadText(files + "/t.json");
        std::string where = c.args[0] + " " + c.args[1];
        // The dialog's own rectangle comes first, after its title.
        EXPECT_EQ(dump.find(std::string("\"rect\":") + c.rect), dump.find("\"rect\":")) << where << "\n" << dump;
        std::string control = "\"id\":" + std::to_string(c.control) + ",";
        std::size_t at = dump.find(control);
        ASSERT_NE(at, std::string::npos) << where;
        EXPECT_EQ(dump.find(std::string("\"text\":\"") + c.text + "\"", at), dump.find("\"text\":", at)) << where << "\n" << dump;
    }
}

TEST_F(UiDevice, RenderReLaysOutADialogOfASetPerLanguageAndOrientation) {
    TableDialog fixture{DIALOG_SIZED_FULL_SCREEN, {100, 101, 102, 102, 100, 101, 100, 101}};
    struct Case {
        DWORD language;
        bool landscape;
        const char* label;
        const char* place;
    } cases[] = {{9, false, "Busy", "[8,33,98,52]"},
                 {9, true, "Busy", "[225,8,315,28]"},
                 {7, true, "Belegt", "[8,33,98,52]"},  // German has one layout
                 {16, false, "Busy", "[8,33,98,52]"}};
    for (const Case& c : cases) {
        RenderRequest request;
        request.resources = ResourceImage::Load(TRILUNE_FIXTURE_RES);
        request.dialog = fixture;
        request.relayout = [](HWND dialog, WORD target) { RelayoutDialog(kNoModule, dialog, target); };
        request.language = c.language;
        request.landscape = c.landscape;
        request.json = files + "/r.json";
        ASSERT_EQ(RenderDialog(request), "");
        std::string dump = ReadText(request.json);
        std::string busy = std::string("\"id\":1007,\"kind\":\"button\",\"class\":\"BUTTON\",\"style\":1342242819,\"text\":\"") +
                           c.label + "\",\"visible\":true,\"enabled\":true,\"rect\":" + c.place;
        EXPECT_NE(dump.find(busy), std::string::npos) << c.language << " " << c.landscape << "\n" << dump;
    }
}

TEST_F(UiDevice, GalleryPicturesEveryDialogBesideThePrograms) {
    std::string out, err;
    ASSERT_EQ(device.Cli({"ui", "gallery", files + "/gallery"}, &out, &err), 0) << err;
    for (const char* name : {"ui_fixture-100-portrait", "ui_fixture-101-landscape", "ui_fixture-110-portrait"}) {
        std::string path = files + "/gallery/" + name + ".png";
        EXPECT_NE(out.find(path + "\n"), std::string::npos) << out;
        EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull()) << path;
    }
}
