// The UI drawn through a real OpenGL context: elements land where the layout
// (RectTransform::screenRect) puts them, with their colours, fills, sprites,
// pressed look, group alpha, turns, sort order and texts.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/QualitySettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/UiGroup.h"
#include "render/GlTestWindow.h"
#include "render/Pixels.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using render_test::at;
using render_test::near;
using render_test::Rgb;
using render_test::rgb8;

// The colours are compared after reading pixels back, so the background has to stay clearly apart
// from kRed and kGreen. The tests tell "drawn" from "not drawn" by which of them a pixel is near.
const Color kBackground = Color::rgba8(18, 28, 46);
const Color kRed = Color::rgba8(220, 40, 40);
const Color kGreen = Color::rgba8(40, 200, 90);

// A test builds its scene with the helpers, calls draw() once the elements are set up, then
// compares pixels of the returned frame with the rectangles rectOf() gives. The GL window comes
// from REQUIRE_GL_WINDOW in the test itself and is passed to draw().
class RenderUi : public testing::Test {
protected:
    // The quality settings are static, not part of eng, so a fresh engine alone would not undo
    // what an earlier test changed.
    void SetUp() override { engine::QualitySettings::reset(); }

    // Returns the object, not the Canvas component, because the other helpers hang children on it.
    // Fetch the component with getComponent when its fields are needed.
    engine::SceneObject& canvas(int sortOrder = 0, const char* name = "Canvas") {
        auto& o = eng.scene().createObject(name);
        o.addComponent<engine::RectTransform>().stretch();
        o.addComponent<engine::Canvas>().sortOrder = sortOrder;
        return o;
    }
    // Call this before adding other elements to the canvas: siblings made later are expected to be
    // drawn over it, and it covers the whole parent.
    engine::SceneObject& background(engine::SceneObject& parent) {
        auto& o = parent.createChild("Background");
        o.addComponent<engine::RectTransform>().stretch();
        o.addComponent<engine::UiImage>().color = kBackground;
        return o;
    }
    // An image whose top-left corner is at (x, y) of its parent (canvas units).
    engine::UiImage& image(engine::SceneObject& parent, const char* name, float x, float y, float w, float h, Color c) {
        auto& o = parent.createChild(name);
        // The arguments are anchor, position, size and pivot. With anchor and pivot both at {0,
        // 0}, the position is the offset of the image's own top-left corner, and y grows
        // downwards.
        o.addComponent<engine::RectTransform>().place({0, 0}, {x, y}, {w, h}, {0, 0});
        auto& im = o.addComponent<engine::UiImage>();
        im.color = c;
        return im;
    }
    // Gives the rectangle in screen pixels, after anchors, parent scale and canvas scale. The
    // component's object must have a RectTransform, since the pointer is used unchecked.
    static Rect rectOf(const engine::Component& c) {
        return c.object().getComponent<engine::RectTransform>()->screenRect();
    }
    engine::Texture draw(render_test::GlTestWindow& w, const char* pngName = nullptr) {
        // The engine steps one frame before the picture is taken, so each call to draw() also
        // moves time-dependent state, such as a pressed button, on by a frame.
        eng.frames(1);
        engine::Texture frame = w.draw(*eng);
        if (pngName) render_test::savePng(frame, pngName);
        return frame;
    }

    // GoogleTest makes a new fixture object for each test, so every test starts with its own
    // engine and an empty set of test objects.
    testing_support::TestEngine eng;
};

// Bright pixels (a white text on a dark panel) in a screen rectangle: their bounds.
struct Ink {
    int count = 0;
    // The bounds start inverted so that the first bright pixel sets all four. With count 0 they
    // stay at 1e9 and -1e9, which passes "not outside the box" checks, so test count as well.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};
// Scans whole pixels, with the rectangle's edges truncated to integers and the far edge left out:
// x = 10.5 with width 4 covers columns 10 to 13. The resulting bounds are inclusive, so a height
// in pixels is maxY - minY + 1.
Ink inkIn(const engine::Texture& t, const Rect& r, int threshold = 140) {
    Ink ink;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            // Dim pixels, such as the partly covered edges of a glyph, do not count. The bounds
            // can therefore be slightly tighter than the glyph outline, which the tolerances of
            // the text checks allow for.
            if (at(t, static_cast<float>(x), static_cast<float>(y)).brightness() < threshold) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, static_cast<float>(x));
            ink.maxX = std::max(ink.maxX, static_cast<float>(x));
            ink.minY = std::min(ink.minY, static_cast<float>(y));
            ink.maxY = std::max(ink.maxY, static_cast<float>(y));
        }
    }
    return ink;
}

