// The vehicle's game behaviour on a car built by the vehicle rig: jump and
// drift scoring with their records, drift mode, the rescue to the nearest
// repair point, water, bonuses, the lights and the release of the body for
// play. Most cases run without a physics world, where the body keeps the
// velocity it is given and no wheel touches the ground; the cases that need a
// wheel on the ground add one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/driving/VehicleScript.h"
#include "game/vehicle/CarDataHolder.h"
#include "game/world/GiveBonusesScript.h"
#include "game/world/PoseAnimation.h"
#include "platform/log/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Templates.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLights.h"
#include "platform/vehicle/VehicleRig.h"
#include "support/GameFixture.h"

using engine::SceneObject;
using engine::Vec3;
using game::Enums;
using game::GameManager;
using game::InputManager;
using game::VehicleScript;

namespace {

constexpr int kWater = 4;
constexpr int kPlayer = 8;
constexpr int kTruck = 9;

// A car from the vehicle rig with its game behaviour, in a game process with
// no physics world.
class VehicleScriptTest : public ::testing::Test {
protected:
    VehicleScriptTest() {
        engine::Layers::setName(kWater, "Water");
        engine::Layers::setName(kPlayer, "Player");
        engine::Layers::setName(kTruck, "Truck");
        record.carName = "TestCar";
        gm().carDataHolder = &record;
        car = makeCar("Car", {0, 0, 0});
        script = car->getComponent<VehicleScript>();
        for (engine::WheelCollider* w : rig.wheels) gm().wheelColliders.emplace_back(w);
        g.frames(1);
    }

    SceneObject* makeCar(const char* name, Vec3 at) {
        SceneObject& root = g.scene().createObject(name);
        root.setLayer(kPlayer);
        root.setLocalPosition(at);
        rig = engine::buildVehicleRig(root, engine::VehicleRigSpec{});
        auto& vs = root.addComponent<VehicleScript>();
        vs.top = rig.top;
        vs.bottom = rig.bottom;
        return &root;
    }

    static GameManager& gm() { return GameManager::instance(); }
    engine::Rigidbody& body() { return *rig.body; }
    // Sets the body's velocity: speed (m/s) at angle degrees off the car's heading.
    void slide(float speed, float angle) {
        const float a = glm::radians(angle);
        body().setVelocity(Vec3(std::sin(a), 0.0f, std::cos(a)) * speed);
    }
    void press(const char* name) { InputManager::registerTouch(name); }

