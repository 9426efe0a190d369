// The Today item's painting through the recording drawing port: each
// layout's rectangles, fonts and formats, the marked slot, focus frames,
// skin-derived heights, and what bad store values and names draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/locale.h"
#include "platform/screen.h"
#include "recording_drawing.h"
#include "test_device.h"
#include "today/contains_text.h"
#include "today/indicators.h"
#include "today/item_height.h"
#include "today/item_skins.h"
#include "today/item_state.h"
#include "today/paint_frame.h"
#include "today/plugin_directory.h"
#include "today/resources/today_ids.h"

using namespace platform;

namespace {

const std::u16string kRootKey = store::kRoot;
constexpr COLORREF kTodayText = RGB(10, 20, 30);
const WString kPluginFolder = u"\\Windows";
constexpr HWND kItemWindow = 0x51;
constexpr LOGFONT kNormal{11, 400, u"Tahoma"};
constexpr LOGFONT kBold{11, 700, u"Tahoma"};
constexpr UINT kCentred = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
constexpr int kSlotX[5] = {20, 60, 100, 140, 180};

class TestScreen final : public ScreenPort, public LocalePort {
public:
    int width = 240;
    int dpi = 96;
    LANGID language = 0x0409;
    int GetSystemMetrics(int metric) override { return metric == SM_CXSCREEN ? width : 320; }
    int GetDeviceCaps(int capability) override { return capability == LOGPIXELSY ? dpi : 0; }
    LANGID GetUserDefaultLangID() override { return language; }
};

class ItemPaint : public ::testing::Test {
protected:
    void SetUp() override {
        device.Attach();
        InstallDrawing(&drawing);
        InstallScreen(&screen);
        InstallLocale(&screen);
        Item() = ItemState{};
        Item().moduleInstance = 7;
        Item().optionsIcon = drawing.LoadIconImage(7, IDI_OPTIONS, 16, 16);
        Item().autoModeIcon = drawing.LoadIconImage(7, IDI_AUTO_MODE_OFF, 16, 16);
        drawing.bitmaps[IDB_APP_SKIN] = SIZE{60, 20};
        drawing.bitmaps[IDB_SYNC_SKIN] = SIZE{40, 20};
        const char16_t* names[5] = {u"Normal", u"Silent", u"Meeting", u"Outdoor", u"Car"};
        for (int k = 1; k <= 5; ++k) {
            SetRoot(store::kSlotNames[k - 1], k);
            device.SetText(HKEY_LOCAL_MACHINE, kRootKey + u"\\" + WString::Decimal(k).Text(), store::kName,
                           names[k - 1]);
        }
        SetRoot(store::kCurrent, 3);
        SetRoot(store::kPluginHeight, 24);
    }
    void TearDown() override {
        InstallDrawing(nullptr);
        InstallScreen(nullptr);
        InstallLocale(nullptr);
    }

    void SetRoot(const char16_t* name, std::uint32_t value) { device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, name, value); }
    void SetRootText(const char16_t* name, const std::u16string& text) {
        device.SetText(HKEY_LOCAL_MACHINE, kRootKey, name, text);
    }
    std::optional<std::uint32_t> StoredHeight() {
        return device.Dword(HKEY_LOCAL_MACHINE, kRootKey, store::kPluginHeight);
    }
    void UseSkin(const std::u16string& name, SIZE size) {
        SetRootText(store::kButtonSkin, name);
        drawing.bitmapFiles[u"\\Windows\\" + name] = size;
    }

    // One paint; the calls it recorded of one kind ("" for all).
    std::vector<DrawCall> Paint(const std::string& op = "") {
        drawing.calls.clear();
        PaintFrame(kItemWindow, [] { return kTodayText; }, kPluginFolder);
        std::vector<DrawCall> calls;
        for (const DrawCall& call : drawing.calls) {
            if (op.empty() || call.op == op) calls.push_back(call);
        }
        return calls;
    }

    TestDevice device;
    RecordingDrawing drawing;
    TestScreen screen;
};

std::string Describe(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
    return out.str();
}

}  // namespace

