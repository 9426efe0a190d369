// The selection order dialog run through the dialog host on a device,
// driven by queued ui actions: the lists and what they preselect, what OK
// stores (the current profile following its slot), Cancel and close, a
// rotation, and the skin's pictures beside the lists through the recording
// drawing port.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <fstream>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "common/store_layout.h"
#include "options/skin_pictures.h"
#include "options_device.h"
#include "platform/screen.h"
#include "recording_drawing.h"

using namespace platform;

namespace {

constexpr int kSlotLists[5] = {1087, 1088, 1089, 1090, 1091};

std::u16string ProfileKey(int profile) { return std::u16string(store::kRoot) + u"\\" + FromUtf8(std::to_string(profile)); }

// The default store's five profiles and a sixth that sorts among them.
void AddSixth(OptionsDevice& options) {
    options.device.SetText(HKEY_LOCAL_MACHINE, ProfileKey(6), store::kName, u"Meeting");
}

std::vector<std::pair<std::string, int>> Items(const QJsonObject& list) {
    std::vector<std::pair<std::string, int>> items;
    for (const auto& item : list["items"].toArray()) {
        items.emplace_back(item.toObject()["text"].toString().toStdString(), item.toObject()["data"].toInt());
    }
    return items;
}

std::vector<std::uint32_t> Slots(OptionsDevice& options) {
    std::vector<std::uint32_t> profiles;
    for (const char16_t* slot : store::kSlotNames) profiles.push_back(options.Root(slot).value_or(57072));
    return profiles;
}

}  // namespace

TEST(SelectionOrder, EveryListOffersEachUserProfileByNameAndPreselectsItsSlot) {
    OptionsDevice options;
    AddSixth(options);
    options.SetRoot(store::kSlotNames[2], 6);
    options.SetRoot(store::kSlotNames[4], 999);  // the automatic profile, which no list offers
    options.QueueAll({{"dump", options.DumpPath()}, {"rotate"}, {"dump", options.files + "/rotated.json"}, {"close"}});
    EXPECT_EQ(options.Run("selection-order"), 0);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Car", 5}, {"Loud", 4}, {"Meeting", 6}, {"Normal", 3}, {"Silent", 1}, {"Soft", 2}};
    const int selected[5] = {4, 5, 2, 1, -1};
    auto controls = options.Controls();
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Items(controls[kSlotLists[k]]), expected);
        EXPECT_EQ(controls[kSlotLists[k]]["selected"].toInt(), selected[k]);
    }
    auto bar = options.Dump()["menuBar"].toObject();
    EXPECT_EQ(bar["menu"].toInt(), 216);
    std::multiset<int> commands;
    for (const auto& button : bar["buttons"].toArray()) commands.insert(button.toObject()["command"].toInt());
    // The menu's blank item and the OK, Cancel and help buttons.
    EXPECT_EQ(commands, (std::multiset<int>{1, 2, 119, 40054}));
    // A rotation moves the lists to the landscape places and keeps them.
    std::ifstream rotatedFile(options.files + "/rotated.json");
    std::stringstream rotatedText;
    rotatedText << rotatedFile.rdbuf();
    auto rotated = QJsonDocument::fromJson(QByteArray::fromStdString(rotatedText.str()))["controls"].toArray();
    int checked = 0;
    for (const auto& value : rotated) {
        QJsonObject control = value.toObject();
        for (int k = 0; k < 5; ++k) {
            if (control["id"].toInt() != kSlotLists[k]) continue;
            ++checked;
            EXPECT_EQ(Items(control), expected);
            EXPECT_EQ(control["selected"].toInt(), selected[k]);
            EXPECT_NE(control["rect"], controls[kSlotLists[k]]["rect"]) << k + 1;
        }
    }
    EXPECT_EQ(checked, 5);
}