    testing_support::TestGame g;
    game::CarDataHolder record;
    engine::VehicleRig rig;
    SceneObject* car = nullptr;
    VehicleScript* script = nullptr;
};

// --- drifts ---

TEST_F(VehicleScriptTest, DriftNeedsFifteenDegreesAndMoreThanTwelveKmh) {
    struct Case {
        float kmh, angle;
        bool scores;
    };
    const Case cases[] = {
        {20.0f, 14.0f, false}, {20.0f, 15.0f, true},  {20.0f, 40.0f, true},
        {12.0f, 30.0f, false}, {12.5f, 30.0f, true},  {10.0f, 90.0f, false},
        {30.0f, 180.0f, true},  // reversing fast points the velocity away from the heading
        {40.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h at " << c.angle << " degrees");
        script->driftCounter = 0;
        slide(c.kmh / 3.6f, c.angle);
        g.frames(1);
        EXPECT_EQ(script->driftCounter, c.scores ? 1 : 0);
    }
}

TEST_F(VehicleScriptTest, DriftCountsFramesAndDropsSixTenthsOfASecondAfterTheLast) {
    slide(10.0f, 30.0f);
    g.frames(25);
    EXPECT_EQ(script->driftCounter, 25);
    EXPECT_EQ(record.MaxDriftCount(), 25);

    slide(10.0f, 0.0f);  // straight on again
    g.frames(30);        // 0.6 s: not yet more than 0.6 s
    EXPECT_EQ(script->driftCounter, 25);
    g.frames(1);
    EXPECT_EQ(script->driftCounter, 0);
    EXPECT_EQ(script->driftTimer, 0.0f);

    // A shorter drift leaves the record alone.
    slide(10.0f, 30.0f);
    g.frames(5);
    EXPECT_EQ(script->driftCounter, 5);
    EXPECT_EQ(record.MaxDriftCount(), 25);
}

TEST_F(VehicleScriptTest, StandingStillFreezesTheDriftCountAndAJumpSuppressesIt) {
    slide(10.0f, 30.0f);
    g.frames(3);
    body().setVelocity(Vec3(0.05f, 0.0f, 0.05f));  // squared speed 0.005: nothing at all, not even the drop
    g.frames(60);
    EXPECT_EQ(script->driftCounter, 3);
    slide(10.0f, 0.0f);  // moving again, long after the last drifting frame
    g.frames(1);
    EXPECT_EQ(script->driftCounter, 0);

    script->isJumping = true;  // not Playing: the jump state is left as it is
    slide(10.0f, 30.0f);
    g.frames(5);
    EXPECT_EQ(script->driftCounter, 0);
}

// --- jumps ---

TEST_F(VehicleScriptTest, JumpScoresFromHalfASecondOfAirTimeUpright) {
    gm().gamePhase = Enums::GamePhase::Playing;  // no world: all four wheels are off the ground
    g.frames(20);  // 0.4 s in the air
    EXPECT_TRUE(script->isJumping);
    EXPECT_TRUE(script->isOnAir);
    EXPECT_EQ(script->jumpCounter, 0);
    EXPECT_EQ(script->countOfDetachedWheels, 0);  // cleared after each check
    ASSERT_TRUE(g.framesUntil([&] { return script->jumpCounter > 0; }, 10));
    EXPECT_EQ(script->jumpCounter, 1);
    EXPECT_NEAR(engine::Time::time() - script->jumpTimer, 0.5f, 0.021f);
    g.frames(10);
    EXPECT_EQ(script->jumpCounter, 11);  // one a frame
    EXPECT_EQ(record.MaxJumpCount(), 11);
}

TEST_F(VehicleScriptTest, UpsideDownInTheAirIsJumpingButScoresNothing) {
    car->setWorldRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 0, 1)));
    gm().gamePhase = Enums::GamePhase::Playing;
    g.frames(60);
    EXPECT_TRUE(script->isJumping);
    EXPECT_EQ(script->jumpCounter, 0);
    // No drift while jumping.
    slide(10.0f, 30.0f);
    g.frames(5);
    EXPECT_EQ(script->driftCounter, 0);
}

TEST_F(VehicleScriptTest, JumpNeedsThePlayingPhase) {
    gm().gamePhase = Enums::GamePhase::Started;
    g.frames(60);
    EXPECT_FALSE(script->isJumping);
    EXPECT_EQ(script->jumpTimer, 0.0f);
}

TEST(VehicleScriptOnTheGround, AWheelOnTheGroundResetsTheJumpState) {
    // In a physics world: a car standing on the ground lends one wheel to
    // three of a car held in the air.
    testing_support::TestGame g;
    auto world = std::make_unique<engine::PhysicsWorld>(*g);
    SceneObject& ground = g.scene().createObject("Ground");
    ground.setLocalPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {200, 1, 200};
    SceneObject& standingRoot = g.scene().createObject("Standing");
    standingRoot.setLocalPosition({40, 0.2f, 0});
    const engine::VehicleRig standing = engine::buildVehicleRig(standingRoot, {});
    SceneObject& flyingRoot = g.scene().createObject("Flying");
    flyingRoot.setLocalPosition({0, 50, 0});
    const engine::VehicleRig flying = engine::buildVehicleRig(flyingRoot, {});
    flying.body->setKinematic(true);
    auto& vs = flyingRoot.addComponent<VehicleScript>();
    vs.top = flying.top;
    vs.bottom = flying.bottom;
    GameManager::instance().gamePhase = Enums::GamePhase::Playing;
    g.frames(50);
    ASSERT_TRUE(standing.wheels[0]->isGrounded());

    auto& list = GameManager::instance().wheelColliders;
    list.assign(flying.wheels.begin(), flying.wheels.end());
    g.frames(30);
    ASSERT_GT(vs.jumpCounter, 0);
    list[0] = standing.wheels[0];
    g.frames(1);
    EXPECT_EQ(vs.jumpCounter, 0);
    EXPECT_EQ(vs.jumpTimer, 0.0f);
    EXPECT_FALSE(vs.isJumping);
    EXPECT_FALSE(vs.isOnAir);
    g.frames(50);
    EXPECT_EQ(vs.jumpCounter, 0);
    world.reset();
}

// --- drift mode ---

