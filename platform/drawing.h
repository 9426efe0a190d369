// Drawing port: the platform's graphics calls that the product paints with.
//
// Calls: LoadBitmapW (a bitmap resource), SHLoadDIBitmap (a .bmp file of the
// device), LoadImageW for an icon at a size in pixels (LoadIconImage),
// DeleteObject, DestroyIcon; BeginPaint / EndPaint of a window,
// CreateCompatibleDC / DeleteDC, SelectObject (a font or, in a memory
// context, a bitmap; returns what was selected; a context starts with the
// stock font, handle 0, which selecting 0 restores), CreateFontIndirectW and
// the stock system font's description (GetObject of SYSTEM_FONT),
// CreateSolidBrush, SetTextColor, SetBkMode, DrawTextW with the DT_*
// formats below (returns the height of the text; DT_CALCRECT only
// measures), GetTextExtentPoint32W, GetTextExtentExPointW (the extent, and
// how many characters fit in a width), FillRect, DrawEdge (the sides that
// its BF_* flags name), DrawIconEx
// (DI_NORMAL), BitBlt (plain source copy), GetStockObject (the white,
// grey and black brushes, the null brush and the system font; never to be
// deleted), and image lists: ImageList_Create, ImageList_AddMasked (a strip
// of images cut from a bitmap, one colour transparent), ImageList_Draw and
// ImageList_DrawEx (ILD_TRANSPARENT leaves the masked pixels untouched;
// ILD_NORMAL fills them with the background colour given, if any),
// ImageList_GetImageCount, ImageList_Destroy. The screen's width for
// drawing is the screen port's GetSystemMetrics(SM_CXSCREEN).
//
// Failure: a missing or undecodable picture gives the handle 0 (a .bmp file
// that is truncated, not a bitmap, or claims more pixels than the device
// draws is undecodable); a call with a handle that is not live does nothing
// and returns false, 0 or -1.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs.h"

namespace platform {

using HBITMAP = HGDIOBJ;
using HICON = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HDC = std::uint32_t;
using HIMAGELIST = std::uint32_t;
// 0x00BBGGRR.
using COLORREF = DWORD;
constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}

struct SIZE {
    LONG cx = 0, cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// The parts of a font description the product sets.
struct LOGFONT {
    LONG height = 0;  // positive: cell height in pixels
    LONG weight = 400;
    std::u16string faceName;
    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr DWORD SRCCOPY = 0x00CC0020;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = DI_MASK | DI_IMAGE;

// GetStockObject.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int SYSTEM_FONT = 13;

// Background colours of ImageList_DrawEx: none (masked pixels stay as they
// are) and the list's own (which is none).
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

class DrawingPort {
public:
    virtual ~DrawingPort() = default;

    virtual HBITMAP LoadBitmapW(HINSTANCE module, WORD id) = 0;
    virtual HBITMAP SHLoadDIBitmap(const WideText& devicePath) = 0;
    virtual HICON LoadIconImage(HINSTANCE module, WORD id, int width, int height) = 0;
    virtual bool DeleteObject(HGDIOBJ object) = 0;
    virtual bool DestroyIcon(HICON icon) = 0;
    // Width and height of a bitmap; 0 x 0 for no bitmap.
    virtual SIZE BitmapSize(HBITMAP bitmap) = 0;

    virtual HDC BeginPaint(HWND window, RECT* paintRect) = 0;
    virtual bool EndPaint(HWND window, HDC dc) = 0;
    virtual HDC CreateCompatibleDC(HDC dc) = 0;
    virtual bool DeleteDC(HDC dc) = 0;
    virtual HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) = 0;

    virtual LOGFONT SystemFont() = 0;
    virtual HFONT CreateFontIndirectW(const LOGFONT& font) = 0;
    virtual HBRUSH CreateSolidBrush(COLORREF colour) = 0;
    // 0 for a stock object the device does not have.
    virtual HGDIOBJ GetStockObject(int object) = 0;
    virtual COLORREF SetTextColor(HDC dc, COLORREF colour) = 0;
    virtual int SetBkMode(HDC dc, int mode) = 0;

    virtual int DrawTextW(HDC dc, const WideText& text, RECT* rect, UINT format) = 0;
    virtual bool GetTextExtentPoint32W(HDC dc, const WideText& text, SIZE* size) = 0;
    // The extent of the whole text in `size`; in `fit`, when not null, how
    // many of its first characters fit in `maxExtent` pixels.
    virtual bool GetTextExtentExPointW(HDC dc, const WideText& text, int maxExtent, int* fit, SIZE* size) = 0;
    virtual bool FillRect(HDC dc, const RECT& rect, HBRUSH brush) = 0;
    virtual bool DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) = 0;
    virtual bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT flags) = 0;
    virtual bool BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                        DWORD operation) = 0;

    virtual HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow) = 0;
    virtual int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) = 0;
    virtual bool ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) = 0;
    // Width and height 0 draw the whole image; `background` fills the masked
    // pixels unless it is CLR_NONE or CLR_DEFAULT or the style is
    // ILD_TRANSPARENT. The foreground (blending) colour is not simulated.
    virtual bool ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height,
                                  COLORREF background, COLORREF foreground, UINT style) = 0;
    virtual int ImageList_GetImageCount(HIMAGELIST list) = 0;
    virtual bool ImageList_Destroy(HIMAGELIST list) = 0;
};

DrawingPort& Drawing();
void InstallDrawing(DrawingPort* port);

}  // namespace platform
