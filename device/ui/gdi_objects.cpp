#include "device/ui/gdi_objects.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "device/resources/icon_sources.h"
#include "device/ui/qt_application.h"

using namespace platform;

namespace {

enum class Kind { Bitmap, Icon, Font, Brush };

// Handles loaded from the same file or resource share one decoded picture;
// a bitmap gets a picture of its own before anything draws on it (see
// State::Surface), so drawing on one handle never shows through another.
using SharedPicture = std::shared_ptr<Image>;

struct Object {
    Kind kind = Kind::Bitmap;
    SharedPicture picture;
    LOGFONT font;
    COLORREF colour = 0;
    bool stock = false;
};

struct Dc {
    HWND window = 0;  // 0 for a memory context
    Image scratch;
    HGDIOBJ font = 0;
    HGDIOBJ bitmap = 0;
    COLORREF text = 0;
    int bkMode = OPAQUE;
};

struct List {
    int width = 0, height = 0;
    bool masked = false;
    std::vector<Image> images;
};

QColor Colour(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QImage Wrap(Image& image) {
    return QImage(reinterpret_cast<uchar*>(image.pixels.data()), image.width, image.height, image.width * 4,
                  QImage::Format_ARGB32);
}

QImage Copy(const Image& image) {
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height, image.width * 4,
                  QImage::Format_ARGB32)
        .copy();
}

// A picture of at most the largest size the device draws, whatever a
// damaged template made of a window's size.
Image Blank(int width, int height) {
    Image image;
    image.width = std::clamp(width, 1, kLargestImageSide);
    image.height = std::clamp(height, 1, kLargestImageSide);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0xFFFFFFFFu);
    return image;
}

// An '&' marks the next character as a shortcut and is not drawn; "&&" is one '&'.
QString WithoutPrefixes(const WideText& text, bool keep) {
    QString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!keep && text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') out += QChar('&');
            if (i + 1 < text.size()) ++i;
            if (i < text.size() && text[i] != u'&') out += QChar(text[i]);
            continue;
        }
        out += QChar(text[i]);
    }
    return out;
}

int AlignFlags(UINT format) {
    int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    return flags;
}

// The largest .bmp file worth reading: the largest picture the device draws
// at 32 bits a pixel, with the longest header and palette before it.
constexpr std::uintmax_t kLargestBmpFile =
    14 + 124 + 256 * 4 + static_cast<std::uintmax_t>(kLargestImageSide) * kLargestImageSide * 4;

// The bytes of a device file, or nothing when it is not a regular file or
// is larger than any picture the device draws.
std::optional<std::vector<std::uint8_t>> ReadPictureFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kLargestBmpFile) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// What one stat of a file tells of its identity and contents: a file
// replaced by another (a new inode) or written to (a new change time, which
// no program can set back) differs, even at the same size and time of last
// change.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec written{};
    timespec changed{};

    bool operator==(const FileStamp& other) const {
        auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return device == other.device && inode == other.inode && size == other.size &&
               same(written, other.written) && same(changed, other.changed);
    }
};

// The stamp of a regular file; nothing for anything else.
std::optional<FileStamp> StampOf(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

}  // namespace

// A skin file decoded before, and the file as it was then.
struct DecodedFile {
    FileStamp stamp;
    SharedPicture picture;
};

// Skin files are loaded at every paint of a Today item and seldom change:
// a file with the same stamp is not read again.
constexpr std::size_t kDecodedFilesKept = 8;

// A module's bitmap decoded before, with the bytes it came from: the same
// bytes decode to the same picture, whichever module holds them now.
struct DecodedResource {
    std::vector<std::uint8_t> bytes;
    SharedPicture picture;
};

struct GdiObjects::State {
    std::map<HGDIOBJ, Object> objects;
    std::map<std::string, DecodedFile> decodedFiles;
    std::map<const std::uint8_t*, DecodedResource> decodedResources;
    std::map<HDC, Dc> dcs;
    std::map<HIMAGELIST, List> lists;
    std::map<HWND, Image*> paintTargets;
    std::map<int, HGDIOBJ> stock;
    HGDIOBJ nextObject = 0x1000;
    HDC nextDc = 0x2000;
    HIMAGELIST nextList = 0x3000;