TEST_F(RenderUi, RectanglesLandWhereTheLayoutPutsThem) {
    REQUIRE_GL_WINDOW(w);
    auto& c = canvas();
    background(c);
    auto& red = image(c, "Red", 20, 20, 100, 100, kRed);
    // Anchored to a span of the parent, inside a scaled panel: the layout's harder cases.
    auto& panel = c.createChild("Panel");
    panel.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {100, 50}, {300, 200});
    panel.setLocalScale({1.5f, 1.5f, 1.0f});
    auto& stretched = panel.createChild("Stretched");
    auto& srt = stretched.addComponent<engine::RectTransform>();
    // The anchors span half of the panel's width and 0.7 of its height, 150 by 140 units of 300 by
    // 200. The sizeDelta takes 10 off each, and the panel's scale of 1.5 turns 140 by 130 into 210
    // by 195.
    srt.anchorMin = {0.1f, 0.2f};
    srt.anchorMax = {0.6f, 0.9f};
    srt.sizeDelta = {-10, -10};
    srt.anchoredPosition = {5, -5};
    stretched.addComponent<engine::UiImage>().color = kGreen;
    auto& corner = c.createChild("BottomRight");
    // Anchor and pivot are both the bottom-right corner, so the offset is a margin from there. On
    // a 1280 by 720 canvas the image covers x 1170 to 1250 and y 650 to 690.
    corner.addComponent<engine::RectTransform>().place({1, 1}, {-30, -30}, {80, 40}, {1, 1});
    auto& cornerImage = corner.addComponent<engine::UiImage>();
    cornerImage.color = Color::rgba8(240, 200, 60);
    auto& hidden = image(c, "Hidden", 400, 20, 100, 100, kRed);
    // Two separate ways to switch an image off are covered: here the whole object is inactive,
    // below only the image component is disabled. Both keep their transform, so rectOf() can still
    // tell where to look for the missing colour.
    hidden.object().setActive(false);
    auto& disabled = image(c, "Disabled", 520, 20, 100, 100, kRed);
    disabled.setEnabled(false);

    const engine::Texture frame = draw(*w, "ui_layout");
    struct Case {
        const char* what;
        const engine::Component* element;
        Color color;
    };
    const Case cases[] = {{"top-left image", &red, kRed}, {"stretched in a scaled panel", stretched.getComponent<engine::UiImage>(), kGreen},
                          {"anchored to the bottom-right", &cornerImage, cornerImage.color}};
    // The samples keep 3 pixels away from the edges so that rounding or smoothing there does not
    // matter. For an element covering 20 to 120, the last pixel is 119, so x is sampled at 23 and
    // 116 inside, and at 17 and 123 outside.
    for (const Case& k : cases) {
        const Rect r = rectOf(*k.element);
        SCOPED_TRACE(k.what);
        // Inside, near each corner, and just outside each side.
        for (Vec2 p : {r.center(), Vec2(r.x + 3, r.y + 3), Vec2(r.x + r.width - 4, r.y + r.height - 4)}) {
            EXPECT_TRUE(near(at(frame, p), rgb8(k.color))) << at(frame, p) << " at " << p.x << ", " << p.y;
        }
        for (Vec2 p : {Vec2(r.x - 3, r.center().y), Vec2(r.x + r.width + 3, r.center().y), Vec2(r.center().x, r.y - 3),
                       Vec2(r.center().x, r.y + r.height + 3)}) {
            // An element close to the border can have outside samples beyond the 1280 by 720
            // frame, where there is no pixel to read.
            if (p.x < 0 || p.y < 0 || p.x >= 1280 || p.y >= 720) continue;
            EXPECT_FALSE(near(at(frame, p), rgb8(k.color))) << "outside at " << p.x << ", " << p.y;
        }
    }
    EXPECT_TRUE(near(at(frame, rectOf(hidden).center()), rgb8(kBackground))) << "a hidden image is not drawn";
    EXPECT_TRUE(near(at(frame, rectOf(disabled).center()), rgb8(kBackground))) << "a disabled image is not drawn";
}

