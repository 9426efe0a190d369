// A skin: a .bmp file in the program folder, decoded as the device's
// SHLoadDIBitmap decodes it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/resources/resource_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = DecodeBmpFile(std::span<const std::uint8_t>(data, size));
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 || image->width > kLargestImageSide ||
        image->height > kLargestImageSide ||
        image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) {
        __builtin_trap();  // a picture the device would draw past its end
    }
    // Bitmaps carry no transparency.
    for (std::uint32_t pixel : image->pixels) {
        if ((pixel >> 24) != 0xFF) __builtin_trap();
    }
    return 0;
}