    HGDIOBJ Add(Object object) {
        nextObject += 4;
        objects[nextObject] = std::move(object);
        return nextObject;
    }
    Object* Find(HGDIOBJ handle, Kind kind) {
        auto found = objects.find(handle);
        return found != objects.end() && found->second.kind == kind ? &found->second : nullptr;
    }
    Dc* FindDc(HDC dc) {
        auto found = dcs.find(dc);
        return found == dcs.end() ? nullptr : &found->second;
    }
    // What a context draws on. A bitmap selected into a memory context is
    // detached from the pictures it shares first.
    Image* Surface(Dc& dc) {
        if (dc.window) {
            auto target = paintTargets.find(dc.window);
            return target != paintTargets.end() && target->second ? target->second : &dc.scratch;
        }
        if (Object* bitmap = Find(dc.bitmap, Kind::Bitmap)) {
            if (bitmap->picture.use_count() > 1) bitmap->picture = std::make_shared<Image>(*bitmap->picture);
            return bitmap->picture.get();
        }
        return &dc.scratch;
    }
    // What a context shows when it is copied from: nothing is detached.
    const Image& Shown(Dc& dc) {
        if (!dc.window) {
            if (Object* bitmap = Find(dc.bitmap, Kind::Bitmap)) return *bitmap->picture;
        }
        return *Surface(dc);
    }
    QFont FontOf(Dc& dc) {
        LOGFONT description{13, 400, u"Tahoma"};
        if (Object* font = Find(dc.font, Kind::Font)) description = font->font;
        QFont font;
        font.setFamilies(DeviceFontFamilies(QString::fromStdU16String(description.faceName)));
        int pixels = description.height > 0 ? static_cast<int>(std::lround(description.height * 11.0 / 13))
                                             : static_cast<int>(-description.height);
        font.setPixelSize(std::max(1, pixels ? pixels : 11));
        font.setWeight(description.weight >= 600 ? QFont::Bold : QFont::Normal);
        return font;
    }
};

GdiObjects::GdiObjects(SimulatedResources& resources) : state_(std::make_unique<State>()), resources_(resources) {}
GdiObjects::~GdiObjects() = default;

void GdiObjects::SetPaintTarget(HWND window, Image* picture) {
    if (picture) {
        state_->paintTargets[window] = picture;
    } else {
        state_->paintTargets.erase(window);
    }
}

HBITMAP GdiObjects::CreateBitmapOf(Image picture) {
    return state_->Add(Object{Kind::Bitmap, std::make_shared<Image>(std::move(picture)), {}, 0});
}

const Image* GdiObjects::Picture(HGDIOBJ object) const {
    auto found = state_->objects.find(object);
    if (found == state_->objects.end()) return nullptr;
    Kind kind = found->second.kind;
    return kind == Kind::Bitmap || kind == Kind::Icon ? found->second.picture.get() : nullptr;
}

bool GdiObjects::IsIcon(HGDIOBJ object) const { return state_->Find(object, Kind::Icon) != nullptr; }

std::size_t GdiObjects::LiveCount() const {
    return state_->objects.size() - state_->stock.size();
}

HBITMAP GdiObjects::LoadBitmapW(HINSTANCE module, WORD id) {
    const ResourceImage* image = resources_.Image(module);
    const ResourceEntry* entry = image ? image->Find(RT_BITMAP, id) : nullptr;
    if (!entry) return 0;
    // Programs load their built-in pictures at every paint: decode them once.
    auto known = state_->decodedResources.find(entry->data.data());
    if (known != state_->decodedResources.end() &&
        std::equal(entry->data.begin(), entry->data.end(), known->second.bytes.begin(), known->second.bytes.end())) {
        return state_->Add(Object{Kind::Bitmap, known->second.picture, {}, 0});
    }
    auto decoded = DecodeDib(entry->data);
    if (!decoded) return 0;
    auto picture = std::make_shared<Image>(std::move(*decoded));
    if (state_->decodedResources.size() >= kDecodedFilesKept) state_->decodedResources.clear();
    state_->decodedResources[entry->data.data()] =
        DecodedResource{std::vector<std::uint8_t>(entry->data.begin(), entry->data.end()), picture};
    return state_->Add(Object{Kind::Bitmap, std::move(picture), {}, 0});
}

HBITMAP GdiObjects::SHLoadDIBitmap(const WideText& devicePath) {
    auto file = findFile_ ? findFile_(devicePath) : std::nullopt;
    if (!file) return 0;
    const std::string& path = file->path;
    auto stamp = StampOf(file->status);
    auto known = state_->decodedFiles.find(path);
    if (stamp && known != state_->decodedFiles.end() && known->second.stamp == *stamp) {
        return state_->Add(Object{Kind::Bitmap, known->second.picture, {}, 0});
    }
    auto bytes = ReadPictureFile(path);
    auto decoded = bytes ? DecodeBmpFile(*bytes) : std::nullopt;
    if (!decoded) {
        state_->decodedFiles.erase(path);
        return 0;
    }
    auto picture = std::make_shared<Image>(std::move(*decoded));
    if (stamp) {
        if (state_->decodedFiles.size() >= kDecodedFilesKept) state_->decodedFiles.clear();
        state_->decodedFiles[path] = DecodedFile{*stamp, picture};
    }
    return state_->Add(Object{Kind::Bitmap, std::move(picture), {}, 0});
}

