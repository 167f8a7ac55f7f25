/*
 * Paints a landscape as a square map seen from above, north at the top. Painter first samples one
 * height per pixel, then paint colours sea, beach, lakes and shaded land from those heights, and
 * lays yards, trails, road edges and roads over them in that order, later layers covering earlier
 * ones. Pixel rows count from the north while world z grows northwards, so world and pixel convert
 * between the two. The palette functions supply the colours and levels that steer these choices.
 */
#include "content/worlds/WorldPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/worlds/Worlds.h"

namespace content::worlds {

namespace {

using engine::Color;

// The clamp is relied on: callers pass plain ratios that run below 0 and above 1.
Color mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Color shade(const Color& c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), 1.0f};
}

// Keeps references to the landscape and palette, so both must outlive it. The heights are sampled
// once on construction; m_colour is filled only by paint, and the drawing helpers need it sized
// first.
class Painter {
public:
    Painter(const Landscape& land, const PicturePalette& palette, int size)
        : m_land(land), m_palette(palette), m_size(size) {
        m_half = land.half();
        // A half side of 800 m in 400 pixels gives 4 m per pixel.
        m_metresPerPixel = 2.0f * m_half / static_cast<float>(m_size);
        m_height.resize(static_cast<size_t>(m_size) * static_cast<size_t>(m_size));
        for (int py = 0; py < m_size; ++py)
            for (int px = 0; px < m_size; ++px) {
                const engine::Vec2 w = world(px, py);
                m_height[index(px, py)] = land.height(w.x, w.y);
            }
    }

    std::shared_ptr<engine::Texture> paint(const std::string& name) {
        // Without a sea the level is so low that no pixel counts as open. With one, waterLevel
        // bounds the search, so it should not lie below seaLevel, or ground between the two would
        // be painted as land.
        const std::vector<bool> open = openToEdge(m_palette.hasSea ? m_palette.waterLevel : -1e9f);
        m_colour.assign(m_height.size(), Color{});
        const engine::Vec3 sun = glm::normalize(engine::Vec3(-1.0f, 1.6f, 1.0f));  // from the north-west, high
        for (int py = 0; py < m_size; ++py)
            for (int px = 0; px < m_size; ++px) {
                const float h = m_height[index(px, py)];
                const size_t i = index(px, py);
                Color c;
                // Open pixels are sea below seaLevel and beach between it and waterLevel; enclosed
                // ones below waterLevel are lakes. The sea reaches its deep colour 6 m down, so 3
                // m is an even mix.
                if (open[i] && h < m_palette.seaLevel) {
                    c = mix(m_palette.shallow, m_palette.deep, (m_palette.seaLevel - h) / 6.0f);
                } else if (open[i]) {
                    c = m_palette.beach;
                } else if (h < m_palette.waterLevel) {
                    c = m_palette.water;
                } else {
                    c = cover(px, py, h);
                    // Fades from beach to land cover over the first 0.8 m above the water: 0.4 m
                    // up is half of each.
                    if (h < m_palette.waterLevel + 0.8f) c = mix(m_palette.beach, c, (h - m_palette.waterLevel) / 0.8f);
                    // Slopes facing away from the sun fall to 0.72 and those facing it reach 1.14;
                    // level ground gets about 1.03.
                    c = shade(c, 0.72f + 0.42f * std::max(0.0f, glm::dot(normal(px, py), sun)));
                }
                m_colour[i] = c;
            }
        for (const Yard& y : m_land.yards())
            if (y.paved) fillYard(y);
        // A trail colour with zero alpha means unpaved ways are drawn like paved roads, edges
        // included. Otherwise they go first, under the paved ones.
        const bool trails = m_palette.trail.a > 0.0f;
        for (const Road& r : m_land.roads())
            if (trails && r.surface) strokeRoad(r, r.width * 0.5f, m_palette.trail);
        // All edges are laid before any road surface, so one road's edge never cuts across another
        // at a crossing.
        for (const Road& r : m_land.roads())
            if (!trails || !r.surface) strokeRoad(r, r.width * 0.5f + 1.5f, m_palette.roadEdge);
        for (const Road& r : m_land.roads())
            if (!trails || !r.surface) strokeRoad(r, r.width * 0.5f, m_palette.road);

        auto texture = std::make_shared<engine::Texture>(name, m_size, m_size);
        // The rows are flipped: row 0, the north edge, goes to the texture's last row.
        for (int py = 0; py < m_size; ++py)
            for (int px = 0; px < m_size; ++px) texture->setPixel(px, m_size - 1 - py, m_colour[index(px, py)]);
        return texture;
    }

private:
    size_t index(int px, int py) const {
        return static_cast<size_t>(py) * static_cast<size_t>(m_size) + static_cast<size_t>(px);
    }
    // The world point (x east, z north) at the middle of a pixel; row 0 is the north edge.
    engine::Vec2 world(float px, float py) const {
        // The half steps to the middle: at 4 m per pixel and a half side of 800 m, pixel (0, 0) is
        // (−798, 798).
        return {-m_half + (px + 0.5f) * m_metresPerPixel, m_half - (py + 0.5f) * m_metresPerPixel};
    }
    engine::Vec2 world(int px, int py) const { return world(static_cast<float>(px), static_cast<float>(py)); }
    engine::Vec2 pixel(engine::Vec2 w) const {
        // The inverse of world, but in continuous coordinates: a pixel's middle comes out at px +
        // 0.5, which disc allows for.
        return {(w.x + m_half) / m_metresPerPixel, (m_half - w.y) / m_metresPerPixel};
    }

