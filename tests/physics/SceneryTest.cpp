// Bodies among a lot of still scenery: the physics step leaves static
// objects out of its per-step passes, so these check that bodies still rest,
// sleep, wake each other and land on scenery after scenery has been
// removed around them (which reorders the physics world's own lists) and
// after a static object has been moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"

namespace {

using namespace engine;
using testing_support::PhysicsScene;

SceneObject& staticBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    SceneObject& o = scene.createObject(name);
    o.setLocalPosition(position);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

Rigidbody& crate(Scene& scene, const std::string& name, Vec3 position) {
    SceneObject& o = scene.createObject(name);
    o.setLocalPosition(position);
    auto& body = o.addComponent<Rigidbody>();
    body.mass = 20.0f;
    o.addComponent<BoxCollider>().size = Vec3(1.0f);
    return body;
}

TEST(Scenery, BodiesRestSleepWakeAndLandAsSceneryComesAndGoes) {
    PhysicsScene ps;
    Scene& scene = ps.scene();
    // Scenery first, so that removing it moves the bodies within the world's lists.
    std::vector<SceneObject*> scenery;
    for (int i = 0; i < 40; ++i) {
        const float x = 40.0f + 3.0f * static_cast<float>(i % 10);
        const float z = 40.0f + 3.0f * static_cast<float>(i / 10);
        scenery.push_back(&staticBox(scene, "Prop" + std::to_string(i), {x, 1.0f, z}, Vec3(1.0f), i % 4 == 3));
    }
    ps.flatGround(200.0f);
    Rigidbody& a = crate(scene, "A", {0.0f, 0.5f, 0.0f});
    Rigidbody& b = crate(scene, "B", {6.0f, 0.5f, 0.0f});
    ASSERT_TRUE(ps.runUntil([&] { return a.isSleeping() && b.isSleeping(); }, 10.0f)) << "the crates never slept";

    for (int i = 0; i < 40; i += 3) ps.engine->destroy(scenery[static_cast<size_t>(i)]);
    ps.run(0.1f);
    EXPECT_TRUE(a.isSleeping());
    EXPECT_TRUE(b.isSleeping());

    // A crate dropped on A wakes A (the two share an island), not B, and comes to rest on it.
    Rigidbody& c = crate(scene, "C", {0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(ps.runUntil([&] { return !a.isSleeping(); }, 2.0f)) << "the crate below was not woken";
    EXPECT_TRUE(b.isSleeping());
    ps.run(3.0f);
    EXPECT_NEAR(a.object().worldPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(c.object().worldPosition().y, 1.5f, 0.05f);
    EXPECT_NEAR(c.object().worldPosition().x, 0.0f, 0.05f);

    // A static prop moved by game code is where a falling crate finds it.
    SceneObject& moved = *scenery[1];
    moved.setLocalPosition({-10.0f, 2.0f, 0.0f});
    Rigidbody& d = crate(scene, "D", {-10.0f, 6.0f, 0.0f});
    ps.run(3.0f);
    EXPECT_NEAR(d.object().worldPosition().y, 3.0f, 0.05f) << "the crate did not land on the moved prop";
    EXPECT_NEAR(b.object().worldPosition().y, 0.5f, 0.05f);
}

}  // namespace