TEST_F(RenderUi, FillAmountsShowTheirPart) {
    REQUIRE_GL_WINDOW(w);
    auto& c = canvas();
    background(c);
    using Fill = engine::UiImage::FillMethod;
    struct Case {
        const char* what;
        Fill method;
        float amount;
        Rect rect;  // canvas units, the image
        std::vector<Vec2> shown;   // fractions of the rectangle (0,0 top-left) that show the colour
        std::vector<Vec2> hidden;  // and that do not
    };
    // The samples sit close to both sides of each fill's edge. Half of the 200 wide bar at x 40
    // ends at 140, with samples at 130 and 150. A quarter of the 200 high bar at y 40 starts at
    // 190, with samples at 200 and 180. The radial quarter covers the lower-left quadrant, and
    // three quarters leave only the lower-right one empty.
    const Case cases[] = {
        {"horizontal, from the left", Fill::Horizontal, 0.5f, {40, 40, 200, 40}, {{0.1f, 0.5f}, {0.45f, 0.5f}}, {{0.55f, 0.5f}, {0.9f, 0.5f}}},
        {"vertical, from the bottom", Fill::Vertical, 0.25f, {300, 40, 40, 200}, {{0.5f, 0.95f}, {0.5f, 0.8f}}, {{0.5f, 0.7f}, {0.5f, 0.1f}}},
        {"radial, a quarter clockwise from the bottom", Fill::Radial360, 0.25f, {400, 40, 120, 120},
         {{0.25f, 0.75f}, {0.1f, 0.55f}, {0.45f, 0.9f}}, {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.75f, 0.25f}}},
        {"radial, three quarters", Fill::Radial360, 0.75f, {600, 40, 120, 120}, {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}},
         {{0.75f, 0.75f}}},
        {"empty", Fill::Horizontal, 0.0f, {800, 40, 100, 40}, {}, {{0.05f, 0.5f}, {0.5f, 0.5f}}},
    };
    // Filled in the order of cases, so the same index finds the image and its expectations in the
    // loop after drawing.
    std::vector<engine::UiImage*> images;
    for (const Case& k : cases) {
        auto& im = image(c, k.what, k.rect.x, k.rect.y, k.rect.width, k.rect.height, kRed);
        im.fillMethod = k.method;
        im.fillAmount = k.amount;
        images.push_back(&im);
    }
    const engine::Texture frame = draw(*w, "ui_fills");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Rect r = rectOf(*images[i]);
        // Turns a fraction of the image into a screen point, with y downwards: {0.1, 0.5} of the
        // first case, at 40, 40 and 200 by 40 in size, is the point 60, 60.
        auto point = [&](Vec2 f) { return Vec2(r.x + f.x * r.width, r.y + f.y * r.height); };
        for (Vec2 f : cases[i].shown) EXPECT_TRUE(near(at(frame, point(f)), rgb8(kRed))) << "shown at " << f.x << ", " << f.y;
        for (Vec2 f : cases[i].hidden) EXPECT_TRUE(near(at(frame, point(f)), rgb8(kBackground))) << "hidden at " << f.x << ", " << f.y;
    }
}

