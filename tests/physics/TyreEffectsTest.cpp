// What the tyres show: the skid-mark ring on its own (joined strips, the
// bound, the fading, jumps and bad input, a still mesh left alone), and the
// tyre effects on a real car: nothing while the tyres hold, marks, smoke and
// squeal in a hand-brake slide, what each ground throws up, spray in shallow
// water, and marks kept in the ground's own scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/PhysicsFixture.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"
#include "platform/vehicle/SkidMarks.h"
#include "platform/vehicle/TyreEffects.h"

namespace {

using namespace engine;
using testing_support::PhysicsScene;
using testing_support::TestEngine;

const Color kBlack{0, 0, 0, 0.6f};
const Vec3 kUp{0, 1, 0};

SkidMarks& makeMarks(TestEngine& te, int capacity = SkidMarks::kDefaultCapacity) {
    auto& marks = te.scene().createObject("SkidMarks").addComponent<SkidMarks>();
    marks.capacity = capacity;
    return marks;
}

// What the marks draw: the settled mesh's vertices, then the fresh one's (oldest first).
Mesh drawn(const SkidMarks& marks) {
    Mesh all = *marks.settledMesh();
    all.append(*marks.freshMesh());
    return all;
}

// Lays a straight strip along +z from z0, a point every step metres.
void layStraight(SkidMarks& marks, SkidMarks::StripId strip, float z0, int points, float step = 0.5f, float x = 0.0f) {
    for (int i = 0; i < points; ++i)
        marks.extend(strip, {x, 0, z0 + step * static_cast<float>(i)}, kUp, 0.3f, 1.0f, kBlack);
}

TEST(SkidMarks, AStripIsJoinedSegmentsAndTheRingKeepsTheNewest) {
    TestEngine te;
    SkidMarks& marks = makeMarks(te, 8);
    const SkidMarks::StripId strip = marks.beginStrip();
    layStraight(marks, strip, 0.0f, 5);
    te.frames(1);
    ASSERT_EQ(marks.segmentCount(), 4u);
    Mesh mesh = drawn(marks);
    ASSERT_EQ(mesh.vertices.size(), 16u);
    ASSERT_EQ(mesh.indices.size(), 24u);
    for (size_t s = 1; s < 4; ++s) {
        // Each segment starts on the edge the one before it ended on.
        EXPECT_EQ(mesh.vertices[s * 4 + 0].position, mesh.vertices[(s - 1) * 4 + 2].position);
        EXPECT_EQ(mesh.vertices[s * 4 + 1].position, mesh.vertices[(s - 1) * 4 + 3].position);
    }
    // Lifted off the ground, the tyre's width across, the opacity asked for.
    EXPECT_NEAR(mesh.vertices[0].position.y, marks.lift, 1e-6f);
    EXPECT_NEAR(glm::length(mesh.vertices[1].position - mesh.vertices[0].position), 0.3f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[0].color.a, 0.6f, 1e-6f);

    // Twenty more points: the ring holds its eight newest segments, oldest first.
    layStraight(marks, strip, 2.5f, 20);
    te.frames(1);
    EXPECT_EQ(marks.segmentCount(), 8u);
    EXPECT_EQ(marks.segmentsLaid(), 24u);
    mesh = drawn(marks);
    EXPECT_EQ(mesh.vertices.size(), 32u);
    EXPECT_NEAR(mesh.vertices.back().position.z, 2.5f + 0.5f * 19.0f, 1e-5f);
    EXPECT_NEAR(mesh.vertices.front().position.z, 2.5f + 0.5f * 11.0f, 1e-5f);
}

// A long slide, a segment a frame: the older marks settle into their own
// mesh, so the mesh built every frame stays small, and nothing is lost.
TEST(SkidMarks, OlderMarksSettleAndTheFreshMeshStaysSmall) {
    TestEngine te;
    SkidMarks& marks = makeMarks(te);
    const SkidMarks::StripId strip = marks.beginStrip();
    size_t mostFresh = 0;
    for (int i = 0; i <= 200; ++i) {
        marks.extend(strip, {0, 0, 0.5f * static_cast<float>(i)}, kUp, 0.3f, 1.0f, kBlack);
        te.frames(1);
        mostFresh = std::max(mostFresh, marks.freshMesh()->vertices.size());
    }
    EXPECT_EQ(marks.segmentCount(), 200u);
    EXPECT_EQ(drawn(marks).vertices.size(), 800u);
    EXPECT_GE(marks.settledMesh()->vertices.size(), 4u * 200u - 4u * SkidMarks::kFreshSegments);
    EXPECT_LE(mostFresh, 4u * SkidMarks::kFreshSegments);
}

TEST(SkidMarks, TheTipReachesTheTyreAndABreakOrAJumpStartsAnewStrip) {
    TestEngine te;
    SkidMarks& marks = makeMarks(te);
    const SkidMarks::StripId strip = marks.beginStrip();
    layStraight(marks, strip, 0.0f, 3);  // segments to z = 1.0
    marks.setTip(strip, {0, 0, 1.3f});
    te.frames(1);
    EXPECT_EQ(marks.segmentCount(), 2u);
    ASSERT_EQ(drawn(marks).vertices.size(), 12u) << "two segments and the tip";
    EXPECT_NEAR(drawn(marks).vertices.back().position.z, 1.3f, 1e-5f);

    // Broken: the next points start a strip of their own, not joined across the gap.
    marks.breakStrip(strip);
    layStraight(marks, strip, 3.0f, 2);
    // A jump of more than a segment may span (a reset) lays nothing across it.
    marks.extend(strip, {0, 0, 50.0f}, kUp, 0.3f, 1.0f, kBlack);
    marks.extend(strip, {0, 0, 50.5f}, kUp, 0.3f, 1.0f, kBlack);
    // Nonsense from a broken contact is not drawn.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    marks.extend(strip, {nan, 0, 51.0f}, kUp, 0.3f, 1.0f, kBlack);
    marks.extend(strip, {0, 0, 51.5f}, kUp, nan, 1.0f, kBlack);
    te.frames(1);
    EXPECT_EQ(marks.segmentCount(), 4u);
    for (const Vertex& v : drawn(marks).vertices) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.z));
        EXPECT_FALSE(v.position.z > 1.31f && v.position.z < 2.99f) << "across the break at z " << v.position.z;
        EXPECT_FALSE(v.position.z > 3.51f && v.position.z < 49.99f) << "across the jump at z " << v.position.z;
    }
    // A released or unknown strip takes nothing.
    marks.releaseStrip(strip);
    marks.extend(strip, {0, 0, 60.0f}, kUp, 0.3f, 1.0f, kBlack);
    marks.extend(strip, {0, 0, 61.0f}, kUp, 0.3f, 1.0f, kBlack);
    marks.extend(12345, {0, 0, 60.0f}, kUp, 0.3f, 1.0f, kBlack);
    EXPECT_EQ(marks.segmentCount(), 4u);
}

