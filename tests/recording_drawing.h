// A drawing port for tests that records every painting call with the state
// in effect (font, text colour, background mode), hands out handles of its
// own and counts what is created and released, so a test can check exact
// rectangles, formats and fonts, and that every object is released once.
// Only calls that draw are recorded: an image list call with a list or an
// index that does not exist draws nothing and leaves no record.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/drawing.h"

struct DrawCall {
    std::string op;  // "DrawText", "FillRect", "DrawEdge", "DrawIcon", "BitBlt", "ImageListDraw"
    platform::RECT rect;
    std::u16string text;
    platform::UINT format = 0;  // DT_* of DrawText, edge of DrawEdge, DI_* of DrawIcon, style of ImageListDraw
    platform::LOGFONT font;
    platform::COLORREF colour = 0;  // text colour, or the brush's colour
    int bkMode = 0;
    platform::HGDIOBJ object = 0;  // icon, image list or source bitmap
    int index = -1;                // image list index
    platform::COLORREF background = platform::CLR_DEFAULT;  // of ImageListDraw
    platform::UINT sides = 0;                               // BF_* of DrawEdge
};

class RecordingDrawing final : public platform::DrawingPort {
public:
    RecordingDrawing();
    ~RecordingDrawing() override;

    std::vector<DrawCall> calls;
    // Fonts, brushes, bitmaps, icons and image lists not yet released, and
    // releases of handles that were not live (double deletes).
    // Stock objects do not count.
    int Live() const { return static_cast<int>(live_.size() - stock_.size()); }
    int badReleases = 0;
    // Size a text measures: 6 pixels a character, 13 pixels high.
    platform::SIZE TextSize(const platform::WideText& text) const;
    // The resource number a live icon was loaded from; 0 for any other handle.
    platform::WORD IconResource(platform::HGDIOBJ icon) const;

    platform::HBITMAP LoadBitmapW(platform::HINSTANCE module, platform::WORD id) override;
    platform::HBITMAP SHLoadDIBitmap(const platform::WideText& devicePath) override;
    platform::HICON LoadIconImage(platform::HINSTANCE module, platform::WORD id, int width, int height) override;
    bool DeleteObject(platform::HGDIOBJ object) override;
    bool DestroyIcon(platform::HICON icon) override;
    platform::SIZE BitmapSize(platform::HBITMAP bitmap) override;
    platform::HDC BeginPaint(platform::HWND window, platform::RECT* paintRect) override;
    bool EndPaint(platform::HWND window, platform::HDC dc) override;
    platform::HDC CreateCompatibleDC(platform::HDC dc) override;
    bool DeleteDC(platform::HDC dc) override;
    platform::HGDIOBJ SelectObject(platform::HDC dc, platform::HGDIOBJ object) override;
    platform::LOGFONT SystemFont() override;
    platform::HFONT CreateFontIndirectW(const platform::LOGFONT& font) override;
    platform::HBRUSH CreateSolidBrush(platform::COLORREF colour) override;
    platform::HGDIOBJ GetStockObject(int object) override;
    platform::COLORREF SetTextColor(platform::HDC dc, platform::COLORREF colour) override;
    int SetBkMode(platform::HDC dc, int mode) override;
    int DrawTextW(platform::HDC dc, const platform::WideText& text, platform::RECT* rect, platform::UINT format) override;
    bool GetTextExtentPoint32W(platform::HDC dc, const platform::WideText& text, platform::SIZE* size) override;
    bool GetTextExtentExPointW(platform::HDC dc, const platform::WideText& text, int maxExtent, int* fit,
                               platform::SIZE* size) override;
    bool FillRect(platform::HDC dc, const platform::RECT& rect, platform::HBRUSH brush) override;
    bool DrawEdge(platform::HDC dc, platform::RECT* rect, platform::UINT edge, platform::UINT flags) override;
    bool DrawIconEx(platform::HDC dc, int x, int y, platform::HICON icon, int width, int height,
                    platform::UINT flags) override;
    bool BitBlt(platform::HDC dc, int x, int y, int width, int height, platform::HDC source, int sourceX, int sourceY,
                platform::DWORD operation) override;
    platform::HIMAGELIST ImageList_Create(int width, int height, platform::UINT flags, int initial, int grow) override;
    int ImageList_AddMasked(platform::HIMAGELIST list, platform::HBITMAP bitmap, platform::COLORREF mask) override;
    bool ImageList_Draw(platform::HIMAGELIST list, int index, platform::HDC dc, int x, int y,
                        platform::UINT style) override;
    bool ImageList_DrawEx(platform::HIMAGELIST list, int index, platform::HDC dc, int x, int y, int width, int height,
                          platform::COLORREF background, platform::COLORREF foreground,
                          platform::UINT style) override;
    int ImageList_GetImageCount(platform::HIMAGELIST list) override;
    bool ImageList_Destroy(platform::HIMAGELIST list) override;

    // Bitmaps the test says exist: resource number or file path to size. A
    // file of size 0 x 0 stands for one that does not decode.
    std::map<platform::WORD, platform::SIZE> bitmaps;
    std::map<platform::WideText, platform::SIZE> bitmapFiles;

private:
    struct Object {
        std::string kind;
        platform::LOGFONT font;
        platform::COLORREF colour = 0;
        platform::SIZE size;
        int images = 0;  // of an image list
        platform::SIZE cell;
        platform::WORD resource = 0;  // of an icon
    };
    struct Context {
        platform::HGDIOBJ font = 0, bitmap = 0;
        platform::COLORREF text = 0;
        int bkMode = platform::OPAQUE;
    };
    platform::HGDIOBJ Add(Object object);
    bool Release(platform::HGDIOBJ handle, const std::string& kind);
    DrawCall Call(const std::string& op, platform::HDC dc);

    std::map<platform::HGDIOBJ, Object> live_;
    std::map<platform::HDC, Context> contexts_;
    std::map<int, platform::HGDIOBJ> stock_;
    platform::HGDIOBJ next_ = 0x100;
};
