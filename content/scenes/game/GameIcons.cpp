// The driving scene's small pictures, drawn into textures once per process:
// the goods of the jobs, the hint line's drift and jump marks and the two
// currencies (48 × 48), the round shapes of the controls (128 × 128): the
// steering wheel, a ring and a disc, white so that an image's colour tints
// them; and the minimap's icons (48 × 48, each with a dark outline so that it
// reads over land, road and sea alike) and its rim (256 × 256).
#include <cmath>
#include <memory>

#include "content/scenes/game/GameSceneParts.h"

namespace content::gamescene {

namespace {

using engine::Color;

class Icon {
public:
    explicit Icon(const char* name, int side = 48)
        : kSide(side), m_texture(std::make_shared<engine::Texture>(name, side, side)) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) m_texture->setPixel(x, y, Color{0, 0, 0, 0});
    }
    // Pixels from the top-left, y down (the texture itself counts rows from the bottom).
    void rect(int x0, int y0, int x1, int y1, Color c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, c);
    }
    void disc(float cx, float cy, float r, Color c) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r) put(x, y, c);
    }
    void ring(float cx, float cy, float r0, float r1, Color c) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                if (d >= r0 && d <= r1) put(x, y, c);
            }
    }
    // A filled convex polygon given by its corners in order (either way round).
    void polygon(std::initializer_list<engine::Vec2> corners, Color c) {
        const std::vector<engine::Vec2> p(corners);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const engine::Vec2 q(x + 0.5f, y + 0.5f);
                bool left = true, right = true;  // on one side of every edge, whichever way round
                for (size_t i = 0; i < p.size(); ++i) {
                    const engine::Vec2 a = p[i], b = p[(i + 1) % p.size()];
                    const float side = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
                    left = left && side >= 0.0f;
                    right = right && side <= 0.0f;
                }
                if (left || right) put(x, y, c);
            }
    }
    engine::SpriteRef sprite() const { return engine::makeSprite(m_texture->name, m_texture); }

    const int kSide;

private:
    void put(int x, int y, Color c) {
        if (x >= 0 && y >= 0 && x < kSide && y < kSide) m_texture->setPixel(x, kSide - 1 - y, c);
    }
    std::shared_ptr<engine::Texture> m_texture;
};

const Color kWhite{1, 1, 1, 1};

engine::SpriteRef wheel() {
    Icon i("Control_Wheel", 128);
    i.ring(64, 64, 50, 62, kWhite);
    i.rect(14, 58, 114, 70, kWhite);   // the cross spoke
    i.rect(58, 64, 70, 114, kWhite);   // the lower spoke
    i.disc(64, 64, 18, kWhite);
    return i.sprite();
}

engine::SpriteRef ring() {
    Icon i("Control_Ring", 128);
    i.ring(64, 64, 52, 62, kWhite);
    return i.sprite();
}

engine::SpriteRef disc() {
    Icon i("Control_Disc", 128);
    i.disc(64, 64, 62, kWhite);
    return i.sprite();
}

engine::SpriteRef wood() {
    Icon i("Icon_Wood");
    const Color bark = Color::rgba8(120, 78, 40), cut = Color::rgba8(214, 170, 110);
    for (int k = 0; k < 3; ++k) {
        const int y = 10 + k * 11;
        i.rect(8, y, 40, y + 9, bark);
        i.disc(40, y + 4.5f, 4.5f, cut);
    }
    return i.sprite();
}

engine::SpriteRef barrel(const char* name, Color body) {
    Icon i(name);
    i.rect(12, 6, 36, 42, body);
    i.rect(10, 12, 38, 15, Color::rgba8(40, 40, 44));
    i.rect(10, 33, 38, 36, Color::rgba8(40, 40, 44));
    return i.sprite();
}

engine::SpriteRef box(const char* name, Color body, Color band) {
    Icon i(name);
    i.rect(7, 9, 41, 41, body);
    i.rect(7, 22, 41, 27, band);
    i.rect(21, 9, 26, 41, band);
    return i.sprite();
}

engine::SpriteRef drift() {
    Icon i("Icon_Drift");
    i.ring(30, 26, 9, 15, Color::rgba8(235, 240, 248));
    for (int k = 0; k < 3; ++k) i.rect(4, 14 + k * 9, 14, 17 + k * 9, Color::rgba8(245, 196, 64));
    return i.sprite();
}

engine::SpriteRef jump() {
    Icon i("Icon_Jump");
    i.polygon({{6, 40}, {30, 40}, {30, 26}}, Color::rgba8(200, 120, 40));
    i.polygon({{34, 6}, {44, 18}, {24, 18}}, Color::rgba8(245, 196, 64));
    i.rect(30, 18, 38, 30, Color::rgba8(245, 196, 64));
    return i.sprite();
}

