// Frames the window leaves undrawn, and programs cut to what a frame uses:
// a picture that would not change is not drawn again (a car at rest creeps
// in the physics by far less than a pixel; two wheels at the same distance
// swap places in the sort), while anything that changes by a visible amount
// is; and leaving point lights, snow or a texture out of a surface's program
// changes no picture.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "backend/sdl/gl/GlFrame.h"
#include "backend/sdl/gl/GlScenePass.h"
#include "backend/sdl/gl/GlSignature.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/time/Time.h"
#include "render/GlTestWindow.h"
#include "render/Pixels.h"
#include "render/TestScene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Vec3;
using render_test::at;
using Q = engine::QualitySettings;
constexpr int kW = render_test::GlTestWindow::kWidth;
constexpr int kH = render_test::GlTestWindow::kHeight;

// Without a window: what goes into a frame's signature.
TEST(FrameSignatureTest, PosesAreComparedToAFractionOfAPixel) {
    const engine::Mat4 pose = glm::translate(engine::Mat4(1.0f), Vec3(12.5f, 0.45f, -1.36f));
    const auto digest = [](const engine::Mat4& m) {
        backend::gl::FrameSignature s;
        s.addPose(m);
        return s.digest();
    };
    struct Case {
        const char* what;
        Vec3 move;  // (m)
        bool same;
    };
    const Case cases[] = {
        {"a resting body's creep", {0.0f, 0.0f, 2e-7f}, true},
        {"a hundred frames of it", {0.0f, 0.0f, 2e-5f}, true},
        {"a millimetre", {0.0f, 0.0f, 1e-3f}, false},
        {"half a millimetre sideways", {5e-4f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(digest(glm::translate(pose, c.move)) == digest(pose), c.same);
    }
    // A turn of a twentieth of a degree shows.
    EXPECT_NE(digest(glm::rotate(pose, glm::radians(0.05f), Vec3(0, 1, 0))), digest(pose));
}

TEST(FrameSignatureTest, OpaqueSurfacesInAnyOrderTransparentOnesInTheirOwn) {
    backend::gl::GpuMesh meshA, meshB;
    meshA.vao = 1;
    meshB.vao = 2;
    engine::Material material;
    backend::gl::FrameScene frame;
    backend::gl::DrawItem a, b;
    a.mesh = &meshA;
    b.mesh = &meshB;
    a.material = b.material = &material;
    a.model = glm::translate(engine::Mat4(1.0f), Vec3(-0.81f, 0.45f, -1.36f));
    b.model = glm::translate(engine::Mat4(1.0f), Vec3(0.81f, 0.45f, -1.36f));
    const auto digest = [&frame] {
        backend::gl::FrameSignature s;
        backend::gl::ScenePass::sign(frame, false, s);
        return s.digest();
    };
    frame.opaque = {a, b};
    const auto opaqueAB = digest();
    frame.opaque = {b, a};
    EXPECT_EQ(digest(), opaqueAB) << "the depth test decides, not the order";
    frame.opaque = {a, a};
    EXPECT_NE(digest(), opaqueAB) << "a surface twice is not two surfaces";
    frame.opaque.clear();
    frame.transparent = {a, b};
    const auto transparentAB = digest();
    frame.transparent = {b, a};
    EXPECT_NE(digest(), transparentAB) << "glass blends in the order drawn";
    EXPECT_NE(transparentAB, opaqueAB);
}

class UnchangedFrames : public testing::Test {
protected:
    void SetUp() override {
        Q::reset();
        engine::RenderSettings::reset();
    }
    void TearDown() override {
        if (render_test::GlTestWindow* w = render_test::GlTestWindow::get()) w->renderer().setSkipUnchangedFrames(false);
        Q::reset();
        engine::RenderSettings::reset();
    }
    // One engine frame and the renderer's decision: true when it drew.
    bool frame(render_test::GlTestWindow& w) {
        eng.frames(1);
        const bool drawn = w.renderer().drawFrame(*eng, kW, kH, 0.0f);
        if (drawn) SDL_GL_SwapWindow(w.window());
        return drawn;
    }

    testing_support::TestEngine eng;
    render_test::TestWorld world;
};

TEST_F(UnchangedFrames, OnlyAVisibleChangeIsDrawn) {
    REQUIRE_GL_WINDOW(w);
    world.build(eng.scene(), false);
    // The sparks and the pond move by themselves: out of this scene.
    world.sparks->object().setActive(false);
    eng.scene().find("Water")->setActive(false);
    w->renderer().setSkipUnchangedFrames(true);
    EXPECT_TRUE(frame(*w)) << "the first frame";
    EXPECT_FALSE(frame(*w)) << "the same again";
    // The car and the camera creep to and fro, as they do at rest in the physics.
    const std::uint64_t skippedBefore = w->renderer().framesSkipped();
    engine::SceneObject& cam = engine::Camera::main()->object();
    for (int i = 0; i < 20; ++i) {
        world.car->setLocalPosition(world.car->localPosition() + Vec3(0.0f, 0.0f, i % 2 ? 3e-7f : -2e-7f));
        cam.setLocalPosition(cam.localPosition() + Vec3(i % 2 ? 2e-7f : -2e-7f, 0.0f, 0.0f));
        EXPECT_FALSE(frame(*w)) << "a creep far below a pixel, frame " << i;
    }
    EXPECT_EQ(w->renderer().framesSkipped() - skippedBefore, 20u);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the car moves a centimetre", [&] { world.car->setLocalPosition(world.car->localPosition() + Vec3(0.01f, 0, 0)); }},
        {"the camera turns a tenth of a degree",
         [&] {
             cam.setLocalRotation(cam.localRotation() * glm::angleAxis(glm::radians(0.1f), Vec3(0, 1, 0)));
         }},
        {"a material's colour", [&] { world.body->material().color = Color::rgba8(40, 200, 40); }},
        {"a point light comes on",
         [&] {
             engine::SceneObject& lamp = eng.scene().createObject("Lamp");
             lamp.setLocalPosition(world.car->transformPoint({0.0f, 2.0f, -3.0f}));
             auto& l = lamp.addComponent<engine::Light>();
             l.kind = engine::Light::Kind::Point;
             l.intensity = 3.0f;
         }},
        {"shadows are switched off", [] { Q::shadows = Q::ShadowQuality::Disable; }},
        {"the render resolution", [] { Q::setResolution(800, 450, false, 60); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_TRUE(frame(*w));
        EXPECT_FALSE(frame(*w)) << "and then it holds still";
    }
    w->renderer().invalidate();
    EXPECT_TRUE(frame(*w)) << "asked for (the window was uncovered)";
}

// Pixels of two frames whose colour differs by more than one step in a channel.
size_t differingPixels(const engine::Texture& a, const engine::Texture& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < std::min(a.rgba.size(), b.rgba.size()); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 1) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Point lights, snow and a material texture are compiled into a surface's
// program only when the frame uses them. Each still shows where it is used;
// and a program that carries one which adds nothing (a light out of reach,
// snow too thin to see, a white texture) draws what the program without it
// draws, so leaving it out changes no picture.
TEST_F(UnchangedFrames, FeaturesLeftOutOfAProgramChangeNoPicture) {
    REQUIRE_GL_WINDOW(w);
    // A program that fails to build is only logged when first drawn with, and its surfaces left out.
    std::string error;
    EXPECT_TRUE(w->renderer().buildAllPrograms(&error)) << error;
    world.build(eng.scene(), false);
    world.sparks->object().setActive(false);
    Q::shadows = Q::ShadowQuality::Disable;
    const engine::Vec2 ground(300, 470);
    const engine::Vec2 body = engine::Camera::main()->worldToScreenPoint(world.car->transformPoint({0.0f, 0.7f, -2.1f}));
    const engine::Ray toGround = engine::Camera::main()->screenPointToRay(ground);
    // Water moves with game time: the same game time for every frame compared.
    const auto drawAtRest = [&] {
        engine::Time::setTimeScale(0.0f);
        eng.frames(1);
        return w->draw(*eng);
    };
    const engine::Texture plain = drawAtRest();

    engine::SceneObject& lamp = eng.scene().createObject("Lamp");
    auto& light = lamp.addComponent<engine::Light>();
    light.kind = engine::Light::Kind::Point;
    light.color = Color{1.0f, 0.4f, 0.1f, 1.0f};
    light.intensity = 4.0f;
    lamp.setActive(false);
    auto checker = std::make_shared<engine::Texture>("checker", 2, 2);
    checker->setPixel(0, 0, Color{0, 0, 1, 1});
    checker->setPixel(1, 1, Color{0, 0, 1, 1});
    auto white = std::make_shared<engine::Texture>("white", 2, 2);
    struct Feature {
        const char* what;
        engine::Vec2 where;
        std::function<void()> shown, addsNothing, off;
    };
    const Feature features[] = {
        {"a point light", ground,
         [&] {
             lamp.setActive(true);
             lamp.setLocalPosition(toGround.origin + toGround.direction * 8.0f + Vec3(0, 1.5f, 0));
             light.range = 8.0f;
         },
         [&] {
             // In view, in the air between the camera and the car, reaching nothing.
             engine::SceneObject& cam = engine::Camera::main()->object();
             lamp.setLocalPosition(cam.worldPosition() + cam.forward() * 3.0f);
             light.range = 0.5f;
         },
         [&] { lamp.setActive(false); }},
        {"snow", ground, [] { engine::RenderSettings::setGlobalFloat("_Snow_Amount", 1.0f); },
         [] { engine::RenderSettings::setGlobalFloat("_Snow_Amount", 1e-6f); },
         [] { engine::RenderSettings::setGlobalFloat("_Snow_Amount", 0.0f); }},
        {"a texture", body, [&] { world.body->material().texture = checker; },
         [&] { world.body->material().texture = white; }, [&] { world.body->material().texture = nullptr; }},
    };
    for (const Feature& f : features) {
        SCOPED_TRACE(f.what);
        f.shown();
        const engine::Texture shown = drawAtRest();
        EXPECT_FALSE(render_test::near(at(shown, f.where), at(plain, f.where), 6))
            << at(shown, f.where) << " was " << at(plain, f.where);
        f.addsNothing();
        EXPECT_EQ(differingPixels(drawAtRest(), plain), 0u);
        f.off();
        EXPECT_EQ(differingPixels(drawAtRest(), plain), 0u);
    }
    engine::Time::setTimeScale(1.0f);
}

}  // namespace
