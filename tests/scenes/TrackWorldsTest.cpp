// The racetrack and the drift port as a player drives them: the circuit is a
// closed lap of the length a circuit has, with its pit lane beside the main
// straight, the start on the grid and the checkpoints in driving order, and
// a car driven off it flat out stays in the world; the port's cones stand
// until a car knocks them aside, and its sign swings when a car passes under
// it and rights itself. (Every world's jump is checked in WorldsTest.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/RacetrackWorld.h"
#include "content/worlds/TrackKit.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/CheckpointBornPositionScript.h"
#include "game/core/GameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameFixture.h"

namespace {

using content::worlds::Landscape;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

struct World {
    explicit World(const std::string& name) {
        content::registerContent();
        EXPECT_TRUE(game->scenes().loadSceneNow(name));
        scene = game->scenes().getSceneByName(name);
        origin = content::worlds::findWorld(name)->origin;
        game.frames(1);
    }
    ~World() { physics.reset(); }

    // The first-start car, standing on the object's spot and facing its way.
    engine::VehicleController* carAt(const SceneObject& spot) {
        game::GameManager::instance().gamePhase = game::Enums::GamePhase::Playing;
        SceneObject* root = game->instantiate("Vehicles/MustangDefault", *scene);
        if (!root) return nullptr;
        const SceneObject* bottom = root->findDescendant("bottom");
        const Vec3 lift = bottom ? root->worldPosition() - bottom->worldPosition() : Vec3(0.0f);
        root->setWorldPose(spot.worldPosition() + lift + Vec3(0, 0.05f, 0), spot.worldRotation());
        game.frames(20);
        return root->getComponent<engine::VehicleController>();
    }
    std::vector<SceneObject*> named(const std::string& name) const {
        std::vector<SceneObject*> out;
        scene->forEachObject([&](SceneObject& o) {
            if (o.name() == name) out.push_back(&o);
        });
        return out;
    }

    mutable testing_support::TestGame game;
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*game);
    engine::Scene* scene = nullptr;
    Vec3 origin{0.0f};
};

