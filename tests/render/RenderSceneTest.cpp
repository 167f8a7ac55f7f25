// The 3D scene through a real OpenGL context: the world is drawn where the
// camera says, the sun's shadows fall the right way, faces are culled on the
// right side, the quality switches and the shader globals change the picture
// as they should, water moves, particles live and die on game time, and
// steady frames upload nothing.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/time/Time.h"
#include "render/GlTestWindow.h"
#include "render/Pixels.h"
#include "render/TestScene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using render_test::at;
using render_test::near;
using render_test::Rgb;
using Q = engine::QualitySettings;

// Each test starts with a fresh engine and an empty stage, and fills it itself through
// `world.build` or `flatStage`. The settings are statics shared by the whole test program, so they
// are reset on both sides of a test: before it, so that it starts from the defaults, and after it,
// so that what it changed does not reach the next one.
class RenderScene : public testing::Test {
protected:
    void SetUp() override {
        Q::reset();
        engine::RenderSettings::reset();
    }
    void TearDown() override {
        Q::reset();
        engine::RenderSettings::reset();
    }
    // Dereferences the main camera directly, so a stage with a camera must have been built before
    // this or `screenOf` is called.
    engine::Camera& camera() { return *engine::Camera::main(); }
    // Uses the camera as it stands at the moment of the call. After moving it or changing its
    // field of view a point must be projected again; positions taken earlier belong to the earlier
    // view.
    Vec2 screenOf(const Vec3& p) { return camera().worldToScreenPoint(p); }
    // Steps the engine one frame and then draws, so each call also moves game time on. A test that
    // wants the same moment twice calls `w.draw(*eng)` itself, which draws without stepping.
    engine::Texture draw(render_test::GlTestWindow& w, const char* pngName = nullptr) {
        eng.frames(1);
        engine::Texture frame = w.draw(*eng);
        if (pngName) render_test::savePng(frame, pngName);
        return frame;
    }

    // Declared before `world` so that it is destroyed after it: the pointers the world holds into
    // the scene do not outlive the engine while the fixture is torn down.
    testing_support::TestEngine eng;
    render_test::TestWorld world;
};

// These compare channels with each other instead of with a fixed colour, so light and shade do not
// change the answer much: paint of (220, 40, 40) at half brightness is (110, 20, 20) and still
// passes, while any grey fails.
bool reddish(const Rgb& c) { return c.r > c.g + 40 && c.r > c.b + 40; }
// The floor on blue keeps dark bluish pixels, such as shaded ones, from passing as sky.
bool skyBlue(const Rgb& c) { return c.b > c.r + 20 && c.b > 120; }
bool grassy(const Rgb& c) { return c.g > c.r + 10 && c.g > c.b + 10; }

// A flat grey ground, a camera looking down at it from behind the origin, and a sun along `towards`.
void flatStage(engine::Scene& s, Vec3 towards) {
    // From 7 m up and pitched 35 degrees down, the middle of the view meets the ground 7 / tan 35
    // = 10 m ahead, at about z = 6. The tests put their objects a little beyond that, at z = 8 to
    // 12.
    auto& cam = s.createObject("Camera");
    cam.setLocalPosition({0, 7, -4});
    cam.setLocalRotation(engine::eulerDegrees(35, 0, 0));
    cam.addComponent<engine::Camera>();
    auto& sun = s.createObject("Sun");
    // The light shines along its object's forward axis. `towards` must not be zero or point
    // straight up or down: parallel to the up vector it leaves no side axis to build the rotation
    // from, which is why the overhead suns in the tests lean a little along z.
    sun.setLocalRotation(glm::quatLookAtLH(glm::normalize(towards), Vec3(0, 1, 0)));
    sun.addComponent<engine::Light>().castShadows = true;
    auto& ground = s.createObject("Ground");
    render_test::addRenderer(ground, render_test::boxMesh({30, 0.05f, 30}), engine::makeMaterial("Ground", Color::rgba8(160, 160, 160)));
    // Lowered by the box's half height, which puts its top at y = 0, the height at which the tests
    // project points on the ground.
    ground.setLocalPosition({0, -0.05f, 10});
}

