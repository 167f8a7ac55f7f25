// Reading a drawn frame in the tests: pixels by screen position (origin
// top-left, as the UI lays out), colour comparisons with a tolerance, and
// saving the frame as a PNG next to the test program for a person to look at.
#pragma once

#include <stb_image_write.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/Texture.h"

namespace render_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int brightness() const { return (r + g + b) / 3; }
};

// The pixel at screen position (x, y), origin top-left.
inline Rgb at(const engine::Texture& t, float x, float y) {
    const int px = std::clamp(static_cast<int>(x), 0, t.width - 1);
    const int py = std::clamp(t.height - 1 - static_cast<int>(y), 0, t.height - 1);
    const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(t.width) + static_cast<size_t>(px)) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]};
}
inline Rgb at(const engine::Texture& t, engine::Vec2 p) { return at(t, p.x, p.y); }

inline Rgb rgb8(const engine::Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Distinct colours on a coarse grid: a blank or single-colour frame has one.
inline size_t distinctColors(const engine::Texture& t, int step = 16) {
    std::vector<int> seen;
    for (int y = 0; y < t.height; y += step) {
        for (int x = 0; x < t.width; x += step) {
            const Rgb c = at(t, static_cast<float>(x), static_cast<float>(y));
            const int key = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
    }
    return seen.size();
}

// Writes the frame top row first, as image files keep it.
inline void savePng(const engine::Texture& t, const std::string& name) {
    std::vector<unsigned char> flipped(t.rgba.size());
    const size_t row = static_cast<size_t>(t.width) * 4;
    for (int y = 0; y < t.height; ++y) {
        std::copy_n(&t.rgba[static_cast<size_t>(t.height - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
    }
    const std::string path = std::string(DW_RENDER_OUT) + "/" + name + ".png";
    stbi_write_png(path.c_str(), t.width, t.height, 4, flipped.data(), static_cast<int>(row));
}

}  // namespace render_test
