// Whole and additive scene loads and unloads over frames.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "Probe.h"
#include "platform/log/Trace.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::CallLog;
using testing_support::Probe;

namespace {

// Registers a scene with one root object that carries a probe named after the scene.
void addProbeScene(const std::string& name, CallLog& log) {
    // The factory runs later, when the scene is loaded, so it keeps its own copy of the name. The
    // log is held by reference and must still exist at every load.
    engine::SceneRegistry::add(name, [name, &log](engine::Scene& s) {
        s.createObject(name + "Root").addComponent<Probe>(log, name);
    });
}

// Turns each recorded scene event into "action name", such as "load HeldGarage", in recorded
// order, so that a whole sequence can be compared at once.
std::vector<std::string> sceneEvents(const engine::TraceRecorder& rec) {
    std::vector<std::string> out;
    for (const auto& ev : rec.ofType("scene")) {
        out.push_back(ev["action"].get<std::string>() + " " + ev["name"].get<std::string>());
    }
    return out;
}

}  // namespace

TEST(SceneLoads, HeldActivationStopsAtNinetyPercentAndHoldsLaterOperations) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    addProbeScene("HeldGarage", log);
    addProbeScene("HeldWorld", log);
    // Asked for before the recorder exists, so that setting up the test scene stays out of the
    // trace, which has to begin with "unload test".
    e.scene();
    engine::TraceRecorder rec;

    auto held = e->scenes().loadSceneAsync("HeldGarage", engine::LoadMode::Single);
    // Set before the first frame runs, while the load cannot have activated yet.
    held->allowSceneActivation = false;
    auto behind = e->scenes().loadSceneAsync("HeldWorld", engine::LoadMode::Additive);
    EXPECT_EQ(held->progress(), 0.0f);
    e.frames(1);
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    e.frames(20);
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    EXPECT_FALSE(held->isDone());
    EXPECT_FALSE(behind->isDone());
    // Operations take their turn: the additive load does not even begin to build while the one
    // ahead of it is held.
    EXPECT_EQ(behind->progress(), 0.0f);
    EXPECT_THAT(log, IsEmpty()) << "a scene built for a background load is not live";
    EXPECT_TRUE(e->scenes().isLoaded("test"));
    EXPECT_FALSE(e->scenes().isLoaded("HeldGarage"));

    held->allowSceneActivation = true;
    e.frames(1);
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(held->progress(), 1.0f);
    EXPECT_FALSE(held->failed());
    EXPECT_TRUE(e->scenes().isLoaded("HeldGarage"));
    EXPECT_FALSE(e->scenes().isLoaded("test"));
    EXPECT_EQ(e->scenes().activeScene()->name(), "HeldGarage");
    // No start yet: activation runs onCreate and onEnable, and start waits for a later frame.
    EXPECT_THAT(log, ElementsAre("HeldGarage:onCreate", "HeldGarage:onEnable"));

    e.frames(2);
    EXPECT_TRUE(behind->isDone());
    EXPECT_TRUE(e->scenes().isLoaded("HeldWorld"));
    EXPECT_EQ(e->scenes().activeScene()->name(), "HeldGarage") << "an additive load keeps the active scene";
    // In a Single load the old scene goes first, then the new one is loaded and made active. The
    // additive load adds no "active" event.
    EXPECT_THAT(sceneEvents(rec),
                ElementsAre("unload test", "load HeldGarage", "active HeldGarage", "load HeldWorld"));
}

TEST(SceneLoads, SingleReplacesLoadedScenesButKeepsPersistentObjects) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    addProbeScene("SingleA", log);
    addProbeScene("SingleB", log);
    addProbeScene("SingleC", log);
    ASSERT_TRUE(e->scenes().loadSceneNow("SingleA"));
    ASSERT_TRUE(e->scenes().loadScene("SingleB", engine::LoadMode::Additive));
    auto& keeper = e->targetScene().createObject("Keeper");
    keeper.addComponent<Probe>(log, "keeper");
    // Moves the keeper to the persistent scene. The child made under it afterwards lands there
    // too, although it was never passed to keepAcrossLoads.
    e->keepAcrossLoads(keeper);
    auto& child = keeper.createChild("Child");
    child.addComponent<Probe>(log, "keeperChild");
    e.frames(1);
    // SingleA and SingleB; the persistent scene is not counted.
    EXPECT_EQ(e->scenes().sceneCount(), 2u);
    EXPECT_EQ(keeper.scene(), &e->persistentScene());
    EXPECT_EQ(child.scene(), &e->persistentScene());

    log.clear();
    ASSERT_TRUE(e->scenes().loadScene("SingleC"));
    EXPECT_EQ(e->scenes().sceneCount(), 2u) << "at once loads finish at the end of the frame";
    e.frames(1);
    // SingleB was finished at the end of the last frame, so its start falls in this one, before
    // the load at the frame's end. The old scenes then go in reverse order of loading, B before A,
    // and only after that is SingleC created. The keepers write nothing, as they are neither
    // disabled nor destroyed.
    EXPECT_THAT(log, ElementsAre("SingleB:start", "SingleB:onDisable", "SingleB:onDestroy", "SingleA:onDisable", "SingleA:onDestroy",
                                 "SingleC:onCreate", "SingleC:onEnable"));
    ASSERT_EQ(e->scenes().sceneCount(), 1u);
    EXPECT_EQ(e->scenes().sceneAt(0)->name(), "SingleC");
    EXPECT_EQ(e->findObjectByName("Keeper"), &keeper);
    EXPECT_EQ(e->findObjectByName("Child"), &child);
    // The probes of SingleC, the keeper and its child.
    EXPECT_EQ(e->liveComponentCount(), 3u);
}

