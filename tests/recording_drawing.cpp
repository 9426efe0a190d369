#include "recording_drawing.h"

#include <algorithm>

using namespace platform;

RecordingDrawing::RecordingDrawing() = default;
RecordingDrawing::~RecordingDrawing() = default;

HGDIOBJ RecordingDrawing::Add(Object object) {
    next_ += 4;
    live_[next_] = std::move(object);
    return next_;
}

bool RecordingDrawing::Release(HGDIOBJ handle, const std::string& kind) {
    for (const auto& [which, stock] : stock_) {
        if (stock == handle) return true;
    }
    auto found = live_.find(handle);
    if (found == live_.end() || (kind == "icon") != (found->second.kind == "icon") ||
        (kind == "list") != (found->second.kind == "list")) {
        ++badReleases;
        return false;
    }
    live_.erase(found);
    return true;
}

DrawCall RecordingDrawing::Call(const std::string& op, HDC dc) {
    DrawCall call;
    call.op = op;
    const Context& context = contexts_[dc];
    auto font = live_.find(context.font);
    call.font = font != live_.end() ? font->second.font : SystemFont();
    call.colour = context.text;
    call.bkMode = context.bkMode;
    return call;
}

SIZE RecordingDrawing::TextSize(const WideText& text) const {
    return SIZE{static_cast<LONG>(text.size() * 6), 13};
}

HBITMAP RecordingDrawing::LoadBitmapW(HINSTANCE, WORD id) {
    auto found = bitmaps.find(id);
    return found == bitmaps.end() ? 0 : Add(Object{"bitmap", {}, 0, found->second, 0, {}});
}

HBITMAP RecordingDrawing::SHLoadDIBitmap(const WideText& devicePath) {
    auto found = bitmapFiles.find(devicePath);
    return found == bitmapFiles.end() || found->second.cx <= 0 || found->second.cy <= 0 ? 0 : Add(Object{"bitmap", {}, 0, found->second, 0, {}});
}

HICON RecordingDrawing::LoadIconImage(HINSTANCE, WORD id, int width, int height) {
    return Add(Object{"icon", {}, 0, SIZE{width, height}, 0, {}, id});
}

WORD RecordingDrawing::IconResource(HGDIOBJ icon) const {
    auto found = live_.find(icon);
    return found != live_.end() && found->second.kind == "icon" ? found->second.resource : 0;
}

bool RecordingDrawing::DeleteObject(HGDIOBJ object) { return Release(object, "object"); }
bool RecordingDrawing::DestroyIcon(HICON icon) { return Release(icon, "icon"); }

SIZE RecordingDrawing::BitmapSize(HBITMAP bitmap) {
    auto found = live_.find(bitmap);
    return found != live_.end() && found->second.kind == "bitmap" ? found->second.size : SIZE{};
}

HDC RecordingDrawing::BeginPaint(HWND, RECT* paintRect) {
    if (paintRect) *paintRect = RECT{0, 0, 240, 24};
    next_ += 4;
    contexts_[next_] = Context{};
    return next_;
}

bool RecordingDrawing::EndPaint(HWND, HDC dc) { return contexts_.erase(dc) > 0; }

HDC RecordingDrawing::CreateCompatibleDC(HDC) {
    next_ += 4;
    contexts_[next_] = Context{};
    return next_;
}

bool RecordingDrawing::DeleteDC(HDC dc) { return contexts_.erase(dc) > 0; }

HGDIOBJ RecordingDrawing::SelectObject(HDC dc, HGDIOBJ object) {
    auto context = contexts_.find(dc);
    if (context == contexts_.end()) return 0;
    auto found = live_.find(object);
    if (object == 0 || (found != live_.end() && found->second.kind == "font")) {
        HGDIOBJ previous = context->second.font;
        context->second.font = object;
        return previous;
    }
    if (found != live_.end() && found->second.kind == "bitmap") {
        HGDIOBJ previous = context->second.bitmap;
        context->second.bitmap = object;
        return previous;
    }
    return 0;
}

LOGFONT RecordingDrawing::SystemFont() { return LOGFONT{13, 400, u"Tahoma"}; }

HFONT RecordingDrawing::CreateFontIndirectW(const LOGFONT& font) { return Add(Object{"font", font, 0, {}, 0, {}}); }

HBRUSH RecordingDrawing::CreateSolidBrush(COLORREF colour) { return Add(Object{"brush", {}, colour, {}, 0, {}}); }

