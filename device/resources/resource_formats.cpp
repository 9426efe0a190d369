#include "device/resources/resource_formats.h"

#include <cstdlib>

#include "platform/byte_reader.h"

using namespace platform;

std::optional<std::u16string> FindString(const ResourceImage& image, UINT id, WORD language) {
    if (id > 0xFFFF) return std::nullopt;
    const ResourceEntry* block = image.Find(RT_STRING, static_cast<WORD>(id / 16 + 1), language);
    if (!block) return std::nullopt;
    ByteReader in(block->data);
    for (UINT index = 0; index < 16; ++index) {
        WORD length = in.U16();
        auto chars = in.Bytes(static_cast<std::size_t>(length) * 2);
        if (!in.Ok()) return std::nullopt;
        if (index == id % 16) {
            if (length == 0) return std::nullopt;
            std::u16string text(length, u'\0');
            for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(chars[2 * i] | chars[2 * i + 1] << 8);
            return text;
        }
    }
    return std::nullopt;
}

namespace {

constexpr int kDeepestMenu = 8;

bool DecodeMenuItems(ByteReader& in, int depth, std::vector<MenuItem>* items) {
    if (depth > kDeepestMenu) return false;
    for (;;) {
        MenuItem item;
        item.flags = in.U16();
        if (!(item.flags & kMenuPopup)) item.command = in.U16();
        item.text = in.String();
        if (!in.Ok()) return false;
        item.separator = !(item.flags & kMenuPopup) && item.command == 0 && item.text.empty();
        if ((item.flags & kMenuPopup) && !DecodeMenuItems(in, depth + 1, &item.items)) return false;
        bool last = item.flags & kMenuEnd;
        items->push_back(std::move(item));
        if (last) return true;
    }
}

std::uint32_t Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

// Value of the bits of `mask`, scaled to 0..255.
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    std::uint32_t top = mask >> shift;
    return static_cast<std::uint8_t>(((value & mask) >> shift) * 255u / top);
}

struct DibHeader {
    int width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = 0, colours = 0;
    std::uint32_t masks[3] = {0, 0, 0};
};

constexpr std::uint32_t kRgb = 0, kBitFields = 3;

// Decodes `rows` rows of the pixel array that starts at `pixelsAt`.
std::optional<Image> DecodePixels(std::span<const std::uint8_t> bytes, const DibHeader& h,
                                  const std::vector<std::uint32_t>& palette, std::size_t pixelsAt, int rows) {
    std::size_t stride = (static_cast<std::size_t>(h.width) * h.bits + 31) / 32 * 4;
    if (pixelsAt > bytes.size() || stride * rows > bytes.size() - pixelsAt) return std::nullopt;
    Image image;
    image.width = h.width;
    image.height = rows;
    image.pixels.resize(static_cast<std::size_t>(h.width) * rows);
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* line = bytes.data() + pixelsAt + stride * row;
        int y = h.topDown ? row : rows - 1 - row;
        for (int x = 0; x < h.width; ++x) {
            std::uint32_t pixel = 0;
            switch (h.bits) {
                case 1: case 4: case 8: {
                    std::size_t bit = static_cast<std::size_t>(x) * h.bits;
                    std::uint32_t index = (line[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
                    pixel = index < palette.size() ? palette[index] : Opaque(0, 0, 0);
                    break;
                }
                case 16: {
                    std::uint32_t v = line[2 * x] | line[2 * x + 1] << 8;
                    pixel = Opaque(Channel(v, h.masks[0]), Channel(v, h.masks[1]), Channel(v, h.masks[2]));
                    break;
                }
                case 24:
                    pixel = Opaque(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
                    break;
                case 32: {
                    const std::uint8_t* p = line + 4 * x;
                    std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
                    // The fourth byte is kept: icons use it as transparency.
                    pixel = h.compression == kBitFields
                                ? Opaque(Channel(v, h.masks[0]), Channel(v, h.masks[1]), Channel(v, h.masks[2]))
                                : (v & 0x00FFFFFFu) | static_cast<std::uint32_t>(p[3]) << 24;
                    break;
                }
            }
            image.pixels[static_cast<std::size_t>(y) * h.width + x] = pixel;
        }
    }
    return image;
}

// Reads the header and palette. Sides up to twice the largest picture pass
// here, since an icon member's height counts its picture and its mask.
bool ReadDibHeader(ByteReader& in, DibHeader* h, std::vector<std::uint32_t>* palette) {
    std::uint32_t size = in.U32();
    std::int32_t width = in.I32(), height = in.I32();
    in.U16();
    h->bits = in.U16();
    h->compression = in.U32();
    in.Skip(12);
    h->colours = in.U32();
    in.U32();
    if (!in.Ok() || size < 40 || width <= 0 || height == 0 || height == INT32_MIN) return false;
    if (width > kLargestImageSide * 2 || std::abs(height) > kLargestImageSide * 2) return false;
    h->width = width;
    h->height = std::abs(height);
    h->topDown = height < 0;
    bool palettised = h->bits == 1 || h->bits == 4 || h->bits == 8;
    if (!palettised && h->bits != 16 && h->bits != 24 && h->bits != 32) return false;
    if (h->compression == kBitFields) {
        if (h->bits != 16 && h->bits != 32) return false;
        // The masks follow a 40-byte header, or are the next fields of a longer one.
        for (auto& mask : h->masks) mask = in.U32();
        if (size > 52) in.Skip(size - 52);
    } else if (h->compression == kRgb) {
        if (h->bits == 16) {
            h->masks[0] = 0x7C00;
            h->masks[1] = 0x03E0;
            h->masks[2] = 0x001F;
        }
        in.Skip(size - 40);
    } else {
        return false;
    }
    if (palettised) {
        std::uint32_t count = h->colours ? h->colours : 1u << h->bits;
        if (count > 256) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint8_t b = in.U8(), g = in.U8(), r = in.U8();
            in.U8();
            palette->push_back(Opaque(r, g, b));
        }
    }
    return in.Ok();
}

}  // namespace