TEST_F(RenderUi, SpritesAndRawImagesKeepTheirOrientation) {
    REQUIRE_GL_WINDOW(w);
    auto& c = canvas();
    background(c);
    // Rows go up from the bottom: (0, 0) is the lower-left pixel.
    auto texture = std::make_shared<engine::Texture>("quadrants", 2, 2);
    // Texture rows count upwards while screen y counts downwards, so this red pixel has to show up
    // at the bottom left, at fraction {0.1, 0.9}. Four different colours make any flip or
    // mirroring visible.
    texture->setPixel(0, 0, kRed);
    texture->setPixel(1, 0, kGreen);
    texture->setPixel(0, 1, Color::rgba8(40, 60, 230));
    texture->setPixel(1, 1, Color::rgba8(250, 250, 250));
    // White leaves the sprite's colours unchanged, because the image colour is multiplied with the
    // texture.
    auto& sprite = image(c, "Sprite", 40, 200, 200, 200, {1, 1, 1, 1});
    sprite.sprite = engine::makeSprite("quadrants", texture);
    auto& tinted = image(c, "Tinted", 300, 200, 200, 200, Color{1.0f, 1.0f, 1.0f, 1.0f});
    tinted.sprite = engine::makeSprite("quadrants", texture);
    tinted.color = Color{0.5f, 0.5f, 0.5f, 1.0f};
    auto& rawObject = c.createChild("Raw");
    rawObject.addComponent<engine::RectTransform>().place({0, 0}, {560, 200}, {200, 200}, {0, 0});
    auto& raw = rawObject.addComponent<engine::UiRawImage>();
    // The raw image takes the texture directly, without a sprite, and has to show it the same way
    // up.
    raw.texture = texture;

    const engine::Texture frame = draw(*w, "ui_sprites");
    struct Quadrant {
        Vec2 at;  // fraction of the rectangle, top-left origin
        Rgb color;
    };
    // Nearest-texel centres of each quadrant (linear filtering blends towards the middle).
    const Quadrant quadrants[] = {{{0.1f, 0.9f}, rgb8(kRed)},
                                  {{0.9f, 0.9f}, rgb8(kGreen)},
                                  {{0.1f, 0.1f}, {40, 60, 230}},
                                  {{0.9f, 0.1f}, {250, 250, 250}}};
    // The casts give both entries one type, which the braced list needs, as the sprite image and
    // the raw image are different classes.
    for (const engine::Component* im : {static_cast<const engine::Component*>(&sprite), static_cast<const engine::Component*>(&raw)}) {
        const Rect r = rectOf(*im);
        for (const Quadrant& q : quadrants) {
            const Vec2 p(r.x + q.at.x * r.width, r.y + q.at.y * r.height);
            // Texel centres lie at 0.25 and 0.75 of each side. Samples at 0.1 and 0.9 are further
            // out, so with the texture clamped at its edges the neighbouring colour does not blend
            // in.
            EXPECT_TRUE(near(at(frame, p), q.color, 12)) << im->object().name() << " at " << q.at.x << ", " << q.at.y
                                                         << ": " << at(frame, p);
        }
    }
    const Rect t = rectOf(tinted);
    // Sampled in the red quadrant. Half of 220, 40, 40 is 110, 20, 20.
    const Rgb tintedRed = at(frame, t.x + 0.1f * t.width, t.y + 0.9f * t.height);
    EXPECT_TRUE(near(tintedRed, {110, 20, 20}, 12)) << "the tint multiplies the sprite: " << tintedRed;
}