HGDIOBJ RecordingDrawing::GetStockObject(int object) {
    auto made = stock_.find(object);
    if (made != stock_.end()) return made->second;
    HGDIOBJ handle = 0;
    if (object == SYSTEM_FONT) {
        handle = Add(Object{"font", SystemFont(), 0, {}, 0, {}});
    } else if (object >= WHITE_BRUSH && object <= NULL_BRUSH) {
        handle = Add(Object{"brush", {}, static_cast<COLORREF>(object), {}, 0, {}});
    } else {
        return 0;
    }
    stock_[object] = handle;
    return handle;
}

COLORREF RecordingDrawing::SetTextColor(HDC dc, COLORREF colour) {
    COLORREF previous = contexts_[dc].text;
    contexts_[dc].text = colour;
    return previous;
}

int RecordingDrawing::SetBkMode(HDC dc, int mode) {
    int previous = contexts_[dc].bkMode;
    contexts_[dc].bkMode = mode;
    return previous;
}

int RecordingDrawing::DrawTextW(HDC dc, const WideText& text, RECT* rect, UINT format) {
    if (!rect) return 0;
    DrawCall call = Call("DrawText", dc);
    call.rect = *rect;
    call.text = text;
    call.format = format;
    if (format & DT_CALCRECT) {
        SIZE size = TextSize(text);
        rect->right = rect->left + size.cx;
        rect->bottom = rect->top + size.cy;
    }
    calls.push_back(call);
    return 13;
}

bool RecordingDrawing::GetTextExtentPoint32W(HDC, const WideText& text, SIZE* size) {
    if (!size) return false;
    *size = TextSize(text);
    return true;
}

bool RecordingDrawing::GetTextExtentExPointW(HDC, const WideText& text, int maxExtent, int* fit, SIZE* size) {
    if (!size) return false;
    *size = TextSize(text);
    if (fit) *fit = std::min(static_cast<int>(text.size()), std::max(0, maxExtent) / 6);
    return true;
}

bool RecordingDrawing::FillRect(HDC dc, const RECT& rect, HBRUSH brush) {
    auto found = live_.find(brush);
    if (found == live_.end() || found->second.kind != "brush") return false;
    DrawCall call = Call("FillRect", dc);
    call.rect = rect;
    call.colour = found->second.colour;
    calls.push_back(call);
    return true;
}

bool RecordingDrawing::DrawEdge(HDC dc, RECT* rect, UINT edge, UINT sides) {
    if (!rect) return false;
    DrawCall call = Call("DrawEdge", dc);
    call.rect = *rect;
    call.format = edge;
    call.sides = sides;
    calls.push_back(call);
    return true;
}

bool RecordingDrawing::DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT flags) {
    DrawCall call = Call("DrawIcon", dc);
    call.rect = RECT{x, y, x + width, y + height};
    call.object = icon;
    call.format = flags;
    calls.push_back(call);
    return live_.count(icon) > 0;
}

bool RecordingDrawing::BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int, int, DWORD) {
    DrawCall call = Call("BitBlt", dc);
    call.rect = RECT{x, y, x + width, y + height};
    call.object = contexts_[source].bitmap;
    calls.push_back(call);
    return true;
}

HIMAGELIST RecordingDrawing::ImageList_Create(int width, int height, UINT, int, int) {
    if (width <= 0 || height <= 0) return 0;
    return Add(Object{"list", {}, 0, {}, 0, SIZE{width, height}});
}

int RecordingDrawing::ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF) {
    auto l = live_.find(list);
    auto b = live_.find(bitmap);
    if (l == live_.end() || b == live_.end() || b->second.kind != "bitmap" || l->second.cell.cx <= 0 ||
        b->second.size.cy < l->second.cell.cy) {
        return -1;
    }
    int first = l->second.images;
    l->second.images += b->second.size.cx / l->second.cell.cx;
    return first;
}

bool RecordingDrawing::ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

bool RecordingDrawing::ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height,
                                        COLORREF background, COLORREF, UINT style) {
    auto l = live_.find(list);
    if (l == live_.end() || l->second.kind != "list" || index < 0 || index >= l->second.images) return false;
    DrawCall call = Call("ImageListDraw", dc);
    call.rect = RECT{x, y, x + (width > 0 ? width : l->second.cell.cx), y + (height > 0 ? height : l->second.cell.cy)};
    call.object = list;
    call.index = index;
    call.format = style;
    call.background = background;
    calls.push_back(call);
    return true;
}

int RecordingDrawing::ImageList_GetImageCount(HIMAGELIST list) {
    auto l = live_.find(list);
    return l == live_.end() ? 0 : l->second.images;
}

bool RecordingDrawing::ImageList_Destroy(HIMAGELIST list) { return Release(list, "list"); }