TEST(SceneLoads, AdditiveLoadsAndUnloads) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    addProbeScene("AddBase", log);
    addProbeScene("AddWorld1", log);
    addProbeScene("AddWorld2", log);
    ASSERT_TRUE(e->scenes().loadSceneNow("AddBase"));
    engine::TraceRecorder rec;
    auto w1 = e->scenes().loadSceneAsync("AddWorld1", engine::LoadMode::Additive);
    auto w2 = e->scenes().loadSceneAsync("AddWorld2", engine::LoadMode::Additive);
    // Waits for both loads with a limit of 10 frames, so a stuck load fails the test instead of
    // hanging it.
    ASSERT_TRUE(e.framesUntil([&] { return w1->isDone() && w2->isDone(); }, 10));
    EXPECT_EQ(e->scenes().sceneCount(), 3u);
    // Lets the new scenes' start calls be written before the log is cleared, so that only the
    // unload's calls remain to compare.
    e.frames(1);

    log.clear();
    auto unload = e->scenes().unloadSceneAsync("AddWorld1");
    e.frames(1);
    // An unload is not done in its first frame; the scene stays loaded until the second.
    EXPECT_FALSE(unload->isDone());
    EXPECT_TRUE(e->scenes().isLoaded("AddWorld1"));
    e.frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(unload->failed());
    EXPECT_FALSE(e->scenes().isLoaded("AddWorld1"));
    EXPECT_THAT(log, ElementsAre("AddWorld1:onDisable", "AddWorld1:onDestroy"));

    // Unloading the active scene hands the role to the first loaded one.
    e->scenes().unloadSceneAsync("AddBase");
    e.frames(2);
    ASSERT_NE(e->scenes().activeScene(), nullptr);
    EXPECT_EQ(e->scenes().activeScene()->name(), "AddWorld2");

    // AddWorld1 is already gone. The operation still ends, marked as failed, and leaves no second
    // "unload AddWorld1" in the trace below.
    auto missing = e->scenes().unloadSceneAsync("AddWorld1");
    e.frames(2);
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(missing->failed());
    EXPECT_THAT(sceneEvents(rec), ElementsAre("load AddWorld1", "load AddWorld2", "unload AddWorld1", "unload AddBase",
                                              "active AddWorld2"));
}

TEST(SceneLoads, UnknownScenesFailCleanly) {
    testing_support::TestEngine e;
    e.scene();
    engine::TraceRecorder rec;
    std::string error;
    EXPECT_FALSE(e->scenes().loadScene("NoSuchScene", engine::LoadMode::Single, &error));
    EXPECT_THAT(error, HasSubstr("NoSuchScene"));
    // Emptied so that the next check cannot pass on the text left by the first failure.
    error.clear();
    EXPECT_FALSE(e->scenes().loadSceneNow("NoSuchScene", engine::LoadMode::Single, &error));
    EXPECT_THAT(error, HasSubstr("NoSuchScene"));

    auto op = e->scenes().loadSceneAsync("NoSuchScene");
    // Failed already on return, before any frame has run, so a caller must be ready for an
    // operation that is done from the start.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_THAT(op->error(), HasSubstr("NoSuchScene"));
    EXPECT_EQ(op->sceneName(), "NoSuchScene");
    EXPECT_FALSE(e->scenes().hasPendingOperations()) << "a failed load holds nothing back";
    e.frames(2);
    // These were Single loads, yet a failed one must not unload what is there. Each of the three
    // attempts leaves one log record and no scene event.
    EXPECT_TRUE(e->scenes().isLoaded("test"));
    EXPECT_EQ(rec.ofType("log").size(), 3u);
    EXPECT_THAT(sceneEvents(rec), IsEmpty());
}

TEST(SceneLoads, FactoriesBuildByName) {
    CallLog log;  // outlives the engine, whose shutdown still writes to it
    testing_support::TestEngine e;
    int built = 0;
    engine::SceneRegistry::add("FactoryHangar", [&](engine::Scene& s) {
        ++built;
        // While the factory runs the scene is not loaded yet, so the components added here get
        // their first calls only on activation.
        EXPECT_FALSE(s.isLoaded());
        auto& root = s.createObject("Hangar");
        root.addComponent<Probe>(log, "hangar");
        auto& door = root.createChild("Door");
        // Hidden before the scene goes live, so the door's probe gets neither onCreate nor
        // onEnable with the load. Both come at the first setActive(true) below, during that call.
        door.setActive(false);
        door.addComponent<Probe>(log, "door");
    });
    EXPECT_TRUE(engine::SceneRegistry::has("FactoryHangar"));
    EXPECT_NE(engine::SceneRegistry::find("FactoryHangar"), nullptr);
    EXPECT_THAT(engine::SceneRegistry::names(), testing::Contains("FactoryHangar"));
    EXPECT_EQ(engine::SceneRegistry::find("FactoryNothing"), nullptr);

    ASSERT_TRUE(e->scenes().loadSceneNow("FactoryHangar"));
    EXPECT_EQ(built, 1);
    engine::Scene* hangar = e->scenes().getSceneByName("FactoryHangar");
    ASSERT_NE(hangar, nullptr);
    EXPECT_TRUE(hangar->isLoaded());
    engine::SceneObject* door = hangar->find("Hangar/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->path(), "Hangar/Door");
    EXPECT_THAT(log, ElementsAre("hangar:onCreate", "hangar:onEnable"));
    door->setActive(true);
    EXPECT_THAT(log, ElementsAre("hangar:onCreate", "hangar:onEnable", "door:onCreate", "door:onEnable"));

    // Loading it again builds a fresh copy.
    ASSERT_TRUE(e->scenes().loadScene("FactoryHangar"));
    e.frames(1);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(e->scenes().sceneCount(), 1u);
}