TEST_F(RenderUi, PressedButtonsGroupAlphaTurnsAndSortOrder) {
    REQUIRE_GL_WINDOW(w);
    engine::EventSystem events(*eng);
    // Drawn first though made last: sort order decides.
    auto& front = canvas(5, "Front");
    auto& back = canvas(0, "Back");
    background(back);
    // The button component goes on the same object as its image, and pressing it changes how that
    // image is drawn.
    auto& buttonImage = image(back, "Button", 40, 40, 160, 80, kGreen);
    auto& button = buttonImage.object().addComponent<engine::UiButton>();
    auto& other = image(back, "OtherButton", 240, 40, 160, 80, kGreen);
    other.object().addComponent<engine::UiButton>();

    auto& groupObject = back.createChild("Faded");
    groupObject.addComponent<engine::RectTransform>().stretch();
    groupObject.addComponent<engine::UiGroup>().alpha = 0.5f;
    auto& inner = groupObject.createChild("Inner");
    // This group sits inside the faded one, so what it holds gets 0.5 * 0.5 = 0.25 of its alpha,
    // while "Half", directly in the outer group, gets 0.5.
    inner.addComponent<engine::UiGroup>().alpha = 0.5f;
    inner.addComponent<engine::RectTransform>().stretch();
    auto& half = image(groupObject, "Half", 440, 40, 100, 80, Color{1, 1, 1, 1});
    auto& quarter = image(inner, "Quarter", 580, 40, 100, 80, Color{1, 1, 1, 1});
    auto& zero = image(back, "Invisible", 720, 40, 100, 80, Color{1, 1, 1, 0});

    // A long bar turned a quarter about its centre stands upright, and its child turns with it.
    auto& bar = image(back, "Bar", 0, 0, 240, 24, kRed);
    // image() sets the pivot to the top-left corner, and a turn goes about the pivot. Placing the
    // bar again with a centred pivot at 640, 400 makes the turned bar cover x 628 to 652 and y 280
    // to 520.
    bar.object().getComponent<engine::RectTransform>()->place({0, 0}, {640, 400}, {240, 24}, {0.5f, 0.5f});
    bar.object().setLocalRotation(engine::eulerDegrees(0, 0, 90.0f));
    auto& tip = bar.object().createChild("Tip");
    // Anchor and pivot are the middle of the right edge, so the tip fills the last 24 units of the
    // bar. After the turn these are its top, y 280 to 304.
    tip.addComponent<engine::RectTransform>().place({1, 0.5f}, {0, 0}, {24, 24}, {1, 0.5f});
    tip.addComponent<engine::UiImage>().color = kGreen;

    // Both images have the same rectangle on different canvases. Yellow must cover red because
    // sort order 5 is above 0, although the red one and its canvas are made later.
    auto& onTop = image(front, "OnTop", 900, 40, 100, 80, Color::rgba8(240, 200, 60));
    auto& under = image(back, "Under", 900, 40, 100, 80, kRed);

    // The click has to come before draw(), whose single frame then shows the button held down. The
    // next draw() steps another frame, in which it is released.
    events.simulateClick(button.object());
    const engine::Texture frame = draw(*w, "ui_states");
    // Stops the test here if the button is not held, since the pressed colour below would then
    // mean nothing.
    ASSERT_TRUE(button.pressed());

    const Rgb bg = rgb8(kBackground);
    // A pressed button is drawn at 0.78 of its colour. Adding 0.5 before the cast rounds to the
    // nearest integer: 40, 200, 90 becomes 31, 156, 70.
    const Rgb pressedColor{static_cast<int>(40 * 0.78f + 0.5f), static_cast<int>(200 * 0.78f + 0.5f), static_cast<int>(90 * 0.78f + 0.5f)};
    EXPECT_TRUE(near(at(frame, rectOf(buttonImage).center()), pressedColor, 4)) << at(frame, rectOf(buttonImage).center());
    EXPECT_TRUE(near(at(frame, rectOf(other).center()), rgb8(kGreen), 4)) << "a button not held keeps its colour";
    // The expected colour of white laid over the background with alpha a. For 0.5 the red channel
    // is 18 + 237 * 0.5 = 136 after truncation, for 0.25 it is 77. The tolerance of 4 absorbs the
    // rounding.
    auto blend = [&](float a) {
        return Rgb{static_cast<int>(bg.r + (255 - bg.r) * a), static_cast<int>(bg.g + (255 - bg.g) * a),
                   static_cast<int>(bg.b + (255 - bg.b) * a)};
    };
    EXPECT_TRUE(near(at(frame, rectOf(half).center()), blend(0.5f), 4)) << at(frame, rectOf(half).center());
    EXPECT_TRUE(near(at(frame, rectOf(quarter).center()), blend(0.25f), 4)) << "groups multiply: " << at(frame, rectOf(quarter).center());
    EXPECT_TRUE(near(at(frame, rectOf(zero).center()), bg, 2));

    const Vec2 c(640, 400);
    // At 90 above the centre, y 310 is still the bar's own red, just below the tip. At 110 above,
    // y 290 falls within the tip, so the two heights tell bar and tip apart.
    EXPECT_TRUE(near(at(frame, c + Vec2(0, -90)), rgb8(kRed))) << "the turned bar reaches up";
    EXPECT_TRUE(near(at(frame, c + Vec2(0, 90)), rgb8(kRed))) << "and down";
    EXPECT_TRUE(near(at(frame, c + Vec2(90, 0)), bg)) << "not sideways";
    // Counter-clockwise: the bar's right end (where the tip sits) goes to the top.
    EXPECT_TRUE(near(at(frame, c + Vec2(0, -110)), rgb8(kGreen))) << "the tip turns with its parent: " << at(frame, c + Vec2(0, -110));
    EXPECT_TRUE(near(at(frame, c + Vec2(0, 110)), rgb8(kRed)));

    EXPECT_TRUE(near(at(frame, rectOf(onTop).center()), rgb8(onTop.color))) << "the canvas with the higher sort order is on top";
    (void)under;

    // Released in the next frame: the normal colour again.
    const engine::Texture after = draw(*w);
    EXPECT_FALSE(button.pressed());
    EXPECT_TRUE(near(at(after, rectOf(buttonImage).center()), rgb8(kGreen), 4));
}