TEST_F(ItemPaint, ThePopupLayoutDrawsTheProfileInForceAfterItsPrefixBetweenTheIcons) {
    SetRoot(store::kSelMode, 0);
    SetRoot(store::kCurrent, 4);
    SetRoot(store::kPluginHeight, 30);
    auto calls = Paint();
    ASSERT_EQ(calls.size(), 3u);
    const std::u16string text = u"Profile: Outdoor";
    EXPECT_EQ(calls[0].op, "DrawText");
    EXPECT_EQ(calls[0].text, text);
    EXPECT_EQ(calls[0].rect, (RECT{30, 2, 30 + 6 * static_cast<LONG>(text.size()), 30})) << Describe(calls[0].rect);
    EXPECT_EQ(calls[0].format, 36u);
    EXPECT_EQ(calls[0].font, kNormal);
    EXPECT_EQ(calls[0].colour, kTodayText);
    EXPECT_EQ(calls[0].bkMode, TRANSPARENT);
    EXPECT_EQ(calls[1].op, "DrawIcon");
    EXPECT_EQ(calls[1].object, Item().optionsIcon);
    EXPECT_EQ(calls[1].rect, (RECT{2, 7, 18, 23}));
    EXPECT_EQ(calls[1].format, DI_NORMAL);
    EXPECT_EQ(calls[2].object, Item().autoModeIcon);
    EXPECT_EQ(calls[2].rect, (RECT{222, 7, 238, 23}));
    EXPECT_EQ(Item().itemHeight, 30);
}

TEST_F(ItemPaint, TheTextButtonLayoutCentresTheNamesInTheirColumnsTheProfileInForceBold) {
    SetRoot(store::kSelMode, 1);
    auto calls = Paint();
    ASSERT_EQ(calls.size(), 7u);
    const char16_t* names[5] = {u"Normal", u"Silent", u"Meeting", u"Outdoor", u"Car"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(calls[k - 1].op, "DrawText");
        EXPECT_EQ(calls[k - 1].text, names[k - 1]);
        EXPECT_EQ(calls[k - 1].rect, (RECT{kSlotX[k - 1], 2, kSlotX[k - 1] + 40, 24}));
        EXPECT_EQ(calls[k - 1].format, kCentred);
        EXPECT_EQ(calls[k - 1].font, k == 3 ? kBold : kNormal);
    }
    EXPECT_EQ(calls[5].op, "DrawIcon");
    EXPECT_EQ(calls[5].rect, (RECT{2, 4, 18, 20}));
    EXPECT_EQ(calls[5].font, kNormal) << "the normal font is selected again after the names";
    EXPECT_EQ(calls[6].rect, (RECT{222, 4, 238, 20}));
}

TEST_F(ItemPaint, TheIconButtonLayoutDrawsTheSkinStripsAndTheIndicators) {
    SetRoot(store::kSelMode, 2);
    SetRoot(store::kDisplayNames, 0);
    UseSkin(u"TriluneSlim.bmp", SIZE{400, 20});
    Item().indicatorIndex = 2;
    Item().autoModeIndex = 1;
    auto calls = Paint();
    ASSERT_EQ(calls.size(), 7u);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(calls[k - 1].op, "ImageListDraw");
        EXPECT_EQ(calls[k - 1].object, Item().buttonList);
        EXPECT_EQ(calls[k - 1].index, 2 * (k - 1) + (k == 3 ? 0 : 1));
        EXPECT_EQ(calls[k - 1].rect, (RECT{kSlotX[k - 1], 2, kSlotX[k - 1] + 40, 22}));
        EXPECT_EQ(calls[k - 1].format, ILD_TRANSPARENT);
    }
    EXPECT_EQ(calls[5].object, Item().appList);
    EXPECT_EQ(calls[5].index, 2);
    EXPECT_EQ(calls[5].rect, (RECT{0, 2, 20, 22}));
    EXPECT_EQ(calls[6].object, Item().syncList);
    EXPECT_EQ(calls[6].index, 1);
    EXPECT_EQ(calls[6].rect, (RECT{220, 2, 240, 22}));
    EXPECT_EQ(drawing.ImageList_GetImageCount(Item().buttonList), 10);
    EXPECT_EQ(drawing.ImageList_GetImageCount(Item().appList), 3);
    EXPECT_EQ(drawing.ImageList_GetImageCount(Item().syncList), 2);
}

