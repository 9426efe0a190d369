// The Today item painted by the device's drawing backend: skin files that do
// not load, and pictures of each layout (written to today-pictures/ in the
// build folder for people to look at).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "common/store_layout.h"
#include "device/files/device_files.h"
#include "device/resources/resource_image.h"
#include "device/resources/simulated_resources.h"
#include "device/ui/gdi_objects.h"
#include "platform/screen.h"
#include "bmp_file.h"
#include "test_device.h"
#include "today/item_state.h"
#include "today/paint_frame.h"
#include "today/resources/today_ids.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const std::u16string kRootKey = store::kRoot;
constexpr HWND kItemWindow = 0x51;
constexpr int kPictureHeight = 100;

class TestScreen final : public ScreenPort {
public:
    int width = 240;
    int GetSystemMetrics(int metric) override { return metric == SM_CXSCREEN ? width : 320; }
    int GetDeviceCaps(int capability) override { return capability == LOGPIXELSY ? 96 : 0; }
};

class ItemPicture : public ::testing::Test {
protected:
    void SetUp() override {
        device.Attach();
        auto image = ResourceImage::Load(std::string(TRILUNE_BIN_DIR) + "/Trilune.res");
        ASSERT_TRUE(image);
        resources = std::make_unique<SimulatedResources>(image);
        objects = std::make_unique<GdiObjects>(*resources);
        objects->SetWindowSize([this](HWND) { return RECT{0, 0, screen.width, kPictureHeight}; });
        objects->SetFileFinder([this](const WideText& path) { return StatDeviceFile(device.Raw(), path); });
        InstallDrawing(objects.get());
        InstallScreen(&screen);
        Item() = ItemState{};
        Item().moduleInstance = SimulatedResources::kRunningModule;
        Item().optionsIcon = objects->LoadIconImage(Item().moduleInstance, IDI_OPTIONS, 16, 16);
        Item().autoModeIcon = objects->LoadIconImage(Item().moduleInstance, IDI_AUTO_MODE_ON, 16, 16);
        const char16_t* names[5] = {u"Normal", u"Silent", u"Meeting", u"Outdoor", u"Car"};
        for (int k = 1; k <= 5; ++k) {
            device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, store::kSlotNames[k - 1], k);
            device.SetText(HKEY_LOCAL_MACHINE, kRootKey + u"\\" + WString::Decimal(k).Text(), store::kName,
                           names[k - 1]);
        }
        device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, store::kCurrent, 3);
        for (const char* skin : {"TriluneDefault.bmp", "TrilunePellwick.bmp", "TriluneSlim.bmp"}) {
            auto path = MakeDeviceFilePath(device.Raw(), u"\\Windows\\" + WString::FromUtf8(skin).Text());
            // placed beside the item's library with it, as the package does
            ASSERT_TRUE(path && fs::exists(*path)) << skin;
        }
    }
    void TearDown() override {
        InstallDrawing(nullptr);
        InstallScreen(nullptr);
    }

    std::string DevicePath(const std::u16string& name) {
        return MakeDeviceFilePath(device.Raw(), u"\\Windows\\" + name).value_or("");
    }
    void Set(const char16_t* name, std::uint32_t value) { device.SetDword(HKEY_LOCAL_MACHINE, kRootKey, name, value); }

    // Paints twice, so that the second paint has the height the skins ask
    // for, and returns the item as shown: the screen's width, the item's height.
    QImage Paint() {
        Image canvas;
        for (int pass = 0; pass < 2; ++pass) {
            canvas.width = screen.width;
            canvas.height = kPictureHeight;
            canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0xFFFFFFFFu);
            objects->SetPaintTarget(kItemWindow, &canvas);
            PaintFrame(kItemWindow, [] { return RGB(0, 0, 0); }, u"\\Windows");
            objects->SetPaintTarget(kItemWindow, nullptr);
        }
        QImage whole(reinterpret_cast<const uchar*>(canvas.pixels.data()), canvas.width, canvas.height,
                     canvas.width * 4, QImage::Format_ARGB32);
        return whole.copy(0, 0, canvas.width, Item().itemHeight);
    }

    TestDevice device;
    TestScreen screen;
    std::unique_ptr<SimulatedResources> resources;
    std::unique_ptr<GdiObjects> objects;
};