TEST_F(RenderScene, DrawsTheWorldWhereTheCameraLooks) {
    REQUIRE_GL_WINDOW(w);
    world.build(eng.scene());
    const engine::Texture frame = draw(*w, "world");
    EXPECT_GT(render_test::distinctColors(frame), 50u) << "not a blank frame";
    const auto& stats = w->renderer().stats();
    EXPECT_TRUE(stats.hasCamera);
    EXPECT_GE(stats.sceneItems, 10);
    // One draw per surface seen and per shadow caster, a few for the ground's
    // visible chunks, and a handful for the sky, texts, particles and the UI.
    EXPECT_LE(stats.drawCalls, stats.sceneItems + stats.shadowCasters + 20);

    // Fixed pixels, unlike the projected points below: they hold for the camera pose that `build`
    // gives, and must be chosen again if that pose or the window size changes.
    EXPECT_TRUE(skyBlue(at(frame, 640, 90))) << "sky above the horizon: " << at(frame, 640, 90);
    EXPECT_TRUE(grassy(at(frame, 300, 470))) << "ground in front: " << at(frame, 300, 470);
    // The car's body where the camera projects it; the back face, below the glass.
    const Vec2 body = screenOf(world.car->transformPoint({0.0f, 0.7f, -2.1f}));
    EXPECT_TRUE(reddish(at(frame, body))) << "the car's paint at " << body.x << ", " << body.y << ": " << at(frame, body);
    // The sign's letters in gold somewhere around its projected centre.
    const Vec2 sign = screenOf(world.text->worldPosition());
    int gold = 0;
    // A single probe could fall between two letters, so a grid of 101 by 14 points around the
    // centre is searched and more than 30 of the 1414 must be gold.
    for (float dx = -150; dx <= 150; dx += 3) {
        for (float dy = -20; dy <= 20; dy += 3) {
            const Rgb c = at(frame, sign.x + dx, sign.y + dy);
            if (c.r > 190 && c.g > 140 && c.b < 120) ++gold;
        }
    }
    EXPECT_GT(gold, 30) << "the 3D text is drawn";
    // Rendered at the window's size when nothing asks otherwise.
    EXPECT_EQ(stats.renderWidth, render_test::GlTestWindow::kWidth);
    EXPECT_EQ(stats.renderHeight, render_test::GlTestWindow::kHeight);
}

TEST_F(RenderScene, TheSunsShadowFallsAwayFromIt) {
    REQUIRE_GL_WINDOW(w);
    // The sun shines towards +x and down: a pole's shadow lies on its +x side.
    flatStage(eng.scene(), {1, -1, 0});
    auto& pole = eng.scene().createObject("Pole");
    pole.setLocalPosition({0, 2, 10});
    render_test::addRenderer(pole, render_test::boxMesh({0.3f, 2, 0.3f}), engine::makeMaterial("Pole", Color::rgba8(90, 90, 200)));

    // The pole is 4 m high and the sun falls at 45 degrees, so the shadow reaches about 4 m along
    // +x. The point at x = 2 lies well inside it, and the one at x = -2 is its mirror on the sunny
    // side, clear of the pole's own 0.3 m half width.
    const Vec2 shade = screenOf({2.0f, 0.0f, 10.0f});
    const Vec2 lit = screenOf({-2.0f, 0.0f, 10.0f});
    Q::shadows = Q::ShadowQuality::All;
    const engine::Texture with = draw(*w, "shadow_on");
    EXPECT_TRUE(w->renderer().stats().shadows);
    EXPECT_GE(w->renderer().stats().shadowCasters, 2);
    // The same stage is drawn again with this one setting changed, so a difference between the two
    // frames at a point is the shadow and not the ground's own shading.
    Q::shadows = Q::ShadowQuality::Disable;
    const engine::Texture without = draw(*w, "shadow_off");
    EXPECT_FALSE(w->renderer().stats().shadows);

    EXPECT_LT(at(with, shade).brightness() + 25, at(without, shade).brightness())
        << "shadowed " << at(with, shade) << " unshadowed " << at(without, shade);
    EXPECT_NEAR(at(with, lit).brightness(), at(without, lit).brightness(), 3) << "the sunny side has none";
    // The two ground points are also compared within one frame, which shows that the darkening is
    // local and not a dimmer picture as a whole.
    EXPECT_LT(at(with, shade).brightness() + 25, at(with, lit).brightness());
}