TEST_F(ItemPaint, NamesInTheIconButtonLayoutFollowDisplayNamesTextAlignmentAndTheMarkerSkin) {
    struct Case {
        std::uint32_t displayNames, textAlignment;
        std::u16string skin;
        bool drawn;
        RECT slot1;
        UINT format;
    };
    const std::u16string plain = u"TriluneSlim.bmp", marker = u"TrilunePellwick.bmp";
    const RECT over{20, 4, 60, 22}, marked{32, 2, 56, 20};
    const Case cases[] = {
        {0, 4, plain, false, {}, 0},
        {1, 4, plain, true, {20, 2, 60, 20}, kCentred},  // below: (X, H - 22, X + 40, H - 4) with H 24
        {2, 0, plain, true, over, 32},   {2, 1, plain, true, over, 33},   {2, 2, plain, true, over, 34},
        {2, 3, plain, true, over, 36},   {2, 4, plain, true, over, 37},   {2, 5, plain, true, over, 38},
        {2, 6, plain, true, over, 40},   {2, 7, plain, true, over, 41},   {2, 8, plain, true, over, 42},
        {2, 9, plain, true, over, 37},   {2, 0xFFFFFFFF, plain, true, over, 37},
        {3, 0, plain, false, {}, 0},     {NO_DEFAULT, 0, plain, false, {}, 0},
        {1, 0, marker, true, marked, kCentred},  {2, 8, marker, true, marked, kCentred},
        {3, 8, marker, true, marked, kCentred},  {0, 0, marker, false, {}, 0},
    };
    SetRoot(store::kSelMode, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayNames << " " << c.textAlignment << " "
                                        << WString(c.skin).ToUtf8());
        SetRoot(store::kDisplayNames, c.displayNames);
        SetRoot(store::kTextAlignment, c.textAlignment);
        UseSkin(c.skin, SIZE{400, 20});
        SetRoot(store::kPluginHeight, 24);
        auto texts = Paint("DrawText");
        if (!c.drawn) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[0].rect, c.slot1) << Describe(texts[0].rect);
        EXPECT_EQ(texts[4].rect.left - texts[0].rect.left, 160);
        for (const DrawCall& text : texts) EXPECT_EQ(text.format, c.format);
        EXPECT_EQ(texts[2].font, kBold);
        EXPECT_EQ(texts[3].font, kNormal);
    }
}

TEST_F(ItemPaint, TheHighestSlotHoldingTheProfileInForceIsMarked) {
    SetRoot(store::kSlotNames[1], 6);
    SetRoot(store::kSlotNames[3], 6);
    SetRoot(store::kCurrent, 6);
    SetRoot(store::kSelMode, 1);
    auto texts = Paint("DrawText");
    ASSERT_EQ(texts.size(), 5u);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(texts[k - 1].font, k == 4 ? kBold : kNormal) << k;

    SetRoot(store::kSelMode, 2);
    UseSkin(u"TriluneSlim.bmp", SIZE{400, 20});
    auto buttons = Paint("ImageListDraw");
    ASSERT_EQ(buttons.size(), 7u);
    const int images[5] = {1, 3, 5, 6, 9};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(buttons[k - 1].index, images[k - 1]) << k;

    SetRoot(store::kCurrent, 42);  // in no slot
    buttons = Paint("ImageListDraw");
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(buttons[k - 1].index, 2 * (k - 1) + 1) << k;
}

TEST_F(ItemPaint, OnlyTheFocusedElementIsFramedAndOnlyWhileSelected) {
    struct Case {
        std::uint32_t selMode;
        int focus;
        bool selected;
        int screenWidth;
        std::optional<RECT> frame;
    };
    const Case cases[] = {
        {0, 0, true, 240, RECT{0, 0, 20, 24}},       {0, 1, true, 240, RECT{20, 0, 222, 24}},
        {0, 2, true, 240, RECT{220, 0, 240, 24}},    {0, 2, true, 320, RECT{220, 0, 320, 24}},
        {0, 3, true, 240, std::nullopt},             {0, 1, false, 240, std::nullopt},
        {1, 0, true, 240, RECT{0, 0, 20, 24}},       {1, 1, true, 240, RECT{20, 0, 60, 24}},
        {1, 5, true, 240, RECT{180, 0, 220, 24}},    {1, 6, true, 320, RECT{220, 0, 320, 24}},
        {1, 7, true, 240, std::nullopt},             {1, -1, true, 240, std::nullopt},
        {1, 6, false, 240, std::nullopt},            {2, 3, true, 240, RECT{100, 0, 140, 24}},
        {2, 6, true, 480, RECT{220, 0, 480, 24}},    {2, 2, false, 240, std::nullopt},
    };
    UseSkin(u"TriluneSlim.bmp", SIZE{400, 20});
    SetRoot(store::kDisplayNames, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SelMode " << c.selMode << " focus " << c.focus << " selected "
                                        << c.selected << " width " << c.screenWidth);
        SetRoot(store::kSelMode, c.selMode);
        SetRoot(store::kPluginHeight, 24);
        Item().focusIndex = c.focus;
        Item().selected = c.selected;
        screen.width = c.screenWidth;
        auto edges = Paint("DrawEdge");
        if (!c.frame) {
            EXPECT_TRUE(edges.empty());
            continue;
        }
        ASSERT_EQ(edges.size(), 1u);
        EXPECT_EQ(edges[0].rect, *c.frame) << Describe(edges[0].rect);
        EXPECT_EQ(edges[0].format, EDGE_SUNKEN);
        EXPECT_EQ(edges[0].sides, BF_RECT);
    }
}

