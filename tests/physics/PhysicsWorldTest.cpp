// The physics layer in the headless engine: bodies and the scene, ray
// tests, trigger events, the layer matrix, the terrain, time scale 0 and
// the walking character.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/physics/CharacterController.h"
#include "platform/time/Time.h"

namespace {

using namespace engine;
using testing_support::PhysicsScene;

// Writes every trigger call it gets as "object:call:other".
class TriggerLog : public Component {
public:
    explicit TriggerLog(std::vector<std::string>& log) : m_log(&log) {}
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

private:
    void note(const char* call, Collider& other) { m_log->push_back(object().name() + ":" + call + ":" + other.object().name()); }
    std::vector<std::string>* m_log;
};

SceneObject& box(Scene& scene, const char* name, Vec3 position, Vec3 size, bool trigger = false) {
    SceneObject& o = scene.createObject(name);
    o.setLocalPosition(position);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

Rigidbody& ball(Scene& scene, const char* name, Vec3 position, float radius = 0.5f) {
    SceneObject& o = scene.createObject(name);
    o.setLocalPosition(position);
    auto& body = o.addComponent<Rigidbody>();
    body.mass = 10.0f;
    o.addComponent<SphereCollider>().radius = radius;
    return body;
}

TEST(Bodies, FallOntoTheGroundAndTheirObjectsFollow) {
    PhysicsScene ps;
    ps.flatGround();
    Rigidbody& b = ball(ps.scene(), "Ball", {0, 5, 0});
    ps.run(0.5f);
    const float falling = b.object().worldPosition().y;
    EXPECT_LT(falling, 4.0f);
    EXPECT_LT(b.velocity().y, -3.0f);
    ps.run(3.0f);
    EXPECT_NEAR(b.object().worldPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(b.velocity()), 0.0f, 0.05f);
}

// A unit cube as a mesh, faces outwards.
MeshRef cubeMesh() {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i) {
        Vertex v;
        v.position = {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
        m->vertices.push_back(v);
    }
    m->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return m;
}

// Every kind of shape on a body falls onto static scenery made of a triangle
// mesh and comes to rest on its lowest point.
TEST(Bodies, EveryShapeRestsOnTheGroundAtItsOwnHeight) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> add;
        float restingHeight;  // (m) of the object's origin
    };
    const Case cases[] = {
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().radius = 0.4f; }, 0.4f},
        {"box", [](SceneObject& o) { o.addComponent<BoxCollider>().size = {1.0f, 0.6f, 2.0f}; }, 0.3f},
        {"capsule",
         [](SceneObject& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             c.radius = 0.3f;
             c.height = 1.6f;
             c.center = {0.0f, 0.2f, 0.0f};
         },
         0.6f},
        {"convex mesh",
         [](SceneObject& o) {
             auto& c = o.addComponent<MeshCollider>();
             c.mesh = cubeMesh();
             c.convex = true;
         },
         0.5f},
        {"scaled box",
         [](SceneObject& o) {
             o.setLocalScale(Vec3(2.0f));
             o.addComponent<BoxCollider>().size = Vec3(1.0f);
         },
         1.0f},
    };
    PhysicsScene ps;
    SceneObject& floor = ps.scene().createObject("Floor");
    auto& mesh = floor.addComponent<MeshCollider>();
    mesh.mesh = std::make_shared<Mesh>();
    for (const Vec3& p : {Vec3(-50, 0, -50), Vec3(-50, 0, 50), Vec3(50, 0, 50), Vec3(50, 0, -50)}) {
        Vertex v;
        v.position = p;
        mesh.mesh->vertices.push_back(v);
    }
    mesh.mesh->indices = {0, 1, 2, 0, 2, 3};
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SceneObject& o = ps.scene().createObject(cases[i].name);
        o.setLocalPosition({static_cast<float>(i) * 4.0f - 8.0f, 2.0f, 0.0f});
        bodies.push_back(&o.addComponent<Rigidbody>());
        cases[i].add(o);
    }
    ps.run(3.0f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(bodies[i]->object().worldPosition().y, cases[i].restingHeight, 0.03f);
        EXPECT_LT(glm::length(bodies[i]->velocity()), 0.05f);
    }
}

TEST(Bodies, FollowMovesMadeByGameCodeKeepingTheirVelocity) {
    PhysicsScene ps;
    Rigidbody& b = ball(ps.scene(), "Ball", {0, 10, 0});
    b.useGravity = false;
    b.setVelocity({1, 0, 0});
    ps.run(0.2f);
    b.object().setWorldPosition({50, 10, 0});
    ps.run(0.02f);
    EXPECT_NEAR(b.object().worldPosition().x, 50.02f, 1e-3f);
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-4f);
}