TEST_F(VehicleScriptTest, DriftModeRetunesTheCarAndPutsItBackExactly) {
    engine::VehicleSettings& s = rig.controller->settings;
    s.steeringAssist = true;
    s.steeringAssistRatio = 0.33f;
    s.antiRoll = 0.21f;
    s.driveBalance = 0.62f;
    s.tractionControl = false;

    press("DriftMode");
    g.frames(1);
    EXPECT_TRUE(script->driftMode);
    EXPECT_TRUE(s.driftMode);
    EXPECT_FALSE(s.steeringAssist);
    EXPECT_TRUE(s.tractionControl);
    EXPECT_FLOAT_EQ(s.steeringAssistRatio, 0.7f);
    EXPECT_FLOAT_EQ(s.antiRoll, 0.5f);
    EXPECT_FLOAT_EQ(s.driveBalance, 0.05f);
    // The HUD's assist buttons are pressed on the player's behalf.
    EXPECT_TRUE(InputManager::getSingleTouchBool("Grip"));
    EXPECT_TRUE(InputManager::getSingleTouchBool("Esp"));

    press("DriftMode");
    g.frames(1);
    EXPECT_FALSE(script->driftMode);
    EXPECT_FALSE(s.driftMode);
    EXPECT_TRUE(s.steeringAssist);
    EXPECT_FALSE(s.tractionControl);
    EXPECT_EQ(s.steeringAssistRatio, 0.33f);
    EXPECT_EQ(s.antiRoll, 0.21f);
    EXPECT_EQ(s.driveBalance, 0.62f);
    EXPECT_TRUE(InputManager::getTouchBool("Grip"));
}

// --- repair points ---

TEST_F(VehicleScriptTest, RescueMovesTheCarOntoTheNearestRepairPoint) {
    auto point = [&](const char* name, Vec3 at, float heading) -> SceneObject& {
        SceneObject& o = g.scene().createObject(name);
        o.setTag("RepairPoint");
        o.setLocalPosition(at);
        o.setLocalRotation(engine::eulerDegrees(0, heading, 0));
        return o;
    };
    point("Far", {200, 0, 0}, 0);
    SceneObject& tieFirst = point("TieFirst", {0, 0, 30}, 90);
    point("TieSecond", {0, 0, -30}, 180);
    car->setWorldPose({0, 5, 0}, engine::eulerDegrees(0, 40, 0));
    body().setVelocity({3, -2, 1});
    body().setAngularVelocity({1, 1, 1});
    script->goingToNearPosition = true;
    engine::TraceRecorder rec;

    script->goToNearChechkpoint();
    // Of two equally near points the first found wins; the car's bottom point lands on it.
    EXPECT_LT(glm::distance(rig.bottom->worldPosition(), tieFirst.worldPosition()), 1e-4f);
    EXPECT_LT(1.0f - std::abs(glm::dot(car->worldRotation(), tieFirst.worldRotation())), 1e-6f);
    EXPECT_EQ(body().velocity(), Vec3(0.0f));
    EXPECT_EQ(body().angularVelocity(), Vec3(0.0f));
    EXPECT_FALSE(script->goingToNearPosition);
    EXPECT_EQ(rec.count("log", "text", "<color=green>repairPointPositions found</color>3"), 1);
}

TEST_F(VehicleScriptTest, RescueWithoutRepairPointsMovesNothing) {
    car->setWorldPosition({7, 1, 7});
    body().setVelocity({3, 0, 0});
    script->goToNearChechkpoint();
    EXPECT_EQ(car->worldPosition(), Vec3(7, 1, 7));
    EXPECT_EQ(body().velocity(), Vec3(3, 0, 0));
}

TEST_F(VehicleScriptTest, RoofUnderTheWaterVolumesCentreStartsTheRescue) {
    SceneObject& repair = g.scene().createObject("Shore");
    repair.setTag("RepairPoint");
    repair.setLocalPosition({50, 0, 0});
    SceneObject& lake = g.scene().createObject("Lake");
    lake.setLayer(kWater);
    lake.setLocalPosition({0, -1, 0});
    auto& water = lake.addComponent<engine::BoxCollider>();
    SceneObject& pond = g.scene().createObject("NotWater");
    pond.setLocalPosition({0, 10, 0});
    auto& dry = pond.addComponent<engine::BoxCollider>();
    engine::TraceRecorder rec;

    car->setWorldPosition({0, -0.5f, 0});  // roof above the centre
    script->onTriggerStay(water);
    script->onTriggerStay(dry);
    EXPECT_EQ(rec.count("log", "text", "water"), 1);
    EXPECT_EQ(rec.count("log", "text", "under water"), 0);

    car->setWorldPosition({0, -4, 0});
    script->onTriggerStay(water);
    EXPECT_EQ(rec.count("log", "text", "under water"), 1);
    EXPECT_LT(glm::distance(rig.bottom->worldPosition(), repair.worldPosition()), 1e-4f);
    EXPECT_FALSE(script->goingToNearPosition);

    // While a rescue is under way another stay does not start one.
    script->goingToNearPosition = true;
    car->setWorldPosition({0, -4, 0});
    script->onTriggerStay(water);
    EXPECT_EQ(rec.count("log", "text", "under water"), 1);
}

