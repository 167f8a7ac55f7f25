// The ray-cast suspension at the fixed 50 Hz step: stiff springs, strong
// dampers and downforce on light cars, and ground that is a very large box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "physics/PhysicsFixture.h"

namespace {

using namespace engine;
using testing_support::PhysicsScene;

struct SpringCase {
    const char* name;
    float mass;        // (kg)
    float frequency;   // (Hz) bounce of each corner
    float damping;     // share of critical damping
    float downforce;   // (N per (m/s)²)
    float bodyWidth;   // (m) a narrow body over a wide track turns easily about its length
};

void PrintTo(const SpringCase& c, std::ostream* out) { *out << c.name; }

// The generic car with the corner springs and dampers of the case.
VehicleRigSpec sprung(const SpringCase& c) {
    VehicleRigSpec spec;
    spec.mass = c.mass;
    const float corner = c.mass * 0.25f;
    const float omega = 2.0f * 3.14159265f * c.frequency;
    spec.suspensionSpring.spring = corner * omega * omega;
    spec.suspensionSpring.damper = 2.0f * c.damping * std::sqrt(spec.suspensionSpring.spring * corner);
    spec.settings.downforce = c.downforce;
    spec.settings.maxDriveForce = c.mass * 6.0f / 1000.0f;
    spec.bodySize.x = c.bodyWidth;
    return spec;
}

class Suspension : public ::testing::TestWithParam<SpringCase> {};

// Flat terrain two kilometres across, centred on the origin.
void flatTerrain(PhysicsScene& ps) {
    SceneObject& t = ps.scene().createObject("Terrain");
    t.setLocalPosition({-1020.0f, 0.0f, -1020.0f});
    t.addComponent<TerrainCollider>().heightField = std::make_shared<HeightField>(256, 256, 8.0f);
}

// Settled, then four seconds between 25 and 30 m/s on flat ground: every
// wheel stays on the ground and the body neither hops nor sinks onto it.
TEST_P(Suspension, HoldsALightCarOnTheGroundAtSpeed) {
    PhysicsScene ps;
    flatTerrain(ps);
    VehicleRig car = ps.car({0, 0, 0}, 0.0f, sprung(GetParam()));
    ps.run(1.5f);
    SceneObject& root = car.controller->object();
    ASSERT_EQ(car.controller->groundedWheelCount(), 4);
    EXPECT_LT(glm::length(car.body->velocity()), 0.05f) << "it does not settle";
    const float rest = root.worldPosition().y;

    car.body->setVelocity(root.forward() * 25.0f);
    for (WheelCollider* w : car.wheels) w->setAngularVelocity(25.0f / w->radius);
    int lifted = 0;
    float lowest = rest;
    float highest = rest;
    for (int i = 0; i < 200; ++i) {
        car.controller->throttleInput = car.controller->speed() < 28.0f ? 1.0f : 0.0f;
        ps.run(0.02f);
        lifted += 4 - car.controller->groundedWheelCount();
        lowest = std::min(lowest, root.worldPosition().y);
        highest = std::max(highest, root.worldPosition().y);
    }
    EXPECT_EQ(lifted, 0) << "wheel-steps off the ground";
    EXPECT_LT(highest - rest, 0.03f) << "(m) it rose";
    EXPECT_GT(lowest, rest - 0.15f) << "(m) it sank";
    EXPECT_GT(root.up().y, 0.999f);
    EXPECT_GT(car.controller->speed(), 24.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Suspension,
    ::testing::Values(SpringCase{"SoftSaloon", 1400.0f, 1.2f, 0.3f, 0.3f, 1.8f},
                      SpringCase{"SportsCar", 1300.0f, 2.5f, 0.4f, 1.0f, 1.8f},
                      SpringCase{"StiffSingleSeaterWithDownforce", 730.0f, 4.5f, 0.5f, 3.0f, 0.9f},
                      SpringCase{"RacerOnItsBumpStops", 600.0f, 8.0f, 0.7f, 12.0f, 1.2f},
                      SpringCase{"CriticallyDampedLightCar", 700.0f, 3.0f, 1.0f, 1.0f, 1.8f},
                      SpringCase{"SingleSeaterWithStrongDampers", 730.0f, 4.5f, 1.5f, 3.0f, 0.9f},
                      SpringCase{"OverDampedLightCar", 600.0f, 3.0f, 2.5f, 1.0f, 1.8f}),
    [](const ::testing::TestParamInfo<SpringCase>& p) { return std::string(p.param.name); });

// A car driving far out on a box a few kilometres across keeps its wheels on
// it: the wheels' rays meet boxes exactly, however large.
TEST(Suspension, FindsTheGroundEverywhereOnAVeryLargeBox) {
    PhysicsScene ps;
    ps.flatGround(4000.0f);
    VehicleRig car = ps.car({900, 0, 900}, 45.0f);
    ps.run(1.0f);
    SceneObject& root = car.controller->object();
    car.body->setVelocity(root.forward() * 30.0f);
    for (WheelCollider* w : car.wheels) w->setAngularVelocity(30.0f / w->radius);
    int lifted = 0;
    for (int i = 0; i < 200; ++i) {
        car.controller->throttleInput = 0.5f;
        ps.run(0.02f);
        lifted += 4 - car.controller->groundedWheelCount();
    }
    EXPECT_EQ(lifted, 0) << "wheel-steps that found no ground";
    EXPECT_GT(glm::length(root.worldPosition() - Vec3(900, 0, 900)), 100.0f);
}

}  // namespace