TEST(Bodies, AKinematicBodyMovedByMovePositionPushesADynamicOne) {
    PhysicsScene ps;
    ps.flatGround();
    Rigidbody& pusher = ball(ps.scene(), "Pusher", {-2, 0.5f, 0});
    pusher.setKinematic(true);
    Rigidbody& pushed = ball(ps.scene(), "Pushed", {0, 0.5f, 0});
    ps.run(0.5f);
    for (int i = 0; i < 50; ++i) {
        pusher.movePosition(pusher.object().worldPosition() + Vec3(0.06f, 0, 0));
        ps.run(0.02f);
    }
    EXPECT_NEAR(pusher.object().worldPosition().x, 1.0f, 1e-3f);
    EXPECT_GT(pushed.object().worldPosition().x, 1.5f);
}

TEST(TimeScale, ZeroFreezesBodiesAndOneResumesThem) {
    PhysicsScene ps;
    Rigidbody& b = ball(ps.scene(), "Ball", {0, 50, 0});
    ps.run(0.3f);
    const Vec3 before = b.object().worldPosition();
    const Vec3 velocity = b.velocity();
    const std::int64_t steps = ps.physics().stepCount();
    Time::setTimeScale(0.0f);
    ps.run(1.0f);
    EXPECT_EQ(b.object().worldPosition(), before);
    EXPECT_EQ(b.velocity(), velocity);
    EXPECT_EQ(ps.physics().stepCount(), steps);
    Time::setTimeScale(1.0f);
    ps.run(0.1f);
    EXPECT_LT(b.object().worldPosition().y, before.y);
}