TEST(SelectionOrder, OkStoresTheSlotsInOrderWithTheCurrentProfileFollowingItsSlot) {
    struct Case {
        const char* what;
        std::function<void(OptionsDevice&)> set;
        std::vector<std::vector<std::string>> actions;
        std::vector<std::uint32_t> profiles;
        std::uint32_t current;
    } cases[] = {
        {"profile 6 into slot 3, which holds the current profile", AddSixth,
         {{"select", "1089", "text", "Meeting"}}, {1, 2, 6, 4, 5}, 6},
        {"profile 6 into slot 3 while slot 1 holds the current profile",
         [](OptionsDevice& d) {
             AddSixth(d);
             d.SetRoot(store::kCurrent, 1);
         },
         {{"select", "1089", "text", "Meeting"}}, {1, 2, 6, 4, 5}, 1},
        // Current follows slot 1 to profile 2, then slot 2 (holding 2)
        // takes it on to profile 5.
        {"the current profile follows from slot to slot",
         [](OptionsDevice& d) { d.SetRoot(store::kCurrent, 1); },
         {{"select", "1087", "text", "Soft"}, {"select", "1088", "text", "Car"}}, {2, 5, 3, 4, 5}, 5},
        {"a slot that holds a profile no list offers stays as it was",
         [](OptionsDevice& d) { d.SetRoot(store::kSlotNames[1], 999); }, {}, {1, 999, 3, 4, 5}, 3},
        {"two profiles of one name: the slot takes the first of that name after the first item",
         [](OptionsDevice& d) { d.device.SetText(HKEY_LOCAL_MACHINE, ProfileKey(4), store::kName, u"Normal"); },
         {}, {1, 2, 3, 3, 5}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsDevice options;
        c.set(options);
        options.QueueAll(c.actions);
        options.Queue({"command", "1"});
        EXPECT_EQ(options.Run("selection-order"), 0);
        EXPECT_EQ(options.Remaining(), "");
        EXPECT_EQ(Slots(options), c.profiles);
        EXPECT_EQ(options.Root(store::kCurrent), c.current);
    }
}

TEST(SelectionOrder, CancelAndCloseStoreNothing) {
    for (const char* end : {"cancel", "close"}) {
        SCOPED_TRACE(end);
        OptionsDevice options;
        AddSixth(options);
        std::string before = options.device.Export();
        options.QueueAll({{"select", "1087", "text", "Meeting"}, {"select", "1091", "index", "0"}});
        options.Queue(std::string(end) == "close" ? std::vector<std::string>{"close"}
                                                  : std::vector<std::string>{"command", "2"});
        EXPECT_EQ(options.Run("selection-order"), 0);
        EXPECT_EQ(options.device.Export(), before);
    }
}

namespace {

class OrderScreen final : public ScreenPort {
public:
    int height = 320;
    int GetSystemMetrics(int metric) override { return metric == SM_CXSCREEN ? 560 - height : height; }
    int GetDeviceCaps(int) override { return 96; }
};

}  // namespace

// Each slot's button in its normal look at x 10 level with its list, cut
// to 40 x 40 (a screen 320 high or more) or 40 x 25 (a lower one) when
// taller than the room.
TEST(SlotPictures, EachSlotsButtonBesideItsListCutToTheRoomItHas) {
    struct Case {
        int screenHeight, skinHeight;
        std::vector<int> tops;
        bool cut;
        int drawnHeight;
    } cases[] = {
        {320, 36, {25, 67, 109, 151, 193}, false, 36},
        {320, 40, {25, 67, 109, 151, 193}, false, 40},
        {320, 60, {25, 67, 109, 151, 193}, true, 40},
        {240, 20, {25, 52, 79, 106, 133}, false, 20},
        {240, 36, {25, 52, 79, 106, 133}, true, 25},
        {320, 0, {}, false, 0},
    };
    TestDevice device;
    device.Attach();
    RecordingDrawing drawing;
    OrderScreen screen;
    InstallDrawing(&drawing);
    InstallScreen(&screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenHeight) + " high, skin " + std::to_string(c.skinHeight));
        screen.height = c.screenHeight;
        drawing.bitmapFiles[u"\\Windows\\Skin.bmp"] = SIZE{c.skinHeight ? 400 : 0, c.skinHeight};
        drawing.calls.clear();
        PaintSlotPictures(7, u"\\Windows", u"Skin.bmp");
        ASSERT_EQ(drawing.calls.size(), c.tops.size());
        for (std::size_t k = 0; k < c.tops.size(); ++k) {
            const DrawCall& call = drawing.calls[k];
            EXPECT_EQ(call.op, "ImageListDraw");
            EXPECT_EQ(call.index, 2 * static_cast<int>(k) + 1);
            EXPECT_EQ(call.rect, (RECT{10, c.tops[k], 50, c.tops[k] + c.drawnHeight}));
            EXPECT_EQ(call.format, c.cut ? ILD_NORMAL : ILD_TRANSPARENT);
            if (c.cut) {
                EXPECT_EQ(call.background, CLR_NONE);
            }
        }
        EXPECT_EQ(drawing.Live(), 0);
        EXPECT_EQ(drawing.badReleases, 0);
    }
    InstallDrawing(nullptr);
    InstallScreen(nullptr);
}

// Both dialogs as a person sees them, filled from the default store (names
// below the buttons), in English and German, portrait and landscape, saved
// beside the build for people to look at. The skin's buttons are painted
// where the preview and the lists leave them room.
TEST(SelectionPictures, BothDialogsShowTheSkinsButtonsInEachOrientationAndLanguage) {
    std::filesystem::path folder = std::filesystem::path(TRILUNE_BIN_DIR).parent_path() / "options-pictures";
    std::filesystem::create_directories(folder);
    struct Shot {
        const char* dialog;
        int x, y;  // inside the first button, in the picture (below the title bar)
    };
    for (unsigned language : {0x0409u, 0x0407u}) {
        for (const char* screen : {"240x320", "320x240"}) {
            bool landscape = std::string(screen) == "320x240";
            SCOPED_TRACE(std::to_string(language) + " " + screen);
            OptionsDevice options(language);
            options.device.Raw().SetState("screen", screen);
            options.SetRoot(store::kDisplayNames, 1);
            for (Shot shot : {Shot{"selection-options", 35, 26 + (landscape ? 65 : 120) + 10},
                              Shot{"selection-order", 30, 26 + 25 + 10}}) {
                std::string file = (folder / (std::string(shot.dialog) + "-" + std::to_string(language) + "-" +
                                              screen + ".png"))
                                       .string();
                options.QueueAll({{"snap", file}, {"command", "2"}});
                EXPECT_GE(options.Run(shot.dialog), 0);
                QImage picture(QString::fromStdString(file));
                ASSERT_FALSE(picture.isNull()) << file;
                EXPECT_NE(picture.pixelColor(shot.x, shot.y), QColor(Qt::white)) << file;
            }
        }
    }
}
