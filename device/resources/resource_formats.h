// Decoders of the resource formats the device shows: string tables, menu
// templates, bitmaps (device-independent bitmaps) and icons. Each checks
// every length against the resource's bytes; what does not decode is "not
// found" (an empty result), never a read past the end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/resources/resource_image.h"

// String `id`: entry id % 16 of the block id / 16 + 1.
std::optional<std::u16string> FindString(const ResourceImage& image, platform::UINT id,
                                         platform::WORD language = platform::kAnyLanguage);

struct MenuItem {
    std::u16string text;
    platform::WORD command = 0;
    platform::WORD flags = 0;  // MF_* of the template
    bool separator = false;
    std::vector<MenuItem> items;  // the popup's items
};
constexpr platform::WORD kMenuGrayed = 0x0001;
constexpr platform::WORD kMenuChecked = 0x0008;
constexpr platform::WORD kMenuPopup = 0x0010;
constexpr platform::WORD kMenuEnd = 0x0080;

// The top-level items of a standard menu template.
std::optional<std::vector<MenuItem>> DecodeMenu(std::span<const std::uint8_t> bytes);

// Pixels as 0xAARRGGBB, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A bitmap resource: a header (40 bytes or more), a palette for up to 8
// bits per pixel, the pixel rows. 1, 4, 8, 16, 24 and 32 bits, uncompressed
// or with bit fields.
std::optional<Image> DecodeDib(std::span<const std::uint8_t> bytes);
// A .bmp file (a skin): the 14-byte file header, "BM" first, then a bitmap
// as above.
std::optional<Image> DecodeBmpFile(std::span<const std::uint8_t> bytes);

// An icon from an icon group: the member nearest `size` pixels (0: the
// largest), with its mask applied as transparency.
std::optional<Image> DecodeIcon(const ResourceImage& image, platform::WORD groupId, int size);

// Largest picture the device accepts, in either direction.
constexpr int kLargestImageSide = 4096;
