// The order of the lifecycle calls of components, frame by frame.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <utility>

#include "Probe.h"
#include "platform/scene/Templates.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::CallLog;
using testing_support::Probe;

namespace {

engine::Routine logEveryFrame(Probe& p) {
    for (;;) {
        co_await engine::NextFrame{};
        p.note("routine");
    }
}

}  // namespace

TEST(Lifecycle, OneFrameRunsEachCallInCreationOrder) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    auto& a = e.scene().createObject("A").addComponent<Probe>(log, "a", true);
    e.scene().createObject("B").addComponent<Probe>(log, "b", true);
    a.startRoutine(logEveryFrame(a));
    EXPECT_THAT(log, ElementsAre("a:onCreate", "a:onEnable", "b:onCreate", "b:onEnable"));

    log.clear();
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("a:start", "b:start", "a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update",
                                 "a:routine", "a:lateUpdate", "b:lateUpdate"));

    // Destroyed during the per-frame step: still gets the rest of this frame,
    // goes at its end, and gets nothing afterwards.
    log.clear();
    a.updateHook = [&] { e->destroy(&a.object()); };
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update", "a:routine",
                                 "a:lateUpdate", "b:lateUpdate", "a:onDisable", "a:onDestroy"));
    log.clear();
    e.frames(2);
    EXPECT_THAT(log, ElementsAre("b:fixedUpdate", "b:update", "b:lateUpdate", "b:fixedUpdate", "b:update",
                                 "b:lateUpdate"));
}

TEST(Lifecycle, StartWaitsUntilShownAndEnabled) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    auto& disabledObj = e.scene().createObject("Disabled");
    auto& off = disabledObj.addComponent<Probe>(log, "off", true);
    off.setEnabled(false);
    auto& hidden = e.scene().createObject("Hidden");
    hidden.setActive(false);
    // A component of a hidden object is not even created until it is first shown.
    auto& late = hidden.addComponent<Probe>(log, "late", true);
    EXPECT_THAT(log, ElementsAre("off:onCreate", "off:onEnable", "off:onDisable"));
    EXPECT_FALSE(late.isAlive());

    log.clear();
    e.frames(3);
    EXPECT_THAT(log, IsEmpty());

    off.setEnabled(true);
    hidden.setActive(true);
    EXPECT_THAT(log, ElementsAre("off:onEnable", "late:onCreate", "late:onEnable"));
    log.clear();
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("off:start", "late:start", "off:fixedUpdate", "late:fixedUpdate", "off:update",
                                 "late:update", "off:lateUpdate", "late:lateUpdate"));

    // Hiding and showing again enables again but never starts twice.
    log.clear();
    hidden.setActive(false);
    e.frames(1);
    hidden.setActive(true);
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("late:onDisable", "off:fixedUpdate", "off:update", "off:lateUpdate", "late:onEnable",
                                 "off:fixedUpdate", "late:fixedUpdate", "off:update", "late:update", "off:lateUpdate",
                                 "late:lateUpdate"));
}

TEST(Lifecycle, HiddenObjectsAndDisabledComponentsGetNoSteps) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    auto& parent = e.scene().createObject("Parent");
    auto& child = parent.createChild("Child");
    child.addComponent<Probe>(log, "child", true);
    auto& other = e.scene().createObject("Other");
    auto& o1 = other.addComponent<Probe>(log, "o1", true);
    other.addComponent<Probe>(log, "o2", true);
    e.frames(1);

    log.clear();
    parent.setActive(false);  // hides the child with it
    o1.setEnabled(false);
    EXPECT_THAT(log, ElementsAre("child:onDisable", "o1:onDisable"));
    log.clear();
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("o2:fixedUpdate", "o2:update", "o2:lateUpdate"));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    auto& obj = e.scene().createObject("Spawner");
    auto& spawner = obj.addComponent<Probe>(log, "spawner");
    e.frames(1);
    bool added = false;
    spawner.updateHook = [&] {
        if (!std::exchange(added, true)) obj.addComponent<Probe>(log, "added", true);
    };
    log.clear();
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("added:onCreate", "added:onEnable"));
    log.clear();
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("added:start", "added:fixedUpdate", "added:update", "added:lateUpdate"));
}

TEST(Lifecycle, DestroyTearsChildrenDownBeforeParents) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    auto& root = e.scene().createObject("Root");
    root.addComponent<Probe>(log, "root");
    auto& mid = root.createChild("Mid");
    mid.addComponent<Probe>(log, "mid");
    mid.createChild("Leaf").addComponent<Probe>(log, "leaf");
    root.createChild("Sibling").addComponent<Probe>(log, "sibling");
    e.frames(1);
    log.clear();

    e->destroy(&root);
    e->destroy(&mid);  // already going with its parent: torn down once
    EXPECT_THAT(log, IsEmpty());
    EXPECT_NE(e.scene().find("Root"), nullptr);
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("leaf:onDisable", "leaf:onDestroy", "mid:onDisable", "mid:onDestroy",
                                 "sibling:onDisable", "sibling:onDestroy", "root:onDisable", "root:onDestroy"));
    EXPECT_EQ(e.scene().find("Root"), nullptr);
    EXPECT_EQ(e->liveComponentCount(), 0u);
}