TEST(Racetrack, IsAClosedLapWithThePitsBesideTheStraightAndCheckpointsInDrivingOrder) {
    const std::unique_ptr<Landscape> land = content::worlds::racetrackLandscape(content::worlds::findWorld("racetrack")->seed);
    const content::worlds::Road* circuit = land->road("Circuit");
    ASSERT_NE(circuit, nullptr);
    EXPECT_TRUE(circuit->loop);
    EXPECT_GE(circuit->length(), 3000.0f);
    EXPECT_LE(circuit->length(), 5000.0f);
    EXPECT_GE(circuit->width, 12.0f);
    EXPECT_LE(circuit->width, 15.0f);
    // A lap's corners: a hairpin or a chicane (a turn of under 40 m radius) and long straights between.
    const std::vector<float> k = content::worlds::roadCurvature(*circuit);
    float tightest = 0.0f;
    for (float c : k) tightest = std::max(tightest, std::fabs(c));
    EXPECT_GT(tightest, 1.0f / 40.0f) << "no hairpin";
    float straight = 0.0f, longestStraight = 0.0f;
    for (size_t i = 1; i < k.size(); ++i) {
        straight = std::fabs(k[i]) < 1.0f / 1000.0f ? straight + (circuit->distance[i] - circuit->distance[i - 1]) : 0.0f;
        longestStraight = std::max(longestStraight, straight);
    }
    EXPECT_GT(longestStraight, 300.0f) << "(m) the longest straight";

    // The pit lane runs beside the main straight, off the track.
    const content::worlds::Yard* pits = land->yard("PitLane");
    ASSERT_NE(pits, nullptr);
    for (float along : {-0.8f, 0.0f, 0.8f}) {
        const Vec2 p = content::worlds::yardPoint(*pits, {0.0f, along * pits->halfSize.y});
        const Vec3 q = Landscape::nearestOn(*circuit, p).position;
        const float apart = glm::length(Vec2(q.x, q.z) - p);
        EXPECT_GT(apart, circuit->width * 0.5f + pits->halfSize.x + 2.0f);
        EXPECT_LT(apart, 40.0f);
    }

    World world("racetrack");
    ASSERT_NE(world.scene, nullptr);
    // The start stands on the circuit itself: the grid.
    const SceneObject* start = world.game->findObjectWithTag("StartPosition");
    ASSERT_NE(start, nullptr);
    const Vec3 s = start->worldPosition() - world.origin;
    const Vec3 onTrack = Landscape::nearestOn(*circuit, {s.x, s.z}).position;
    EXPECT_LT(glm::length(Vec2(onTrack.x - s.x, onTrack.z - s.z)), circuit->width * 0.5f);

    // Ten or more spawn points, each further round the lap from the starter.
    std::vector<game::CheckpointBornPositionScript*> spawns;
    world.scene->forEachObject([&](SceneObject& o) {
        if (auto* c = o.getComponent<game::CheckpointBornPositionScript>()) spawns.push_back(c);
    });
    ASSERT_GE(spawns.size(), 10u);
    std::sort(spawns.begin(), spawns.end(), [](auto* a, auto* b) { return a->object().name() < b->object().name(); });
    const auto lapDistance = [&](const SceneObject& o) {
        float at = 0.0f;
        const Vec3 p = o.worldPosition() - world.origin;
        Landscape::nearestOn(*circuit, {p.x, p.z}, &at);
        return at;
    };
    const SceneObject* starter = nullptr;
    for (auto* sp : spawns)
        if (sp->isStarter) starter = &sp->object();
    ASSERT_NE(starter, nullptr);
    // Follow the chain from the starter: every step goes forwards round the lap, and it comes back round.
    std::vector<const SceneObject*> order{starter};
    float travelled = 0.0f;
    for (size_t step = 0; step < spawns.size(); ++step) {
        const auto* here = order.back()->getComponent<game::CheckpointBornPositionScript>();
        const float from = lapDistance(*order.back());
        float bestAhead = 1e9f;
        const SceneObject* next = nullptr;
        for (const auto& nearRef : here->nearPositions) {
            ASSERT_TRUE(nearRef);
            const float ahead = std::fmod(lapDistance(*nearRef) - from + circuit->length(), circuit->length());
            if (ahead < bestAhead) {
                bestAhead = ahead;
                next = nearRef.get();
            }
        }
        ASSERT_NE(next, nullptr);
        EXPECT_LT(bestAhead, circuit->length() * 0.2f) << "a long way from " << order.back()->name();
        travelled += bestAhead;
        order.push_back(next);
    }
    EXPECT_EQ(order.back(), starter) << "the chain does not come round to its start";
    EXPECT_NEAR(travelled, circuit->length(), 20.0f);
}

// Flat out off the end of the main straight, across the grass and up the
// hills: the catch fence round the field stops the car inside the world.
TEST(Racetrack, ACarDrivenStraightOffTheTrackStaysInTheWorld) {
    World world("racetrack");
    ASSERT_NE(world.scene, nullptr);
    const std::unique_ptr<Landscape> land = content::worlds::racetrackLandscape(content::worlds::findWorld("racetrack")->seed);
    const Vec3 q = Landscape::nearestOn(*land->road("Circuit"), {-150.0f, -330.0f}).position;
    SceneObject& spot = world.scene->createObject("RunOff");
    spot.setWorldPose(world.origin + q, engine::eulerDegrees(0.0f, 90.0f, 0.0f));
    engine::VehicleController* car = world.carAt(spot);
    ASSERT_NE(car, nullptr);
    float fastest = 0.0f;
    for (int frame = 0; frame < 1500; ++frame) {
        car->throttleInput = 1.0f;
        car->steerInput = 0.0f;
        world.game.frames(1);
        fastest = std::max(fastest, car->speedKmh());
    }
    const Vec3 p = car->object().worldPosition() - world.origin;
    EXPECT_GT(fastest, 130.0f) << "(km/h) the run was not fast";
    EXPECT_LT(std::max(std::fabs(p.x), std::fabs(p.z)), land->half()) << "the car left the field";
    EXPECT_GT(p.y, land->height(p.x, p.z) - 2.0f) << "the car fell through the ground";
}