HICON GdiObjects::LoadIconImage(HINSTANCE module, WORD id, int width, int height) {
    const ResourceImage* image = resources_.Image(module);
    auto picture = image ? DecodeIcon(*image, id, std::max(width, height)) : std::nullopt;
    HICON icon = picture ? state_->Add(Object{Kind::Icon, std::make_shared<Image>(std::move(*picture)), {}, 0}) : 0;
    RememberIconSource(icon, IconSource{module, id});
    return icon;
}

bool GdiObjects::DeleteObject(HGDIOBJ object) {
    auto found = state_->objects.find(object);
    if (found == state_->objects.end() || found->second.kind == Kind::Icon) return false;
    if (found->second.stock) return true;
    state_->objects.erase(found);
    return true;
}

bool GdiObjects::DestroyIcon(HICON icon) {
    if (!state_->Find(icon, Kind::Icon)) return false;
    state_->objects.erase(icon);
    ForgetIconSource(icon);
    return true;
}

SIZE GdiObjects::BitmapSize(HBITMAP bitmap) {
    Object* object = state_->Find(bitmap, Kind::Bitmap);
    return object ? SIZE{object->picture->width, object->picture->height} : SIZE{};
}

HDC GdiObjects::BeginPaint(HWND window, RECT* paintRect) {
    RECT client = clientRect_ ? clientRect_(window) : RECT{};
    if (paintRect) *paintRect = client;
    Dc dc;
    dc.window = window ? window : 1;
    if (!state_->paintTargets.count(window)) dc.scratch = Blank(client.right, client.bottom);
    state_->nextDc += 4;
    state_->dcs[state_->nextDc] = std::move(dc);
    return state_->nextDc;
}

bool GdiObjects::EndPaint(HWND, HDC dc) { return state_->dcs.erase(dc) > 0; }

HDC GdiObjects::CreateCompatibleDC(HDC) {
    Dc dc;
    dc.scratch = Blank(1, 1);
    state_->nextDc += 4;
    state_->dcs[state_->nextDc] = std::move(dc);
    return state_->nextDc;
}

bool GdiObjects::DeleteDC(HDC dc) { return state_->dcs.erase(dc) > 0; }

// A context starts with the stock font, whose handle here is 0: selecting
// back what SelectObject returned restores it.
HGDIOBJ GdiObjects::SelectObject(HDC dc, HGDIOBJ object) {
    Dc* d = state_->FindDc(dc);
    if (!d) return 0;
    if (object == 0) {
        HGDIOBJ previous = d->font;
        d->font = 0;
        return previous;
    }
    auto found = state_->objects.find(object);
    if (found == state_->objects.end()) return 0;
    HGDIOBJ previous = 0;
    if (found->second.kind == Kind::Font) {
        previous = d->font;
        d->font = object;
    } else if (found->second.kind == Kind::Bitmap && !d->window) {
        previous = d->bitmap;
        d->bitmap = object;
    }
    return previous;
}

LOGFONT GdiObjects::SystemFont() { return LOGFONT{13, 400, u"Tahoma"}; }

HFONT GdiObjects::CreateFontIndirectW(const LOGFONT& font) {
    Object object;
    object.kind = Kind::Font;
    object.font = font;
    return state_->Add(std::move(object));
}

HBRUSH GdiObjects::CreateSolidBrush(COLORREF colour) {
    Object object;
    object.kind = Kind::Brush;
    object.colour = colour;
    return state_->Add(std::move(object));
}

HGDIOBJ GdiObjects::GetStockObject(int which) {
    auto made = state_->stock.find(which);
    if (made != state_->stock.end()) return made->second;
    static constexpr COLORREF kBrushes[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                            RGB(64, 64, 64), RGB(0, 0, 0)};
    Object object;
    object.stock = true;
    if (which >= WHITE_BRUSH && which <= BLACK_BRUSH) {
        object.kind = Kind::Brush;
        object.colour = kBrushes[which];
    } else if (which == SYSTEM_FONT) {
        object.kind = Kind::Font;
        object.font = SystemFont();
    } else if (which == NULL_BRUSH) {
        // A brush that paints nothing: no colour to fill with.
        object.kind = Kind::Brush;
        object.colour = CLR_NONE;
    } else {
        return 0;
    }
    HGDIOBJ handle = state_->Add(std::move(object));
    state_->stock[which] = handle;
    return handle;
}

