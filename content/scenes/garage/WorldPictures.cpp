// The world chooser's pictures, drawn from the worlds themselves: each
// world's ground is generated from its own seed (as the world scene does)
// and painted top-down, north up, 256 × 256 pixels over the whole field —
// the sea and the lowland open to it, beaches, water standing in hollows,
// the land's cover by height and steepness, shaded by its relief from the
// north-west, and the roads and paved yards laid on it. A picture is made
// once per process, when the chooser is first built. No renderer is needed.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/garage/GarageBuild.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/Worlds.h"

namespace content::garagescene {

namespace {

using engine::Color;
using worlds::Landscape;

constexpr int kSize = 256;

struct Palette {
    bool hasSea = false;
    float seaLevel = 0.0f;    // (m) below: sea, where the lowland is open to the edge
    float waterLevel = 0.0f;  // (m) hollows below it not open to the edge hold water
    Color deep, shallow, beach, water;
    Color low, mid, high, rock;  // the cover from low ground up, and steep ground
    float midHeight = 6.0f, highHeight = 14.0f;  // (m) where the cover changes
    float rockSlope = 30.0f;                     // (degrees)
    Color road, roadEdge, yard;
};

Palette islandPalette() {
    Palette p;
    p.hasSea = true;
    p.seaLevel = worlds::kDemoSeaLevel;
    p.waterLevel = worlds::kDemoLakeLevel;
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

Palette desertPalette() {
    Palette p;
    p.waterLevel = worlds::kDesertOasisLevel;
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

Color mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Color shade(const Color& c, float f) { return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), 1.0f}; }

class Painter {
public:
    Painter(const Landscape& land, const Palette& palette) : m_land(land), m_palette(palette) {
        m_half = land.half();
        m_metresPerPixel = 2.0f * m_half / static_cast<float>(kSize);
        m_height.resize(kSize * kSize);
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                const engine::Vec2 w = world(px, py);
                m_height[index(px, py)] = land.height(w.x, w.y);
            }
    }

    std::shared_ptr<engine::Texture> paint(const std::string& name) {
        const std::vector<bool> open = openToEdge(m_palette.hasSea ? m_palette.waterLevel : -1e9f);
        m_colour.assign(kSize * kSize, Color{});
        const engine::Vec3 sun = glm::normalize(engine::Vec3(-1.0f, 1.6f, 1.0f));  // from the north-west, high
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                const float h = m_height[index(px, py)];
                const size_t i = index(px, py);
                Color c;
                if (open[i] && h < m_palette.seaLevel) {
                    c = mix(m_palette.shallow, m_palette.deep, (m_palette.seaLevel - h) / 6.0f);
                } else if (open[i]) {
                    c = m_palette.beach;
                } else if (h < m_palette.waterLevel) {
                    c = m_palette.water;
                } else {
                    c = cover(px, py, h);
                    if (h < m_palette.waterLevel + 0.8f) c = mix(m_palette.beach, c, (h - m_palette.waterLevel) / 0.8f);
                    c = shade(c, 0.72f + 0.42f * std::max(0.0f, glm::dot(normal(px, py), sun)));
                }
                m_colour[i] = c;
            }
        for (const worlds::Yard& y : m_land.yards())
            if (y.paved) fillYard(y);
        for (const worlds::Road& r : m_land.roads()) strokeRoad(r, r.width * 0.5f + 1.5f, m_palette.roadEdge);
        for (const worlds::Road& r : m_land.roads()) strokeRoad(r, r.width * 0.5f, m_palette.road);

        auto texture = std::make_shared<engine::Texture>(name, kSize, kSize);
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) texture->setPixel(px, kSize - 1 - py, m_colour[index(px, py)]);
        return texture;
    }

