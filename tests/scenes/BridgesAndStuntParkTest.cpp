// The bridges' drawbridge and the stunt park's jumps, with real physics: the
// lifting span holds its warning (its lamps flashing) while a car is on it
// and only rises once it has gone, its barriers solid while it is away; the
// park's kickers throw a car that takes them at speed, medium and large, and
// the long jump carries a fast car over the pool onto the landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/worlds/LiftSpanScript.h"
#include "game/core/Enums.h"
#include "game/core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameFixture.h"

namespace {

using content::worlds::LiftSpanScript;
using engine::SceneObject;
using engine::Vec3;

struct WorldWithCar {
    explicit WorldWithCar(const std::string& name) {
        content::registerContent();
        EXPECT_TRUE(game->scenes().loadSceneNow(name));
        game.frames(1);
        game::GameManager::instance().gamePhase = game::Enums::GamePhase::Playing;
        root = game->instantiate("Vehicles/MustangDefault", *game->scenes().getSceneByName(name));
        if (root) car = root->getComponent<engine::VehicleController>();
    }
    ~WorldWithCar() { physics.reset(); }

    // Puts the car's wheels' bottom on the ground (whatever is solid) under p, facing along the object's forward.
    void place(Vec3 p, const engine::Quat& facing) {
        engine::RaycastHit hit;
        if (physics->raycast(p + Vec3(0.0f, 30.0f, 0.0f), {0, -1, 0}, hit, 60.0f)) p.y = hit.point.y;
        const SceneObject* bottom = root->findDescendant("bottom");
        const Vec3 lift = bottom ? root->worldPosition() - bottom->worldPosition() : Vec3(0.0f);
        root->setWorldPose(p + lift + Vec3(0.0f, 0.05f, 0.0f), facing);
    }

    mutable testing_support::TestGame game;
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*game);
    SceneObject* root = nullptr;
    engine::VehicleController* car = nullptr;
};

TEST(Drawbridge, WaitsForTheCarToLeaveThenLiftsBehindItsBarriers) {
    WorldWithCar world("bridges");
    ASSERT_NE(world.car, nullptr);
    SceneObject* control = world.game->findObjectByName("Drawbridge");
    ASSERT_NE(control, nullptr);
    auto* bridge = control->getComponent<LiftSpanScript>();
    ASSERT_NE(bridge, nullptr);
    SceneObject* span = bridge->span.get();
    ASSERT_NE(span, nullptr);
    bridge->closedTime = 1.0f;
    bridge->warningTime = 1.0f;
    bridge->moveTime = 2.0f;
    bridge->openTime = 2.0f;
    const auto barriersSolid = [&] {
        int solid = 0;
        for (const auto& b : bridge->barriers) solid += b->getComponent<engine::BoxCollider>()->enabled() ? 1 : 0;
        return solid;
    };
    EXPECT_EQ(barriersSolid(), 0) << "the road is open while the span is down";

    // A car parked on the span: the warning runs on, the span stays down, the car stays on it.
    world.place(span->worldPosition(), span->worldRotation());
    world.game.frames(100);  // 2 s
    ASSERT_EQ(bridge->phase(), LiftSpanScript::Phase::Warning);
    // The warning lamps flash: each is seen lit and dark within a second.
    ASSERT_EQ(bridge->lamps.size(), 4u);
    int lit = 0, dark = 0;
    for (int frame = 0; frame < 50; ++frame) {
        world.game.frames(1);
        for (const auto& lamp : bridge->lamps)
            (lamp->getComponent<engine::MeshRenderer>()->enabled() ? lit : dark) += 1;
    }
    EXPECT_GT(lit, 0);
    EXPECT_GT(dark, 0);
    world.game.frames(100);  // 5 s in all
    EXPECT_EQ(bridge->phase(), LiftSpanScript::Phase::Warning);
    EXPECT_EQ(bridge->lift(), 0.0f);
    EXPECT_EQ(barriersSolid(), 0);
    EXPECT_NEAR(world.root->worldPosition().y, span->worldPosition().y + 0.5f, 1.0f) << "the car was moved";

    // Once it has driven off, the span rises behind solid barriers, then comes down and opens the road.
    world.place(span->worldPosition() + span->forward() * 60.0f, span->worldRotation());
    world.game.frames(60);
    EXPECT_NE(bridge->phase(), LiftSpanScript::Phase::Warning);
    world.game.frames(100);
    EXPECT_GT(bridge->lift(), 4.0f);
    EXPECT_EQ(barriersSolid(), 2);
    for (int frame = 0; frame < 400 && bridge->phase() != LiftSpanScript::Phase::Closed; ++frame) world.game.frames(1);
    EXPECT_EQ(bridge->phase(), LiftSpanScript::Phase::Closed);
    EXPECT_EQ(bridge->lift(), 0.0f);
    EXPECT_EQ(barriersSolid(), 0);
}

struct JumpCase {
    const char* world;
    const char* ramp;
    float runUp;        // (m) before the kicker's foot, clear of the one before it in the line
    float minAir;       // (s) the longest time with all four wheels off the ground
    float clearBeyond;  // (m) along the kicker from its foot the car must come down past; 0 for none
};

class Kicker : public ::testing::TestWithParam<JumpCase> {};

// Full throttle from the run-up, straight over the kicker: the car flies,
// comes down upright and, for the long jump, beyond the pool.
TEST_P(Kicker, ThrowsAFastCar) {
    const JumpCase& c = GetParam();
    WorldWithCar world(c.world);
    ASSERT_NE(world.car, nullptr);
    const SceneObject* ramp = world.game->findObjectByName(c.ramp);
    ASSERT_NE(ramp, nullptr);
    const Vec3 foot = ramp->worldPosition(), ahead = ramp->forward();
    world.place(foot - ahead * c.runUp, ramp->worldRotation());
    world.game.frames(20);

    float longest = 0.0f, current = 0.0f, landedAt = 0.0f;
    bool flown = false;
    for (int frame = 0; frame < 700; ++frame) {
        world.car->throttleInput = 1.0f;
        world.car->steerInput = 0.0f;
        world.game.frames(1);
        if (world.car->groundedWheelCount() == 0) {
            current += 0.02f;
            longest = std::max(longest, current);
            flown = flown || current > 0.3f;
        } else {
            if (flown && landedAt == 0.0f) landedAt = glm::dot(world.root->worldPosition() - foot, ahead);
            current = 0.0f;
        }
        if (flown && landedAt != 0.0f) break;
    }
    EXPECT_GT(longest, c.minAir);
    EXPECT_GT(world.root->up().y, 0.8f) << "it came down on its roof";
    if (c.clearBeyond > 0.0f) {
        EXPECT_GT(landedAt, c.clearBeyond) << "it came down short";
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, Kicker,
                         ::testing::Values(JumpCase{"freestyle", "Ramp_Medium", 22.0f, 0.3f, 0.0f},
                                           JumpCase{"freestyle", "Ramp_Large", 30.0f, 0.5f, 0.0f},
                                           // the pool ends 44 m past the kicker's foot
                                           JumpCase{"freestyle", "Ramp_LongJump", 150.0f, 1.0f, 45.0f}),
                         [](const ::testing::TestParamInfo<JumpCase>& p) {
                             std::string name = std::string(p.param.world) + "_" + p.param.ramp;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
