// Weak references to scene things, and class-wide events.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {
// Empty on purpose: it gives the refs a component type of their own to point at.
class Marker : public engine::Component {};
}  // namespace

TEST(Refs, ReadAsNullOnceTheTargetIsDestroyed) {
    testing_support::TestEngine e;
    engine::SceneRegistry::add("RefWorld", [](engine::Scene& s) { s.createObject("Destination").addComponent<Marker>(); });
    // The test scene is asked for before the additive load, so RefWorld comes in beside it and can
    // be unloaded later without touching Parent.
    e.scene();
    ASSERT_TRUE(e->scenes().loadScene("RefWorld", engine::LoadMode::Additive));
    e.frames(1);

    auto& parent = e.scene().createObject("Parent");
    auto& child = parent.createChild("Child");
    // The refs are made in different ways: from a reference, from a pointer, by conversion to the
    // base type and by copy. They must all turn null together, so none may keep a stale target.
    engine::Ref<engine::SceneObject> parentRef(parent);
    engine::Ref<engine::SceneObject> childRef(&child);
    engine::Ref<Marker> markerRef(child.addComponent<Marker>());
    engine::Ref<engine::Component> asBase = markerRef;
    engine::Ref<engine::SceneObject> copy = childRef;
    engine::SceneObject* destination = e->findObjectByName("Destination");
    ASSERT_NE(destination, nullptr);
    engine::Ref<engine::SceneObject> destinationRef(destination);
    engine::Ref<Marker> destinationMarker(destination->getComponent<Marker>());

    EXPECT_EQ(childRef.get(), &child);
    EXPECT_TRUE(asBase);
    EXPECT_FALSE(engine::Ref<Marker>());
    EXPECT_FALSE(engine::Ref<Marker>(nullptr));

    // Only the parent is destroyed by name; the child and its Marker go with it. After the next
    // frame the plain references parent and child dangle, so the checks below go through the refs
    // alone.
    e->destroy(&parent);
    EXPECT_TRUE(childRef) << "destruction waits for the end of the frame";
    e.frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(childRef.get(), nullptr);
    EXPECT_TRUE(childRef == nullptr);

    // A record that outlives its world: the world's objects go with the unload.
    EXPECT_TRUE(destinationRef);
    // An unload needs two frames to finish, hence frames(2) before the refs are read.
    e->scenes().unloadSceneAsync("RefWorld");
    e.frames(2);
    EXPECT_FALSE(destinationRef);
    EXPECT_FALSE(destinationMarker);
}

TEST(Events, SubscribersMayComeAndGoDuringARaise) {
    engine::Event<int> changed;
    std::vector<std::string> calls;
    // The ids are declared ahead of the handlers, which capture them by reference and read them
    // only during a raise, when second and self have been set.
    int second = 0;
    int late = 0;
    const int first = changed.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        changed.unsubscribe(second);  // not called in this raise any more
        late = changed.subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = changed.subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    const int self = changed.subscribe([&](int v) {
        calls.push_back("self " + std::to_string(v));
        changed.unsubscribe(self);
    });
    EXPECT_EQ(changed.subscriberCount(), 3u);

    changed.raise(1);
    EXPECT_THAT(calls, ElementsAre("first 1", "self 1")) << "a handler added during the raise waits for the next";
    // Three subscribers, less second and self, plus late, leaves two.
    EXPECT_EQ(changed.subscriberCount(), 2u);

    calls.clear();
    EXPECT_TRUE(changed.unsubscribe(first));
    EXPECT_FALSE(changed.unsubscribe(first));
    // With first gone nothing subscribes another late handler, so exactly one entry is written.
    changed.raise(2);
    EXPECT_THAT(calls, ElementsAre("late 2"));
    EXPECT_TRUE(changed.hasSubscribers());
    changed.clear();
    EXPECT_FALSE(changed.hasSubscribers());
}