private:
    static size_t index(int px, int py) { return static_cast<size_t>(py) * kSize + static_cast<size_t>(px); }
    // The world point (x east, z north) at the middle of a pixel; row 0 is the north edge.
    engine::Vec2 world(float px, float py) const {
        return {-m_half + (px + 0.5f) * m_metresPerPixel, m_half - (py + 0.5f) * m_metresPerPixel};
    }
    engine::Vec2 world(int px, int py) const { return world(static_cast<float>(px), static_cast<float>(py)); }
    engine::Vec2 pixel(engine::Vec2 w) const { return {(w.x + m_half) / m_metresPerPixel, (m_half - w.y) / m_metresPerPixel}; }

    float heightAt(int px, int py) const {
        return m_height[index(std::clamp(px, 0, kSize - 1), std::clamp(py, 0, kSize - 1))];
    }
    engine::Vec3 normal(int px, int py) const {
        const float dx = (heightAt(px + 1, py) - heightAt(px - 1, py)) / (2.0f * m_metresPerPixel);
        const float dn = (heightAt(px, py - 1) - heightAt(px, py + 1)) / (2.0f * m_metresPerPixel);  // northwards
        return glm::normalize(engine::Vec3(-dx, 1.0f, -dn));
    }
    Color cover(int px, int py, float h) const {
        const Palette& p = m_palette;
        Color c = h < p.midHeight ? mix(p.low, p.mid, h / p.midHeight)
                                  : mix(p.mid, p.high, (h - p.midHeight) / (p.highHeight - p.midHeight));
        const engine::Vec3 n = normal(px, py);
        const float slope = glm::degrees(std::acos(std::clamp(n.y, -1.0f, 1.0f)));
        return mix(c, p.rock, (slope - p.rockSlope) / 10.0f);
    }

    // The pixels below level that are joined to the picture's edge through pixels below it.
    std::vector<bool> openToEdge(float level) const {
        std::vector<bool> open(kSize * kSize, false);
        std::vector<int> todo;
        const auto push = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= kSize || py >= kSize) return;
            const size_t i = index(px, py);
            if (open[i] || m_height[i] >= level) return;
            open[i] = true;
            todo.push_back(py * kSize + px);
        };
        for (int k = 0; k < kSize; ++k) {
            push(k, 0);
            push(k, kSize - 1);
            push(0, k);
            push(kSize - 1, k);
        }
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            const int px = at % kSize, py = at / kSize;
            push(px + 1, py);
            push(px - 1, py);
            push(px, py + 1);
            push(px, py - 1);
        }
        return open;
    }

    void disc(engine::Vec2 centre, float radius, const Color& c) {
        const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius)));
        const int x1 = std::min(kSize - 1, static_cast<int>(std::ceil(centre.x + radius)));
        const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius)));
        const int y1 = std::min(kSize - 1, static_cast<int>(std::ceil(centre.y + radius)));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const engine::Vec2 d = engine::Vec2(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f) - centre;
                if (glm::dot(d, d) <= radius * radius) m_colour[index(px, py)] = c;
            }
    }

    void strokeRoad(const worlds::Road& road, float halfWidth, const Color& c) {
        const float r = std::max(halfWidth / m_metresPerPixel, 0.7f);
        for (const engine::Vec3& p : road.centre) disc(pixel({p.x, p.z}), r, c);
    }

    void fillYard(const worlds::Yard& y) {
        // Every pixel whose middle lies inside the yard's own rectangle.
        const float a = glm::radians(y.yaw);
        const engine::Vec2 along{std::sin(a), std::cos(a)}, across{std::cos(a), -std::sin(a)};
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                const engine::Vec2 d = world(px, py) - y.centre;
                if (std::abs(glm::dot(d, across)) <= y.halfSize.x && std::abs(glm::dot(d, along)) <= y.halfSize.y)
                    m_colour[index(px, py)] = m_palette.yard;
            }
    }

    const Landscape& m_land;
    const Palette& m_palette;
    float m_half = 0.0f;
    float m_metresPerPixel = 1.0f;
    std::vector<float> m_height;
    std::vector<Color> m_colour;
};

engine::SpriteRef draw(const std::string& world) {
    std::unique_ptr<Landscape> land;
    Palette palette;
    if (world == "demo") {
        land = worlds::demoLandscape(worlds::kDemoSeed);
        palette = islandPalette();
    } else if (world == "desert") {
        land = worlds::desertLandscape(worlds::kDesertSeed);
        palette = desertPalette();
    } else {
        return nullptr;
    }
    Painter painter(*land, palette);
    const std::string name = "WorldPicture_" + world;
    return engine::makeSprite(name, painter.paint(name));
}

}  // namespace

engine::SpriteRef worldPicture(const std::string& world) {
    static std::map<std::string, engine::SpriteRef, std::less<>> made;
    auto it = made.find(world);
    if (it == made.end()) it = made.emplace(world, draw(world)).first;
    return it->second;
}

}  // namespace content::garagescene