TEST_F(RenderUi, TextsUseTheFontAtTheirSizeAndAlignment) {
    REQUIRE_GL_WINDOW(w);
    ASSERT_FALSE(w->renderer().fontPath().empty()) << "DejaVu Sans (fonts-dejavu-core) is needed";
    auto& c = canvas();
    auto& bg = c.createChild("Background");
    bg.addComponent<engine::RectTransform>().stretch();
    // Plain black, so that the bright pixels inkIn() counts can come only from the texts.
    bg.addComponent<engine::UiImage>().color = Color{0, 0, 0, 1};
    using Align = engine::UiText::Align;
    struct Case {
        const char* what;
        const char* text;
        float fontSize;
        Align align;
        bool bold;
        Rect box;  // canvas units
    };
    // The checks below pick cases by index, so keep the order and add new ones at the end. Leave
    // at least 20 pixels above and below and 40 between columns, or the widened search area of one
    // text would catch the ink of another.
    const Case cases[] = {
        {"left", "HELLO", 40, Align::Left, false, {40, 40, 500, 60}},
        {"centre", "HELLO", 40, Align::Center, false, {40, 120, 500, 60}},
        {"right", "HELLO", 40, Align::Right, false, {40, 200, 500, 60}},
        {"bold", "HELLO", 40, Align::Left, true, {40, 280, 500, 60}},
        {"twice the size", "HELLO", 80, Align::TopLeft, false, {600, 40, 500, 120}},
        {"two lines", "HI\nHI", 30, Align::Top, false, {600, 200, 300, 120}},
        {"wrapped at a space", "HI HI", 30, Align::Top, false, {950, 200, 60, 120}},
        {"beyond ASCII", "\xC3\x89t\xC3\xA9 \xC2\xB7 \xE2\x82\xAC", 40, Align::Left, false, {40, 400, 500, 60}},
    };
    std::vector<engine::UiText*> texts;
    for (const Case& k : cases) {
        auto& o = c.createChild(k.what);
        o.addComponent<engine::RectTransform>().place({0, 0}, {k.box.x, k.box.y}, {k.box.width, k.box.height}, {0, 0});
        auto& t = o.addComponent<engine::UiText>(k.text, k.fontSize);
        t.alignment = k.align;
        t.bold = k.bold;
        texts.push_back(&t);
    }
    const engine::Texture frame = draw(*w, "ui_texts");
    std::vector<Ink> inks;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Rect r = rectOf(*texts[i]);
        // Look a little beyond the box: nothing may spill out.
        inks.push_back(inkIn(frame, {r.x - 20, r.y - 20, r.width + 40, r.height + 40}));
        SCOPED_TRACE(cases[i].what);
        // This check is needed beside the four bounds checks, because an Ink without pixels has
        // inverted bounds that would pass them.
        EXPECT_GT(inks[i].count, 50) << "no text drawn";
        EXPECT_GE(inks[i].minX, r.x - 1);
        EXPECT_LE(inks[i].maxX, r.x + r.width + 1);
        EXPECT_GE(inks[i].minY, r.y - 1);
        EXPECT_LE(inks[i].maxY, r.y + r.height + 1);
    }
    const Rect box = rectOf(*texts[0]);
    // Capitals of DejaVu Sans stand 0.73 em tall.
    EXPECT_NEAR(inks[0].maxY - inks[0].minY + 1, 40 * 0.73f, 2.5f);
    EXPECT_NEAR(inks[4].maxY - inks[4].minY + 1, 80 * 0.73f, 3.5f);
    EXPECT_NEAR((inks[0].minY + inks[0].maxY) * 0.5f, box.center().y, 3.0f) << "middle rows centre vertically";
    // The tolerance leaves room for the blank space a font puts beside a glyph, so the ink does
    // not start exactly at the box.
    EXPECT_NEAR(inks[0].minX, box.x, 6.0f) << "left";
    EXPECT_NEAR(inks[2].maxX, box.x + box.width, 6.0f) << "right";
    EXPECT_NEAR((inks[1].minX + inks[1].maxX) * 0.5f, box.center().x, 2.0f) << "centre";
    const float width = inks[0].maxX - inks[0].minX;
    // Alignment moves a line but must not change its width.
    EXPECT_NEAR(inks[1].maxX - inks[1].minX, width, 1.5f);
    EXPECT_GT(inks[3].count, inks[0].count * 1.2) << "bold strokes are thicker";
    // The ascender is 0.928 em above the baseline and the capitals reach 0.73 em, so at size 80
    // their tops lie 80 * 0.198 = 15.8 pixels below the top of the box.
    EXPECT_NEAR(inks[4].minY, rectOf(*texts[4]).y + 80 * (0.928f - 0.73f), 4.0f) << "top aligned below the ascender";
    // Two lines: ink in two bands with a gap between them; the wrapped text the same.
    for (size_t i : {size_t{5}, size_t{6}}) {
        const Rect r = rectOf(*texts[i]);
        SCOPED_TRACE(cases[i].what);
        // From the top of the first line's capitals to the foot of the second's is one line height
        // plus one capital height: 34.9 + 21.9 = 56.8 pixels at size 30.
        EXPECT_NEAR(inks[i].maxY - inks[i].minY + 1, 30 * 1.164f + 30 * 0.73f, 3.0f) << "a line's height apart";
        // The strip starts one pixel below the first line's capitals and ends one above the
        // second's: the 13 pixels between them less 2, about 11 high. Both lines are capitals
        // without descenders, so it must be empty.
        const Ink gap = inkIn(frame, {r.x, inks[i].minY + 30 * 0.73f + 1, r.width, 30 * 1.164f - 30 * 0.73f - 2});
        EXPECT_EQ(gap.count, 0) << "nothing between the lines";
    }
}