TEST_F(ItemPaint, FocusFramesNarrowToTheNameColumnOfAMarkerSkin) {
    SetRoot(store::kSelMode, 2);
    SetRoot(store::kDisplayNames, 1);
    UseSkin(u"TrilunePellwick.bmp", SIZE{400, 32});
    Item().selected = true;
    Item().focusIndex = 2;
    auto edges = Paint("DrawEdge");
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].rect, (RECT{72, 0, 96, 24})) << Describe(edges[0].rect);
}

TEST_F(ItemPaint, TheSkinsDecideTheStoredHeight) {
    struct Case {
        SIZE button;  // 0 x 0: the file does not load
        SIZE app, sync;
        std::uint32_t displayNames;
        std::uint32_t height;
    };
    const Case cases[] = {
        {{400, 20}, {60, 20}, {40, 20}, 2, 24},  {{400, 20}, {60, 20}, {40, 20}, 1, 48},
        {{400, 20}, {60, 20}, {40, 20}, 0, 24},  {{400, 36}, {60, 20}, {40, 20}, 1, 64},
        {{400, 12}, {60, 20}, {40, 20}, 2, 24},  {{0, 0}, {60, 20}, {40, 20}, 2, 24},
        {{0, 0}, {60, 20}, {40, 20}, 1, 48},
        // A SYNC strip taller than the buttons counts only when the APP strip is taller too.
        {{400, 30}, {60, 20}, {40, 40}, 2, 34},  {{400, 20}, {60, 30}, {40, 40}, 2, 44},
        {{400, 20}, {60, 30}, {40, 10}, 2, 34},
    };
    SetRoot(store::kSelMode, 2);
    SetRootText(store::kAppButtonSkin, u"app.bmp");
    SetRootText(store::kSyncButtonSkin, u"sync.bmp");
    int skin = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button.cx << "x" << c.button.cy << " app " << c.app.cy << " sync "
                                        << c.sync.cy << " names " << c.displayNames);
        // A new button skin name each time, so that every case rebuilds the lists.
        UseSkin(u"skin" + WString::Decimal(++skin).Text() + u".bmp", c.button);
        drawing.bitmapFiles[u"\\Windows\\app.bmp"] = c.app;
        drawing.bitmapFiles[u"\\Windows\\sync.bmp"] = c.sync;
        SetRoot(store::kDisplayNames, c.displayNames);
        SetRoot(store::kPluginHeight, 50);
        auto buttons = Paint("ImageListDraw");
        EXPECT_EQ(StoredHeight(), c.height);
        // Only loaded button skins draw buttons; the APP and SYNC images always draw.
        EXPECT_EQ(buttons.size(), c.button.cx ? 7u : 2u);
        EXPECT_EQ(Item().itemHeight, 50) << "the paint itself draws at the height it read";
    }
    EXPECT_EQ(drawing.Live(), 2 + 3) << "the two icons and the three image lists; no bitmap or font left";
    EXPECT_EQ(drawing.badReleases, 0);
}

TEST_F(ItemPaint, WithoutAButtonSkinNameNothingIsBuiltUntilOneIsNamed) {
    SetRoot(store::kSelMode, 2);
    SetRoot(store::kDisplayNames, 1);
    EXPECT_TRUE(Paint("ImageListDraw").empty()) << "no buttons, no APP or SYNC images";
    EXPECT_EQ(StoredHeight(), 48u);
    EXPECT_EQ(Item().appList, 0u);
    UseSkin(u"TriluneSlim.bmp", SIZE{400, 20});
    EXPECT_EQ(Paint("ImageListDraw").size(), 7u);
}

