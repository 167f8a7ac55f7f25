// What the ground is made of: the surface map of a terrain, the grip and
// drag each surface gives a tyre (a car stops and rolls differently on each),
// and kerbs and stones that wheels roll over while the car's body passes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "content/worlds/LowObstacles.h"
#include "physics/PhysicsFixture.h"
#include "platform/physics/SurfaceGrip.h"
#include "platform/physics/SurfaceMap.h"

namespace {

using namespace engine;
using testing_support::PhysicsScene;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(SurfaceMap, AnswersTheCellUnderAPointAndTheDefaultElsewhere) {
    SurfaceMap map(4, 2, 2.0f, Surface::Grass);
    map.at(3, 1) = Surface::Snow;
    struct Case {
        float x, z;
        Surface expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, Surface::Grass},     {7.9f, 3.9f, Surface::Snow},    {6.0f, 2.0f, Surface::Snow},
        {5.9f, 3.9f, Surface::Grass},     {8.0f, 1.0f, Surface::Dirt},    {-0.01f, 1.0f, Surface::Dirt},
        {1.0f, 4.0f, Surface::Dirt},      {kNaN, 1.0f, Surface::Dirt},    {1.0f, kInfinity, Surface::Dirt},
    };
    for (const Case& c : cases) EXPECT_EQ(map.surfaceAt(c.x, c.z, Surface::Dirt), c.expected) << c.x << ", " << c.z;
    SurfaceMap broken = map;
    broken.cells.pop_back();  // not the size it says: answers the default, reads nothing
    EXPECT_EQ(broken.surfaceAt(1.0f, 1.0f, Surface::Rock), Surface::Rock);
}

// A flat terrain 60 m wide in lanes 10 m wide along z, one surface each, from x = −30.
struct Lanes {
    static constexpr Surface kOrder[] = {Surface::Asphalt, Surface::Rock, Surface::Dirt,
                                         Surface::Grass, Surface::Sand, Surface::Snow};
    static float centre(size_t lane) { return -25.0f + 10.0f * static_cast<float>(lane); }

    explicit Lanes(PhysicsScene& ps) {
        SceneObject& t = ps.scene().createObject("Terrain");
        t.setLocalPosition({-30.0f, 0.0f, -100.0f});
        terrain = &t.addComponent<TerrainCollider>();
        terrain->heightField = std::make_shared<HeightField>(61, 301, 1.0f);
        auto map = std::make_shared<SurfaceMap>(60, 300, 1.0f, Surface::Asphalt);
        for (int z = 0; z < 300; ++z)
            for (int x = 0; x < 60; ++x) map->at(x, z) = kOrder[static_cast<size_t>(x / 10)];
        terrain->surfaceMap = map;
    }
    TerrainCollider* terrain = nullptr;
};

void launch(VehicleRig& car, float speed) {
    car.body->setVelocity(car.controller->object().forward() * speed);
    for (WheelCollider* w : car.wheels) w->setAngularVelocity(speed / w->radius);
}

// Locked wheels from 15 m/s: each surface down the table stops the car
// longer (sand's drag does not help a locked wheel); every wheel reports the
// lane's surface and the grip it gave.
TEST(Surfaces, ACarStopsLongerOnEachLooserGround) {
    std::vector<float> distances;
    for (size_t lane = 0; lane < std::size(Lanes::kOrder); ++lane) {
        const Surface surface = Lanes::kOrder[lane];
        SCOPED_TRACE(surfaceName(surface));
        PhysicsScene ps;
        Lanes lanes(ps);
        VehicleRigSpec spec;
        spec.settings.maxBrakeForce = 60.0f;  // locks every wheel on any ground
        spec.settings.brakeAssist = false;
        VehicleRig car = ps.car({Lanes::centre(lane), 0.0f, -80.0f}, 0.0f, spec);
        ps.run(0.5f);
        for (WheelCollider* w : car.wheels) {
            WheelHit hit;
            ASSERT_TRUE(w->getGroundHit(hit));
            EXPECT_EQ(hit.surface, surface);
            EXPECT_FLOAT_EQ(hit.grip, surfaceGrip(surface).grip);
        }
        launch(car, 15.0f);
        ps.run(0.04f);
        const float start = car.controller->object().worldPosition().z;
        car.controller->brakeInput = 1.0f;
        ASSERT_TRUE(ps.runUntil([&] { return car.controller->speed() < 0.05f; }, 10.0f));
        distances.push_back(car.controller->object().worldPosition().z - start);
    }
    // On asphalt about v² / 2 μ g with the rig's grip of 1; then longer and longer.
    EXPECT_NEAR(distances[0], 15.0f * 15.0f / (2.0f * 9.81f), 4.0f);
    for (size_t i = 1; i < distances.size(); ++i)
        EXPECT_GT(distances[i], distances[i - 1] + 0.5f)
            << surfaceName(Lanes::kOrder[i]) << " after " << surfaceName(Lanes::kOrder[i - 1]);
    EXPECT_GT(distances.back(), 2.0f * distances.front()) << "snow holds far less than asphalt";
}

