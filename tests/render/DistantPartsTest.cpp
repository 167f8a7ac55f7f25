// Objects far away keep their parts together: a world's props are merged
// into one large mesh per kind (every tree in one, every house in another),
// which the renderer cuts into chunks and draws simpler with distance. A
// grove of palms seen from near and from far must show its trunks under its
// crowns at every distance, as a ground seen from far must still be drawn
// simpler than in full.
#include <gtest/gtest.h>

#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "render/GlTestWindow.h"
#include "render/Pixels.h"
#include "render/TestScene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Vec3;
using render_test::at;
using render_test::Rgb;

const Color kTrunk = Color::rgba8(150, 90, 30);
const Color kCrown = Color::rgba8(40, 200, 60);

// A palm as the worlds build one: a trunk of three thin boxes, six fronds
// (each a two-sided quad) round its top.
void addPalm(engine::Mesh& m, Vec3 base, float height) {
    for (int i = 0; i < 3; ++i) {
        const float y = height * (0.15f + 0.3f * static_cast<float>(i));
        const Vec3 piece = base + Vec3(0.1f * static_cast<float>(i), y, 0.0f);
        render_test::addBox(m, piece, {0.35f, height * 0.15f, 0.35f}, kTrunk);
    }
    const Vec3 top = base + Vec3(0.3f, height, 0.0f);
    for (int i = 0; i < 6; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 6.0f;
        const Vec3 dir{std::sin(a), 0.0f, std::cos(a)};
        const Vec3 across{dir.z, 0.0f, -dir.x};
        const Vec3 tip = top + dir * (height * 0.45f) + Vec3(0.0f, -height * 0.22f, 0.0f);
        const Vec3 mid = top + dir * (height * 0.22f) + Vec3(0.0f, height * 0.04f, 0.0f);
        for (const Vec3 up : {Vec3(0, 1, 0), Vec3(0, -1, 0)}) {
            render_test::addTriangle(m, top, mid + across * 1.2f, tip, kCrown, up);
            render_test::addTriangle(m, top, tip, mid - across * 1.2f, kCrown, up);
        }
    }
}

// A grove of 16 x 16 palms 14 m apart, starting `from` metres ahead of the origin along +z, as one mesh.
engine::MeshRef grove(float from) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Grove";
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            const float x = (static_cast<float>(i) - 7.5f) * 14.0f + static_cast<float>(j % 2) * 7.0f;
            const float height = 9.0f + static_cast<float>((i * 7 + j * 3) % 4);  // (m)
            addPalm(*m, {x, 0.0f, from + static_cast<float>(j) * 14.0f}, height);
        }
    }
    return m;
}

class DistantParts : public testing::Test {
protected:
    void SetUp() override {
        engine::QualitySettings::reset();
        engine::RenderSettings::reset();
        engine::RenderSettings::fog = false;
        engine::RenderSettings::skyTop = engine::RenderSettings::skyHorizon = Color::rgba8(40, 60, 200);
    }
    void TearDown() override {
        engine::QualitySettings::reset();
        engine::RenderSettings::reset();
    }

    // Trunk and crown pixels of the frame.
    struct Count {
        int trunk = 0;
        int crown = 0;
    };
    static Count count(const engine::Texture& frame) {
        Count c;
        for (float y = 0; y < 720; y += 1) {
            for (float x = 0; x < 1280; x += 1) {
                const Rgb p = at(frame, x, y);
                if (render_test::near(p, render_test::rgb8(kTrunk), 12)) ++c.trunk;
                if (render_test::near(p, render_test::rgb8(kCrown), 12)) ++c.crown;
            }
        }
        return c;
    }

    testing_support::TestEngine eng;
};

TEST_F(DistantParts, APalmsTrunkIsDrawnUnderItsCrownNearAndFar) {
    REQUIRE_GL_WINDOW(w);
    auto& cam = eng.scene().createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>().farClip = 2000.0f;
    auto& trees = eng.scene().createObject("Trees");
    // Unlit: a pixel is the vertex colour, whatever the light.
    const engine::MeshRef palms = grove(0.0f);
    render_test::addRenderer(trees, palms,
                             engine::makeMaterial("Foliage", {1, 1, 1, 1}, engine::Material::Shading::Unlit));
    ASSERT_GE(palms->triangleCount(), 8192u) << "large enough to be cut into chunks";

    // The same grove from 30 m, 120 m and 300 m in front of its first row.
    struct Case {
        float distance;  // (m)
        const char* png;
    };
    for (const Case& c : {Case{30.0f, "palms_near"}, Case{120.0f, "palms_middle"}, Case{300.0f, "palms_far"}}) {
        SCOPED_TRACE(c.distance);
        cam.setLocalPosition({0.0f, 6.0f, -c.distance});
        cam.setLocalRotation(engine::eulerDegrees(-2.0f, 0.0f, 0.0f));
        eng.frames(1);
        const engine::Texture frame = w->draw(*eng);
        render_test::savePng(frame, c.png);
        const Count n = count(frame);
        ASSERT_GT(n.crown, 500) << "the grove is in view";
        // From the side a palm shows about as much trunk as crown; rows behind
        // one another hide some of each. A crown without its trunk counts none.
        EXPECT_GT(n.trunk, n.crown / 5) << n.trunk << " trunk pixels for " << n.crown << " crown pixels";
    }
}

TEST_F(DistantParts, AGroundFarAwayIsStillDrawnSimpler) {
    REQUIRE_GL_WINDOW(w);
    auto& cam = eng.scene().createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>().farClip = 2000.0f;
    auto& ground = eng.scene().createObject("Ground");
    const engine::MeshRef mesh = render_test::groundMesh(128, 256.0f);
    render_test::addRenderer(ground, mesh,
                             engine::makeMaterial("Ground", {1, 1, 1, 1}, engine::Material::Shading::Terrain));
    auto trianglesFrom = [&](float distance) {
        cam.setLocalPosition({0.0f, 30.0f, -128.0f - distance});
        cam.setLocalRotation(engine::eulerDegrees(8.0f, 0.0f, 0.0f));
        eng.frames(1);
        w->draw(*eng);
        return w->renderer().stats().triangles;
    };
    const int near = trianglesFrom(5.0f);
    const int far = trianglesFrom(300.0f);
    EXPECT_GT(near, 0);
    EXPECT_LT(far * 4, static_cast<int>(mesh->triangleCount())) << "far away the ground is drawn simpler";
    EXPECT_LT(far, near);
}

}  // namespace