TEST_F(ItemPaint, NewSideSkinsWaitForANewButtonSkin) {
    SetRoot(store::kSelMode, 2);
    SetRoot(store::kDisplayNames, 2);
    UseSkin(u"TriluneSlim.bmp", SIZE{400, 20});
    Paint();
    EXPECT_EQ(StoredHeight(), 24u);
    SetRootText(store::kAppButtonSkin, u"tall.bmp");
    drawing.bitmapFiles[u"\\Windows\\tall.bmp"] = SIZE{60, 50};
    Paint();
    EXPECT_EQ(StoredHeight(), 24u);
    UseSkin(u"TriluneDefault.bmp", SIZE{400, 20});
    Paint();
    EXPECT_EQ(StoredHeight(), 54u);
}

TEST_F(ItemPaint, AHeightAboveTheRangeAlternatesWithTheIconLayoutDefault) {
    SetRoot(store::kSelMode, 2);
    SetRoot(store::kDisplayNames, 1);
    UseSkin(u"Tall.bmp", SIZE{400, 90});
    Paint();
    EXPECT_EQ(StoredHeight(), 118u);
    EXPECT_EQ(ReadItemHeight(), 19);
    EXPECT_EQ(StoredHeight(), 19u);
    auto texts = Paint("DrawText");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].rect, (RECT{20, -3, 60, 15})) << "names below buttons of an item 19 high";
    EXPECT_EQ(StoredHeight(), 118u);
}

TEST_F(ItemPaint, ReadItemHeightKeepsHeightsInRangeAndOtherwiseStoresTheLayoutDefault) {
    struct Case {
        std::optional<std::uint32_t> stored;
        std::optional<std::uint32_t> selMode;
        std::int32_t read;
    };
    const Case cases[] = {
        {20, 2, 20},           {100, 0, 100},       {57, 1, 57},         {19, 0, 24},
        {101, 1, 24},          {0, 2, 19},          {0xFFFFFFFF, 7, 19}, {std::nullopt, 0, 24},
        {std::nullopt, std::nullopt, 19},           {NO_DEFAULT, 1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? std::to_string(*c.stored) : "missing") << " SelMode "
                                        << (c.selMode ? std::to_string(*c.selMode) : "missing"));
        if (c.stored) SetRoot(store::kPluginHeight, *c.stored);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, kRootKey, store::kPluginHeight);
        if (c.selMode) SetRoot(store::kSelMode, *c.selMode);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, kRootKey, store::kSelMode);
        EXPECT_EQ(ReadItemHeight(), c.read);
        EXPECT_EQ(StoredHeight(), static_cast<std::uint32_t>(c.read));
    }
}

TEST_F(ItemPaint, ValuesOfTheWrongTypeChooseADefinedLayoutAndChangeNothingElseInTheStore) {
    struct Case {
        const char16_t* name;
        std::vector<std::uint8_t> bytes;  // stored as REG_BINARY: the reads do not look at the type
        std::string layout;  // "popup", "text", "icon": which calls the paint made
    };
    const Case cases[] = {
        {store::kSelMode, {'a', 0, 'b', 0, 'c', 0, 0, 0}, "icon"},
        {store::kSelMode, {1}, "text"},
        {store::kSelMode, {0, 0}, "popup"},
        {store::kSelMode, {1, 0, 0, 0, 0}, "icon"},
        {store::kSelMode, {}, "popup"},
        {store::kSelMode, {0xFF, 0xFF, 0xFF, 0xFF}, "icon"},
        {store::kDisplayNames, {'1', 0}, "icon"},
        {store::kTextAlignment, {1, 2, 3, 4, 5, 6}, "icon"},
        {store::kPluginHeight, {'3', 0, '0', 0, 0, 0}, "icon"},
        {store::kCurrent, {'3', 0}, "text"},
        {store::kSlotNames[2], {1, 2, 3, 4, 5, 6, 7, 8}, "text"},
    };
    UseSkin(u"TriluneSlim.bmp", SIZE{400, 20});
    SetRoot(store::kDisplayNames, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << WString(c.name).ToUtf8() << " of " << c.bytes.size() << " bytes");
        SetRoot(store::kSelMode, c.layout == "popup" ? 0 : c.layout == "text" ? 1 : 2);
        device.SetBinary(HKEY_LOCAL_MACHINE, kRootKey, c.name, c.bytes);
        Paint();  // settles the skin-derived height
        std::string before = device.Export();
        auto calls = Paint();
        ASSERT_FALSE(calls.empty());
        bool icons = std::any_of(calls.begin(), calls.end(), [](const DrawCall& d) { return d.op == "ImageListDraw"; });
        auto texts = std::count_if(calls.begin(), calls.end(), [](const DrawCall& d) { return d.op == "DrawText"; });
        EXPECT_EQ(icons, c.layout == "icon");
        if (c.layout != "icon") {
            EXPECT_EQ(texts, c.layout == "popup" ? 1 : 5);
        }
        EXPECT_EQ(device.Export(), before) << "a second paint writes nothing";
        device.DeleteValue(HKEY_LOCAL_MACHINE, kRootKey, c.name);
        SetRoot(store::kCurrent, 3);
        for (int k = 1; k <= 5; ++k) SetRoot(store::kSlotNames[k - 1], k);
    }
}

