#include "device/shell/today_background.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint32_t Mix(int r0, int g0, int b0, int r1, int g1, int b1, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](int a, int b) { return static_cast<std::uint32_t>(std::lround(a + (b - a) * t)); };
    return 0xFF000000u | channel(r0, r1) << 16 | channel(g0, g1) << 8 | channel(b0, b1);
}

}  // namespace

Image TodayBackground(int width, int height) {
    Image picture;
    picture.width = std::max(1, width);
    picture.height = std::max(1, height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        double down = static_cast<double>(y) / picture.height;
        for (int x = 0; x < picture.width; ++x) {
            // The band: a slanted stripe of lighter colour a fifth of the
            // screen wide, fading at its edges.
            double across = (x + y * 0.6) / (picture.width + picture.height * 0.6);
            double band = std::max(0.0, 1.0 - std::abs(across - 0.45) * 8.0);
            std::uint32_t sky = Mix(150, 190, 235, 245, 248, 252, down);
            int r = (sky >> 16) & 0xFF, g = (sky >> 8) & 0xFF, b = sky & 0xFF;
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = Mix(r, g, b, 255, 255, 255, band * 0.45);
        }
    }
    return picture;
}