    float heightAt(int px, int py) const {
        // Pixels beyond the border repeat the border's height, so normal can ask for neighbours
        // anywhere.
        return m_height[index(std::clamp(px, 0, m_size - 1), std::clamp(py, 0, m_size - 1))];
    }
    engine::Vec3 normal(int px, int py) const {
        const float dx = (heightAt(px + 1, py) - heightAt(px - 1, py)) / (2.0f * m_metresPerPixel);
        // The row above is further north, hence py − 1 minus py + 1.
        const float dn = (heightAt(px, py - 1) - heightAt(px, py + 1)) / (2.0f * m_metresPerPixel);  // northwards
        return glm::normalize(engine::Vec3(-dx, 1.0f, -dn));
    }
    Color cover(int px, int py, float h) const {
        const PicturePalette& p = m_palette;
        // Low blends into mid up to midHeight, then mid into high: with 5 and 12 m, 8.5 m is
        // halfway between mid and high. highHeight has to be above midHeight.
        Color c = h < p.midHeight ? mix(p.low, p.mid, h / p.midHeight)
                                  : mix(p.mid, p.high, (h - p.midHeight) / (p.highHeight - p.midHeight));
        const engine::Vec3 n = normal(px, py);
        // Rounding can push n.y just past 1, where acos gives NaN.
        const float slope = glm::degrees(std::acos(std::clamp(n.y, -1.0f, 1.0f)));
        // Rock fades in over 10 degrees: from a rockSlope of 28, 33 degrees is half rock and 38
        // all rock.
        return mix(c, p.rock, (slope - p.rockSlope) / 10.0f);
    }

