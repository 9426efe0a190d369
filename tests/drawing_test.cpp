// The drawing port: the device's painting into dialog pictures, and the
// recording port that tests of painting code use.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "device/files/device_files.h"
#include "device/ui/dialog_picture.h"
#include "device/ui/ui_ports.h"
#include "platform/drawing.h"
#include "recording_drawing.h"
#include "test_device.h"

using namespace platform;

namespace {

// A 40 x 20 strip of two images on magenta: a green square, a blue square.
void WriteSkin(const std::string& path) {
    const int w = 40, h = 20;
    std::vector<std::uint8_t> pixels;
    for (int row = h - 1; row >= 0; --row) {
        for (int x = 0; x < w; ++x) {
            bool inside = x % 20 >= 5 && x % 20 < 15 && row >= 5 && row < 15;
            std::uint8_t b = inside ? (x < 20 ? 0 : 255) : 255, g = inside ? (x < 20 ? 255 : 0) : 0,
                         r = inside ? 0 : 255;
            pixels.insert(pixels.end(), {b, g, r});
        }
    }
    auto u32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    };
    std::vector<std::uint8_t> file = {'B', 'M'};
    u32(file, 54 + static_cast<std::uint32_t>(pixels.size()));
    u32(file, 0);
    u32(file, 54);
    u32(file, 40);
    u32(file, w);
    u32(file, h);
    file.insert(file.end(), {1, 0, 24, 0});
    for (int i = 0; i < 6; ++i) u32(file, 0);
    file.insert(file.end(), pixels.begin(), pixels.end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

}  // namespace

TEST(Drawing, ADialogPaintsItsBackgroundIntoItsPicture) {
    TestDevice device;
    device.Attach();
    auto skin = MakeDeviceFilePath(device.Raw(), u"\\Windows\\TriluneDefault.bmp");
    ASSERT_TRUE(skin);
    WriteSkin(*skin);
    std::string png = std::filesystem::path(device.Folder()).parent_path().string() + "/painted.png";
    int measuredWidth = 0;

    DialogManager& manager = *CurrentUiPorts()->dialogs;
    manager.SetRunLoop([&](DialogManager& m, HWND dialog) {
        ASSERT_TRUE(WriteDialogPng(m, dialog, png));
        m.EndDialog(dialog, 1);
    });
    ResourceBytes bytes;
    ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 110, kAnyLanguage, &bytes));
    Dialogs().DialogBoxIndirectParamW(kNoModule, bytes, kNoWindow, [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_PAINT) return 0;
        DrawingPort& d = Drawing();
        RECT client;
        HDC dc = d.BeginPaint(dialog, &client);
        HBRUSH red = d.CreateSolidBrush(RGB(255, 0, 0));
        d.FillRect(dc, RECT{0, 80, 150, 100}, red);
        d.DeleteObject(red);
        // Bitmap 151 copied from a memory context, as the popup paints its background.
        HBITMAP bitmap = d.LoadBitmapW(kNoModule, 151);
        HDC memory = d.CreateCompatibleDC(dc);
        HGDIOBJ old = d.SelectObject(memory, bitmap);
        d.BitBlt(dc, 100, 0, 20, 20, memory, 0, 0, SRCCOPY);
        d.SelectObject(memory, old);
        d.DeleteDC(memory);
        d.DeleteObject(bitmap);
        // A skin strip with magenta transparency.
        HBITMAP strip = d.SHLoadDIBitmap(u"\\windows\\triluneDEFAULT.bmp");
        HIMAGELIST list = d.ImageList_Create(20, 20, ILC_MASK | ILC_COLOR24, 2, 0);
        EXPECT_EQ(d.ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
        EXPECT_EQ(d.ImageList_GetImageCount(list), 2);
        d.ImageList_Draw(list, 1, dc, 0, 75, ILD_TRANSPARENT);
        d.ImageList_Destroy(list);
        d.DeleteObject(strip);
        RECT measure{0, 0, 0, 0};
        d.DrawTextW(dc, u"Normal", &measure, DT_CALCRECT | DT_SINGLELINE);
        measuredWidth = measure.right;
        d.EndPaint(dialog, dc);
        return 1;
    }, 0);

    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(140, 95) & 0xFFFFFF, 0xFF0000u);        // the fill
    EXPECT_EQ(picture.pixel(100, 0) & 0xFFFFFF, 0x00FF00u);         // the bitmap's green corner
    EXPECT_EQ(picture.pixel(110, 10) & 0xFFFFFF, 0xFF0000u);        // ... and its red middle
    EXPECT_EQ(picture.pixel(10, 85) & 0xFFFFFF, 0x0000FFu);         // the blue skin image
    EXPECT_EQ(picture.pixel(1, 81) & 0xFFFFFF, 0xFF0000u);          // magenta let the red fill through
    EXPECT_GT(measuredWidth, 20);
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
    drawing.DeleteObject(font);
    ASSERT_EQ(drawing.calls.size(), 1u);
    EXPECT_EQ(drawing.calls[0].rect, (RECT{20, 0, 60, 24}));
    EXPECT_EQ(drawing.calls[0].font, bold);
    EXPECT_EQ(drawing.calls[0].colour, RGB(0, 0, 128));
    EXPECT_EQ(drawing.calls[0].bkMode, TRANSPARENT);
    EXPECT_EQ(drawing.Live(), 0);
    EXPECT_EQ(drawing.badReleases, 1);
}