TEST_F(RenderUi, TheCanvasScaleFactorScalesTextsAndRectangles) {
    REQUIRE_GL_WINDOW(w);
    // A layout made for half the screen's size is drawn twice as large.
    auto& c = canvas();
    // The screen is 1280 by 720, twice this in both directions, so the scale factor is 2 without
    // favouring width or height.
    c.getComponent<engine::Canvas>()->referenceResolution = {640, 360};
    background(c);
    auto& box = image(c, "Box", 10, 10, 50, 50, kRed);
    auto& o = c.createChild("Label");
    o.addComponent<engine::RectTransform>().place({0, 0}, {10, 100}, {300, 60}, {0, 0});
    auto& text = o.addComponent<engine::UiText>("HELLO", 20.0f);
    text.color = Color{1, 1, 1, 1};
    ASSERT_FLOAT_EQ(c.getComponent<engine::Canvas>()->scaleFactor(), 2.0f);
    const engine::Texture frame = draw(*w, "ui_scaled");
    const Rect r = rectOf(box);
    EXPECT_FLOAT_EQ(r.width, 100.0f);
    // The box of 50 units covers 20 to 120 pixels. The point at 115 lies inside only if the
    // drawing is scaled too, as an unscaled box would end well before it.
    EXPECT_TRUE(near(at(frame, r.x + 95, r.y + 95), rgb8(kRed)));
    EXPECT_TRUE(near(at(frame, r.x + 105, r.y + 50), rgb8(kBackground)));
    const Ink ink = inkIn(frame, rectOf(text));
    EXPECT_NEAR(ink.maxY - ink.minY + 1, 40 * 0.73f, 2.5f) << "fontSize 20 at scale 2 is 40 pixels";
}

TEST_F(RenderUi, WithoutACameraTheScreenIsClearedUnderTheUi) {
    REQUIRE_GL_WINDOW(w);
    auto& c = canvas();
    image(c, "Red", 20, 20, 100, 100, kRed);
    // Many flat images and texts share one draw call.
    for (int i = 0; i < 40; ++i) {
        // The tiles are 20 wide at steps of 25, so the last one ends at 20 + 25 * 39 + 20 = 1015,
        // still on the screen. Tiles and labels are made in turn, so a renderer that started a new
        // draw call at each change between image and text would need about 80.
        image(c, "Tile", 20.0f + 25.0f * static_cast<float>(i), 600, 20, 20, kGreen);
        auto& o = c.createChild("Label");
        o.addComponent<engine::RectTransform>().place({0, 0}, {20.0f + 25.0f * static_cast<float>(i), 640}, {20, 30}, {0, 0});
        o.addComponent<engine::UiText>(std::to_string(i), 14.0f);
    }
    const engine::Texture frame = draw(*w);
    EXPECT_FALSE(w->renderer().stats().hasCamera);
    // One red image, 40 tiles and 40 labels, 81 elements, have to fit into a single call.
    EXPECT_LE(w->renderer().stats().drawCalls, 1);
    // This test adds no background, and nothing lies at this point: the red image ends at 120 and
    // the tiles start at y 600. The black read here is therefore the cleared screen.
    EXPECT_TRUE(near(at(frame, 600, 400), {0, 0, 0}, 1));
    EXPECT_TRUE(near(at(frame, 70, 70), rgb8(kRed)));
}

}  // namespace