// --- bonuses ---

class BonusTest : public VehicleScriptTest {
protected:
    BonusTest() {
        engine::Templates::add("Test/Sparkle", [](SceneObject& root) { root.setTag("Sparkle"); });
        game::PlayerModel::instance().setMoney(100);
        game::PlayerModel::instance().setDiamond(5);
    }
    // A bonus as the templates make one: a root and its trigger volume.
    engine::Collider& bonus(Enums::Currency currency, int quantity, SceneObject* under = nullptr,
                            const char* effect = "") {
        SceneObject& root = g.scene().createObject("Bonus", under);
        root.setLocalPosition({3, 1, 4});
        SceneObject& volume = root.createChild("Volume");
        volume.setTag("Bonuses");
        auto& give = volume.addComponent<game::GiveBonusesScript>();
        give.bonusType = currency;
        give.quantity = quantity;
        give.particle = effect;
        auto& c = volume.addComponent<engine::SphereCollider>();
        c.isTrigger = true;
        return c;
    }
};

TEST_F(BonusTest, DrivingThroughABonusPaysItOnceAndRemovesIt) {
    engine::Collider& money = bonus(Enums::Currency::Money, 50, nullptr, "Test/Sparkle");
    engine::Ref<SceneObject> whole = money.object().parent();
    script->onTriggerEnter(money);
    script->onTriggerEnter(money);  // the cargo area in the same step
    EXPECT_EQ(game::PlayerModel::instance().money(), 150);
    SceneObject* sparkle = g->findObjectWithTag("Sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->worldPosition(), Vec3(3, 1, 4));
    g.frames(1);
    EXPECT_FALSE(whole);

    engine::Collider& diamonds = bonus(Enums::Currency::Diamond, 2);  // no effect
    script->onTriggerEnter(diamonds);
    EXPECT_EQ(game::PlayerModel::instance().diamond(), 7);
}

TEST_F(BonusTest, ABonusAmongOthersGoesAlone) {
    SceneObject& holder = g.scene().createObject("BonusesHolder");
    engine::Collider& a = bonus(Enums::Currency::Money, 10, &holder);
    // Two bare volumes side by side under the holder.
    SceneObject* b = a.object().parent();
    a.object().setParent(&holder);
    SceneObject& other = holder.createChild("Other");
    other.setTag("Bonuses");
    other.addComponent<game::GiveBonusesScript>().quantity = 10;
    g->destroy(b);
    g.frames(1);
    engine::Ref<SceneObject> kept = &other;
    engine::Ref<SceneObject> held = &holder;
    script->onTriggerEnter(a);
    g.frames(1);
    EXPECT_TRUE(held);
    EXPECT_TRUE(kept);
    EXPECT_EQ(holder.childCount(), 1u);
    EXPECT_EQ(game::PlayerModel::instance().money(), 110);
}

TEST_F(BonusTest, UntaggedVolumesAreNotBonuses) {
    engine::Collider& c = bonus(Enums::Currency::Money, 50);
    c.object().setTag("Untagged");
    script->onTriggerEnter(c);
    EXPECT_EQ(game::PlayerModel::instance().money(), 100);
}

// --- lights ---

class LightsTest : public VehicleScriptTest {
protected:
    LightsTest() {
        // A fresh car whose lamps have renderers and whose brake has an animation.
        g->destroy(car);
        g.frames(1);
        car = makeCar("LitCar", {0, 0, 0});
        script = car->getComponent<VehicleScript>();
        head = &car->createChild("HeadLamps").addComponent<engine::MeshRenderer>();
        head->setSharedMaterial(engine::makeMaterial("Head", engine::Color{}));
        tail = &car->createChild("TailLamps").addComponent<engine::MeshRenderer>();
        tail->setSharedMaterial(engine::makeMaterial("Tail", engine::Color{}));
        pedal = &car->createChild("Pedal").addComponent<game::PoseAnimation>();
        pedal->clipName = "Press";
        pedal->boolParameter = "isBrakeing";
        script->frontLightsRenderer = head;
        script->brakeRenderer = tail;
        script->brakeAnimation = pedal;
        g.frames(1);
    }
    engine::MeshRenderer* head = nullptr;
    engine::MeshRenderer* tail = nullptr;
    game::PoseAnimation* pedal = nullptr;
};

TEST_F(LightsTest, CarStartsWithItsLightsOffAndBrakeLampsDim) {
    EXPECT_EQ(script->frontLights.get(), rig.lights->frontLights.get());
    EXPECT_FALSE(rig.lights->frontLights->activeSelf());
    EXPECT_FALSE(rig.lights->brakeLights->activeSelf());
    EXPECT_FALSE(rig.lights->automaticBrakeLights);
    EXPECT_EQ(head->drawnMaterial()->color, engine::Color::rgba8(90, 90, 90, 255));
    EXPECT_EQ(tail->drawnMaterial()->color, engine::Color::rgba8(65, 0, 0, 255));
    // The shared materials (every car of the model) are left alone.
    EXPECT_EQ(head->sharedMaterial()->color, engine::Color{});
}

TEST_F(LightsTest, FrontLightsButtonTogglesTheLightsAndTheirGlow) {
    press("FrontLights");
    g.frames(1);
    EXPECT_TRUE(rig.lights->frontLightsOn());
    EXPECT_TRUE(rig.lights->frontLights->activeSelf());
    EXPECT_EQ(head->drawnMaterial()->color, engine::Color::rgba8(255, 255, 255, 255));
    g.frames(3);  // one press, one toggle
    EXPECT_TRUE(rig.lights->frontLightsOn());
    press("FrontLights");
    g.frames(1);
    EXPECT_FALSE(rig.lights->frontLightsOn());
    EXPECT_EQ(head->drawnMaterial()->color, engine::Color::rgba8(90, 90, 90, 255));
}

TEST_F(LightsTest, BrakeLampsFollowTheReversePedalAndSwitchOffOnce) {
    InputManager::registerTouch("Reverse Pedal");
    g.frames(3);
    EXPECT_TRUE(rig.lights->brakeLights->activeSelf());
    EXPECT_EQ(tail->drawnMaterial()->color, engine::Color::rgba8(255, 0, 0, 255));
    EXPECT_TRUE(pedal->getBool("isBrakeing"));
    EXPECT_TRUE(script->braking);

    // The brake input alone no longer lights them (the lamps are the pedal's).
    rig.controller->brakeInput = 1.0f;
    InputManager::unRegisterTouch("Reverse Pedal");
    g.frames(1);
    EXPECT_FALSE(rig.lights->brakeLights->activeSelf());
    EXPECT_EQ(tail->drawnMaterial()->color, engine::Color::rgba8(65, 0, 0, 255));
    EXPECT_FALSE(pedal->getBool("isBrakeing"));
    EXPECT_FALSE(script->braking);
    // Later frames without the pedal change nothing.
    tail->material().color = engine::Color{0, 0, 1, 1};
    g.frames(5);
    EXPECT_EQ(tail->drawnMaterial()->color, (engine::Color{0, 0, 1, 1}));
}

TEST_F(LightsTest, MissingLightsAreSkipped) {
    auto& bare = g.scene().createObject("Bare").addComponent<VehicleScript>();
    g.frames(1);
    press("FrontLights");
    InputManager::registerTouch("Reverse Pedal");
    g.frames(2);
    EXPECT_TRUE(bare.braking);
}

// --- release for play ---

TEST_F(VehicleScriptTest, BodyIsReleasedOnceWhenPlayStarts) {
    body().setKinematic(true);
    gm().gamePhase = Enums::GamePhase::Started;
    g.frames(5);
    EXPECT_TRUE(body().isKinematic());
    gm().gamePhase = Enums::GamePhase::Playing;
    g.frames(1);
    EXPECT_FALSE(body().isKinematic());
    EXPECT_TRUE(script->kinematicSetted);
    body().setKinematic(true);
    g.frames(5);
    EXPECT_TRUE(body().isKinematic());
}

}  // namespace
