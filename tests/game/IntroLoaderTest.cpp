#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/PlayerModel.h"
#include "game/scenes/IntroLoader.h"
#include "platform/log/Trace.h"
#include "platform/scene/SceneManager.h"
#include "support/GameFixture.h"

using game::IntroLoader;
using game::PlayerModel;

namespace {

// An intro scene as the build's first scene lays it out: the loader with its
// indicator group and spinning icon, set up before the loader wakes.
void registerIntro(const std::string& name, float speed = 180.0f) {
    engine::SceneRegistry::add(name, [speed](engine::Scene& s) {
        engine::SceneObject& holder = s.createObject("LoaderHolder");
        engine::SceneObject& icon = holder.createChild("LoaderIcon");
        auto& loader = s.createObject("Intro").addComponent<IntroLoader>();
        loader.loaderHolder = &holder;
        loader.loaderIcon = &icon;
        loader.speed = speed;
    });
}

IntroLoader* introIn(engine::Engine& e, const std::string& scene) {
    engine::Scene* s = e.scenes().getSceneByName(scene);
    if (!s) return nullptr;
    engine::SceneObject* o = s->find("Intro");
    return o ? o->getComponent<IntroLoader>() : nullptr;
}

}  // namespace

TEST(IntroLoader, AFreshInstallStartsInTheGameAndLaterStartsInTheGarage) {
    testing_support::TestGame g;
    registerIntro("intro_choice");
    engine::TraceRecorder rec;
    ASSERT_TRUE(g->scenes().loadSceneNow("intro_choice"));
    IntroLoader* intro = introIn(*g, "intro_choice");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->sceneToLoad, "game");
    EXPECT_FALSE(intro->loaderHolder->activeSelf());
    // Creating the profile at the intro ran the first-run set-up.
    EXPECT_EQ(rec.count("analytics", "name", "Install"), 1);

    // Starting again before the first race was driven still goes to the game.
    g.restartProcess();
    ASSERT_TRUE(g->scenes().loadSceneNow("intro_choice"));
    EXPECT_EQ(introIn(*g, "intro_choice")->sceneToLoad, "game");

    // The driving scene clears the first-race flag when it picks its world.
    PlayerModel::instance().savedPositionSceneName();
    g.restartProcess();
    ASSERT_TRUE(g->scenes().loadSceneNow("intro_choice"));
    EXPECT_EQ(introIn(*g, "intro_choice")->sceneToLoad, "garage");
}

TEST(IntroLoader, TheLoadedSceneWaitsForEnableScene) {
    testing_support::TestGame g;
    registerIntro("intro_held");
    bool built = false;
    engine::SceneRegistry::add("intro_held_target", [&built](engine::Scene& s) {
        built = true;
        s.createObject("Marker");
    });
    ASSERT_TRUE(g->scenes().loadSceneNow("intro_held"));
    IntroLoader* intro = introIn(*g, "intro_held");
    ASSERT_NE(intro, nullptr);
    intro->sceneToLoad = "intro_held_target";

    // Too early: there is nothing to release yet, and this must not pre-release the switch.
    intro->EnableScene();
    EXPECT_TRUE(intro->loaderHolder->activeSelf());
    intro->loaderHolder->setActive(false);

    intro->LoadSceneAfterAnimation();
    ASSERT_TRUE(intro->asyncLoad);
    const auto handle = intro->asyncLoad;
    g.frames(30);
    EXPECT_TRUE(built);  // loaded in the background...
    // ...but not switched to (the intro, and with it the loader, would be gone).
    ASSERT_FALSE(g->scenes().isLoaded("intro_held_target"));
    ASSERT_NE(g->scenes().activeScene(), nullptr);
    ASSERT_EQ(g->scenes().activeScene()->name(), "intro_held");
    EXPECT_FALSE(handle->isDone());
    EXPECT_FLOAT_EQ(handle->progress(), 0.9f);
    EXPECT_FALSE(intro->loaderHolder->activeSelf());

    intro->EnableScene();
    EXPECT_TRUE(intro->loaderHolder->activeSelf());
    ASSERT_TRUE(g.framesUntil([&] { return handle->isDone(); }, 5));
    ASSERT_NE(g->scenes().activeScene(), nullptr);
    EXPECT_EQ(g->scenes().activeScene()->name(), "intro_held_target");
    EXPECT_FALSE(g->scenes().isLoaded("intro_held"));  // replaced, not added
    EXPECT_EQ(g->scenes().sceneCount(), 1u);
}

TEST(IntroLoader, TheIconSpinsBackwardsAtItsSpeed) {
    testing_support::TestGame g;
    registerIntro("intro_spin", 90.0f);
    ASSERT_TRUE(g->scenes().loadSceneNow("intro_spin"));
    IntroLoader* intro = introIn(*g, "intro_spin");
    ASSERT_NE(intro, nullptr);
    g.frames(10, 0.1);  // 1 s: a quarter turn clockwise about the screen axis
    const engine::Vec3 x = intro->loaderIcon->localRotation() * engine::Vec3(1, 0, 0);
    EXPECT_NEAR(x.x, 0.0f, 0.02f);
    EXPECT_NEAR(x.y, -1.0f, 0.02f);
}