TEST(Raycast, ReportsTheNearestColliderOnTheLayersAsked) {
    PhysicsScene ps;
    SceneObject& ground = ps.flatGround();
    ground.setLayer(11);
    SceneObject& near = box(ps.scene(), "Near", {0, 2, 0}, {2, 1, 2});
    near.setLayer(8);
    SceneObject& water = box(ps.scene(), "Water", {0, 5, 0}, {2, 1, 2}, true);
    water.setLayer(4);
    Rigidbody& b = ball(ps.scene(), "Ball", {0, 8, 0});
    b.useGravity = false;

    struct Case {
        unsigned mask;
        bool triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const Vec3 from(0, 10, 0);
    const Case cases[] = {
        {kAllLayers, false, kInfinity, "Ball", 1.5f},
        {1u << 8 | 1u << 11, false, kInfinity, "Near", 7.5f},
        {1u << 11, false, kInfinity, "Ground", 10.0f},
        {1u << 4, false, kInfinity, nullptr, 0.0f},  // triggers are skipped unless asked
        {1u << 4, true, kInfinity, "Water", 4.5f},
        {1u << 11, false, 9.0f, nullptr, 0.0f},      // too short
        {0u, false, kInfinity, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "nothing");
        RaycastHit hit;
        const bool found = ps.physics().raycast(from, {0, -2, 0}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.object()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 10.0f - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    }
    RaycastHit hit;
    ASSERT_TRUE(ps.physics().raycast(from, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody(), &b);
    std::vector<std::string> all;
    for (const RaycastHit& h : ps.physics().raycastAll(from, {0, -1, 0}, kInfinity, kAllLayers, true))
        all.push_back(h.object()->name());
    EXPECT_THAT(all, ::testing::ElementsAre("Ball", "Water", "Near", "Ground"));
}

TEST(Layers, IgnoredPairsPassThroughEachOther) {
    PhysicsScene ps;
    SceneObject& floor = box(ps.scene(), "Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.setLayer(11);
    Rigidbody& ghost = ball(ps.scene(), "Ghost", {-2, 2, 0});
    ghost.object().setLayer(9);
    Rigidbody& solid = ball(ps.scene(), "Solid", {2, 2, 0});
    solid.object().setLayer(8);
    ps.physics().ignoreLayerCollision(9, 11);
    EXPECT_TRUE(ps.physics().getIgnoreLayerCollision(11, 9));
    EXPECT_FALSE(ps.physics().getIgnoreLayerCollision(8, 11));
    ps.run(1.5f);
    EXPECT_NEAR(solid.object().worldPosition().y, 0.5f, 0.05f);
    EXPECT_LT(ghost.object().worldPosition().y, -2.0f);
}

// A ball falls through two trigger boxes side by side that it touches at
// once, and lands below them: one enter, stays while inside, one exit, for
// each trigger, delivered to the trigger's object, the collider's own object
// and the object of the collider's body, triggers in creation order.
TEST(Triggers, EnterStayAndExitArriveOnceEachInAStableOrder) {
    PhysicsScene ps;
    std::vector<std::string> log;
    ps.flatGround();
    SceneObject& left = box(ps.scene(), "Left", {-0.6f, 3, 0}, {1, 1, 1}, true);
    SceneObject& right = box(ps.scene(), "Right", {0.6f, 3, 0}, {1, 1, 1}, true);
    left.addComponent<TriggerLog>(log);
    right.addComponent<TriggerLog>(log);
    SceneObject& body = ps.scene().createObject("Body");
    body.setLocalPosition({0, 6, 0});
    body.addComponent<Rigidbody>().mass = 5.0f;
    body.addComponent<TriggerLog>(log);
    SceneObject& shape = body.createChild("Shape");
    shape.addComponent<BoxCollider>().size = {2.0f, 0.4f, 0.4f};
    shape.addComponent<TriggerLog>(log);

    ps.run(3.0f);
    auto count = [&](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
    for (const char* trigger : {"Left", "Right"}) {
        SCOPED_TRACE(trigger);
        const std::string t = trigger;
        EXPECT_EQ(count(t + ":enter:Shape"), 1);
        EXPECT_EQ(count(t + ":exit:Shape"), 1);
        EXPECT_EQ(count("Shape:enter:" + t), 1);
        EXPECT_EQ(count("Body:enter:" + t), 1);
        EXPECT_EQ(count("Body:exit:" + t), 1);
        EXPECT_GE(count(t + ":stay:Shape"), 2);
        EXPECT_EQ(count(t + ":stay:Shape"), count("Body:stay:" + t));
    }
    // The first step's calls, in order: each pair tells the trigger, the collider, then the collider's body.
    ASSERT_GE(log.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 6),
                ::testing::ElementsAre("Left:enter:Shape", "Shape:enter:Left", "Body:enter:Left", "Right:enter:Shape",
                                       "Shape:enter:Right", "Body:enter:Right"));
    // Nothing after the exits, and the body lies on the ground.
    EXPECT_TRUE(log.back().find(":exit:") != std::string::npos) << log.back();
    EXPECT_NEAR(body.worldPosition().y, 0.2f, 0.05f);
}

// Many triggers and bodies whose creation order is neither their places' nor
// one another's: the calls of a step come sorted, enters first (by trigger,
// then by the other collider, each in creation order), then stays, then
// exits, whatever order the collision detection found the pairs in. A body
// moved from one zone to another in one step is told of the new zone before
// it leaves the old one.
TEST(Triggers, ManyPairsOfAStepArriveSortedByCreationEntersBeforeStaysBeforeExits) {
    PhysicsScene ps;
    std::vector<std::string> log;
    constexpr int kZones = 6;
    const int zoneOrder[kZones] = {3, 0, 5, 1, 4, 2};  // creation order of the zones, by place (x = 3 m each)
    std::vector<SceneObject*> zones(kZones);
    for (int z : zoneOrder) {
        const std::string name = "Z" + std::to_string(z);
        zones[z] = &box(ps.scene(), name.c_str(), {3.0f * static_cast<float>(z), 5, 0}, {2, 2, 2}, true);
        zones[z]->addComponent<TriggerLog>(log);
    }
    // Two balls in each zone, made in an order of their own.
    const int ballOrder[2 * kZones] = {7, 2, 11, 0, 9, 4, 1, 10, 5, 8, 3, 6};  // ball i lies in zone i / 2
    std::vector<Rigidbody*> balls(2 * kZones);
    for (int b : ballOrder) {
        const float x = 3.0f * static_cast<float>(b / 2) + (b % 2 == 0 ? -0.4f : 0.4f);
        balls[b] = &ball(ps.scene(), ("B" + std::to_string(b)).c_str(), {x, 5, 0}, 0.3f);
        balls[b]->useGravity = false;
    }
    // What a sorted step gives: by zone creation, then ball creation.
    const auto sorted = [&](const char* call, const std::vector<int>& ballsInvolved) {
        std::vector<std::string> out;
        for (int z : zoneOrder) {
            for (int b : ballOrder) {
                if (b / 2 != z || std::find(ballsInvolved.begin(), ballsInvolved.end(), b) == ballsInvolved.end())
                    continue;
                out.push_back("Z" + std::to_string(z) + ":" + call + ":B" + std::to_string(b));
            }
        }
        return out;
    };
    std::vector<int> all(2 * kZones);
    for (int i = 0; i < 2 * kZones; ++i) all[static_cast<size_t>(i)] = i;

    ps.engine.frames(1);  // one physics step
    EXPECT_EQ(log, sorted("enter", all));

    // B4 (in Z2) is moved into Z5 beside B10 and B11, at the same height.
    std::vector<int> others;
    for (int b : all) {
        if (b != 4) others.push_back(b);
    }
    log.clear();
    balls[4]->object().setLocalPosition({15.0f, 5.8f, 0.0f});
    ps.engine.frames(1);
    std::vector<std::string> expected{"Z5:enter:B4"};
    const std::vector<std::string> stays = sorted("stay", others);
    expected.insert(expected.end(), stays.begin(), stays.end());
    expected.push_back("Z2:exit:B4");
    EXPECT_EQ(log, expected);

    // All of them leave at once.
    log.clear();
    for (Rigidbody* b : balls) b->object().setLocalPosition(b->object().localPosition() + Vec3(0, 50, 0));
    ps.engine.frames(1);
    std::vector<std::string> exits;
    for (int z : zoneOrder) {
        for (int b : ballOrder) {
            const int zoneNow = b == 4 ? 5 : b / 2;
            if (zoneNow == z) exits.push_back("Z" + std::to_string(z) + ":exit:B" + std::to_string(b));
        }
    }
    EXPECT_EQ(log, exits);
}

TEST(Triggers, ADisabledTriggerStopsReporting) {
    PhysicsScene ps;
    std::vector<std::string> log;
    SceneObject& zone = box(ps.scene(), "Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone.addComponent<TriggerLog>(log);
    Rigidbody& b = ball(ps.scene(), "Ball", {0, 0, 0});
    b.useGravity = false;
    ps.run(0.1f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Zone:enter:Ball");
    zone.setActive(false);
    log.clear();
    ps.run(0.2f);
    EXPECT_TRUE(log.empty());
}

TEST(Terrain, PhysicsSurfaceIsWhereSampleHeightSaysItIs) {
    PhysicsScene ps;
    auto field = std::make_shared<HeightField>(64, 48, 2.0f);
    for (int z = 0; z < 48; ++z)
        for (int x = 0; x < 64; ++x) field->at(x, z) = 5.0f + 3.0f * std::sin(x * 0.4f) * std::cos(z * 0.3f) + 0.05f * x;
    SceneObject& t = ps.scene().createObject("Terrain");
    t.setLocalPosition({-40.0f, 7.0f, 10.0f});
    auto& terrain = t.addComponent<TerrainCollider>();
    terrain.heightField = field;
    EXPECT_EQ(TerrainCollider::active(), &terrain);
    EXPECT_EQ(terrain.size(), Vec3(126.0f, field->maxHeight() - field->minHeight(), 94.0f));
    EXPECT_EQ(terrain.position(), Vec3(-40.0f, 7.0f, 10.0f));
    for (const Vec2 xz : {Vec2(-39.0f, 11.0f), Vec2(0.3f, 50.7f), Vec2(61.1f, 77.9f), Vec2(85.0f, 103.0f), Vec2(-12.5f, 33.25f)}) {
        RaycastHit hit;
        ASSERT_TRUE(ps.physics().raycast({xz.x, 100.0f, xz.y}, {0, -1, 0}, hit)) << xz.x << " " << xz.y;
        EXPECT_EQ(hit.collider, &terrain);
        EXPECT_NEAR(hit.point.y, terrain.sampleHeight(xz.x, xz.y), 2e-3f) << xz.x << " " << xz.y;
    }
}

TEST(Character, WalksClimbsAStepStopsAtAWallAndStandsOnTheGround) {
    PhysicsScene ps;
    ps.flatGround();
    box(ps.scene(), "Step", {0, 0.1f, 3}, {4, 0.2f, 2});  // 0.2 m high, from z = 2 to 4
    box(ps.scene(), "Wall", {0, 1.5f, 8}, {4, 3, 0.5f});  // its face at z = 7.75
    SceneObject& walker = ps.scene().createObject("Walker");
    walker.setLocalPosition({0, 0.5f, 0});
    auto& cc = walker.addComponent<CharacterController>();
    ps.run(0.02f);
    for (int i = 0; i < 30; ++i) cc.move({0, -0.1f, 0});
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(walker.worldPosition().y, 0.0f, 0.05f);
    unsigned flags = 0;
    for (int i = 0; i < 100; ++i) flags |= cc.move({0, -0.1f, 0.1f});
    EXPECT_TRUE(flags & CharacterController::Sides);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(walker.worldPosition().z, 7.75f - cc.radius, 0.05f);  // against the wall
    EXPECT_NEAR(walker.worldPosition().y, 0.0f, 0.05f);               // past the step, down again
    // A step higher than stepOffset is a wall.
    box(ps.scene(), "Kerb", {10, 0.25f, 5}, {4, 0.5f, 1});
    walker.setWorldPosition({10, 0, 3.0f});
    ps.run(0.02f);
    for (int i = 0; i < 20; ++i) cc.move({0, -0.1f, 0.1f});
    EXPECT_LT(walker.worldPosition().z, 4.5f - 0.3f);
    EXPECT_GT(walker.worldPosition().z, 4.5f - cc.radius - 0.05f);
    EXPECT_NEAR(walker.worldPosition().y, 0.0f, 0.05f);
}

}  // namespace