TEST(DriftPort, ConesStandUntilACarKnocksThemAside) {
    World world("drift");
    ASSERT_NE(world.scene, nullptr);
    const std::vector<SceneObject*> cones = world.named("Cone");
    ASSERT_GE(cones.size(), 20u);
    std::vector<Vec3> before;
    for (SceneObject* c : cones) {
        ASSERT_NE(c->getComponent<engine::Rigidbody>(), nullptr);
        before.push_back(c->worldPosition());
    }
    world.game.frames(100);
    for (size_t i = 0; i < cones.size(); ++i) {
        EXPECT_GT(cones[i]->up().y, 0.98f) << "a cone fell over by itself";
        EXPECT_LT(glm::length(cones[i]->worldPosition() - before[i]), 0.05f) << "a cone sank or slid by itself";
    }
    // A car driven straight at the first cone of the slalom knocks it aside and hardly slows.
    const SceneObject* target = nullptr;
    for (SceneObject* c : cones)
        if (!target || c->worldPosition().z < target->worldPosition().z - 20.0f ||
            (std::fabs(c->worldPosition().z - target->worldPosition().z) < 20.0f && c->worldPosition().x < target->worldPosition().x))
            target = c;
    ASSERT_NE(target, nullptr);
    SceneObject& spot = world.scene->createObject("RunUp");
    spot.setWorldPose(target->worldPosition() - Vec3(40.0f, 0.0f, 0.0f), engine::eulerDegrees(0.0f, 90.0f, 0.0f));
    engine::VehicleController* car = world.carAt(spot);
    ASSERT_NE(car, nullptr);
    const Vec3 coneAt = target->worldPosition();
    float fastest = 0.0f, after = 0.0f;
    for (int frame = 0; frame < 250; ++frame) {
        car->throttleInput = 1.0f;
        car->steerInput = 0.0f;
        world.game.frames(1);
        const bool past = car->object().worldPosition().x > coneAt.x + 4.0f;
        if (!past) fastest = std::max(fastest, car->speed());
        if (past && after == 0.0f) after = car->speed();
    }
    EXPECT_GT(glm::length(target->worldPosition() - coneAt), 1.0f) << "the cone stayed where it stood";
    ASSERT_GT(after, 0.0f) << "the car never got past the cone";
    EXPECT_GT(after, fastest * 0.85f) << "the cone stopped the car like a wall";
}

TEST(DriftPort, SignSwingsWhenACarPassesUnderItAndRightsItself) {
    World world("drift");
    ASSERT_NE(world.scene, nullptr);
    const std::vector<SceneObject*> boards = world.named("SignBoard");
    ASSERT_EQ(boards.size(), 1u);
    SceneObject& board = *boards[0];
    const SceneObject* start = world.game->findObjectWithTag("StartPosition");
    ASSERT_NE(start, nullptr);
    engine::VehicleController* car = world.carAt(*start);
    ASSERT_NE(car, nullptr);
    EXPECT_GT(board.up().y, 0.999f) << "hanging upright before anything passes";
    float widest = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        car->throttleInput = frame < 120 ? 0.7f : 0.0f;
        car->brakeInput = frame < 120 ? 0.0f : 1.0f;
        world.game.frames(1);
        widest = std::max(widest, glm::degrees(std::acos(std::clamp(board.up().y, -1.0f, 1.0f))));
    }
    EXPECT_GT(widest, 20.0f) << "(degrees) the board hardly moved as the car passed";
    world.game.frames(200);
    EXPECT_GT(board.up().y, 0.999f) << "it did not right itself";
}

}  // namespace
