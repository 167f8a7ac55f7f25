// The sand sea's and the canyon's own features, driven: a car at speed off
// each crest kicker of the Sahara flies for more than a second and comes down
// on its wheels; in the canyon a car from the run-up strip clears the side
// gorge and lands on the far strip, the Floor Road crosses the river on the
// bridge's deck, and the Switchback climbs the whole wall within a car's
// gradient through its hairpins. The machines at the fort and the mine move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/worlds/CanyonWorld.h"
#include "content/worlds/SaharaWorld.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/GameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameFixture.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// A world loaded alone with a physics world and the first-start car in it.
struct Drive {
    explicit Drive(const std::string& world) {
        content::registerContent();
        EXPECT_TRUE(game->scenes().loadSceneNow(world));
        scene = game->scenes().getSceneByName(world);
        game.frames(1);
        game::GameManager::instance().gamePhase = game::Enums::GamePhase::Playing;  // the car's body is released for play
        root = scene ? game->instantiate("Vehicles/MustangDefault", *scene) : nullptr;
        car = root ? root->getComponent<engine::VehicleController>() : nullptr;
        origin = content::worlds::findWorld(world)->origin;
    }
    ~Drive() { physics.reset(); }

    // Stands the car with its wheels on the ground at p (world-own), facing heading.
    void place(Vec3 p, float heading) {
        const SceneObject* bottom = root->findDescendant("bottom");
        ASSERT_NE(bottom, nullptr);
        root->setWorldPose(origin + p + (root->worldPosition() - bottom->worldPosition()) + Vec3(0, 0.05f, 0),
                           engine::eulerDegrees(0.0f, heading, 0.0f));
        game.frames(20);
    }
    // Full throttle straight on, for at most seconds, until the car comes
    // down from a flight; the flight's time (s) with no wheel on the ground.
    // `landed` is where its wheels met the ground again.
    float jump(float seconds) {
        float current = 0.0f;
        for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
            car->throttleInput = 1.0f;
            car->steerInput = 0.0f;
            game.frames(1);
            if (car->groundedWheelCount() == 0) {
                current += 0.02f;
            } else if (current > 0.3f) {
                landed = where();
                return current;
            } else {
                current = 0.0f;
            }
        }
        return 0.0f;
    }
    // Frames run on with the throttle off, the car left to settle.
    void coast(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            car->throttleInput = 0.0f;
            game.frames(1);
        }
    }
    Vec3 where() const { return car->object().worldPosition() - origin; }

    mutable testing_support::TestGame game;
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*game);
    engine::Scene* scene = nullptr;
    SceneObject* root = nullptr;
    engine::VehicleController* car = nullptr;
    Vec3 origin{0.0f};
    Vec3 landed{0.0f};
};

// The world's own ground, for heights and roads.
std::unique_ptr<content::worlds::Landscape> landOf(const std::string& world) {
    const content::worlds::WorldEntry* e = content::worlds::findWorld(world);
    return e->landscape(e->seed);
}

