// The null drawing and shell ports: every call fails or does nothing. A
// backend that gives a program only part of a port (a background program's
// icon loading, gestures and program starts) builds on these.
#pragma once

#include "platform/drawing.h"
#include "platform/shell.h"

namespace platform {

class NullDrawing : public DrawingPort {
public:
    HBITMAP LoadBitmapW(HINSTANCE, WORD) override { return 0; }
    HBITMAP SHLoadDIBitmap(const WideText&) override { return 0; }
    HICON LoadIconImage(HINSTANCE, WORD, int, int) override { return 0; }
    bool DeleteObject(HGDIOBJ) override { return false; }
    bool DestroyIcon(HICON) override { return false; }
    SIZE BitmapSize(HBITMAP) override { return {}; }
    HDC BeginPaint(HWND, RECT*) override { return 0; }
    bool EndPaint(HWND, HDC) override { return false; }
    HDC CreateCompatibleDC(HDC) override { return 0; }
    bool DeleteDC(HDC) override { return false; }
    HGDIOBJ SelectObject(HDC, HGDIOBJ) override { return 0; }
    LOGFONT SystemFont() override { return LOGFONT{13, 400, u"Tahoma"}; }
    HFONT CreateFontIndirectW(const LOGFONT&) override { return 0; }
    HBRUSH CreateSolidBrush(COLORREF) override { return 0; }
    HGDIOBJ GetStockObject(int) override { return 0; }
    COLORREF SetTextColor(HDC, COLORREF) override { return 0; }
    int SetBkMode(HDC, int) override { return 0; }
    int DrawTextW(HDC, const WideText&, RECT*, UINT) override { return 0; }
    bool GetTextExtentPoint32W(HDC, const WideText&, SIZE*) override { return false; }
    bool GetTextExtentExPointW(HDC, const WideText&, int, int*, SIZE*) override { return false; }
    bool FillRect(HDC, const RECT&, HBRUSH) override { return false; }
    bool DrawEdge(HDC, RECT*, UINT, UINT) override { return false; }
    bool DrawIconEx(HDC, int, int, HICON, int, int, UINT) override { return false; }
    bool BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) override { return false; }
    HIMAGELIST ImageList_Create(int, int, UINT, int, int) override { return 0; }
    int ImageList_AddMasked(HIMAGELIST, HBITMAP, COLORREF) override { return -1; }
    bool ImageList_Draw(HIMAGELIST, int, HDC, int, int, UINT) override { return false; }
    bool ImageList_DrawEx(HIMAGELIST, int, HDC, int, int, int, int, COLORREF, COLORREF, UINT) override { return false; }
    int ImageList_GetImageCount(HIMAGELIST) override { return 0; }
    bool ImageList_Destroy(HIMAGELIST) override { return false; }
};

class NullShell : public ShellPort {
public:
    bool SHInitDialog(HWND, DWORD, DWORD) override { return false; }
    bool SHInitExtraControls() override { return false; }
    HWND SHCreateMenuBar(HWND, DWORD, HINSTANCE, WORD) override { return kNoWindow; }
    int AddBitmap(HWND, HINSTANCE, WORD) override { return -1; }
    bool InsertButton(HWND, int, int, int, std::uint8_t, std::uint8_t) override { return false; }
    bool SetToolTips(HWND, const std::vector<WideText>&) override { return false; }
    bool SHHandleWMActivate(HWND, WPARAM, LPARAM) override { return false; }
    bool SHHandleWMSettingChange(HWND, WPARAM, LPARAM) override { return false; }
    DWORD SHRecognizeGesture(const SHRGINFO&) override { return 0; }
    bool ShellExecuteEx(SHELLEXECUTEINFO*) override { return false; }
};

}  // namespace platform
