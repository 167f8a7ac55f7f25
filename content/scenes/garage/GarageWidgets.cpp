// The garage's pressable things and its small pictures. Buttons run a click
// action (the menu shell's page switches and carousel steps); controls
// report into the touch registry under their object's name (the world
// chooser's arrows, start and back, the orbit area). The pictures are white
// on transparent, 64 × 64, drawn once per process, so that an image's
// colour tints them; the menu pages' icons are templates made of them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "content/Layers.h"
#include "content/scenes/garage/GarageBuild.h"
#include "content/ui/UiBuilder.h"
#include "game/driving/ClickableItem.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content::garagescene {

// The label is always in kText; a caller chooses only the pad's colour. The arrow, icon and tile
// buttons pass an empty label and hang their own picture or text on the returned object as
// children.
engine::SceneObject& makeButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                std::function<void()> onClick, float fontSize, engine::Color color) {
    return makeClickButton(parent, name, at, position, size, label, std::move(onClick), fontSize, color, kText);
}

// Unlike makeButton it takes no click action: what a press means goes by the object's name and the
// type passed through here.
engine::SceneObject& makeControl(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                 engine::Vec2 position, engine::Vec2 size, const std::string& label, float fontSize,
                                 engine::Color color, game::Enums::Type type) {
    return makeTouchControl(parent, name, at, position, size, label, fontSize, color, kText, type, 1.06f);
}

namespace {

using engine::Color;
using engine::Vec2;

// The shapes below are given in plain pixels for this side, so changing it would shift or crop the
// pictures, not scale them.
constexpr int kSide = 64;
const Color kWhite{1, 1, 1, 1};
const Color kClear{0, 0, 0, 0};

// A 64 × 64 picture painted shape by shape, in pixels from the top-left, y down.
class Picture {
public:
    // Starts from full transparency because fill writes only the pixels inside a shape; whatever
    // no shape covers stays clear.
    explicit Picture(const char* name) : m_texture(std::make_shared<engine::Texture>(name, kSide, kSide)) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) m_texture->setPixel(x, y, kClear);
    }
    template <typename Inside>
    void fill(Inside inside, Color c = kWhite) {
        // Each pixel is tested at its centre, so pixel 0 is asked about 0.5. The row is flipped on
        // writing: y = 0, the top of the picture, lands in texture row 63. Colours replace what
        // was there and do not blend, so a later shape wins and kClear cuts a hole.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (inside(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)))
                    m_texture->setPixel(x, kSide - 1 - y, c);
    }
    void rect(float x0, float y0, float x1, float y1, Color c = kWhite) {
        // The far edges are left out, so rectangles sharing an edge neither overlap nor leave a
        // gap: x from 8 to 56 paints columns 8 to 55.
        fill([=](Vec2 p) { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }, c);
    }
    void disc(Vec2 centre, float r, Color c = kWhite) {
        fill([=](Vec2 p) { return glm::distance(p, centre) <= r; }, c);
    }
    void ring(Vec2 centre, float r0, float r1, Color c = kWhite) {
        fill([=](Vec2 p) {
            const float d = glm::distance(p, centre);
            return d >= r0 && d <= r1;
        }, c);
    }
    // A convex polygon, corners in order either way round.
    void polygon(std::vector<Vec2> corners, Color c = kWhite) {
        // The cross product's sign tells which side of each edge the point is on; a point inside
        // has the same side for all of them, and either sign will do since the corners may run
        // either way. For the right arrow, (30, 32) gives 396, 396 and 440, so it is inside. A
        // dented outline would lose part of its area.
        fill([corners](Vec2 q) {
            bool left = true, right = true;
            for (size_t i = 0; i < corners.size(); ++i) {
                const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
                const float side = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
                left = left && side >= 0.0f;
                right = right && side <= 0.0f;
            }
            return left || right;
        }, c);
    }
    engine::SpriteRef sprite() const { return engine::makeSprite(m_texture->name, m_texture); }

private:
    std::shared_ptr<engine::Texture> m_texture;
};

engine::SpriteRef makeArrow(bool right) {
    Picture p(right ? "Garage_ArrowRight" : "Garage_ArrowLeft");
    // The two arrows mirror each other about x = 32: 64 - 48 = 16 for the tip and 64 - 20 = 44 for
    // the back.
    const float tip = right ? 48.0f : 16.0f, back = right ? 20.0f : 44.0f;
    p.polygon({{back, 10}, {tip, 32}, {back, 54}});
    return p.sprite();
}

engine::SpriteRef makeCoin() {
    Picture p("Garage_Coin");
    p.disc({32, 32}, 27);
    // Ring and bar come after the disc and replace its white with a fainter alpha, which keeps
    // them visible under any tint. Drawn first, they would be covered.
    p.ring({32, 32}, 19, 21.5f, Color{1, 1, 1, 0.45f});
    p.rect(29, 20, 35, 44, Color{1, 1, 1, 0.45f});
    return p.sprite();
}

engine::SpriteRef makeDiamond() {
    Picture p("Garage_Diamond");
    p.polygon({{14, 24}, {22, 12}, {42, 12}, {50, 24}, {32, 54}});
    p.polygon({{14, 24}, {50, 24}, {48, 27}, {16, 27}}, Color{1, 1, 1, 0.5f});
    return p.sprite();
}