TEST_F(RenderScene, FacesAreCulledOnTheirBackOnly) {
    REQUIRE_GL_WINDOW(w);
    flatStage(eng.scene(), {0, -1, 0.3f});
    auto paint = engine::makeMaterial("Paint", Color::rgba8(220, 40, 40));
    auto doubleSided = engine::makeMaterial("Sheet", Color::rgba8(220, 40, 40));
    doubleSided->doubleSided = true;
    // A quad facing -z (towards the camera) or +z (away), as the camera sees it.
    auto quad = [](float facing) {
        // Both triangles share the diagonal from (-1, -1) to (1, 1). The corners are passed in the
        // same order for either facing, so the z of the normal handed to `addTriangle` is all that
        // tells the two quads apart.
        auto m = std::make_shared<engine::Mesh>();
        render_test::addTriangle(*m, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {1, 1, 1, 1}, {0, 0, facing});
        render_test::addTriangle(*m, {-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {1, 1, 1, 1}, {0, 0, facing});
        return m;
    };
    struct Case {
        const char* what;
        engine::MeshRef mesh;
        engine::MaterialRef material;
        Vec3 scale;
        // Whether the pixel at the object's centre must show the paint.
        bool seen;
    };
    // Scaling one axis by -1 reverses the winding of the triangles on screen, so the mirrored box
    // checks that the choice of back face is reversed with it. The last two cases share the same
    // geometry and differ in the material's `doubleSided`.
    const Case cases[] = {
        {"a box", render_test::boxMesh({1, 1, 1}), paint, {1, 1, 1}, true},
        {"a mirrored box (negative scale)", render_test::boxMesh({1, 1, 1}), paint, {-1, 1, 1}, true},
        {"a quad facing the camera", quad(-1), paint, {1, 1, 1}, true},
        {"a quad facing away", quad(1), paint, {1, 1, 1}, false},
        {"a double-sided quad facing away", quad(1), doubleSided, {1, 1, 1}, true},
    };
    std::vector<engine::SceneObject*> objects;
    // Five objects 2 m wide stand 3 m apart, from x = -6 to x = 6, which leaves a gap of 1 m so
    // that no neighbour covers another's centre.
    float x = -6.0f;
    for (const Case& k : cases) {
        auto& o = eng.scene().createObject(k.what);
        o.setLocalPosition({x, 1.2f, 8});
        o.setLocalScale(k.scale);
        render_test::addRenderer(o, k.mesh, k.material);
        objects.push_back(&o);
        x += 3.0f;
    }
    const engine::Texture frame = draw(*w, "faces");
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Where the quad facing away is culled, the line of sight through its centre goes on to
        // the ground at about z = 14.5, still on the 60 m slab, so the probe finds grey and not
        // red.
        const Vec2 p = screenOf(objects[i]->worldPosition());
        EXPECT_EQ(reddish(at(frame, p)), cases[i].seen) << cases[i].what << ": " << at(frame, p);
    }
}

