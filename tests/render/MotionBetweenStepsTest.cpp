// What the window draws of a body the physics steps move: at 60 frames a
// second over steps of 50 a second, a box riding on a body that moves at a
// steady speed is drawn further along on every frame, by an even step, and
// the renderer says where it drew the body.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene/StepPoses.h"
#include "platform/time/Time.h"
#include "render/GlTestWindow.h"
#include "render/Pixels.h"
#include "render/TestScene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;
constexpr int kW = render_test::GlTestWindow::kWidth;
constexpr int kH = render_test::GlTestWindow::kHeight;
constexpr float kSpeed = 3.0f;  // (m/s) across the view

// Moves its object along x in the fixed steps, as the physics moves a body.
class Slider : public engine::Component {
public:
    void fixedUpdate() override {
        object().setLocalPosition(object().localPosition() + Vec3(kSpeed * engine::Time::deltaTime(), 0.0f, 0.0f));
    }
};

// (px) the mean column of the red pixels, -1 when there are none.
float redColumn(const engine::Texture& t) {
    double sum = 0.0;
    long n = 0;
    for (int y = 0; y < t.height; y += 2) {
        for (int x = 0; x < t.width; ++x) {
            const unsigned char* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
            if (p[0] > 180 && p[1] < 80 && p[2] < 80) {
                sum += x;
                ++n;
            }
        }
    }
    return n > 0 ? static_cast<float>(sum / static_cast<double>(n)) : -1.0f;
}

TEST(MotionBetweenSteps, ABodyIsDrawnFurtherOnEveryFrameByAnEvenStep) {
    REQUIRE_GL_WINDOW(w);
    testing_support::TestEngine e;
    engine::Scene& s = e.scene();
    auto& cam = s.createObject("Camera");
    cam.setLocalPosition({0, 0, -10});
    cam.addComponent<engine::Camera>();
    auto& body = s.createObject("Body");
    body.setLocalPosition({-3, 0, 0});
    body.addComponent<Slider>();
    body.setMovedBySteps(true);
    // The drawn part hangs below the body, as a car's meshes do.
    auto& shell = body.createChild("Shell");
    render_test::addRenderer(shell, render_test::boxMesh({0.5f, 0.5f, 0.5f}),
                             engine::makeMaterial("Red", engine::Color::rgba8(230, 20, 20),
                                                  engine::Material::Shading::Unlit));

    const double dt = 1.0 / 60.0;
    e.frames(3, dt);
    std::vector<float> columns;
    for (int i = 0; i < 36; ++i) {
        e.frames(1, dt);
        const float t = engine::Time::fixedStepInterpolation();
        ASSERT_TRUE(w->renderer().drawFrame(*e, kW, kH, t));
        engine::Texture pixels;
        ASSERT_TRUE(w->renderer().readPixels(pixels, kW, kH));
        if (i == 0) render_test::savePng(pixels, "motion-between-steps");
        columns.push_back(redColumn(pixels));
        ASSERT_GE(columns.back(), 0.0f) << "frame " << i << ": the box is on screen";

        // The renderer reports the body where it drew it: between its step poses.
        const backend::DrawnPoses& drawn = w->renderer().drawnPoses();
        ASSERT_EQ(drawn.bodies.size(), 1u);
        Vec3 p;
        engine::Quat q;
        engine::drawnPose(body, t, p, q);
        EXPECT_EQ(drawn.bodies[0].name, "Body");
        EXPECT_NEAR(glm::length(drawn.bodies[0].position - p), 0.0f, 1e-5f);
        SDL_GL_SwapWindow(w->window());
    }
    // Every frame moves on, and by about the same number of pixels: at the
    // last step's pose one frame in six would stand still.
    float total = 0.0f;
    for (size_t i = 1; i < columns.size(); ++i) total += columns[i] - columns[i - 1];
    const float mean = total / static_cast<float>(columns.size() - 1);
    ASSERT_GT(mean, 2.0f) << "(px a frame)";
    for (size_t i = 1; i < columns.size(); ++i) {
        const float step = columns[i] - columns[i - 1];
        EXPECT_NEAR(step, mean, 0.35f * mean) << "frame " << i << ": moved " << step << " px (mean " << mean << ")";
    }
}

}  // namespace