TEST(SkidMarks, MarksFadeWithAgeAndGoAndAStillRingIsLeftAlone) {
    TestEngine te;
    SkidMarks& marks = makeMarks(te);
    marks.markLife = 4.0f;
    const SkidMarks::StripId strip = marks.beginStrip();
    layStraight(marks, strip, 0.0f, 4);
    marks.breakStrip(strip);
    te.frames(1);
    const std::uint32_t settled = marks.settledMesh()->version, fresh = marks.freshMesh()->version;
    te.frames(50);  // 1 s: young marks, nothing laid
    EXPECT_EQ(marks.settledMesh()->version, settled) << "an unchanged ring rebuilds nothing";
    EXPECT_EQ(marks.freshMesh()->version, fresh);
    EXPECT_NEAR(drawn(marks).vertices[0].color.a, 0.6f, 1e-6f);

    float last = 0.6f;
    int fadingSteps = 0;
    for (int i = 0; i < 5; ++i) {  // to 3.5 s of age, half a second at a time
        te.frames(25);
        const float a = drawn(marks).vertices[0].color.a;
        EXPECT_LE(a, last + 1e-6f);
        if (a < last - 1e-4f) ++fadingSteps;
        last = a;
    }
    EXPECT_GE(fadingSteps, 3) << "the marks fade gradually over the second half of their life";
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, 0.3f);
    te.frames(60);  // past 4 s
    EXPECT_EQ(marks.segmentCount(), 0u);
    EXPECT_TRUE(drawn(marks).vertices.empty());
    EXPECT_FLOAT_EQ(marks.fadeAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(marks.fadeAt(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(marks.fadeAt(4.0f), 0.0f);
}

// --- the effects on a car ---

// Sets the car rolling straight ahead at the speed (m/s), wheels turning with it.
void launch(VehicleRig& car, float speed) {
    car.body->setVelocity(car.controller->object().forward() * speed);
    for (WheelCollider* w : car.wheels) w->setAngularVelocity(speed / w->radius);
}

struct CarOnGround {
    PhysicsScene ps;
    SceneObject* ground = nullptr;
    VehicleRig car;
    TyreEffects* fx = nullptr;

    explicit CarOnGround(Surface surface = Surface::Asphalt) {
        ground = &ps.flatGround(2000.0f);
        ground->getComponent<BoxCollider>()->surface = surface;
        car = ps.car({0, 0, 0});
        fx = &car.controller->object().addComponent<TyreEffects>();
        ps.run(0.5f);
    }
    bool emitting(int wheel, TyreSpray kind) const { return fx->emitter(wheel, kind)->emitting; }
    int emittingWheels(TyreSpray kind) const {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += emitting(i, kind) ? 1 : 0;
        return n;
    }
    // A hand-brake turn at 13 m/s: gas held, full lock, hand brake.
    void handBrakeTurn(float seconds = 0.5f) {
        launch(car, 13.0f);
        ps.run(0.1f);
        car.controller->throttleInput = 1.0f;
        car.controller->steerInput = 1.0f;
        car.controller->handbrakeInput = 1.0f;
        ps.run(seconds);
    }
};

TEST(TyreEffects, NothingWhileTheTyresHold) {
    CarOnGround t;
    t.car.controller->throttleInput = 0.6f;
    t.ps.run(2.0f);
    t.car.controller->throttleInput = 0.2f;
    t.car.controller->steerInput = 0.3f;  // a gentle curve
    t.ps.run(2.0f);
    EXPECT_GT(t.car.controller->speed(), 5.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.fx->slide(i), 0.0f) << "wheel " << i;
        for (int k = 0; k < kTyreSprayKinds; ++k) EXPECT_FALSE(t.emitting(i, static_cast<TyreSpray>(k)));
    }
    EXPECT_EQ(t.fx->squealLevel(), 0.0f);
    EXPECT_EQ(t.fx->marks(), nullptr) << "no marks made while nothing slid";
}

TEST(TyreEffects, AHandBrakeSlideLaysMarksThrowsSmokeAndSqueals) {
    CarOnGround t;
    t.handBrakeTurn();
    EXPECT_GT(t.fx->slide(2), 0.8f);
    EXPECT_GT(t.fx->slide(3), 0.8f);
    EXPECT_EQ(t.emittingWheels(TyreSpray::Smoke), 4) << "the locked rears and the fronts pushed sideways";
    EXPECT_EQ(t.emittingWheels(TyreSpray::Dust), 0);
    EXPECT_GT(t.fx->emitter(2, TyreSpray::Smoke)->rate, t.fx->fullRate[0] * 0.5f);
    EXPECT_GT(t.fx->squealLevel(), 0.5f);
    SkidMarks* marks = t.fx->marks();
    ASSERT_NE(marks, nullptr);
    EXPECT_GE(marks->segmentCount(), 20u) << "about 6 m of slide on each rear tyre";
    EXPECT_EQ(&marks->object(), t.ps.scene().find("SkidMarks")) << "in the ground's scene, at its root";
    // The emitters are where the tyres touch the ground.
    WheelHit hit;
    ASSERT_TRUE(t.car.wheels[2]->getGroundHit(hit));
    EXPECT_LT(glm::length(t.fx->emitter(2, TyreSpray::Smoke)->object().worldPosition() - hit.point), 0.5f);

    // Let go of everything: the car rolls out of the slide and the effects stop.
    t.car.controller->throttleInput = 0.0f;
    t.car.controller->steerInput = 0.0f;
    t.car.controller->handbrakeInput = 0.0f;
    t.ps.run(3.0f);
    EXPECT_EQ(t.emittingWheels(TyreSpray::Smoke), 0);
    EXPECT_EQ(t.fx->squealLevel(), 0.0f);
    const std::uint64_t laid = marks->segmentsLaid();
    t.ps.run(1.0f);
    EXPECT_EQ(marks->segmentsLaid(), laid);
}

// What each ground throws up and whether it squeals, in the same slide.
TEST(TyreEffects, EachGroundShowsItsOwnSlide) {
    const struct {
        Surface surface;
        TyreSpray spray;
        bool squeals;
    } grounds[] = {
        {Surface::Asphalt, TyreSpray::Smoke, true}, {Surface::Rock, TyreSpray::Smoke, true},
        {Surface::Dirt, TyreSpray::Dust, false},    {Surface::Sand, TyreSpray::Dust, false},
        {Surface::Grass, TyreSpray::Dust, false},   {Surface::Snow, TyreSpray::Powder, false},
    };
    for (const auto& g : grounds) {
        SCOPED_TRACE(static_cast<int>(g.surface));
        CarOnGround t(g.surface);
        t.handBrakeTurn(0.4f);
        EXPECT_EQ(t.fx->surface(2), g.surface);
        EXPECT_TRUE(t.emitting(2, g.spray));
        for (int k = 0; k < kTyreSprayKinds; ++k) {
            if (static_cast<TyreSpray>(k) != g.spray) {
                EXPECT_FALSE(t.emitting(2, static_cast<TyreSpray>(k)));
            }
        }
        EXPECT_EQ(t.fx->squealLevel() > 0.1f, g.squeals) << t.fx->squealLevel();
        ASSERT_NE(t.fx->marks(), nullptr);
        EXPECT_GT(t.fx->marks()->segmentCount(), 5u);
        // Thrown-up particles take the ground's colour.
        const Color c = t.fx->emitter(2, g.spray)->startColor;
        const Color want = tyreSurfaceLook(g.surface).sprayColor;
        EXPECT_NEAR(c.r, want.r, 1e-6f);
        EXPECT_NEAR(c.g, want.g, 1e-6f);
    }
}

TEST(TyreEffects, ShallowWaterSpraysAndLeavesNoMarks) {
    CarOnGround t;
    // Water 15 cm deep over the ground ahead of the car (a trigger volume on "Water").
    SceneObject& water = t.ps.scene().createObject("Puddle");
    water.setLayer(Layers::nameToLayer("Water"));
    water.setLocalPosition({0, 0.15f, 60.0f});
    auto& volume = water.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {20.0f, 3.0f, 60.0f};
    volume.center = {0, -1.5f, 0};

    launch(t.car, 12.0f);
    t.ps.run(0.5f);
    EXPECT_EQ(t.emittingWheels(TyreSpray::Water), 0) << "still on dry ground";
    t.ps.run(3.0f);  // at about 37 m, the rear wheels 5 m into the water
    ASSERT_GT(t.car.controller->object().worldPosition().z, 34.0f);
    EXPECT_NEAR(t.fx->waterDepth(0), 0.15f, 0.03f);
    EXPECT_EQ(t.emittingWheels(TyreSpray::Water), 4);
    EXPECT_EQ(t.emittingWheels(TyreSpray::Smoke), 0);
    // A hand-brake slide in the water throws spray, not smoke, and marks nothing.
    t.car.controller->handbrakeInput = 1.0f;
    t.car.controller->steerInput = 1.0f;
    t.ps.run(0.4f);
    EXPECT_GT(t.fx->slide(2), 0.5f);
    EXPECT_TRUE(t.emitting(2, TyreSpray::Water));
    EXPECT_FALSE(t.emitting(2, TyreSpray::Smoke));
    EXPECT_TRUE(t.fx->marks() == nullptr || t.fx->marks()->segmentCount() == 0u);
    EXPECT_EQ(t.fx->squealLevel(), 0.0f);
}

}  // namespace
