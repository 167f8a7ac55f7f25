// The order of the lifecycle calls of components, frame by frame.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <utility>

#include "Probe.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "platform/time/Time.h"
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

// One frame of 0.02 s with the key going down before it, as a back end feeds it.
void frameWithKeyDown(engine::Engine& eng, engine::Key key) {
    engine::Input::setKey(key, true);
    eng.frame(0.02);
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

namespace {

// A system that writes the engine's calls to the systems into the log.
class StepSystem : public engine::EngineSystem {
public:
    StepSystem(engine::Engine& engine, CallLog& log) : m_engine(engine), m_log(log) { m_engine.addSystem(this); }
    ~StepSystem() override { m_engine.removeSystem(this); }
    void dispatchInput() override { m_log.push_back("system:input"); }
    void physicsStep(float) override { m_log.push_back("system:physics"); }
    void beforeDestroy(engine::SceneObject& o) override { m_log.push_back("system:destroy " + o.name()); }

private:
    engine::Engine& m_engine;
    CallLog& m_log;
};

// A store that writes its flushes into the log.
class FlushLog : public engine::MemoryPrefsStore {
public:
    explicit FlushLog(CallLog& log) : m_log(log) {}
    bool flush() override {
        m_log.push_back("store:flush");
        return true;
    }

private:
    CallLog& m_log;
};

}  // namespace

// Every step of one frame, in the order the architecture page gives ("One
// frame"): input, starts, fixed steps then the physics, updates, routines and
// timed calls, late updates, destroyed objects, scene operations, objects
// destroyed by those, and at the end of the frame the store's flush and the
// input's edges cleared. A change of the order fails here.
TEST(Lifecycle, AFrameRunsEveryStepInTheDocumentedOrder) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    FlushLog store(log);
    engine::NullMachine machine;
    engine::Time::reset();
    engine::Input::reset();
    {
        engine::Engine eng(engine::EngineServices{&store, &machine, nullptr});
        StepSystem system(eng, log);
        engine::SceneRegistry::add("FrameOrderMain", [](engine::Scene&) {});
        ASSERT_TRUE(eng.scenes().loadSceneNow("FrameOrderMain"));
        engine::Scene& main = *eng.scenes().getSceneByName("FrameOrderMain");
        auto& a = main.createObject("A").addComponent<Probe>(log, "a", true);
        engine::SceneObject& doomed = main.createObject("Doomed");
        doomed.addComponent<Probe>(log, "doomed");
        engine::SceneObject& late = main.createObject("Late");
        late.addComponent<Probe>(log, "late");
        // The scene loaded from an update: its component destroys "Late" as it is made.
        engine::SceneRegistry::add("FrameOrderExtra", [&](engine::Scene& extra) {
            auto& p = extra.createObject("Extra").addComponent<Probe>(log, "extra");
            p.onCreateHook = [&] { eng.destroy(&late); };
        });
        a.startRoutine(logEveryFrame(a));
        a.invoke([&] { a.note("timed call"); }, 0.0f);
        bool destroyedOnce = false;
        a.updateHook = [&] {
            a.note(engine::Input::getKeyDown(engine::Key::W) ? "key down seen" : "no key down");
            if (!std::exchange(destroyedOnce, true)) {
                eng.destroy(&doomed);
                eng.scenes().loadScene("FrameOrderExtra", engine::LoadMode::Additive);
            }
        };
        frameWithKeyDown(eng, engine::Key::W);
        EXPECT_THAT(log, ElementsAre("a:onCreate", "a:onEnable", "doomed:onCreate", "doomed:onEnable", "late:onCreate",
                                     "late:onEnable",
                                     // 1. input, then the starts
                                     "system:input", "a:start", "doomed:start", "late:start",
                                     // 2. fixed steps, then the physics
                                     "a:fixedUpdate", "system:physics",
                                     // 3. updates
                                     "a:update", "a:key down seen",
                                     // 4. routines and timed calls, then late updates
                                     "a:routine", "a:timed call", "a:lateUpdate",
                                     // 5. destroyed objects, scene operations, objects destroyed by them
                                     // (each object's own calls, then the systems are told before it is freed)
                                     "doomed:onDisable", "doomed:onDestroy", "system:destroy Doomed", "extra:onCreate",
                                     "extra:onEnable", "late:onDisable", "late:onDestroy", "system:destroy Late",
                                     // 6. the end of the frame
                                     "store:flush"));
        // The input's edges went at the end of the frame: the next frame sees the key held, not pressed;
        // the loaded scene's component starts then.
        log.clear();
        eng.frame(0.02);
        EXPECT_THAT(log, ElementsAre("system:input", "extra:start", "a:fixedUpdate", "system:physics", "a:update",
                                     "a:no key down",
                                     "a:routine", "a:lateUpdate", "store:flush"));
        log.clear();
    }
    engine::Time::reset();
    engine::Input::reset();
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