COLORREF GdiObjects::SetTextColor(HDC dc, COLORREF colour) {
    Dc* d = state_->FindDc(dc);
    if (!d) return 0;
    COLORREF previous = d->text;
    d->text = colour;
    return previous;
}

int GdiObjects::SetBkMode(HDC dc, int mode) {
    Dc* d = state_->FindDc(dc);
    if (!d) return 0;
    int previous = d->bkMode;
    d->bkMode = mode;
    return previous;
}

int GdiObjects::DrawTextW(HDC dc, const WideText& text, RECT* rect, UINT format) {
    Dc* d = state_->FindDc(dc);
    if (!d || !rect) return 0;
    EnsureQtApplication();
    QFont font = state_->FontOf(*d);
    QFontMetrics metrics(font);
    QString shown = WithoutPrefixes(text, format & DT_NOPREFIX);
    QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    int flags = AlignFlags(format);
    if (format & DT_CALCRECT) {
        QRect measured = (format & DT_SINGLELINE) || !(format & DT_WORDBREAK)
                             ? QRect(0, 0, metrics.horizontalAdvance(shown), metrics.height())
                             : metrics.boundingRect(QRect(0, 0, std::max(1, box.width()), 100000), flags, shown);
        rect->right = rect->left + measured.width();
        rect->bottom = rect->top + measured.height();
        return measured.height();
    }
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE)) shown = metrics.elidedText(shown, Qt::ElideRight, box.width());
    Image* surface = state_->Surface(*d);
    QImage target = Wrap(*surface);
    QPainter painter(&target);
    painter.setFont(font);
    painter.setPen(Colour(d->text));
    QRect drawn;
    painter.drawText(box, flags, shown, &drawn);
    return drawn.height();
}

bool GdiObjects::GetTextExtentPoint32W(HDC dc, const WideText& text, SIZE* size) {
    Dc* d = state_->FindDc(dc);
    if (!d || !size) return false;
    EnsureQtApplication();
    QFontMetrics metrics(state_->FontOf(*d));
    QString shown = QString::fromStdU16String(text);
    *size = SIZE{metrics.horizontalAdvance(shown), metrics.height()};
    return true;
}

bool GdiObjects::GetTextExtentExPointW(HDC dc, const WideText& text, int maxExtent, int* fit, SIZE* size) {
    if (!GetTextExtentPoint32W(dc, text, size)) return false;
    if (fit) {
        QFontMetrics metrics(state_->FontOf(*state_->FindDc(dc)));
        QString shown = QString::fromStdU16String(text);
        int count = 0;
        while (count < shown.size() && metrics.horizontalAdvance(shown.left(count + 1)) <= maxExtent) ++count;
        *fit = count;
    }
    return true;
}

bool GdiObjects::FillRect(HDC dc, const RECT& rect, HBRUSH brush) {
    Dc* d = state_->FindDc(dc);
    Object* b = state_->Find(brush, Kind::Brush);
    if (!d || !b) return false;
    if (b->colour == CLR_NONE) return true;
    QImage target = Wrap(*state_->Surface(*d));
    QPainter painter(&target);
    painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), Colour(b->colour));
    return true;
}

bool GdiObjects::DrawEdge(HDC dc, RECT* rect, UINT edge, UINT sides) {
    Dc* d = state_->FindDc(dc);
    if (!d || !rect) return false;
    QImage target = Wrap(*state_->Surface(*d));
    QPainter painter(&target);
    QColor light(0xFF, 0xFF, 0xFF), shadow(0x80, 0x80, 0x80), dark(0x40, 0x40, 0x40), face(0xE0, 0xE0, 0xE0);
    QRect r(rect->left, rect->top, rect->right - rect->left - 1, rect->bottom - rect->top - 1);
    // Only the sides asked for: etched lines above and below a band are
    // two sides of one rectangle.
    auto ring = [&](QRect box, QColor topLeft, QColor bottomRight) {
        painter.setPen(topLeft);
        if (sides & BF_TOP) painter.drawLine(box.topLeft(), box.topRight());
        if (sides & BF_LEFT) painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(bottomRight);
        if (sides & BF_BOTTOM) painter.drawLine(box.bottomLeft(), box.bottomRight());
        if (sides & BF_RIGHT) painter.drawLine(box.topRight(), box.bottomRight());
    };
    if (edge & BDR_RAISEDOUTER) ring(r, face, dark);
    if (edge & BDR_SUNKENOUTER) ring(r, shadow, light);
    if (edge & BDR_RAISEDINNER) ring(r.adjusted(1, 1, -1, -1), light, shadow);
    if (edge & BDR_SUNKENINNER) ring(r.adjusted(1, 1, -1, -1), dark, face);
    return true;
}

