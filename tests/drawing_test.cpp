// The drawing port: the device's painting into dialog pictures, and the
// recording port that tests of painting code use.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>

#include "bmp_file.h"
#include "device/files/device_files.h"
#include "device/resources/resource_image.h"
#include "device/resources/simulated_resources.h"
#include "device/ui/gdi_objects.h"
#include "device/ui/dialog_picture.h"
#include "device/ui/ui_ports.h"
#include "platform/drawing.h"
#include "platform/screen.h"
#include "recording_drawing.h"
#include "test_device.h"
#include "today/resources/today_ids.h"

using namespace platform;

namespace {

// A 40 x 20 strip of two images on magenta: a green square, a blue square.
void WriteSkin(const std::string& path) {
    // A row of 40 pixels at 3 bytes is 120 bytes, already a multiple of 4, so the padding that BMP
    // rows need is not written. Another width could call for it.
    const int w = 40, h = 20;
    std::vector<std::uint8_t> pixels;
    // A BMP with a positive height stores its bottom row first.
    for (int row = h - 1; row >= 0; --row) {
        for (int x = 0; x < w; ++x) {
            // Each 20 x 20 image has its square at 5 to 14 in both directions. At x = 30, row 10,
            // the remainder is 10, so the pixel is inside; x is not below 20, so it is blue.
            bool inside = x % 20 >= 5 && x % 20 < 15 && row >= 5 && row < 15;
            std::uint8_t b = inside ? (x < 20 ? 0 : 255) : 255, g = inside ? (x < 20 ? 255 : 0) : 0,
                         r = inside ? 0 : 255;
            // 24-bit BMP pixels are stored as blue, green, red.
            pixels.insert(pixels.end(), {b, g, r});
        }
    }
    // BMP numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
    auto u32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    };
    std::vector<std::uint8_t> file = {'B', 'M'};
    // The two headers take 14 + 40 = 54 bytes and the pixels 40 * 20 * 3 = 2400, giving a file of
    // 2454. The 54 written below is where the pixels start.
    u32(file, 54 + static_cast<std::uint32_t>(pixels.size()));
    u32(file, 0);
    u32(file, 54);
    u32(file, 40);
    u32(file, w);
    u32(file, h);
    // One plane and 24 bits per pixel, as two 16-bit numbers.
    file.insert(file.end(), {1, 0, 24, 0});
    // The six remaining header fields may be zero: no compression, and no stated image size,
    // resolution or palette counts. They bring the second header to its 40 bytes.
    for (int i = 0; i < 6; ++i) u32(file, 0);
    file.insert(file.end(), pixels.begin(), pixels.end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

}  // namespace

// Drives the painting through a real modal dialog. The window procedure paints on WM_PAINT, the
// run loop saves the picture and ends the dialog, and the saved file is examined once the dialog
// call has returned.
TEST(Drawing, ADialogPaintsItsBackgroundIntoItsPicture) {
    TestDevice device;
    device.Attach();
    auto skin = MakeDeviceFilePath(device.Raw(), u"\\Windows\\TriluneDefault.bmp");
    ASSERT_TRUE(skin);
    WriteSkin(*skin);
    // Placed beside the device's folder, not in it, so the picture does not become a file of the
    // device.
    std::string png = std::filesystem::path(device.Folder()).parent_path().string() + "/painted.png";
    int measuredWidth = 0;

    DialogManager& manager = *CurrentUiPorts()->dialogs;
    // Stands in for a user. It must be set before the dialog is created, and the picture is
    // written while the window still exists.
    manager.SetRunLoop([&](DialogManager& m, HWND dialog) {
        ASSERT_TRUE(WriteDialogPng(m, dialog, png));
        m.EndDialog(dialog, 1);
    });
    ResourceBytes bytes;
    ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 110, kAnyLanguage, &bytes));
    Dialogs().DialogBoxIndirectParamW(kNoModule, bytes, kNoWindow, [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // A dialog procedure returns 0 for a message it leaves to the default handling, and 1
        // below for the one it has dealt with.
        if (message != WM_PAINT) return 0;
        DrawingPort& d = Drawing();
        RECT client;
        HDC dc = d.BeginPaint(dialog, &client);
        HBRUSH red = d.CreateSolidBrush(RGB(255, 0, 0));
        // Right and bottom are exclusive: the fill covers x 0 to 149 and y 80 to 99, which
        // includes the point (140, 95) read later.
        d.FillRect(dc, RECT{0, 80, 150, 100}, red);
        d.DeleteObject(red);
        // Bitmap 151 copied from a memory context, as the popup paints its background.
        HBITMAP bitmap = d.LoadBitmapW(kNoModule, 151);
        HDC memory = d.CreateCompatibleDC(dc);
        HGDIOBJ old = d.SelectObject(memory, bitmap);
        d.BitBlt(dc, 100, 0, 20, 20, memory, 0, 0, SRCCOPY);
        // The old bitmap goes back in before the context is deleted, and the loaded one is deleted
        // last: GDI does not allow a bitmap to be deleted while a context has it selected.
        d.SelectObject(memory, old);
        d.DeleteDC(memory);
        d.DeleteObject(bitmap);
        // A skin strip with magenta transparency.
        HBITMAP strip = d.SHLoadDIBitmap(u"\\windows\\triluneDEFAULT.bmp");
        HIMAGELIST list = d.ImageList_Create(20, 20, ILC_MASK | ILC_COLOR24, 2, 0);
        // The answer is the index of the first image added, here 0. The strip's width of 40 over
        // an image width of 20 yields two images.
        EXPECT_EQ(d.ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
        EXPECT_EQ(d.ImageList_GetImageCount(list), 2);
        // Image 1 covers y 75 to 94, so its square lies at x 5 to 14, y 80 to 89. The point (10,
        // 85) is then blue, while (1, 81) is masked and shows the fill beneath.
        d.ImageList_Draw(list, 1, dc, 0, 75, ILD_TRANSPARENT);
        d.ImageList_Destroy(list);
        d.DeleteObject(strip);
        RECT measure{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and stores the text's extent in the rectangle; with left at 0,
        // right is the width.
        d.DrawTextW(dc, u"Normal", &measure, DT_CALCRECT | DT_SINGLELINE);
        measuredWidth = measure.right;
        d.EndPaint(dialog, dc);
        return 1;
    }, 0);

    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // The mask removes alpha. QImage's pixels have red in the high byte, the reverse of RGB(), so
    // red reads as 0xFF0000.
    EXPECT_EQ(picture.pixel(140, 95) & 0xFFFFFF, 0xFF0000u);        // the fill
    EXPECT_EQ(picture.pixel(100, 0) & 0xFFFFFF, 0x00FF00u);         // the bitmap's green corner
    EXPECT_EQ(picture.pixel(110, 10) & 0xFFFFFF, 0xFF0000u);        // ... and its red middle
    EXPECT_EQ(picture.pixel(10, 85) & 0xFFFFFF, 0x0000FFu);         // the blue skin image
    EXPECT_EQ(picture.pixel(1, 81) & 0xFFFFFF, 0xFF0000u);          // magenta let the red fill through
    EXPECT_GT(measuredWidth, 20);
    // Fails if the painting above or the closed dialog left an object unreleased.
    EXPECT_EQ(CurrentUiPorts()->objects->LiveCount(), 0u);
}

TEST(Drawing, TheRecordingPortKeepsTheStateOfEachCall) {
    RecordingDrawing drawing;
    HDC dc = drawing.BeginPaint(1, nullptr);
    LOGFONT bold = drawing.SystemFont();
    bold.height = 11;
    bold.weight = 700;
    HFONT font = drawing.CreateFontIndirectW(bold);
    HGDIOBJ old = drawing.SelectObject(dc, font);
    drawing.SetTextColor(dc, RGB(0, 0, 128));
    drawing.SetBkMode(dc, TRANSPARENT);
    RECT slot{20, 0, 60, 24};
    drawing.DrawTextW(dc, u"Loud", &slot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    drawing.SelectObject(dc, old);
    drawing.DeleteObject(font);
    // Deleted twice on purpose: the second call must be counted as a bad release and must not push
    // the live count below zero.
    drawing.DeleteObject(font);
    // Selecting, colouring and the background mode are not recorded as calls. They show up as
    // state stored with the one text drawn.
    ASSERT_EQ(drawing.calls.size(), 1u);
    EXPECT_EQ(drawing.calls[0].rect, (RECT{20, 0, 60, 24}));
    // Still the bold font, although the old one was selected again and the font deleted after the
    // drawing: the record holds a copy, not a handle.
    EXPECT_EQ(drawing.calls[0].font, bold);
    EXPECT_EQ(drawing.calls[0].colour, RGB(0, 0, 128));
    EXPECT_EQ(drawing.calls[0].bkMode, TRANSPARENT);
    EXPECT_EQ(drawing.Live(), 0);
    EXPECT_EQ(drawing.badReleases, 1);
}

// Works on GdiObjects directly, without a dialog manager. All drawing goes to one canvas, divided
// into areas: the image list along the white top half, the icons on the blue lower half. The
// pixels are read at the end.
TEST(Drawing, StockObjectsMaskedImagesIconFlagsAndTextThatFits) {
    TestDevice device;
    device.Attach();
    auto skin = MakeDeviceFilePath(device.Raw(), u"\\Windows\\Strip.bmp");
    ASSERT_TRUE(skin);
    WriteSkin(*skin);
    auto image = ResourceImage::Load(std::string(TRILUNE_BIN_DIR) + "/Trilune.res");
    ASSERT_TRUE(image);
    SimulatedResources resources(image);
    GdiObjects objects(resources);
    // Without a dialog manager, the window's size and the lookup of device files have to be
    // supplied as callbacks.
    objects.SetWindowSize([](HWND) { return RECT{0, 0, 100, 40}; });
    objects.SetFileFinder([&device](const WideText& path) { return StatDeviceFile(device.Raw(), path); });
    Image canvas;
    canvas.width = 100;
    canvas.height = 40;
    canvas.pixels.assign(100 * 40, 0xFF0000FFu);  // blue
    // BeginPaint for window 1 draws into this canvas, so the target is set first and the canvas
    // has to outlive the painting.
    objects.SetPaintTarget(1, &canvas);
    HDC dc = objects.BeginPaint(1, nullptr);

    HBRUSH white = objects.GetStockObject(WHITE_BRUSH);
    EXPECT_EQ(objects.GetStockObject(WHITE_BRUSH), white) << "one white brush";
    EXPECT_TRUE(objects.FillRect(dc, RECT{0, 0, 100, 20}, white));
    // Deleting a stock object reports success and changes nothing, as the fill after it shows.
    EXPECT_TRUE(objects.DeleteObject(white));
    EXPECT_TRUE(objects.FillRect(dc, RECT{0, 0, 100, 20}, white)) << "a stock object outlives a delete";
    // A fill with the null brush succeeds but paints nothing: the point (1, 1) in this area is
    // still expected to be white.
    EXPECT_TRUE(objects.FillRect(dc, RECT{0, 0, 10, 10}, objects.GetStockObject(NULL_BRUSH)));
    EXPECT_NE(objects.GetStockObject(SYSTEM_FONT), 0u);
    EXPECT_EQ(objects.GetStockObject(99), 0u);

    HBITMAP strip = objects.SHLoadDIBitmap(u"\\Windows\\Strip.bmp");
    HIMAGELIST list = objects.ImageList_Create(20, 20, ILC_MASK, 2, 10);
    ASSERT_EQ(objects.ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
    // The list keeps its own pixels, so the strip can go before any image is drawn.
    objects.DeleteObject(strip);
    EXPECT_TRUE(objects.ImageList_DrawEx(list, 0, dc, 0, 0, 0, 0, RGB(255, 0, 0), CLR_DEFAULT, ILD_TRANSPARENT));
    EXPECT_TRUE(objects.ImageList_DrawEx(list, 1, dc, 20, 0, 0, 0, RGB(255, 0, 0), CLR_DEFAULT, ILD_NORMAL));
    // The two tens limit the drawn part to 10 x 10, where the zeros above mean the whole image.
    // CLR_NONE leaves masked pixels unpainted even with ILD_NORMAL.
    EXPECT_TRUE(objects.ImageList_DrawEx(list, 1, dc, 40, 0, 10, 10, CLR_NONE, CLR_DEFAULT, ILD_NORMAL));
    // Two images have the indexes 0 and 1, so 2 is refused.
    EXPECT_FALSE(objects.ImageList_DrawEx(list, 2, dc, 60, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL));

    HICON icon = objects.LoadIconImage(SimulatedResources::kRunningModule, 132, 16, 16);
    ASSERT_NE(icon, 0u);
    EXPECT_TRUE(objects.DrawIconEx(dc, 60, 20, icon, 16, 16, DI_NORMAL));
    EXPECT_TRUE(objects.DrawIconEx(dc, 80, 20, icon, 16, 16, DI_IMAGE));
    // DI_NORMAL combines mask and image; with neither asked for there is nothing to draw, and the
    // call fails.
    EXPECT_FALSE(objects.DrawIconEx(dc, 80, 20, icon, 16, 16, 0));

    SIZE whole, none;
    int fit = -1, fitNone = -1;
    // The size covers the whole string whatever the limit; just the count of fitting characters
    // depends on the 30 pixels. That is why `whole` must equal the plain measurement and `fit`
    // stay below the 12 characters.
    ASSERT_TRUE(objects.GetTextExtentExPointW(dc, u"Meeting room", 30, &fit, &whole));
    ASSERT_TRUE(objects.GetTextExtentExPointW(dc, u"Meeting room", 0, &fitNone, &none));
    SIZE plain;
    objects.GetTextExtentPoint32W(dc, u"Meeting room", &plain);
    EXPECT_EQ(whole, plain);
    EXPECT_GT(fit, 0);
    EXPECT_LT(fit, 12);
    EXPECT_EQ(fitNone, 0);
    objects.EndPaint(1, dc);
    objects.DestroyIcon(icon);
    objects.ImageList_Destroy(list);

    auto pixel = [&](int x, int y) { return canvas.At(x, y) & 0xFFFFFF; };
    EXPECT_EQ(pixel(1, 1), 0xFFFFFFu) << "transparent: the white fill shows through the magenta";
    EXPECT_EQ(pixel(10, 10), 0x00FF00u) << "the green square";
    EXPECT_EQ(pixel(21, 1), 0xFF0000u) << "normal with a background colour: the magenta turns red";
    EXPECT_EQ(pixel(41, 1), 0xFFFFFFu) << "no background colour: transparent";
    // At x = 40 the drawn image's own point is (8, 8), inside its square; (52, 12) is (12, 12),
    // also inside but past the 10 x 10 limit.
    EXPECT_EQ(pixel(48, 8), 0x0000FFu) << "the blue square's corner";
    EXPECT_EQ(pixel(52, 12), 0xFFFFFFu) << "only the first 10 x 10 pixels of the image are drawn";
    int seeThrough = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Blue here means the canvas shows through the left icon. The same pixel of the right
            // icon, 20 further along, was drawn without the mask and must be black.
            if (pixel(60 + x, 20 + y) != 0x0000FFu) continue;
            ++seeThrough;
            EXPECT_EQ(pixel(80 + x, 20 + y), 0u) << "without its mask the icon's clear pixels are black";
        }
    }
    EXPECT_GT(seeThrough, 0) << "the card icon has clear pixels that DI_NORMAL lets the canvas show through";
    EXPECT_EQ(objects.LiveCount(), 0u) << "stock objects do not count";
}

// Bitmaps loaded from one file or one resource share its decoded picture
// until one of them is drawn on in a memory context; a skin file replaced
// on the device is read again, even with the size and time of last change
// of the one it replaced.
TEST(Drawing, BitmapsShareAPictureUntilDrawnOnAndAReplacedFileIsReadAgain) {
    TestDevice device;
    device.Attach();
    auto skin = MakeDeviceFilePath(device.Raw(), u"\\Windows\\Shared.bmp");
    ASSERT_TRUE(skin);
    // The picture is 20 x 10 for each colour, so the files have equal sizes. Truncating keeps the
    // existing file, which makes this an in-place write too.
    auto write = [](const std::string& path, std::uint32_t colour) {
        std::vector<std::uint8_t> bytes = SolidBmp(20, 10, colour);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(*skin, 0x00FF00);
    auto image = ResourceImage::Load(std::string(TRILUNE_BIN_DIR) + "/Trilune.res");
    ASSERT_TRUE(image);
    SimulatedResources resources(image);
    GdiObjects objects(resources);
    objects.SetFileFinder([&device](const WideText& path) { return StatDeviceFile(device.Raw(), path); });
    // Answers 0 for a handle without a picture, which no opaque pixel can equal.
    auto corner = [&](HBITMAP bitmap) { return objects.Picture(bitmap) ? objects.Picture(bitmap)->At(0, 0) : 0u; };
    HBRUSH red = objects.CreateSolidBrush(RGB(255, 0, 0));

    struct Loader {
        const char* what;
        std::function<HBITMAP()> load;
    };
    const Loader loaders[] = {
        {"skin file", [&] { return objects.SHLoadDIBitmap(u"\\Windows\\Shared.bmp"); }},
        {"module bitmap", [&] { return objects.LoadBitmapW(SimulatedResources::kRunningModule, IDB_SYNC_SKIN); }},
    };
    for (const Loader& loader : loaders) {
        SCOPED_TRACE(loader.what);
        // Both are loaded before any drawing, so they start out on the same decoded picture.
        HBITMAP drawnOn = loader.load(), other = loader.load();
        ASSERT_NE(drawnOn, 0u);
        ASSERT_NE(other, 0u);
        std::uint32_t loaded = corner(other);
        // If the picture were red already, the checks below could not tell a drawn bitmap from an
        // untouched one.
        ASSERT_NE(loaded & 0xFFFFFF, 0xFF0000u) << "the fill must show";
        HDC memory = objects.CreateCompatibleDC(0);
        HGDIOBJ previous = objects.SelectObject(memory, drawnOn);
        EXPECT_TRUE(objects.FillRect(memory, RECT{0, 0, 4, 4}, red));
        objects.SelectObject(memory, previous);
        objects.DeleteDC(memory);
        EXPECT_EQ(corner(drawnOn) & 0xFFFFFF, 0xFF0000u) << "the bitmap drawn on";
        EXPECT_EQ(corner(other), loaded) << "another bitmap of the same picture";
        // Loaded after the drawing, it shows that the fill went to a separate copy and not into
        // the picture kept for later loads.
        HBITMAP later = loader.load();
        EXPECT_EQ(corner(later), loaded) << "a bitmap loaded after the drawing";
        for (HBITMAP bitmap : {drawnOn, other, later}) objects.DeleteObject(bitmap);
    }

    // Replaced by renaming a new file over it, as an installer does, or
    // written to in place; each time the time of last change is set back.
    std::error_code error;
    // Taken once, before either replacement, so both new files are set back to the same time.
    auto written = std::filesystem::last_write_time(*skin, error);
    ASSERT_FALSE(error);
    struct Replacement {
        const char* how;
        std::uint32_t colour;
        bool inPlace;
    };
    const Replacement replacements[] = {{"renamed over", 0x0000FF, false}, {"written in place", 0xFFFF00, true}};
    for (const Replacement& r : replacements) {
        SCOPED_TRACE(r.how);
        HBITMAP before = objects.SHLoadDIBitmap(u"\\Windows\\Shared.bmp");
        ASSERT_NE(before, 0u);
        std::uintmax_t size = std::filesystem::file_size(*skin);
        // The renamed file is written next to the old one: a rename works within one file system,
        // and replaces the target in one step.
        std::string fresh = r.inPlace ? *skin : *skin + ".new";
        // A write in the same tick of the file system's clock as the last
        // change would leave the file's times as they were (coarse clocks).
        if (r.inPlace) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        write(fresh, r.colour);
        // Done before the rename, which leaves a file's time of last change as it is.
        std::filesystem::last_write_time(fresh, written, error);
        if (!r.inPlace) std::filesystem::rename(fresh, *skin, error);
        ASSERT_FALSE(error);
        // These two confirm the setup: size and time are equal, so a loader that compared nothing
        // else would hand out the old picture.
        ASSERT_EQ(std::filesystem::file_size(*skin), size);
        ASSERT_EQ(std::filesystem::last_write_time(*skin), written);
        HBITMAP after = objects.SHLoadDIBitmap(u"\\Windows\\Shared.bmp");
        // The colour has no alpha, while a decoded pixel is opaque, hence the added high byte.
        EXPECT_EQ(corner(after), 0xFF000000u | r.colour) << "the new file";
        EXPECT_NE(corner(before), corner(after)) << "a bitmap loaded before keeps its picture";
        objects.DeleteObject(before);
        objects.DeleteObject(after);
    }
    objects.DeleteObject(red);
    EXPECT_EQ(objects.LiveCount(), 0u);
}

TEST(Drawing, SingleLineTextLandsInTheCornerOrMiddleItsFormatNames) {
    struct Case {
        UINT format;
        int column, row;  // 0 left or top, 1 centre or middle, 2 right or bottom
    };
    // Each format is 32 for a single line, plus 1 for centre or 2 for right, plus 4 for middle or
    // 8 for bottom. So 41 = 32 + 8 + 1 is bottom centre.
    const Case cases[] = {{32, 0, 0}, {33, 1, 0}, {34, 2, 0}, {36, 0, 1}, {37, 1, 1},
                          {38, 2, 1}, {40, 0, 2}, {41, 1, 2}, {42, 2, 2}};
    // No resource image is needed: the test draws text alone.
    SimulatedResources resources(nullptr);
    GdiObjects objects(resources);
    objects.SetWindowSize([](HWND) { return RECT{0, 0, 120, 60}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // A clean canvas for each case, or the ink of earlier cases would widen the box measured
        // below.
        Image canvas;
        canvas.width = 120;
        canvas.height = 60;
        canvas.pixels.assign(120 * 60, 0xFFFFFFFFu);
        objects.SetPaintTarget(1, &canvas);
        HDC dc = objects.BeginPaint(1, nullptr);
        RECT box{0, 0, 120, 60};
        objects.DrawTextW(dc, u"ii", &box, c.format);
        objects.EndPaint(1, dc);
        // The bounds start inside out, so the first inked pixel sets all four and a right of -1
        // means that nothing was drawn.
        int left = 120, right = -1, top = 60, bottom = -1;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 120; ++x) {
                // Anything not pure white counts, including the pale edge pixels of smoothed
                // letters.
                if ((canvas.At(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, 0) << "the text was drawn";
        // The box is split into thirds of 40 by 20 pixels. Ink from 56 to 63 has its middle at 59,
        // and 59 / 40 = 1, the centre column.
        EXPECT_EQ((left + right) / 2 / 40, c.column) << left << ".." << right;
        EXPECT_EQ((top + bottom) / 2 / 20, c.row) << top << ".." << bottom;
    }
}

TEST(Drawing, TheScreenWidthFollowsTheOrientation) {
    TestDevice device;
    device.Attach();
    EXPECT_EQ(Screen().GetSystemMetrics(SM_CXSCREEN), 240);
    // Changed after the first reading and without attaching again: the metrics must follow the
    // device's current state, not a value kept from the start.
    ASSERT_TRUE(device.Raw().SetState("screen", "320x240"));
    EXPECT_EQ(Screen().GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(Screen().GetSystemMetrics(SM_CYSCREEN), 240);
}