TEST_F(RenderScene, QualityModesSwitchTheirFeaturesAndStillDraw) {
    REQUIRE_GL_WINDOW(w);
    world.build(eng.scene());
    const Vec2 body = screenOf(world.car->transformPoint({0.0f, 0.7f, -2.1f}));
    const Vec2 topBar(640, 50);  // the HUD's top bar, drawn at the window's size in every mode
    using A = Q::AnisotropicFiltering;
    struct Mode {
        const char* name;
        int antiAliasing;
        A anisotropic;
        Q::ShadowQuality shadows;
        // Zero asks for the window's own size.
        int renderWidth, renderHeight;
        float expectAnisotropy;  // before clamping to what the driver offers
    };
    // Sizes are capped at the window: 1920 x 1080 is expected to render at 1280 x 720, while 640 x
    // 360 is rendered small and still fills the window-sized frame that is read back, so the same
    // probe positions serve all modes.
    const Mode modes[] = {
        {"low", 0, A::Disable, Q::ShadowQuality::Disable, 0, 0, 1.0f},
        {"normal", 0, A::Enable, Q::ShadowQuality::Disable, 0, 0, 4.0f},
        {"high", 0, A::ForceEnable, Q::ShadowQuality::All, 0, 0, 16.0f},
        {"super", 2, A::ForceEnable, Q::ShadowQuality::All, 0, 0, 16.0f},
        {"msaa_half_resolution_no_shadows", 4, A::Enable, Q::ShadowQuality::Disable, 640, 360, 4.0f},
        {"panel_800", 0, A::Enable, Q::ShadowQuality::All, 800, 450, 4.0f},
        {"larger_than_the_window", 0, A::Enable, Q::ShadowQuality::Disable, 1920, 1080, 4.0f},
    };
    Rgb barColor;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        // All five settings are assigned for each mode, so none is left over from the mode before.
        Q::antiAliasing = m.antiAliasing;
        Q::anisotropicFiltering = m.anisotropic;
        Q::shadows = m.shadows;
        Q::renderWidth = m.renderWidth;
        Q::renderHeight = m.renderHeight;
        const engine::Texture frame = draw(*w, (std::string("quality_") + m.name).c_str());
        const backend::RenderStats& s = w->renderer().stats();
        EXPECT_GT(render_test::distinctColors(frame), 50u);
        EXPECT_EQ(s.shadows, m.shadows == Q::ShadowQuality::All);
        // A driver may give fewer samples than asked for. Asking for 4 accepts 2 to 4, asking for
        // 2 accepts exactly 2, and asking for 0 must give 0.
        EXPECT_GE(s.samples, m.antiAliasing > 0 ? 2 : 0);
        EXPECT_LE(s.samples, m.antiAliasing);
        EXPECT_EQ(s.renderWidth, m.renderWidth ? std::min(m.renderWidth, render_test::GlTestWindow::kWidth) : render_test::GlTestWindow::kWidth);
        EXPECT_EQ(s.renderHeight, m.renderHeight ? std::min(m.renderHeight, render_test::GlTestWindow::kHeight) : render_test::GlTestWindow::kHeight);
        // An upper bound, because the driver's own limit may be lower. With filtering disabled the
        // value is known exactly, hence the stricter check below.
        EXPECT_LE(s.anisotropy, m.expectAnisotropy);
        if (m.expectAnisotropy == 1.0f) {
            EXPECT_EQ(s.anisotropy, 1.0f);
        }
        EXPECT_TRUE(reddish(at(frame, body))) << "the car where it was: " << at(frame, body);
        EXPECT_TRUE(skyBlue(at(frame, 640, 90)));
        // The first mode supplies the reference colour, so its own comparison passes trivially and
        // the later modes are measured against it.
        if (&m == &modes[0]) barColor = at(frame, topBar);
        EXPECT_TRUE(near(at(frame, topBar), barColor, 4)) << "the UI does not move or scale with the render resolution";
    }
}

