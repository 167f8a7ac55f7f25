// World poses of scene objects: once read they are kept, and every way of
// changing a transform on the way up to the root (local setters, world
// setters, a new parent, becoming a root, moving to the persistent scene)
// must show in the next read, on the object and on all its descendants.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using testing_support::TestEngine;

// The world pose worked out from the local transforms alone.
struct Pose {
    Mat4 toWorld;
    Quat rotation;
    Vec3 scale;
};

Pose fromScratch(const SceneObject& o) {
    Mat4 m(1.0f);
    Quat q = identityQuat();
    Vec3 s(1.0f);
    std::vector<const SceneObject*> chain;
    for (const SceneObject* at = &o; at; at = at->parent()) chain.insert(chain.begin(), at);
    for (const SceneObject* at : chain) {
        m = m * glm::translate(Mat4(1.0f), at->localPosition()) * glm::mat4_cast(at->localRotation()) *
            glm::scale(Mat4(1.0f), at->localScale());
        q = at->parent() ? glm::normalize(q * at->localRotation()) : at->localRotation();
        s *= at->localScale();
    }
    return {m, q, s};
}

void expectFresh(const SceneObject& o, const std::string& after) {
    const Pose want = fromScratch(o);
    const Vec3 wantPosition(want.toWorld[3]);
    const Vec3 p = o.worldPosition();
    const Quat q = o.worldRotation();
    const Vec3 s = o.lossyScale();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[i], wantPosition[i], 1e-4f) << o.name() << " position after " << after;
        EXPECT_NEAR(s[i], want.scale[i], 1e-5f) << o.name() << " scale after " << after;
    }
    EXPECT_NEAR(std::abs(glm::dot(q, want.rotation)), 1.0f, 1e-5f) << o.name() << " rotation after " << after;
    const Vec3 point = o.transformPoint(Vec3(1.0f, 2.0f, 3.0f));
    const Vec3 wantPoint(want.toWorld * Vec4(1.0f, 2.0f, 3.0f, 1.0f));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(point[i], wantPoint[i], 1e-3f) << o.name() << " point after " << after;
}

TEST(Transforms, KeptWorldPosesFollowEveryKindOfChangeAbove) {
    TestEngine engine;
    Scene& scene = engine.scene();
    SceneObject& root = scene.createObject("Root");
    SceneObject& mid = root.createChild("Mid");
    SceneObject& leaf = mid.createChild("Leaf");
    SceneObject& other = scene.createObject("Other");
    root.setLocalPosition({1.0f, 2.0f, 3.0f});
    mid.setLocalPosition({0.0f, 1.0f, 0.0f});
    mid.setLocalRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)));
    leaf.setLocalPosition({2.0f, 0.0f, 0.0f});
    other.setLocalPosition({-5.0f, 0.0f, 4.0f});
    other.setLocalRotation(glm::angleAxis(glm::radians(-60.0f), Vec3(1, 0, 0)));

    // Each change comes after every pose below it has been read (and kept).
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"root moved", [&] { root.setLocalPosition({4.0f, -1.0f, 0.5f}); }},
        {"root turned", [&] { root.setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1))); }},
        {"root scaled", [&] { root.setLocalScale({2.0f, 0.5f, 1.5f}); }},
        {"mid turned", [&] { mid.setLocalRotation(glm::angleAxis(glm::radians(-45.0f), Vec3(1, 0, 0))); }},
        {"mid placed in the world", [&] { mid.setWorldPosition({7.0f, 7.0f, 7.0f}); }},
        {"mid turned in the world", [&] { mid.setWorldRotation(glm::angleAxis(glm::radians(10.0f), Vec3(0, 1, 0))); }},
        {"leaf scaled", [&] { leaf.setLocalScale(Vec3(3.0f)); }},
        {"mid moved under another parent, keeping its pose", [&] { mid.setParent(&other, true); }},
        {"the new parent moved", [&] { other.setLocalPosition({0.0f, 10.0f, 0.0f}); }},
        {"mid moved back, not keeping its pose", [&] { mid.setParent(&root, false); }},
        {"mid made a root", [&] { mid.setParent(nullptr, false); }},
        {"mid under the root again", [&] { mid.setParent(&root, false); }},
        {"root kept across loads", [&] { engine->keepAcrossLoads(root); }},
        {"root moved in the persistent scene", [&] { root.setLocalPosition({-3.0f, 0.0f, -3.0f}); }},
    };
    for (const SceneObject* o : {&root, &mid, &leaf, &other}) expectFresh(*o, "building");
    for (const auto& [what, change] : changes) {
        change();
        for (const SceneObject* o : {&root, &mid, &leaf, &other}) expectFresh(*o, what);
    }
}

TEST(Transforms, AChildReadBeforeItsParentStillSeesTheParentsLaterChanges) {
    // Only the child is read, never the root itself: a change of the root
    // must still reach it.
    TestEngine engine;
    SceneObject& root = engine.scene().createObject("Root");
    SceneObject& child = root.createChild("Child");
    child.setLocalPosition({0.0f, 0.0f, 1.0f});
    for (int i = 0; i < 4; ++i) {
        root.setLocalRotation(glm::angleAxis(glm::radians(90.0f * static_cast<float>(i)), Vec3(0, 1, 0)));
        expectFresh(child, "root turned " + std::to_string(i) + " quarter turns");
    }
    SceneObject& late = child.createChild("Late");
    late.setLocalPosition({1.0f, 0.0f, 0.0f});
    expectFresh(late, "a child made below kept poses");
    root.setLocalPosition({0.0f, 5.0f, 0.0f});
    expectFresh(late, "root moved");
}

}  // namespace