// The state poll's two indicator steps, then a paint in each layout: the
// options icon and the automatic-mode icon of the popup and text-button
// layouts, the APP and SYNC images of the icon-button layout. The rows run
// in order, each a change from the one before; values of a wrong type or
// length read as not set.
TEST_F(ItemPaint, TheIndicatorsFollowTheQuickSwitchTheAutomaticProfileAndAutomaticModeInEveryLayout) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes kOne{1, 0, 0, 0};
    struct Case {
        const char* what;
        std::optional<Bytes> qsActive, autoActive, active;  // nullopt: missing
        WORD optionsIcon;
        int appImage;
        WORD autoModeIcon;
        int syncImage;
    };
    const Case cases[] = {
        {"nothing stored, Active all ones", std::nullopt, std::nullopt, Bytes{0xFF, 0xFF, 0xFF, 0xFF}, IDI_OPTIONS, 0,
         IDI_AUTO_MODE_OFF, 1},
        {"quick switch and automatic profile together", kOne, kOne, kOne, IDI_QUICK_SWITCH, 2, IDI_AUTO_MODE_ON, 0},
        {"automatic profile", Bytes{0, 0, 0, 0}, kOne, kOne, IDI_AUTO_PROFILE, 1, IDI_AUTO_MODE_ON, 0},
        {"quick switch, Active missing", kOne, Bytes{0, 0, 0, 0}, std::nullopt, IDI_QUICK_SWITCH, 2,
         IDI_AUTO_MODE_OFF, 1},
        {"wrong lengths", Bytes{1, 0, 0, 0, 0}, Bytes{1, 0, 0, 0, 0, 0, 0, 0}, Bytes{'1', 0}, IDI_OPTIONS, 0,
         IDI_AUTO_MODE_OFF, 1},
        {"Active on again", std::nullopt, std::nullopt, kOne, IDI_OPTIONS, 0, IDI_AUTO_MODE_ON, 0},
    };
    const std::u16string autoKey = store::kAutoStateKey;
    auto store = [&](const std::u16string& key, const char16_t* name, const std::optional<Bytes>& bytes) {
        if (bytes) device.SetBinary(HKEY_LOCAL_MACHINE, key, name, *bytes);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, key, name);
    };
    UseSkin(u"TriluneSlim.bmp", SIZE{400, 20});
    SetRoot(store::kDisplayNames, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(kRootKey, store::kQSActive, c.qsActive);
        store(kRootKey, store::kAutoActive, c.autoActive);
        store(autoKey, store::kActive, c.active);
        std::string before = device.Export();
        UpdateIndicator();
        UpdateAutoModeIcon();
        EXPECT_EQ(drawing.IconResource(Item().optionsIcon), c.optionsIcon);
        EXPECT_EQ(drawing.IconResource(Item().autoModeIcon), c.autoModeIcon);
        // An unchanged store keeps the icons the last change loaded.
        HICON options = Item().optionsIcon, autoMode = Item().autoModeIcon;
        UpdateIndicator();
        UpdateAutoModeIcon();
        EXPECT_EQ(Item().optionsIcon, options);
        EXPECT_EQ(Item().autoModeIcon, autoMode);
        EXPECT_EQ(device.Export(), before) << "the steps only read";

        for (std::uint32_t selMode : {0u, 1u}) {
            SCOPED_TRACE(selMode);
            SetRoot(store::kSelMode, selMode);
            auto icons = Paint("DrawIcon");
            ASSERT_EQ(icons.size(), 2u);
            EXPECT_EQ(icons[0].rect, (RECT{2, 4, 18, 20}));
            EXPECT_EQ(drawing.IconResource(icons[0].object), c.optionsIcon);
            EXPECT_EQ(icons[1].rect, (RECT{222, 4, 238, 20}));
            EXPECT_EQ(drawing.IconResource(icons[1].object), c.autoModeIcon);
        }
        SetRoot(store::kSelMode, 2);
        auto images = Paint("ImageListDraw");
        ASSERT_EQ(images.size(), 7u);
        EXPECT_EQ(images[5].object, Item().appList);
        EXPECT_EQ(images[5].index, c.appImage);
        EXPECT_EQ(images[5].rect, (RECT{0, 2, 20, 22}));
        EXPECT_EQ(images[6].object, Item().syncList);
        EXPECT_EQ(images[6].index, c.syncImage);
        EXPECT_EQ(images[6].rect, (RECT{220, 2, 240, 22}));
    }
    // Each change released the icon it replaced: the two icons, the three
    // lists remain.
    EXPECT_EQ(drawing.Live(), 5);
    EXPECT_EQ(drawing.badReleases, 0);
}