TEST_F(RenderScene, ShaderGlobalsAndFogChangeTheWorld) {
    REQUIRE_GL_WINDOW(w);
    world.build(eng.scene(), false);
    const Vec2 ground(300, 470);
    const Vec2 carBack = screenOf(world.car->transformPoint({0.0f, 0.7f, -2.1f}));
    const Vec2 farHouse = screenOf({16.0f, 2.0f, 56.0f - 4.0f});
    // Must be drawn before the loop sets any global: it is the picture the cases are compared
    // with.
    const engine::Texture plain = draw(*w);

    struct Case {
        const char* what;
        float snow, season;
        bool materialOwnsSnow;  // the ground's material sets "_Snow_Amount" = 0 itself
        float fogDensity;
    };
    const Case cases[] = {
        {"snow", 1.0f, 0.0f, false, 0.0025f},
        {"snow but not on a material that says none", 1.0f, 0.0f, true, 0.0025f},
        {"autumn", 0.0f, 1.0f, false, 0.0025f},
        {"thick fog", 0.0f, 0.0f, false, 0.08f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case sets all three values, so the cases do not build on one another and can be
        // reordered.
        engine::RenderSettings::setGlobalFloat("_Snow_Amount", k.snow);
        engine::RenderSettings::setGlobalFloat("_Season", k.season);
        engine::RenderSettings::fogDensity = k.fogDensity;
        engine::MeshRenderer* g = eng.scene().find("Ground")->getComponent<engine::MeshRenderer>();
        if (k.materialOwnsSnow) {
            // A value on the renderer's own material takes precedence over the global of the same
            // name, so this ground must stay as it was while the global asks for full snow.
            g->material().setFloat("_Snow_Amount", 0.0f);
        } else {
            g->setSharedMaterial(g->sharedMaterial());  // back to the shared material
        }
        // `k` refers to the array element itself, so the pointer difference is the case's index
        // and the images are named globals_0 to globals_3.
        const engine::Texture frame = draw(*w, (std::string("globals_") + std::to_string(&k - cases)).c_str());
        const Rgb gr = at(frame, ground);
        const Rgb before = at(plain, ground);
        if (k.snow > 0 && !k.materialOwnsSnow) {
            EXPECT_GT(gr.brightness(), 190) << "upward faces are white: " << gr;
            // Bright alone could be a pale green; red and blue close together make it white.
            EXPECT_LT(std::abs(gr.r - gr.b), 30) << gr;
            EXPECT_TRUE(reddish(at(frame, carBack))) << "a car's upright back stays painted: " << at(frame, carBack);
        } else if (k.snow > 0) {
            EXPECT_TRUE(near(gr, before, 3)) << gr << " was " << before;
        }
        if (k.season > 0) {
            EXPECT_GT(gr.r, gr.g) << "greens turn to autumn: " << gr << " was " << before;
        }
        // Separates the thick fog case, at 0.08, from the others at 0.0025.
        if (k.fogDensity > 0.01f) {
            const Rgb fog = render_test::rgb8(engine::RenderSettings::fogColor);
            EXPECT_TRUE(near(at(frame, farHouse), fog, 10)) << "far away only fog: " << at(frame, farHouse);
            EXPECT_FALSE(near(at(plain, farHouse), fog, 10)) << at(plain, farHouse);
        }
    }
}

TEST_F(RenderScene, TheCameraFieldOfViewAndViewDistance) {
    REQUIRE_GL_WINDOW(w);
    world.build(eng.scene(), false);
    const Vec2 farHouse = screenOf({16.0f, 2.0f, 52.0f});
    const engine::Texture wide = draw(*w);
    EXPECT_FALSE(skyBlue(at(wide, farHouse))) << "the far house is there";
    camera().farClip = 20.0f;
    const engine::Texture near20 = draw(*w, "view_distance_20");
    EXPECT_FALSE(near(at(near20, farHouse), at(wide, farHouse), 25))
        << "beyond the view distance the house is gone: " << at(near20, farHouse);
    EXPECT_LT(w->renderer().stats().sceneItems, 15) << "far objects are culled";

    // A narrower view shows the car larger: its red spans more columns.
    auto redColumns = [](const engine::Texture& t, float y) {
        int n = 0;
        for (int x = 0; x < t.width; ++x) n += reddish(at(t, static_cast<float>(x), y)) ? 1 : 0;
        return n;
    };
    camera().farClip = 600.0f;
    // Projected before the field of view changes, to match `wide`, which was drawn with the old
    // one. The narrow frame gets its own row, `y30`, because the car's height on screen moves as
    // well.
    const float y = screenOf(world.car->transformPoint({0.0f, 0.6f, -2.1f})).y;
    const int at60 = redColumns(wide, y);
    camera().fieldOfView = 30.0f;
    const engine::Texture narrow = draw(*w);
    const float y30 = screenOf(world.car->transformPoint({0.0f, 0.6f, -2.1f})).y;
    // Going from 60 to 30 degrees magnifies by tan 30 / tan 15, about 2.15. The factor of 1.7
    // leaves room for edges and for red pixels elsewhere in the row.
    EXPECT_GT(redColumns(narrow, y30), at60 * 1.7) << at60;
}

TEST_F(RenderScene, TheGroundHasNoCracksWhereItsDetailChanges) {
    REQUIRE_GL_WINDOW(w);
    // A magenta sky shows through any gap between chunks drawn at different detail.
    engine::RenderSettings::skyTop = engine::RenderSettings::skyHorizon = engine::RenderSettings::fogColor =
        Color::rgba8(255, 0, 255);
    // Fog would blend distant ground towards the magenta fog colour, and that ground would be
    // counted as gaps.
    engine::RenderSettings::fog = false;
    world.build(eng.scene(), false);
    eng.scene().find("Water")->setActive(false);  // it would mirror the sky
    world.camera->setLocalPosition({0.0f, 2.0f, -100.0f});
    world.camera->setLocalRotation(engine::eulerDegrees(4.0f, 0.0f, 0.0f));
    const engine::Texture frame = draw(*w, "ground_detail");
    EXPECT_GT(w->renderer().stats().triangles, 0);
    // A point 500 m ahead of the camera stands for the horizon. The scan starts 12 pixels below
    // it, so that real sky at the ground's far edge is not counted.
    const float horizon = screenOf({0.0f, 0.0f, 400.0f}).y;
    int gaps = 0;
    for (float y = horizon + 12; y < 720; y += 1) {
        // Every pixel is read, without a coarser step, because a crack can be a single pixel wide.
        for (float x = 0; x < 1280; x += 1) {
            const Rgb c = at(frame, x, y);
            gaps += c.r > 200 && c.g < 60 && c.b > 200 ? 1 : 0;
        }
    }
    EXPECT_EQ(gaps, 0) << "sky seen through the ground below " << horizon;
}

TEST_F(RenderScene, WaterMovesWithGameTime) {
    REQUIRE_GL_WINDOW(w);
    flatStage(eng.scene(), {0.3f, -1, 0.6f});
    auto& pond = eng.scene().createObject("Pond");
    pond.setLocalPosition({0, 0.3f, 10});
    auto water = engine::makeMaterial("Water", Color::rgba8(30, 80, 110, 200), engine::Material::Shading::Water);
    render_test::addRenderer(pond, render_test::boxMesh({8, 0.01f, 8}), water);
    auto sample = [&](const engine::Texture& t) {
        std::vector<Rgb> v;
        // Nine points across the pond, at y = 0.31, the top face of the water box.
        for (float x = -6; x <= 6; x += 1.5f) v.push_back(at(t, screenOf({x, 0.31f, 12})));
        return v;
    };
    const auto first = sample(draw(*w, "water"));
    // Drawn through the window directly, so no time passes and the match must be exact, with a
    // tolerance of 0.
    const auto again = sample(w->draw(*eng));  // the same moment: the same picture
    eng.frames(40);  // 0.8 s later
    const auto later = sample(draw(*w));
    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(near(first[i], again[i], 0));
        changed += near(first[i], later[i], 2) ? 0 : 1;
    }
    // Three of the nine points are enough, since a wave can bring a point back to nearly the
    // colour it had.
    EXPECT_GE(changed, 3) << "waves move";
    // Blue-green and see-through: the grey ground shows through, tinted.
    for (const Rgb& c : first) EXPECT_GT(c.b, c.r) << c;
}