bool Blank(const QImage& picture, int left, int right) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = left; x < right; ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(ItemPicture, ButtonSkinsThatDoNotLoadDrawNoButtonsAndCountAs20PixelsHigh) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uintmax_t sparseSize;  // made as a sparse file of this size instead
    };
    std::vector<std::uint8_t> truncated = BmpHeader(400, 20);
    truncated.resize(truncated.size() + 400 * 3 * 10);
    std::vector<std::uint8_t> huge = BmpHeader(100000, 100000);
    huge.resize(huge.size() + 4096);
    std::vector<std::uint8_t> largest = BmpHeader(4096, 4096);
    largest.resize(largest.size() + 100);
    std::vector<std::uint8_t> negative = BmpHeader(-400, 20);
    negative.resize(negative.size() + 400 * 3 * 20);
    const Case cases[] = {
        {"missing", {}, 0},
        {"not a bitmap", {'h', 'e', 'l', 'l', 'o', '\n'}, 0},
        {"empty", {}, 0},
        {"only the signature", {'B', 'M'}, 0},
        {"truncated pixels", truncated, 0},
        {"claims 100000 x 100000", huge, 0},
        {"claims 4096 x 4096 with 100 bytes of pixels", largest, 0},
        {"negative width", negative, 0},
        // Every pixel of a 4096 x 4096 picture is there, and more: too large a file to read.
        {"larger than any picture", BmpHeader(4096, 4096), std::uintmax_t{200} << 20},
    };
    Set(store::kSelMode, 2);
    Set(store::kDisplayNames, 0);
    // A good skin first, so that every bad one replaces drawn buttons.
    device.SetText(HKEY_LOCAL_MACHINE, kRootKey, store::kButtonSkin, u"TriluneSlim.bmp");
    QImage good = Paint();
    ASSERT_FALSE(Blank(good, 20, 220));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string name = u"bad" + WString::Decimal(++n).Text() + u".bmp";
        std::string path = DevicePath(name);
        if (c.sparseSize) {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
            fs::resize_file(path, c.sparseSize);
        } else if (std::string(c.what) != "missing") {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        }
        EXPECT_EQ(objects->SHLoadDIBitmap(u"\\Windows\\" + name), 0u);
        device.SetText(HKEY_LOCAL_MACHINE, kRootKey, store::kButtonSkin, name);
        QImage picture = Paint();
        EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, kRootKey, store::kPluginHeight), 24u);
        EXPECT_EQ(Item().buttonList, 0u);
        EXPECT_TRUE(Blank(picture, 20, 220)) << "no buttons";
        EXPECT_EQ(objects->LiveCount(), 2u) << "only the two icons of the item";
    }
    EXPECT_EQ(objects->SHLoadDIBitmap(u"\\Windows"), 0u) << "a folder";
}

TEST_F(ItemPicture, EachLayoutSelectedAndNotInPortraitAndLandscape) {
    struct Layout {
        const char* name;
        std::uint32_t selMode, displayNames;
        const char16_t* skin;
        int focus;
    };
    const Layout layouts[] = {
        {"popup", 0, 0, u"", 2},
        {"text-buttons", 1, 0, u"", 3},
        {"icon-buttons", 2, 0, u"TriluneDefault.bmp", 6},
        {"icon-buttons-names-below", 2, 1, u"TriluneSlim.bmp", 1},
        {"icon-buttons-names-over", 2, 2, u"TriluneDefault.bmp", 3},
        {"icon-buttons-marker", 2, 1, u"TrilunePellwick.bmp", 4},
    };
    fs::path folder = fs::path(TRILUNE_BIN_DIR).parent_path() / "today-pictures";
    fs::create_directories(folder);
    for (const Layout& layout : layouts) {
        for (int width : {240, 320}) {
            for (bool selected : {false, true}) {
                std::string name = std::string(layout.name) + (width == 240 ? "-portrait" : "-landscape") +
                                   (selected ? "-selected" : "");
                SCOPED_TRACE(name);
                Set(store::kSelMode, layout.selMode);
                Set(store::kDisplayNames, layout.displayNames);
                device.SetText(HKEY_LOCAL_MACHINE, kRootKey, store::kButtonSkin, layout.skin);
                screen.width = width;
                Item().selected = selected;
                Item().focusIndex = layout.focus;
                QImage picture = Paint();
                ASSERT_TRUE(picture.save(QString::fromStdString((folder / (name + ".png")).string()), "PNG"));
                EXPECT_FALSE(Blank(picture, 0, 20)) << "the options icon";
                EXPECT_FALSE(Blank(picture, 30, 220)) << "the profile or the slots";
                EXPECT_FALSE(Blank(picture, 220, 240)) << "the automatic-mode switch";
                // The focus frame's top edge, out to the screen's edge for the switch.
                bool framedAtRight = (picture.pixel(width - 3, 0) & 0xFFFFFF) != 0xFFFFFF;
                EXPECT_EQ(framedAtRight, selected && (layout.focus == 6 || (layout.selMode == 0 && layout.focus == 2)));
                if (!framedAtRight) {
                    EXPECT_TRUE(Blank(picture, 240, width)) << "nothing right of the switch";
                }
            }
        }
    }
}