TEST_F(ItemPaint, NamesAreDrawnAsTextUpTo255Characters) {
    struct Case {
        std::u16string name;
        std::u16string slotText;
    };
    const std::u16string long255(255, u'a'), long256 = long255 + u"b", long5000(5000, u'z');
    const Case cases[] = {
        {u"", u""},
        {long255, long255},
        {long256, long255},
        {long5000, std::u16string(255, u'z')},
        {u"100% %s%d%n%%", u"100% %s%d%n%%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        device.SetText(HKEY_LOCAL_MACHINE, kRootKey + u"\\3", store::kName, c.name);
        SetRoot(store::kSelMode, 1);
        auto texts = Paint("DrawText");
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[2].text, c.slotText);
        SetRoot(store::kSelMode, 0);
        texts = Paint("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, (u"Profile: " + c.name).substr(0, 255));
        EXPECT_EQ(texts[0].rect.right, 30 + 6 * static_cast<LONG>(texts[0].text.size()));
    }
}

TEST_F(ItemPaint, TheFrameMakesBothFontsAtTheDisplaysResolutionAndReleasesThem) {
    struct Case {
        LANGID language;
        int dpi;
        LONG height;
    };
    const Case cases[] = {
        {0x0409, 96, 11}, {0x0411, 96, 12}, {0x0804, 96, 12}, {0x0412, 96, 12}, {0x0407, 96, 11},
        {0x0409, 192, 21}, {0x0411, 192, 24}, {0x0409, 131, 15}, {0x0411, 131, 16},
    };
    SetRoot(store::kSelMode, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.language << std::dec << " at " << c.dpi);
        EXPECT_EQ(ItemFontHeight(c.language, c.dpi), c.height);
        screen.language = c.language;
        screen.dpi = c.dpi;
        int live = drawing.Live();
        auto texts = Paint("DrawText");
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[0].font, (LOGFONT{c.height, 400, u"Tahoma"}));
        EXPECT_EQ(texts[2].font, (LOGFONT{c.height, 700, u"Tahoma"}));
        EXPECT_EQ(drawing.Live(), live);
        EXPECT_EQ(drawing.badReleases, 0);
        EXPECT_EQ(Item().normalFont, 0u);
        EXPECT_EQ(Item().textColour, kTodayText);
    }
}

TEST(ItemHelpers, PluginDirectoryAndContainsText) {
    EXPECT_EQ(PluginDirectory(u"\\Windows\\Trilune.dll"), u"\\Windows");
    EXPECT_EQ(PluginDirectory(u"\\Storage Card\\Program Files\\Trilune\\Trilune.dll"),
              u"\\Storage Card\\Program Files\\Trilune");
    EXPECT_EQ(PluginDirectory(u"\\Trilune.dll"), u"");
    EXPECT_EQ(PluginDirectory(u"Trilune.dll"), u"");
    EXPECT_TRUE(ContainsText(u"TrilunePellwick.bmp", kMarkerSkin));
    EXPECT_FALSE(ContainsText(u"Trilunepellwick.bmp", kMarkerSkin));
    EXPECT_TRUE(ContainsText(u"", u""));
    EXPECT_FALSE(ContainsText(u"", kMarkerSkin));
}
