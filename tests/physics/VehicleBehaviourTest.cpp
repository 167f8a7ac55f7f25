// The driven car's game behaviour on the test ground, on real physics: a
// jump off the ramp and a hand-brake drift are scored and stored as the
// car's records, the pool ends the run and the sunk car is rescued to the
// nearest repair point, a bonus driven through pays, a checkpoint counts
// once, and the cargo area is noticed by a job depot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "game/core/GameManager.h"
#include "game/core/GameTypes.h"
#include "game/core/JobPositionScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/driving/TestDriveHarness.h"
#include "game/driving/VehicleScript.h"
#include "game/vehicle/CarDataHolder.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameFixture.h"

namespace {

using namespace engine;
using game::Enums;
using game::GameManager;
using game::VehicleScript;

// Notes the course events the game manager forwards.
class Events : public game::AbstractType {
public:
    explicit Events(std::vector<std::string>* out) : seen(out) {}
    void enterPositionEvent(const std::string& info) override { seen->push_back(info); }
    std::vector<std::string>* seen;
};

// The test ground with a garage car (the first-start car keeps no records)
// as a game run has it: the phase Started while the car is made (so its
// customizer hands over its wheels and record), then Playing.
class VehicleBehaviourTest : public ::testing::Test {
protected:
    VehicleBehaviourTest() {
        content::registerContent();
        game::Registry::setSelectedVehicle("Mustang");
        GameManager::instance().gamePhase = Enums::GamePhase::Started;
        game->scenes().loadSceneNow("testground");
        game.frames(2);
        SceneObject* driver = game->findObjectByName("TestDrive");
        car = driver->getComponent<game::TestDriveHarness>()->vehicle();
        script = car ? car->object().getComponent<VehicleScript>() : nullptr;
        GameManager::instance().gamePhase = Enums::GamePhase::Playing;
        game.frames(25);  // settled on its wheels
    }
    ~VehicleBehaviourTest() override { world.reset(); }

    void place(Vec3 at, float heading) {
        car->object().setWorldPose(at, glm::angleAxis(glm::radians(heading), Vec3(0, 1, 0)));
        car->rigidbody()->setVelocity(Vec3(0.0f));
        car->rigidbody()->setAngularVelocity(Vec3(0.0f));
        game.frames(25);
    }
    // Runs frames with a key held until the condition holds (or the time runs out).
    template <typename F>
    bool holdUntil(Key key, F&& condition, float seconds) {
        Input::setKey(key, true);
        const bool met = game.framesUntil(std::forward<F>(condition), static_cast<int>(seconds / 0.02f));
        Input::setKey(key, false);
        return met;
    }
    game::CarDataHolder* record() { return GameManager::instance().carDataHolder; }
    Vec3 bottom() { return script->bottom->worldPosition(); }

    testing_support::TestGame game;
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>(*game);
    VehicleController* car = nullptr;
    VehicleScript* script = nullptr;
};

TEST_F(VehicleBehaviourTest, TheGameCarCarriesItsBehaviourAndHandsOverItsWheels) {
    ASSERT_NE(car, nullptr);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->bottom.get(), car->object().find("bottom"));
    EXPECT_EQ(script->top.get(), car->object().find("top"));
    EXPECT_NE(script->frontLightsRenderer.get(), nullptr);
    EXPECT_NE(script->brakeRenderer.get(), nullptr);
    ASSERT_EQ(GameManager::instance().wheelColliders.size(), 4u);
    ASSERT_NE(record(), nullptr);
    // Standing on its wheels: no jump, no drift.
    EXPECT_FALSE(script->isJumping);
    EXPECT_EQ(script->driftCounter, 0);
}

TEST_F(VehicleBehaviourTest, AJumpOffTheRampIsScoredAndStoredAsARecord) {
    ASSERT_NE(script, nullptr);
    const int before = record()->MaxJumpCount();
    int highest = 0;
    Input::setKey(Key::W, true);
    const bool flew = game.framesUntil(
        [&] {
            highest = std::max(highest, script->jumpCounter);
            return highest > 0 && !script->isOnAir;  // scored, then landed
        },
        500);
    Input::setKey(Key::W, false);
    ASSERT_TRUE(flew) << "the car never jumped: it reached z = " << car->object().worldPosition().z;
    EXPECT_GT(highest, 5);  // frames of air time beyond half a second
    EXPECT_EQ(record()->MaxJumpCount(), std::max(before, highest));
    // Landed: the count is back to 0.
    EXPECT_EQ(script->jumpCounter, 0);
    EXPECT_FALSE(script->isJumping);
}