engine::SpriteRef money() {
    Icon i("Icon_Money");
    i.disc(24, 24, 18, Color::rgba8(245, 196, 64));
    i.ring(24, 24, 13, 15, Color::rgba8(190, 140, 30));
    i.rect(22, 14, 26, 34, Color::rgba8(190, 140, 30));
    return i.sprite();
}

engine::SpriteRef diamond() {
    Icon i("Icon_Diamond");
    i.polygon({{24, 6}, {42, 20}, {24, 42}, {6, 20}}, Color::rgba8(110, 220, 240));
    i.polygon({{24, 6}, {32, 20}, {24, 42}, {16, 20}}, Color::rgba8(190, 245, 255));
    return i.sprite();
}

const Color kOutline = Color::rgba8(16, 20, 28);

// A round badge: a dark outline, the badge's colour, and what is drawn on it.
Icon badge(const char* name, Color fill) {
    Icon i(name);
    i.disc(24, 24, 21, kOutline);
    i.disc(24, 24, 18, fill);
    return i;
}

engine::SpriteRef mapDepot() {
    Icon i = badge("Minimap_Depot", Color::rgba8(245, 188, 40));
    // A crate.
    i.rect(14, 15, 34, 34, kOutline);
    i.rect(16, 17, 32, 32, Color::rgba8(255, 244, 214));
    i.rect(16, 23, 32, 26, kOutline);
    return i.sprite();
}

engine::SpriteRef mapRepair() {
    Icon i = badge("Minimap_Repair", Color::rgba8(60, 190, 100));
    // A cross.
    i.rect(21, 11, 27, 37, kWhite);
    i.rect(11, 21, 37, 27, kWhite);
    return i.sprite();
}

engine::SpriteRef mapGate() {
    Icon i = badge("Minimap_Gate", Color::rgba8(70, 150, 235));
    // An arch: two pillars and a beam.
    i.rect(13, 13, 35, 18, kWhite);
    i.rect(13, 13, 18, 36, kWhite);
    i.rect(30, 13, 35, 36, kWhite);
    return i.sprite();
}

engine::SpriteRef mapGoal() {
    Icon i("Minimap_Goal");
    // A target: red rings round a white centre.
    i.disc(24, 24, 23, kOutline);
    i.disc(24, 24, 20, Color::rgba8(235, 60, 50));
    i.disc(24, 24, 14, kWhite);
    i.disc(24, 24, 9, Color::rgba8(235, 60, 50));
    i.disc(24, 24, 4, kWhite);
    return i.sprite();
}

engine::SpriteRef mapCar() {
    Icon i("Minimap_Car");
    // An arrowhead pointing up, outlined; each half is drawn on its own (the notch makes the whole concave).
    i.polygon({{24, 2}, {45, 45}, {24, 35}}, kOutline);
    i.polygon({{24, 2}, {24, 35}, {3, 45}}, kOutline);
    i.polygon({{24, 9}, {39, 39}, {24, 31}}, kWhite);
    i.polygon({{24, 9}, {24, 31}, {9, 39}}, kWhite);
    return i.sprite();
}

engine::SpriteRef mapRim() {
    Icon i("Minimap_Rim", 256);
    i.ring(128, 128, 117, 128, Color::rgba8(24, 30, 40, 235));
    i.ring(128, 128, 115, 117, Color::rgba8(235, 240, 248, 200));
    return i.sprite();
}

}  // namespace

MinimapIcons minimapIcons() {
    static const MinimapIcons icons{mapDepot(), mapRepair(), mapGate(), mapGoal(), mapCar(), mapRim()};
    return icons;
}

std::vector<engine::SpriteRef> itemIcons() {
    static const std::vector<engine::SpriteRef> icons{
        wood(),
        barrel("Icon_Barrel1", Color::rgba8(200, 60, 50)),
        barrel("Icon_Barrel2", Color::rgba8(60, 110, 200)),
        box("Icon_Box1", Color::rgba8(200, 160, 100), Color::rgba8(150, 110, 60)),
        box("Icon_Box2", Color::rgba8(70, 130, 80), Color::rgba8(230, 200, 80)),
    };
    return icons;
}

std::vector<engine::SpriteRef> hintIcons() {
    static const std::vector<engine::SpriteRef> icons{drift(), jump()};
    return icons;
}

engine::SpriteRef wheelSprite() {
    static const engine::SpriteRef sprite = wheel();
    return sprite;
}

engine::SpriteRef ringSprite() {
    static const engine::SpriteRef sprite = ring();
    return sprite;
}

engine::SpriteRef discSprite() {
    static const engine::SpriteRef sprite = disc();
    return sprite;
}

std::vector<engine::SpriteRef> currencyIcons() {
    static const std::vector<engine::SpriteRef> icons{money(), diamond()};
    return icons;
}

}  // namespace content::gamescene
