// Switching world objects off: the activator's radius round the player, the
// registration of an object, the detailed part of a bonus out of view, and
// objects kept off platforms they are not meant for.
#include <gtest/gtest.h>

#include "game/quality/DisableIfFarAway.h"
#include "game/quality/DisablingBonusesWhenNotVisible.h"
#include "game/quality/ItemActivator.h"
#include "game/quality/PlatformHider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"
#include "support/GameFixture.h"

using engine::SceneObject;

namespace {

// These tests put small objects into a test scene, step it frame by frame and look at which
// objects are still active. The fixture holds the game and the player, and its helpers make an
// activator with a given radius and items at given places. Most of the tests follow one path: an
// item joins the activator's list, frames pass, and the item is shown or hidden by its distance
// from the object tagged Player. Frames must run between a change and its check, because the
// switching happens as the game advances.
class Activation : public ::testing::Test {
protected:
    // The time scale is global, so a test that left it at 0 would otherwise stop the timers of the
    // next one.
    Activation() { engine::Time::setTimeScale(1.0f); }
    // Sets the fixture's player, which the tests move later, so it must be called before they use
    // that pointer. The frame at the end lets the activator start before items are added.
    game::ItemActivator& makeActivator(int radius) {
        player = &game.scene().createObject("Car");
        player->setTag("Player");
        auto& a = game.scene().createObject("Activator").addComponent<game::ItemActivator>();
        a.distanceFromPlayer = radius;
        game.frames(1);
        return a;
    }
    SceneObject& makeItem(const char* name, engine::Vec3 at) {
        SceneObject& o = game.scene().createObject(name);
        o.setWorldPosition(at);
        return o;
    }
    testing_support::TestGame game;
    SceneObject* player = nullptr;
};

TEST_F(Activation, ItemsWithinTheRadiusAreShownAndThoseBeyondHidden) {
    auto& activator = makeActivator(100);
    // Exactly 100 away with a radius of 100: the edge counts as inside. The next item, at 100.5,
    // is just outside, and the one at (30, 40) is 50 away.
    SceneObject& onTheEdge = makeItem("OnTheEdge", {100, 0, 0});
    SceneObject& beyond = makeItem("Beyond", {0, 0, -100.5f});
    SceneObject& nearby = makeItem("Nearby", {30, 40, 0});
    nearby.setActive(false);
    for (SceneObject* o : {&onTheEdge, &beyond, &nearby}) activator.add(*o);
    game.frames(2);
    EXPECT_TRUE(onTheEdge.activeSelf());
    EXPECT_FALSE(beyond.activeSelf());
    EXPECT_TRUE(nearby.activeSelf()) << "a hidden item that comes in range is shown";

    // The player drives away; items are judged by where they were registered.
    player->setWorldPosition({250, 0, 0});
    // The item now stands where the player is, yet it must be hidden: its registered place (100,
    // 0, 0) is 150 from the player, beyond the radius of 100.
    onTheEdge.setWorldPosition({250, 0, 0});
    game.frames(2);
    EXPECT_FALSE(onTheEdge.activeSelf());
    EXPECT_FALSE(nearby.activeSelf());
}

TEST_F(Activation, ADestroyedItemIsDroppedAndAnEmptyListKeepsCycling) {
    auto& activator = makeActivator(50);
    game.frames(5);  // cycling over nothing
    // Both items share one place, so distance cannot explain why one of them leaves the list.
    SceneObject& gone = makeItem("Gone", {10, 0, 0});
    SceneObject& kept = makeItem("Kept", {10, 0, 0});
    activator.add(gone);
    activator.add(kept);
    // Destroyed after it was added, so the list holds an entry for an object that is gone, and a
    // pass must drop it without losing its neighbour.
    game->destroy(&gone);
    game.frames(5);
    ASSERT_EQ(activator.activatorItems.size(), 1u);
    EXPECT_EQ(activator.activatorItems[0].item.get(), &kept);

    // Still cycling: the next pass hides the kept item once it is out of range.
    player->setWorldPosition({500, 0, 0});
    game.frames(2);
    EXPECT_FALSE(kept.activeSelf());
}

TEST_F(Activation, WithoutAPlayerNothingIsSwitchedUntilOneIsThere) {
    auto& activator = game.scene().createObject("Activator").addComponent<game::ItemActivator>();
    activator.distanceFromPlayer = 10;
    game.frames(1);
    SceneObject& far = makeItem("Far", {100, 0, 0});
    activator.add(far);
    game.frames(3);
    // At 100 away with a radius of 10 it would be hidden if there were a player, so staying active
    // shows that a pass without one leaves items alone.
    EXPECT_TRUE(far.activeSelf());
    // The player is found by its tag, not its name, and the search must go on after start-up for a
    // late one to be noticed.
    game.scene().createObject("LateCar").setTag("Player");
    game.frames(2);
    EXPECT_FALSE(far.activeSelf());
}

TEST_F(Activation, AnObjectRegistersItselfAtItsPositionAfterATenthOfASecond) {
    auto& activator = makeActivator(20);
    SceneObject& tree = makeItem("Tree", {5, 0, 0});
    auto& disabler = tree.addComponent<game::DisableIfFarAway>();
    disabler.itemActivatorObject = &activator.object();
    disabler.registerAtStart = true;
    SceneObject& idle = makeItem("Idle", {5, 0, 0});
    // This one is given its activator but not told to register, so it must stay off the list.
    idle.addComponent<game::DisableIfFarAway>().activationScript = &activator;
    // At 0.02 s a frame, four frames make 0.08 s, short of the 0.1 s delay; the three further on
    // bring it to 0.14 s.
    game.frames(4);
    EXPECT_TRUE(activator.activatorItems.empty()) << "registered before 0.1 s";
    // Moved during the delay, so the recorded position shows that it is read on registering and
    // not at the start.
    tree.setWorldPosition({500, 0, 0});
    game.frames(3);
    ASSERT_EQ(activator.activatorItems.size(), 1u) << "only the object asked to register is on the list";
    EXPECT_EQ(activator.activatorItems[0].item.get(), &tree);
    EXPECT_EQ(activator.activatorItems[0].itemPos, engine::Vec3(500, 0, 0));
}

TEST_F(Activation, TheBonusesDetailFollowsItsVisibility) {
    SceneObject& bonus = game.scene().createObject("Bonus");
    auto& renderer = bonus.addComponent<engine::MeshRenderer>();
    SceneObject& detail = bonus.createChild("LOD0");
    // The script sits on the bonus and switches only the child, so it stays active itself and can
    // bring the detail back.
    bonus.addComponent<game::DisablingBonusesWhenNotVisible>().lod0 = &detail;
    game.frames(1);
    EXPECT_TRUE(detail.activeSelf());
    renderer.setVisible(false);
    game.frames(1);
    EXPECT_FALSE(detail.activeSelf());
    renderer.setVisible(true);
    game.frames(1);
    EXPECT_TRUE(detail.activeSelf());
}

TEST_F(Activation, PlatformHiderDecidesEachPlatformByItsOwnFlag) {
    // Used without a scene object, since shownOn needs just the flags and a platform name. The
    // checks show that desktop and null both follow showInEditor.
    game::PlatformHider h;
    h.showInAndroid = false;
    EXPECT_FALSE(h.shownOn("android"));
    EXPECT_TRUE(h.shownOn("ios"));
    EXPECT_TRUE(h.shownOn("desktop"));
    h.showInAndroid = true;
    h.showInEditor = false;
    EXPECT_TRUE(h.shownOn("android"));
    EXPECT_FALSE(h.shownOn("desktop"));
    EXPECT_FALSE(h.shownOn("null"));

    // Removed as it comes alive, before its first frame.
    SceneObject& o = game.scene().createObject("DevOnly");
    // Made inactive first so that the flag is in place when the component wakes; on an active
    // object it could wake with the default flag.
    o.setActive(false);
    o.addComponent<game::PlatformHider>().showInEditor = false;
    o.setActive(true);
    // No frame has run since the object was switched on, so the removal must happen during
    // setActive itself.
    EXPECT_FALSE(o.activeSelf());
}

}  // namespace