std::optional<std::vector<MenuItem>> DecodeMenu(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    WORD version = in.U16();
    WORD offset = in.U16();
    if (!in.Ok() || version != 0) return std::nullopt;
    in.Skip(offset);
    std::vector<MenuItem> items;
    if (!DecodeMenuItems(in, 0, &items)) return std::nullopt;
    return items;
}

std::optional<Image> DecodeDib(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    DibHeader h;
    std::vector<std::uint32_t> palette;
    if (!ReadDibHeader(in, &h, &palette)) return std::nullopt;
    if (h.width > kLargestImageSide || h.height > kLargestImageSide) return std::nullopt;
    auto image = DecodePixels(bytes, h, palette, in.Position(), h.height);
    // A bitmap is drawn by copying: it has no transparency of its own.
    if (image) {
        for (auto& pixel : image->pixels) pixel |= 0xFF000000u;
    }
    return image;
}

std::optional<Image> DecodeBmpFile(std::span<const std::uint8_t> bytes) {
    // "BM", the file's size, two reserved words and the offset of the pixels,
    // which follow the header and palette in every file the device shows.
    constexpr std::size_t kFileHeader = 14;
    if (bytes.size() < kFileHeader || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    return DecodeDib(bytes.subspan(kFileHeader));
}

std::optional<Image> DecodeIcon(const ResourceImage& image, WORD groupId, int size) {
    const ResourceEntry* group = image.Find(RT_GROUP_ICON, groupId);
    if (!group) return std::nullopt;
    ByteReader in(group->data);
    in.U16();
    WORD kind = in.U16();
    WORD count = in.U16();
    if (!in.Ok() || kind != 1) return std::nullopt;
    WORD best = 0;
    int bestSide = 0;
    for (WORD i = 0; i < count; ++i) {
        int side = in.U8();
        in.Skip(11);
        WORD member = in.U16();
        if (!in.Ok()) return std::nullopt;
        if (side == 0) side = 256;
        bool better = best == 0 || (size <= 0 ? side > bestSide : std::abs(side - size) < std::abs(bestSide - size));
        if (better) {
            best = member;
            bestSide = side;
        }
    }
    const ResourceEntry* icon = best ? image.Find(RT_ICON, best) : nullptr;
    if (!icon) return std::nullopt;
    ByteReader header(icon->data);
    DibHeader h;
    std::vector<std::uint32_t> palette;
    if (!ReadDibHeader(header, &h, &palette) || h.topDown || h.height % 2) return std::nullopt;
    int rows = h.height / 2;
    if (h.width > kLargestImageSide || rows > kLargestImageSide) return std::nullopt;
    auto picture = DecodePixels(icon->data, h, palette, header.Position(), rows);
    if (!picture) return std::nullopt;
    bool hasAlpha = false;
    if (h.bits == 32) {
        for (auto pixel : picture->pixels) hasAlpha = hasAlpha || (pixel >> 24) != 0;
    }
    std::size_t pictureStride = (static_cast<std::size_t>(h.width) * h.bits + 31) / 32 * 4;
    std::size_t maskAt = header.Position() + pictureStride * rows;
    std::size_t maskStride = (static_cast<std::size_t>(h.width) + 31) / 32 * 4;
    bool haveMask = maskAt <= icon->data.size() && maskStride * rows <= icon->data.size() - maskAt;
    for (int row = 0; row < rows; ++row) {
        int y = rows - 1 - row;
        for (int x = 0; x < h.width; ++x) {
            std::uint32_t& pixel = picture->pixels[static_cast<std::size_t>(y) * h.width + x];
            if (hasAlpha) continue;
            bool clear = haveMask && (icon->data[maskAt + maskStride * row + x / 8] >> (7 - x % 8)) & 1;
            pixel = clear ? 0 : (pixel | 0xFF000000u);
        }
    }
    return picture;
}