    // The pixels below level that are joined to the picture's edge through pixels below it.
    std::vector<bool> openToEdge(float level) const {
        std::vector<bool> open(m_height.size(), false);
        std::vector<int> todo;
        const auto push = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= m_size || py >= m_size) return;
            const size_t i = index(px, py);
            if (open[i] || m_height[i] >= level) return;
            // Marked when pushed, not when popped, so a pixel enters the list at most once.
            open[i] = true;
            todo.push_back(py * m_size + px);
        };
        for (int k = 0; k < m_size; ++k) {
            push(k, 0);
            push(k, m_size - 1);
            push(0, k);
            push(m_size - 1, k);
        }
        // Spreads to the four direct neighbours; water touching only at a corner stays separate.
        // The explicit list avoids deep recursion on large pictures.
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            const int px = at % m_size, py = at / m_size;
            push(px + 1, py);
            push(px - 1, py);
            push(px, py + 1);
            push(px, py - 1);
        }
        return open;
    }

    void disc(engine::Vec2 centre, float radius, const Color& c) {
        // The bounds are cut to the picture; a disc wholly outside leaves an empty range and
        // paints nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius)));
        const int x1 = std::min(m_size - 1, static_cast<int>(std::ceil(centre.x + radius)));
        const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius)));
        const int y1 = std::min(m_size - 1, static_cast<int>(std::ceil(centre.y + radius)));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const engine::Vec2 d =
                    engine::Vec2(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f) - centre;
                if (glm::dot(d, d) <= radius * radius) m_colour[index(px, py)] = c;
            }
    }

    void strokeRoad(const Road& road, float halfWidth, const Color& c) {
        // At least 0.7 pixel, so that narrow roads do not vanish. At 8 m per pixel a 6 m road and
        // its edge both come to 0.7, and the road then hides its edge.
        const float r = std::max(halfWidth / m_metresPerPixel, 0.7f);
        // The line is a row of discs with nothing drawn between them, so it is unbroken only where
        // points lie close together for the radius.
        for (const engine::Vec3& p : road.centre) disc(pixel({p.x, p.z}), r, c);
    }

    void fillYard(const Yard& y) {
        // Every pixel whose middle lies inside the yard's own rectangle, looked for
        // within the circle round it.
        const float a = glm::radians(y.yaw);
        const engine::Vec2 along{std::sin(a), std::cos(a)}, across{std::cos(a), -std::sin(a)};
        const float reach = glm::length(y.halfSize) / m_metresPerPixel + 1.0f;
        const engine::Vec2 c = pixel(y.centre);
        const int x0 = std::max(0, static_cast<int>(c.x - reach));
        const int x1 = std::min(m_size - 1, static_cast<int>(c.x + reach));
        const int y0 = std::max(0, static_cast<int>(c.y - reach));
        const int y1 = std::min(m_size - 1, static_cast<int>(c.y + reach));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const engine::Vec2 d = world(px, py) - y.centre;
                // The offset is measured along the yard's own axes: halfSize.x across and
                // halfSize.y along, where a yaw of 90 points along to the east.
                if (std::abs(glm::dot(d, across)) <= y.halfSize.x && std::abs(glm::dot(d, along)) <= y.halfSize.y)
                    m_colour[index(px, py)] = m_palette.yard;
            }
    }

    const Landscape& m_land;
    const PicturePalette& m_palette;
    int m_size;
    float m_half = 0.0f;
    float m_metresPerPixel = 1.0f;
    // Both arrays hold one entry per pixel, row by row from the north, addressed through index.
    std::vector<float> m_height;
    std::vector<Color> m_colour;
};

}  // namespace

// The lake level also bounds the beach: ground open to the edge between the sea and lake levels is
// sand.
PicturePalette islandPicturePalette() {
    PicturePalette p;
    p.hasSea = true;
    p.seaLevel = kDemoSeaLevel;
    p.waterLevel = kDemoLakeLevel;
    p.deep = Color::rgba8(28, 78, 132);
    p.shallow = Color::rgba8(52, 124, 168);
    p.beach = Color::rgba8(206, 190, 138);
    p.water = Color::rgba8(46, 118, 150);
    p.low = Color::rgba8(100, 150, 72);
    p.mid = Color::rgba8(74, 126, 58);
    p.high = Color::rgba8(58, 98, 50);
    p.rock = Color::rgba8(128, 122, 110);
    p.midHeight = 5.0f;
    p.highHeight = 12.0f;
    p.road = Color::rgba8(66, 68, 72);
    p.roadEdge = Color::rgba8(214, 214, 204);
    p.yard = Color::rgba8(156, 152, 144);
    return p;
}

PicturePalette desertPicturePalette() {
    PicturePalette p;
    p.waterLevel = kDesertOasisLevel;
    // Same colour as the water, so depth would not show.
    p.deep = p.shallow = Color::rgba8(40, 120, 140);
    p.beach = Color::rgba8(120, 146, 74);  // the oasis's green rim
    p.water = Color::rgba8(40, 120, 140);
    p.low = Color::rgba8(226, 194, 136);
    p.mid = Color::rgba8(212, 174, 118);
    p.high = Color::rgba8(196, 150, 98);
    p.rock = Color::rgba8(170, 106, 70);
    p.midHeight = 12.0f;
    p.highHeight = 26.0f;
    p.rockSlope = 28.0f;
    p.road = Color::rgba8(88, 84, 80);
    p.roadEdge = Color::rgba8(232, 228, 214);
    p.yard = Color::rgba8(188, 172, 148);
    return p;
}

std::shared_ptr<engine::Texture> paintWorldPicture(const Landscape& land, const PicturePalette& palette, int size,
                                                   const std::string& name) {
    // At least one pixel, since Painter divides by the size.
    Painter painter(land, palette, std::max(size, 1));
    return painter.paint(name);
}

}  // namespace content::worlds