TEST(Lifecycle, OnDestroyMayDestroyObjectsThatAreGoingAnyway) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    // A parent that cleans up the marker it made under itself, and a root
    // that removes another root of its scene when it goes.
    auto& popup = e.scene().createObject("Popup");
    auto& popupProbe = popup.addComponent<Probe>(log, "popup");
    engine::SceneObject* marker = &popup.createChild("Marker");
    marker->addComponent<Probe>(log, "marker");
    popupProbe.onDestroyHook = [&] { e->destroy(marker); };
    e.frames(1);
    log.clear();
    e->destroy(&popup);
    e.frames(2);
    EXPECT_THAT(log, ElementsAre("marker:onDisable", "marker:onDestroy", "popup:onDisable", "popup:onDestroy"));

    log.clear();
    engine::SceneRegistry::add("LifecycleTwoRoots", [&log](engine::Scene& s) {
        auto& first = s.createObject("First").addComponent<Probe>(log, "first");
        engine::SceneObject* second = &s.createObject("Second");
        second->addComponent<Probe>(log, "second");
        first.onDestroyHook = [second] { engine::Engine::current().destroy(second); };
    });
    ASSERT_TRUE(e->scenes().loadScene("LifecycleTwoRoots", engine::LoadMode::Additive));
    e.frames(1);
    e->scenes().unloadSceneAsync("LifecycleTwoRoots");
    e.frames(3);
    EXPECT_THAT(log, ElementsAre("first:onCreate", "first:onEnable", "second:onCreate", "second:onEnable",
                                 "first:start", "second:start", "first:onDisable", "first:onDestroy",
                                 "second:onDisable", "second:onDestroy"));
}

TEST(Lifecycle, TemplateWakesAfterTheWholeTreeIsBuilt) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    bool foundWheel = false;
    engine::Templates::add("LifecycleTest/Car", [&](engine::SceneObject& root) {
        auto& body = root.addComponent<Probe>(log, "body");
        body.onCreateHook = [&] {
            engine::SceneObject* wheel = body.object().find("Axle/Wheel");
            foundWheel = wheel && wheel->getComponent<Probe>();
        };
        auto& axle = root.createChild("Axle");
        axle.createChild("Wheel").addComponent<Probe>(log, "wheel");
        EXPECT_THAT(log, IsEmpty()) << "nothing wakes while the template is being filled";
    });
    e.scene();
    engine::SceneObject* car = e->instantiate("LifecycleTest/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Car(Clone)");
    EXPECT_EQ(car->scene(), &e.scene());
    EXPECT_TRUE(foundWheel);
    EXPECT_THAT(log, ElementsAre("body:onCreate", "body:onEnable", "wheel:onCreate", "wheel:onEnable"));

    // Under a hidden parent the copy is built but sleeps until shown.
    log.clear();
    auto& garage = e.scene().createObject("Garage");
    garage.setActive(false);
    engine::SceneObject* parked = e->instantiate("LifecycleTest/Car", &garage);
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->parent(), &garage);
    EXPECT_THAT(log, IsEmpty());
    garage.setActive(true);
    EXPECT_THAT(log, ElementsAre("body:onCreate", "body:onEnable", "wheel:onCreate", "wheel:onEnable"));

    EXPECT_EQ(e->instantiate("LifecycleTest/NoSuchThing"), nullptr);
}

TEST(Lifecycle, HidingStopsRoutinesAndTimedCalls) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    auto& popup = e.scene().createObject("Popup");
    auto& p = popup.addComponent<Probe>(log, "p");
    auto& keeper = e.scene().createObject("Keeper").addComponent<Probe>(log, "keeper");
    p.startRoutine(logEveryFrame(p));
    p.invoke([&] { p.note("invoked"); }, 0.1f);
    p.invokeRepeating([&] { p.note("repeated"); }, 0.0f, 0.02f);
    keeper.invoke([&] { keeper.note("invoked"); }, 0.1f);
    e.frames(1);
    EXPECT_THAT(log, ElementsAre("p:onCreate", "p:onEnable", "keeper:onCreate", "keeper:onEnable", "p:start",
                                 "keeper:start", "p:routine", "p:repeated"));

    log.clear();
    popup.setActive(false);
    e.frames(10);
    popup.setActive(true);  // showing again does not bring the abandoned waits back
    e.frames(10);
    EXPECT_THAT(log, ElementsAre("p:onDisable", "keeper:invoked", "p:onEnable"));
    EXPECT_EQ(e->routines().count(), 0u);
}