// Rolling free from 10 m/s for 3 s: the loose grounds drag at the wheels, sand the most.
TEST(Surfaces, LooseGroundSlowsARollingCar) {
    const Surface grounds[] = {Surface::Asphalt, Surface::Dirt, Surface::Sand};
    std::vector<float> speeds;
    for (Surface surface : grounds) {
        PhysicsScene ps;
        Lanes lanes(ps);
        size_t lane = 0;
        while (Lanes::kOrder[lane] != surface) ++lane;
        VehicleRig car = ps.car({Lanes::centre(lane), 0.0f, -80.0f});
        ps.run(0.5f);
        launch(car, 10.0f);
        ps.run(3.0f);
        speeds.push_back(car.controller->speed());
    }
    EXPECT_GT(speeds[0], 7.0f);
    EXPECT_LT(speeds[1], speeds[0] - 0.3f);
    EXPECT_LT(speeds[2], speeds[1] - 1.0f);
    EXPECT_GT(speeds[2], 0.0f);
}

// A car with a low body (its floor 0.15 m up) driven at 8 m/s at obstacles
// about a wheel's radius tall under its left wheels, and at a kerb across its
// way. A plain box stops it dead; the stone and the kerb it drives over, its
// wheels rising over them, and rolls on upright.
TEST(LowObstacles, AreDrivenOverWhereABoxOfTheSameHeightIsAWall) {
    enum class Kind { Box, Stone, Kerb };
    struct Case {
        const char* name;
        Kind kind;
        bool passes;
    };
    const Case cases[] = {{"solid box", Kind::Box, false}, {"stone", Kind::Stone, true}, {"kerb", Kind::Kerb, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene ps;
        ps.flatGround();
        VehicleRigSpec spec;
        spec.bodyCenter = {0.0f, 0.6f, 0.0f};  // the floor at 0.15 m
        spec.wheelRadius = 0.34f;
        spec.settings.tractionControl = false;
        const Vec3 at{-0.8f, 0.0f, 12.0f};  // under the left wheels' track
        if (c.kind == Kind::Box) {
            SceneObject& box = ps.scene().createObject("Rock");
            box.setLocalPosition(at + Vec3(0.0f, 0.15f, 0.0f));
            box.addComponent<BoxCollider>().size = {1.2f, 0.3f, 1.2f};
        } else if (c.kind == Kind::Stone) {
            content::worlds::Dice dice(7);
            const content::worlds::BlockCorners stone =
                content::worlds::stoneCorners(content::worlds::kStoneMaxHeight, 0.3f, dice);
            content::worlds::lowObstacleCollider(ps.scene(), nullptr, "Stone", at, 0.0f, stone, Surface::Rock);
        } else {
            content::worlds::lowObstacleCollider(ps.scene(), nullptr, "Kerb", {0.0f, 0.0f, 12.0f}, 90.0f,
                                                 content::worlds::kerbCorners(6.0f), Surface::Rock);
        }
        VehicleRig car = ps.car({0, 0, 0}, 0.0f, spec);
        ps.run(0.5f);
        launch(car, 8.0f);
        car.controller->throttleInput = 0.3f;
        float highestLeft = -1.0f;
        for (int i = 0; i < 150; ++i) {
            ps.run(0.02f);
            Vec3 p;
            Quat q;
            car.wheels[VehicleController::FrontLeft]->getWorldPose(p, q);
            highestLeft = std::max(highestLeft, p.y);
        }
        const float z = car.controller->object().worldPosition().z;
        if (!c.passes) {
            EXPECT_LT(z, 12.0f) << "the box should have stopped the car";
            continue;
        }
        EXPECT_GT(z, 20.0f) << "stopped at the obstacle";
        EXPECT_GT(car.controller->speed(), 5.0f);
        const float climb = c.kind == Kind::Kerb ? 0.08f : 0.2f;  // (m) of the kerb's 0.12 and the stone's 0.34
        EXPECT_GT(highestLeft, spec.wheelRadius + climb) << "the wheel did not climb it";
        EXPECT_LT(std::fabs(car.controller->object().worldPosition().x), 1.0f) << "thrown off its line";
        EXPECT_GT(car.controller->object().up().y, 0.98f);
        EXPECT_EQ(car.controller->groundedWheelCount(), 4);
    }
}

}  // namespace