engine::SpriteRef makeGear() {
    Picture p("Garage_Gear");
    const Vec2 c{32, 32};
    p.fill([c](Vec2 q) {
        const Vec2 d = q - c;
        const float r = glm::length(d);
        // The hub is simply left unpainted, so it needs no kClear pass.
        if (r < 9.0f) return false;
        if (r <= 20.0f) return true;
        // Eight teeth round the rim.
        const float a = std::atan2(d.y, d.x);
        // The cosine peaks every 45 degrees, which makes the eight teeth. It exceeds 0.35 within
        // about 8.7 degrees of a peak, so a tooth is some 17 degrees wide; a higher threshold
        // narrows it.
        const float tooth = std::cos(a * 8.0f);
        return r <= 27.0f && tooth > 0.35f;
    });
    return p.sprite();
}

engine::SpriteRef makeScreen() {
    Picture p("Garage_Screen");
    p.rect(8, 12, 56, 44);
    // Cuts the white block down to a frame 5 pixels thick, so it has to follow the block.
    p.rect(13, 17, 51, 39, kClear);
    p.rect(28, 44, 36, 50);
    p.rect(20, 50, 44, 54);
    return p.sprite();
}

engine::SpriteRef makeGarage() {
    Picture p("Garage_Door");
    p.polygon({{6, 26}, {32, 8}, {58, 26}});
    p.rect(10, 26, 54, 56);
    // Four slots, 3 pixels high and 3 apart: the first spans y 31 to 34, the last 49 to 52, inside
    // the wall that ends at 56.
    for (int k = 0; k < 4; ++k) p.rect(16, 31.0f + k * 6.0f, 48, 34.0f + k * 6.0f, kClear);
    return p.sprite();
}

engine::SpriteRef makeWrench() {
    Picture p("Garage_Wrench");
    // A handle from the lower left to the upper right, an open jaw at its top.
    const Vec2 a{14, 50}, b{42, 22};
    p.fill([a, b](Vec2 q) {
        const Vec2 ab = b - a;
        // The nearest point on the handle's middle line, held between its ends; without the clamp
        // the handle would run on across the picture. Distance to that point also rounds the ends.
        const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::distance(q, a + ab * t) <= 5.0f;
    });
    p.disc({44, 20}, 12);
    // The jaw and its hole are cut last, as they must go through both the head and the handle's
    // end beneath it.
    p.polygon({{44, 20}, {52, 4}, {62, 14}}, kClear);
    p.disc({44, 20}, 4, kClear);
    return p.sprite();
}

engine::SpriteRef makeGames() {
    Picture p("Garage_Games");
    // Four tiles, the top right one turned a little, as a shelf of titles.
    p.rect(8, 8, 28, 28);
    // A square of about 17 pixels a side; rect only paints upright shapes, so the tilt needs a
    // polygon.
    p.polygon({{38, 12}, {54, 6}, {60, 22}, {44, 28}});
    p.rect(8, 36, 28, 56);
    p.rect(36, 36, 56, 56);
    return p.sprite();
}

template <engine::SpriteRef (*Make)()>
engine::SpriteRef once() {
    // Each Make function gets its own instance of this template and so its own static: the picture
    // is painted on the first call, and later calls return the same sprite.
    static const engine::SpriteRef s = Make();
    return s;
}

// once takes a function without arguments, so each direction needs its own wrapper, and with it
// its own stored sprite.
engine::SpriteRef leftArrow() { return makeArrow(false); }
engine::SpriteRef rightArrow() { return makeArrow(true); }

// A page icon: a 44 × 44 picture in the accent colour.
void addIconTemplate(const char* path, engine::SpriteRef (*sprite)()) {
    // Makes a repeated registration harmless: the template already under this path stays.
    if (engine::Templates::has(path)) return;
    engine::Templates::add(path, [sprite](engine::SceneObject& root) {
        root.setLayer(kLayerUI);
        auto& rt = root.addComponent<engine::RectTransform>();
        // No size is set here; the icon takes its parent's, and preserveAspect below keeps the
        // square picture undistorted if that parent is not square.
        rt.stretch();
        auto& image = root.addComponent<engine::UiImage>();
        image.sprite = sprite();
        image.color = kAccent;
        image.preserveAspect = true;
        image.raycastTarget = false;
    });
}

}  // namespace

engine::SpriteRef arrowSprite(bool right) { return right ? once<rightArrow>() : once<leftArrow>(); }
engine::SpriteRef coinSprite() { return once<makeCoin>(); }
engine::SpriteRef diamondSprite() { return once<makeDiamond>(); }
engine::SpriteRef gearSprite() { return once<makeGear>(); }
engine::SpriteRef screenSprite() { return once<makeScreen>(); }
engine::SpriteRef garageSprite() { return once<makeGarage>(); }
engine::SpriteRef wrenchSprite() { return once<makeWrench>(); }
engine::SpriteRef gamesSprite() { return once<makeGames>(); }

// The paths are the ones buildGarageMenus gives its pages as menuIconPrefab, so a page with a new
// icon path needs a template under that same path.
void registerMenuIcons() {
    addIconTemplate(kGarageIcon, &garageSprite);
    addIconTemplate(kSettingsIcon, &gearSprite);
    addIconTemplate(kQualityIcon, &screenSprite);
    addIconTemplate(kMoreGamesIcon, &gamesSprite);
}

}  // namespace content::garagescene