TEST_F(RenderScene, ParticlesLiveOnGameTime) {
    REQUIRE_GL_WINDOW(w);
    flatStage(eng.scene(), {0, -1, 0.3f});
    auto& o = eng.scene().createObject("Burst");
    o.setLocalPosition({0, 1, 8});
    auto& e = o.addComponent<engine::ParticleEmitter>();
    // With steady births off, the particles counted below can come from `burst` alone.
    e.emitting = false;
    e.particleLifetime = 1.0f;
    e.velocitySpread = 2.0f;
    e.startSize = 0.4f;
    e.startColor = Color{1, 1, 0.2f, 1};
    // The same as the start colour, so the search for yellow does not depend on how old the
    // particles are.
    e.endColor = Color{1, 1, 0.2f, 1};
    draw(*w);
    EXPECT_EQ(w->renderer().stats().particles, 0);

    e.burst(30);
    const engine::Texture burst = draw(*w, "particles");
    EXPECT_EQ(w->renderer().stats().particles, 30);
    draw(*w);
    EXPECT_EQ(w->renderer().stats().particles, 30) << "a burst is spawned once";
    int yellow = 0;
    for (float dx = -60; dx <= 60; dx += 2) {
        for (float dy = -60; dy <= 60; dy += 2) {
            const Rgb c = at(burst, screenOf(o.worldPosition()) + Vec2(dx, dy));
            yellow += c.r > 200 && c.g > 200 && c.b < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 10) << "drawn as discs where they are";

    engine::Time::setTimeScale(0.0f);
    // At 0.02 s a frame this would be 2 s, twice the lifetime, if the time scale were not 0.
    eng.frames(100);
    draw(*w);
    EXPECT_EQ(w->renderer().stats().particles, 30) << "a paused game keeps them";
    engine::Time::setTimeScale(1.0f);
    eng.frames(30);  // 0.6 s
    draw(*w);
    EXPECT_EQ(w->renderer().stats().particles, 30);
    // With the 30 frames before, 1.4 s have now passed, beyond the longest life of 1.15 s.
    eng.frames(40);  // past their lifetime (1 s, up to 15 % more)
    draw(*w);
    EXPECT_EQ(w->renderer().stats().particles, 0);

    e.emitting = true;
    e.rate = 50.0f;
    // A rate of 50 a second at 0.02 s a frame is one birth a frame, so 25 frames give 25, and none
    // is old enough to die yet.
    for (int i = 0; i < 25; ++i) draw(*w);  // 0.5 s
    EXPECT_NEAR(w->renderer().stats().particles, 25, 2) << "births follow the rate";
    for (int i = 0; i < 75; ++i) draw(*w);  // 1.5 s more: as many die as are born
    // The number settles at rate times lifetime: 50 for a life of 1 s and at most 57.5 for 1.15 s,
    // which the tolerance of 8 covers.
    EXPECT_NEAR(w->renderer().stats().particles, 50, 8);
    o.setActive(false);
    e.burst(10);
    draw(*w);
    EXPECT_EQ(w->renderer().stats().particles, 0) << "hidden: gone";
    o.setActive(true);
    // Births are switched off before the next draw, so that a particle seen there could only come
    // from the burst of ten.
    e.emitting = false;
    draw(*w);
    EXPECT_EQ(w->renderer().stats().particles, 0) << "a burst asked for while hidden is not kept";
}

TEST_F(RenderScene, SteadyFramesUploadNothing) {
    REQUIRE_GL_WINDOW(w);
    world.build(eng.scene());
    auto checker = std::make_shared<engine::Texture>("checker", 8, 8);
    world.body->material().texture = checker;
    draw(*w);
    // The upload counts are per frame: the first draw sends what the scene needs, and the next
    // ones must fall back to zero.
    EXPECT_GE(w->renderer().stats().meshUploads, 5);
    EXPECT_EQ(w->renderer().stats().textureUploads, 1);
    for (int i = 0; i < 3; ++i) {
        draw(*w);
        EXPECT_EQ(w->renderer().stats().meshUploads, 0);
        EXPECT_EQ(w->renderer().stats().textureUploads, 0);
    }
    // A changed mesh or texture goes up again, once.
    world.body->mesh->vertices[0].position.y += 0.1f;
    // Writing to the vertices does not announce itself; raising `version` is what asks for the
    // upload. `setPixel` needs no such step here.
    ++world.body->mesh->version;
    checker->setPixel(1, 1, Color{0, 0, 0, 1});
    draw(*w);
    EXPECT_EQ(w->renderer().stats().meshUploads, 1);
    EXPECT_EQ(w->renderer().stats().textureUploads, 1);
    draw(*w);
    EXPECT_EQ(w->renderer().stats().meshUploads, 0);
    // A new mesh in place of an old one (it may even get the old one's address).
    world.body->mesh = render_test::boxMesh({0.9f, 0.3f, 2.0f}, Color::rgba8(255, 255, 255));
    draw(*w);
    EXPECT_EQ(w->renderer().stats().meshUploads, 1);
}

TEST_F(RenderScene, ALargeMeshSentAgainDrawsTheSame) {
    REQUIRE_GL_WINDOW(w);
    // The ground is cut into chunks with simpler forms on upload; its working
    // buffers are let go of afterwards, and a later upload, after a small mesh
    // has used them, must build the same chunks again.
    world.build(eng.scene(), false);
    // Water and sparks move with game time.
    eng.scene().find("Water")->setActive(false);
    eng.scene().find("Sparks")->setActive(false);
    world.camera->setLocalPosition({0.0f, 6.0f, -60.0f});
    world.camera->setLocalRotation(engine::eulerDegrees(8.0f, 0.0f, 0.0f));
    const engine::Texture before = draw(*w);
    EXPECT_GE(w->renderer().stats().meshUploads, 1);
    // The order matters: the small mesh must go up between the ground's two uploads, so that the
    // shared working buffers hold something else when the ground is cut again.
    ++world.body->mesh->version;
    draw(*w);
    EXPECT_EQ(w->renderer().stats().meshUploads, 1) << "the car's body";
    ++world.ground->version;
    const engine::Texture after = draw(*w);
    EXPECT_EQ(w->renderer().stats().meshUploads, 1) << "the ground";
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    size_t differing = 0;
    // Compares bytes, not pixels, with no tolerance. That works because what moves with time was
    // hidden above; each `draw` steps the engine.
    for (size_t i = 0; i < before.rgba.size(); ++i) differing += before.rgba[i] != after.rgba[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

TEST_F(RenderScene, AMeshLetGoOfAfterItsUploadIsStillDrawn) {
    REQUIRE_GL_WINDOW(w);
    world.build(eng.scene(), false);
    eng.scene().find("Water")->setActive(false);
    eng.scene().find("Sparks")->setActive(false);
    // Set before the first draw, because the vertices and indices are let go of right after the
    // upload that draw makes.
    world.ground->releaseAfterUpload = true;
    const engine::Texture first = draw(*w);
    EXPECT_TRUE(world.ground->released);
    EXPECT_TRUE(world.ground->vertices.empty());
    EXPECT_TRUE(world.ground->indices.empty());
    // Later frames draw the renderer's copy, and upload nothing.
    draw(*w);
    const engine::Texture again = draw(*w);
    // The emptied mesh must not be taken for a changed one: sending it again would replace the
    // renderer's copy with nothing.
    EXPECT_EQ(w->renderer().stats().meshUploads, 0);
    ASSERT_EQ(first.rgba.size(), again.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.rgba.size(); ++i) differing += first.rgba[i] != again.rgba[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

}  // namespace