TEST_F(VehicleBehaviourTest, AHandBrakeTurnIsScoredAsADrift) {
    ASSERT_NE(script, nullptr);
    holdUntil(Key::W, [&] { return car->speed() > 11.0f; }, 4.0f);
    ASSERT_GT(car->speed(), 11.0f);
    Input::setKey(Key::D, true);
    Input::setKey(Key::Space, true);
    int highest = 0;
    for (int i = 0; i < 60; ++i) {
        game.frames(1);
        highest = std::max(highest, script->driftCounter);
    }
    Input::setKey(Key::D, false);
    Input::setKey(Key::Space, false);
    EXPECT_GT(highest, 5);
    EXPECT_GE(record()->MaxDriftCount(), highest);
    // Once it has stopped, the count drops back.
    game.frames(150);
    EXPECT_EQ(script->driftCounter, 0);
}

TEST_F(VehicleBehaviourTest, DrivingIntoThePoolEndsTheRunAndTheSunkCarIsRescued) {
    ASSERT_NE(script, nullptr);
    place({28.0f, 0.5f, -50.0f}, 90.0f);  // on the pool's western shore, facing it
    GameManager& gm = GameManager::instance();
    ASSERT_TRUE(holdUntil(Key::W, [&] { return gm.isGameFinished; }, 4.0f)) << "the car never reached the water";
    EXPECT_EQ(gm.failureReason, "CRASH...");
    // Sinking in the hollow until the roof is under the surface: then onto the shore's repair point.
    SceneObject* shore = game->findObjectByName("RepairPoint");
    ASSERT_NE(shore, nullptr);
    Input::setKey(Key::W, true);
    const bool rescued = game.framesUntil([&] { return glm::distance(bottom(), shore->worldPosition()) < 0.6f; }, 400);
    Input::setKey(Key::W, false);
    EXPECT_TRUE(rescued) << "the car stayed at " << car->object().worldPosition().x << ", "
                         << car->object().worldPosition().y;
    EXPECT_FALSE(script->goingToNearPosition);
}

TEST_F(VehicleBehaviourTest, RescuePicksTheNearestRepairPoint) {
    ASSERT_NE(script, nullptr);
    struct Case {
        const char* near;
        Vec3 from;
    };
    for (const Case c : {Case{"RepairPointWest", {-30.0f, 0.5f, 0.0f}}, Case{"RepairPoint", {20.0f, 0.5f, -40.0f}}}) {
        SCOPED_TRACE(c.near);
        place(c.from, 0.0f);
        car->rigidbody()->setVelocity({4, 0, 4});
        script->goToNearChechkpoint();
        const SceneObject* point = game->findObjectByName(c.near);
        EXPECT_LT(glm::distance(bottom(), point->worldPosition()), 1e-3f);
        EXPECT_EQ(car->rigidbody()->velocity(), Vec3(0.0f));
        game.frames(50);  // stands there on its wheels
        EXPECT_LT(glm::distance(bottom() * Vec3(1, 0, 1), point->worldPosition() * Vec3(1, 0, 1)), 0.3f);
        EXPECT_EQ(car->groundedWheelCount(), 4);
    }
}

TEST_F(VehicleBehaviourTest, ABonusDrivenThroughPaysOnce) {
    ASSERT_NE(script, nullptr);
    game::PlayerModel::instance().setMoney(1000);
    engine::Ref<SceneObject> bonus = game->findObjectByName("MoneyBonus");
    ASSERT_TRUE(bonus);
    place({0.0f, 0.5f, -18.0f}, 180.0f);  // facing south, the bonus 12 m ahead
    holdUntil(Key::W, [&] { return !bonus; }, 4.0f);
    EXPECT_FALSE(bonus);
    EXPECT_EQ(game::PlayerModel::instance().money(), 1050);
}

TEST_F(VehicleBehaviourTest, ACheckpointDrivenThroughCountsOnce) {
    ASSERT_NE(script, nullptr);
    std::vector<std::string> events;
    GameManager::setGameType(std::make_unique<Events>(&events));
    engine::Ref<SceneObject> gate = game->findObjectByName("Checkpoint");
    ASSERT_TRUE(gate);
    place({-18.0f, 0.5f, 0.0f}, -90.0f);  // facing west, the gate 12 m ahead
    holdUntil(Key::W, [&] { return !events.empty(); }, 4.0f);
    game.frames(150);  // through it and gone
    EXPECT_EQ(events, std::vector<std::string>{"checkpoint"});
    EXPECT_FALSE(gate);
}

TEST_F(VehicleBehaviourTest, TheCargoAreaIsNoticedByADepot) {
    ASSERT_NE(script, nullptr);
    SceneObject* depot = game->findObjectByName("DepotSouth");
    ASSERT_NE(depot, nullptr);
    place({0.0f, 0.5f, -58.0f}, 180.0f);  // facing south, the depot ahead
    GameManager& gm = GameManager::instance();
    ASSERT_TRUE(holdUntil(Key::W, [&] { return bool(gm.currentJobPosition); }, 4.0f));
    EXPECT_EQ(&gm.currentJobPosition->object(), depot);
    ASSERT_EQ(gm.currentJobPosition->jobs.size(), 1u);
    EXPECT_EQ(gm.currentJobPosition->jobs[0].destination.get(), game->findObjectByName("DepotNorthEast"));
}

}  // namespace