float headingOf(Vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

TEST(SaharaWorld, EachCrestKickerThrowsAFastCarForMoreThanASecond) {
    const auto land = landOf("sahara");
    for (const char* crest : {"JumpCrest_Great", "JumpCrest_East"}) {
        SCOPED_TRACE(crest);
        Drive drive("sahara");
        ASSERT_NE(drive.car, nullptr);
        const SceneObject* lip = drive.game->findObjectByName(crest);
        ASSERT_NE(lip, nullptr);
        // The lip stands well above the corridor it rises from.
        const Vec3 top = lip->worldPosition() - drive.origin;
        const Vec3 runUp = top - lip->forward() * 70.0f;
        EXPECT_GT(top.y - land->height(runUp.x, runUp.z), 4.0f);
        // From the corridor's floor 70 m before the lip, flat out at it.
        drive.place({runUp.x, land->height(runUp.x, runUp.z), runUp.z}, headingOf(lip->forward()));
        EXPECT_GT(drive.jump(10.0f), 1.0f);
        drive.coast(50);
        EXPECT_GT(drive.car->object().up().y, 0.8f) << "it came down on its roof";
    }
}

TEST(CanyonWorld, AFastCarClearsTheSideGorgeFromTheKicker) {
    const auto land = landOf("canyon");
    const content::worlds::Yard& takeoff = *land->yard("GorgeTakeoff");
    const content::worlds::Yard& landing = *land->yard("GorgeLanding");
    Drive drive("canyon");
    ASSERT_NE(drive.car, nullptr);
    // From the west end of the run-up strip, flat out east over the kicker.
    const Vec2 from = content::worlds::yardPoint(takeoff, {0.0f, -takeoff.halfSize.y + 4.0f});
    drive.place({from.x, takeoff.height, from.y}, takeoff.yaw);
    EXPECT_GT(drive.jump(8.0f), 0.5f);
    // Down across the gorge on the landing strip, not in the gorge.
    EXPECT_GT(drive.landed.x, landing.centre.x - landing.halfSize.y) << "short of the landing";
    EXPECT_NEAR(drive.landed.y, landing.height, 1.5f) << "down in the gorge";
    drive.coast(50);
    EXPECT_GT(drive.car->object().up().y, 0.8f);
}

TEST(CanyonWorld, TheFloorRoadCrossesTheRiverOnTheBridge) {
    const auto land = landOf("canyon");
    const content::worlds::Road& road = *land->road("FloorRoad");
    // The river runs under the road where it crosses: the channel is not filled in.
    const content::worlds::RoadPoint over = content::worlds::Landscape::nearestOn(road, {120.0f, 0.0f});
    EXPECT_LT(land->height(over.position.x, over.position.z), content::worlds::kCanyonRiverLevel - 1.0f);
    // A car driven on from the north bank is carried over it to the south bank, still on the road.
    Drive drive("canyon");
    ASSERT_NE(drive.car, nullptr);
    const content::worlds::RoadPoint before = content::worlds::Landscape::nearestOn(road, {104.0f, 22.0f});
    drive.place(before.position, before.heading);
    float lowest = 1e9f;
    for (int frame = 0; frame < 600 && drive.where().z > -24.0f; ++frame) {
        drive.car->throttleInput = 0.5f;
        const content::worlds::RoadPoint ahead = content::worlds::Landscape::nearestOn(road, {drive.where().x, drive.where().z});
        const float turn = std::remainder(ahead.heading - headingOf(drive.car->object().forward()), 360.0f);
        drive.car->steerInput = std::clamp(turn / 20.0f, -1.0f, 1.0f);
        drive.game.frames(1);
        lowest = std::min(lowest, drive.where().y);
    }
    EXPECT_LT(drive.where().z, -20.0f) << "did not get across";
    EXPECT_GT(lowest, over.position.y - 1.0f) << "fell off the deck";
}

// Down the north wall from the plateau to the floor in hairpins: three
// turns back on itself, and nowhere steeper than a car climbs.
TEST(CanyonWorld, TheSwitchbackClimbsTheWallThroughHairpins) {
    const auto land = landOf("canyon");
    const content::worlds::Road& road = *land->road("Switchback");
    EXPECT_GT(road.centre.front().y - road.centre.back().y, 28.0f);
    float steepest = 0.0f;
    for (size_t i = 1; i < road.centre.size(); ++i)
        steepest = std::max(steepest, std::fabs(road.centre[i].y - road.centre[i - 1].y) /
                                          std::max(road.distance[i] - road.distance[i - 1], 1e-3f));
    EXPECT_LE(steepest, 0.12f);
    // A hairpin: within 60 m of road the heading turns by more than 150 degrees.
    int hairpins = 0;
    for (float s = 0.0f; s + 60.0f < road.length();) {
        const float a = content::worlds::Landscape::along(road, s).heading;
        const float b = content::worlds::Landscape::along(road, s + 60.0f).heading;
        if (std::fabs(std::remainder(b - a, 360.0f)) > 150.0f) {
            ++hairpins;
            s += 60.0f;
        } else {
            s += 4.0f;
        }
    }
    EXPECT_EQ(hairpins, 3);
}

// The working things: the windpump's wheel at the fort turns; at the mine the
// sheave wheel turns and the cage rides up the headframe, staying inside it.
TEST(SaharaAndCanyon, TheirMachinesMove) {
    {
        Drive drive("sahara");
        SceneObject* wheel = drive.game->findObjectByName("WindpumpWheel");
        ASSERT_NE(wheel, nullptr);
        const engine::Quat before = wheel->localRotation();
        drive.game.frames(10);
        EXPECT_GT(std::abs(glm::dot(before, wheel->localRotation()) - 1.0f), 1e-4f) << "the windpump stands still";
    }
    Drive drive("canyon");
    SceneObject* sheave = drive.game->findObjectByName("SheaveWheel");
    SceneObject* cage = drive.game->findObjectByName("MineCage");
    ASSERT_NE(sheave, nullptr);
    ASSERT_NE(cage, nullptr);
    const engine::Quat turned = sheave->localRotation();
    const Vec3 bottom = cage->worldPosition();
    float highest = bottom.y;
    for (int frame = 0; frame < 300; ++frame) {
        drive.game.frames(1);
        highest = std::max(highest, cage->worldPosition().y);
        EXPECT_LT(glm::length(Vec2(cage->worldPosition().x - bottom.x, cage->worldPosition().z - bottom.z)), 0.01f);
    }
    EXPECT_GT(std::abs(glm::dot(turned, sheave->localRotation()) - 1.0f), 1e-4f) << "the sheave wheel stands still";
    EXPECT_GT(highest - bottom.y, 8.0f) << "the cage does not ride up";
    EXPECT_LT(highest, sheave->worldPosition().y) << "the cage rides out of the headframe";
}

}  // namespace
