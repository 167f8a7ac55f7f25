/*
 * Reads and writes single pixels: a read outside the picture gives the nearest edge pixel, a write
 * there does nothing.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Texture::getPixel(int x, int y) const {
    if (width <= 0 || height <= 0) return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Four bytes a pixel: at width 4, pixel (1, 2) starts at byte 36.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return Color::rgba8(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    // Clamped first, so 1.5 stores 255; 0.5 rounds to 128.
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    rgba[i] = to8(c.r);
    rgba[i + 1] = to8(c.g);
    rgba[i + 2] = to8(c.b);
    rgba[i + 3] = to8(c.a);
    ++version;
}

}  // namespace engine