// DI_IMAGE without DI_MASK draws the icon's pixels as a square, its
// transparent ones in black, as the platform does.
bool GdiObjects::DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT flags) {
    Dc* d = state_->FindDc(dc);
    Object* i = state_->Find(icon, Kind::Icon);
    if (!d || !i || !(flags & DI_IMAGE)) return false;
    QImage target = Wrap(*state_->Surface(*d));
    QPainter painter(&target);
    QImage picture = Copy(*i->picture);
    if (!(flags & DI_MASK)) {
        QImage opaque(picture.size(), QImage::Format_ARGB32);
        opaque.fill(Qt::black);
        QPainter(&opaque).drawImage(0, 0, picture);
        picture = opaque;
    }
    int w = width > 0 ? width : picture.width(), h = height > 0 ? height : picture.height();
    painter.drawImage(QRect(x, y, w, h), picture);
    return true;
}

bool GdiObjects::BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD) {
    Dc* d = state_->FindDc(dc);
    Dc* s = state_->FindDc(source);
    if (!d || !s) return false;
    QImage from = Copy(state_->Shown(*s));
    QImage target = Wrap(*state_->Surface(*d));
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), from, QRect(sourceX, sourceY, width, height));
    return true;
}

HIMAGELIST GdiObjects::ImageList_Create(int width, int height, UINT flags, int, int) {
    if (width <= 0 || height <= 0 || width > kLargestImageSide || height > kLargestImageSide) return 0;
    state_->nextList += 4;
    state_->lists[state_->nextList] = List{width, height, (flags & ILC_MASK) != 0, {}};
    return state_->nextList;
}

int GdiObjects::ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
    auto found = state_->lists.find(list);
    Object* b = state_->Find(bitmap, Kind::Bitmap);
    if (found == state_->lists.end() || !b) return -1;
    List& l = found->second;
    const Image& strip = *b->picture;
    int count = strip.width / l.width;
    if (count <= 0 || strip.height < l.height) return -1;
    std::uint32_t key = 0xFF000000u | (mask & 0xFF) << 16 | (mask & 0xFF00) | ((mask >> 16) & 0xFF);
    int first = static_cast<int>(l.images.size());
    for (int k = 0; k < count; ++k) {
        Image image = Blank(l.width, l.height);
        for (int y = 0; y < l.height; ++y) {
            for (int x = 0; x < l.width; ++x) {
                std::uint32_t pixel = strip.At(k * l.width + x, y);
                image.pixels[static_cast<std::size_t>(y) * l.width + x] = l.masked && pixel == key ? 0 : pixel;
            }
        }
        l.images.push_back(std::move(image));
    }
    return first;
}

bool GdiObjects::ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

bool GdiObjects::ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height,
                                  COLORREF background, COLORREF, UINT style) {
    auto found = state_->lists.find(list);
    Dc* d = state_->FindDc(dc);
    if (found == state_->lists.end() || !d || index < 0 || index >= static_cast<int>(found->second.images.size())) {
        return false;
    }
    const List& l = found->second;
    QRect part(0, 0, width > 0 ? std::min(width, l.width) : l.width, height > 0 ? std::min(height, l.height) : l.height);
    QImage target = Wrap(*state_->Surface(*d));
    QPainter painter(&target);
    // The masked pixels were made transparent when the image was added.
    bool fill = !(style & ILD_TRANSPARENT) && background != CLR_NONE && background != CLR_DEFAULT;
    if (fill) painter.fillRect(part.translated(x, y), Colour(background));
    painter.drawImage(QPoint(x, y), Copy(l.images[index]), part);
    return true;
}

int GdiObjects::ImageList_GetImageCount(HIMAGELIST list) {
    auto found = state_->lists.find(list);
    return found == state_->lists.end() ? 0 : static_cast<int>(found->second.images.size());
}

bool GdiObjects::ImageList_Destroy(HIMAGELIST list) { return state_->lists.erase(list) > 0; }
