// Bitmap files as the tests write them onto a device: the headers of a
// 24-bit bitmap of a claimed size, and whole files of one colour.
#pragma once

#include <cstdint>
#include <vector>

inline void AppendU32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

// The file and bitmap headers of a 24-bit bitmap claiming `width` x `height`.
inline std::vector<std::uint8_t> BmpHeader(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> file = {'B', 'M'};
    std::uint64_t pixels = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4 * static_cast<std::uint64_t>(height);
    AppendU32(file, static_cast<std::uint32_t>(54 + pixels));
    AppendU32(file, 0);
    AppendU32(file, 54);
    AppendU32(file, 40);
    AppendU32(file, static_cast<std::uint32_t>(width));
    AppendU32(file, static_cast<std::uint32_t>(height));
    file.insert(file.end(), {1, 0, 24, 0});
    for (int i = 0; i < 6; ++i) AppendU32(file, 0);
    return file;
}

// A whole bitmap of `width` x `height` pixels, every one of colour
// 0xRRGGBB.
inline std::vector<std::uint8_t> SolidBmp(std::int32_t width, std::int32_t height, std::uint32_t colour) {
    std::vector<std::uint8_t> file = BmpHeader(width, height);
    std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    for (std::int32_t y = 0; y < height; ++y) {
        std::size_t start = file.size();
        for (std::int32_t x = 0; x < width; ++x) {
            file.insert(file.end(), {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                     static_cast<std::uint8_t>(colour >> 16)});
        }
        file.resize(start + row, 0);
    }
    return file;
}
