// The drawing port on the device: bitmaps and icons decoded from a module's
// resources or the device's files, fonts, brushes and image lists behind
// plain handles, and device contexts that paint with Qt into pictures. A
// window's paint context draws into the picture being taken of it, or into
// a scratch picture when nobody looks (a headless run).
//
// Skin files (SHLoadDIBitmap) are read only up to the size of the largest
// picture the device draws, and decoded only when they hold every pixel
// their header claims; a file read before is read again once it was
// replaced or written to since. A module's bitmap is decoded again only
// when its bytes differ from those decoded before. Bitmaps loaded from the
// same file or resource share its picture until one is drawn on.
//
// Stock objects live as long as this object; deleting one does nothing.
//
// Fonts: the cell height of a description maps to Qt's pixel size by
// Tahoma's proportions (13 to 11); faces fall back to what the host has, so
// pictures may differ between hosts while the recorded calls do not.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "device/files/device_files.h"
#include "device/resources/resource_formats.h"
#include "device/resources/simulated_resources.h"
#include "platform/drawing.h"

class GdiObjects final : public platform::DrawingPort {
public:
    explicit GdiObjects(SimulatedResources& resources);
    ~GdiObjects() override;

    // Where a window's client size comes from, and the host path and status of a device file.
    void SetWindowSize(std::function<platform::RECT(platform::HWND)> clientRect) { clientRect_ = std::move(clientRect); }
    void SetFileFinder(std::function<std::optional<DeviceFileStatus>(const platform::WideText&)> find) {
        findFile_ = std::move(find);
    }
    // While set, paint contexts of `window` draw into `picture`.
    void SetPaintTarget(platform::HWND window, Image* picture);

    // A bitmap of a picture the device drew itself (the shell's background).
    platform::HBITMAP CreateBitmapOf(Image picture);
    // The picture of a live bitmap or icon; null otherwise.
    const Image* Picture(platform::HGDIOBJ object) const;
    bool IsIcon(platform::HGDIOBJ object) const;
    // Objects created and not yet released; stock objects do not count.
    std::size_t LiveCount() const;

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

private:
    struct State;
    std::unique_ptr<State> state_;
    SimulatedResources& resources_;
    std::function<platform::RECT(platform::HWND)> clientRect_;
    std::function<std::optional<DeviceFileStatus>(const platform::WideText&)> findFile_;
};
