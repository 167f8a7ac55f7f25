// The small display widgets: the loading bar, the segmented bar, the
// wobbling icon and the fading message line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/widgets/IconAnimationScript.h"
#include "game/widgets/ProgressBar.h"
#include "game/widgets/ProgressBarScript.h"
#include "game/widgets/UITextColorChangeScript.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "support/GameFixture.h"

using engine::SceneObject;

namespace {

// The time scale is shared static state, so a value left by an earlier test would carry over. It
// is set back to 1 in the constructor body, which runs after the member game has been built.
class Widgets : public ::testing::Test {
protected:
    Widgets() { engine::Time::setTimeScale(1.0f); }
    testing_support::TestGame game;
};

// --- the segmented bar ---

class SegmentedBar : public Widgets {
protected:
    // A bar of n segments among other objects, one of them hidden and one deeper down.
    game::ProgressBarScript& makeBar(int n, bool autoAnimation = false) {
        SceneObject& bar = game.scene().createObject("Bar");
        // The bar stays inactive while it is put together, so that switching it on last shows the
        // script its finished hierarchy, materials and autoAnimation flag. No frame is run here,
        // yet the tests read the collected children as soon as makeBar returns.
        bar.setActive(false);
        bar.createChild("Frame");
        for (int i = 0; i < n; ++i) {
            // Segment 1 goes under a nested group. The group is created between segments 0 and 2,
            // so the order in segments still matches the order of the hierarchy.
            SceneObject& parent = i == 1 ? bar.createChild("Group") : bar;
            SceneObject& seg = parent.createChild("ProgressIcon");
            seg.addComponent<engine::MeshRenderer>();
            if (i == 2) seg.setActive(false);
            segments.push_back(&seg);
        }
        auto& script = bar.addComponent<game::ProgressBarScript>();
        script.activeMaterial = engine::makeMaterial("on", {1, 1, 0, 1});
        script.inactiveMaterial = engine::makeMaterial("off", {0.2f, 0.2f, 0.2f, 1});
        script.autoAnimation = autoAnimation;
        bar.setActive(true);
        return script;
    }
    int lit(const game::ProgressBarScript& s) const {
        int count = 0;
        // Counts by comparing each renderer's shared material with the active one, which checks
        // what is displayed independently of the script's own litCount().
        for (SceneObject* seg : segments)
            count += seg->getComponent<engine::MeshRenderer>()->sharedMaterial() == s.activeMaterial;
        return count;
    }
    std::vector<SceneObject*> segments;
};

TEST_F(SegmentedBar, LightsTheShareOfItsSegments) {
    auto& bar = makeBar(20);
    ASSERT_EQ(bar.children.size(), 20u) << "hidden and deeper segments count too";
    struct Case {
        float percent;
        int lit;
    };
    // With 20 segments each stands for 5 %, and a started segment counts as lit: 2.5 % is half a
    // segment and lights 1, 5 % lights exactly 1, and 5.1 % is 1.02 segments and lights 2.
    for (const Case c : {Case{75, 15}, Case{0, 0}, Case{100, 20}, Case{2.5f, 1}, Case{5, 1}, Case{5.1f, 2}}) {
        bar.setProgressStatus(c.percent);
        EXPECT_EQ(lit(bar), c.lit) << c.percent << " %";
        EXPECT_EQ(bar.litCount(), c.lit);
    }
    // The two-argument form takes an amount and its total: 3 of 4 is 75 %, so 15 of 20 light up.
    bar.setProgressStatus(3, 4);
    EXPECT_EQ(lit(bar), 15);
    EXPECT_FLOAT_EQ(bar.currentFillPercent, 75.0f);
    // The first segments in hierarchy order are the lit ones.
    bar.setProgressStatus(50);
    // Half of 20 lights indices 0 to 9. Index 1 is the segment inside the group, so this also
    // shows that nesting doesn't push it to the end of the order.
    EXPECT_EQ(segments[1]->getComponent<engine::MeshRenderer>()->sharedMaterial(), bar.activeMaterial);
    EXPECT_EQ(segments[19]->getComponent<engine::MeshRenderer>()->sharedMaterial(), bar.inactiveMaterial);
}

TEST_F(SegmentedBar, FillsByItselfInFivePercentStepsAndStartsOver) {
    auto& bar = makeBar(10, true);
    // The first step is already taken when the bar is switched on. Each 0.1 s frame then adds 5:
    // five frames give 5 + 25 = 30, and fourteen more give 100.
    EXPECT_FLOAT_EQ(bar.currentFillPercent, 5.0f);
    game.frames(5, 0.1);
    EXPECT_FLOAT_EQ(bar.currentFillPercent, 30.0f);
    game.frames(14, 0.1);
    EXPECT_FLOAT_EQ(bar.currentFillPercent, 100.0f);
    EXPECT_EQ(lit(bar), 10);
    game.frames(1, 0.1);
    EXPECT_FLOAT_EQ(bar.currentFillPercent, 0.0f) << "shown full for one step, then empty";
}

// --- the loading bar ---

TEST_F(Widgets, TheLoadingBarFollowsItsLoadOnlyOnceGivenOne) {
    engine::SceneRegistry::add("widgets-next", [](engine::Scene&) {});
    SceneObject& o = game.scene().createObject("Loading");
    auto& slider = o.addComponent<engine::UiSlider>();
    auto& bar = o.addComponent<game::ProgressBar>();
    bar.slider = &slider;
    bar.setValue(0.4f);
    // With no load attached, running frames must leave a value set by hand alone.
    game.frames(2);
    EXPECT_FLOAT_EQ(bar.value(), 0.4f);

    auto op = game->scenes().loadSceneAsync("widgets-next", engine::LoadMode::Additive);
    // Holding back activation stops the load's progress at 0.9, which gives the test a steady
    // value to check before it lets the load finish.
    op->allowSceneActivation = false;
    // Attaching a load puts the bar back to 0 at once, before a frame has run, so the earlier 0.4
    // doesn't linger.
    bar.reset(op);
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    game.frames(2);
    EXPECT_FLOAT_EQ(bar.value(), 0.9f);
    op->allowSceneActivation = true;
    game.frames(2);
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
}

// --- the icon ---

TEST_F(Widgets, TheIconsSwingsDecayAndSettleAtZero) {
    game::IconAnimationScript icon;
    std::vector<float> targets;
    engine::Vec3 t(0, 0, icon.animationMagnitude);
    // Each target is the previous one reversed and cut to nine tenths: -45, 40.5, -36.45 and so
    // on. The 30th has size 45 × 0.9^29, about 2.12. The next would be about 1.91, but nextTarget
    // returns zero instead, which ends the loop.
    while (glm::length(t) > 0.0f) {
        targets.push_back(t.z);
        t = icon.nextTarget(t);
    }
    ASSERT_EQ(targets.size(), 30u);
    EXPECT_FLOAT_EQ(targets[0], -45.0f);
    EXPECT_NEAR(targets[1], 40.5f, 1e-4f);
    EXPECT_NEAR(targets.back(), 2.12f, 0.01f);
}

TEST_F(Widgets, TheIconWobblesAfterItsDelayAndRestsAtZero) {
    SceneObject& o = game.scene().createObject("Icon");
    auto& icon = o.addComponent<game::IconAnimationScript>();
    icon.timeInatervalBetweenAnimations = 1000.0f;  // one wobble only
    auto angle = [&] {
        // Euler angles may come back as 0 to 360, so a swing to -45 could read as 315. Folding the
        // upper half down keeps the minimum and maximum below meaningful.
        float z = engine::toEulerDegrees(o.localRotation()).z;
        return z > 180.0f ? z - 360.0f : z;
    };
    game.frames(2, 0.1);
    EXPECT_FALSE(icon.isAnimate) << "the first frame completes an empty wobble";
    EXPECT_NEAR(angle(), 0.0f, 1e-3f);

    game.frames(9, 0.1);  // past the start delay of 1 s
    ASSERT_TRUE(icon.isAnimate);
    float lowest = 0.0f, highest = 0.0f;
    // The cap of 3000 frames is 60 s of game time, so a wobble that fails to end fails the test
    // instead of hanging it.
    for (int i = 0; i < 3000 && icon.isAnimate; ++i) {
        game.frames(1, 0.02);
        lowest = std::min(lowest, angle());
        highest = std::max(highest, angle());
    }
    EXPECT_FALSE(icon.isAnimate) << "the wobble did not end";
    // The angle is sampled once a frame and can miss the exact peak of a swing, hence the wide
    // tolerance around the first two targets.
    EXPECT_NEAR(lowest, -45.0f, 1.6f);
    EXPECT_NEAR(highest, 40.5f, 1.6f);
    EXPECT_NEAR(angle(), 0.0f, 1.5f);
}

// --- the message line ---

TEST_F(Widgets, TheMessageLineFadesAndHidesAfterOneSecond) {
    SceneObject& o = game.scene().createObject("Hint");
    auto& text = o.addComponent<engine::UiText>();
    auto& line = o.addComponent<game::UITextColorChangeScript>();
    o.setActive(false);
    game.frames(1);

    // The line's object is inactive at this point, so setHint has to switch it on itself.
    line.setHint("Not enough money", engine::Color{1, 0, 0, 0.2f});
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(text.text(), "Not enough money");
    EXPECT_FLOAT_EQ(text.color.a, 1.0f) << "shown at full opacity whatever the colour's alpha";
    EXPECT_FLOAT_EQ(text.color.r, 1.0f);
    // 25 frames of 0.02 s are half of the one-second fade, so alpha has gone from 1 to 0.5. The
    // next 25 complete it and hide the object.
    game.frames(25, 0.02);
    EXPECT_NEAR(text.color.a, 0.5f, 1e-4f);
    EXPECT_TRUE(o.activeSelf());
    game.frames(25, 0.02);
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(Widgets, ANewMessageOnAFadingLineIsShownAtOnce) {
    SceneObject& o = game.scene().createObject("Hint");
    auto& text = o.addComponent<engine::UiText>();
    auto& line = o.addComponent<game::UITextColorChangeScript>();
    line.setHint("Bought!");
    game.frames(20, 0.02);
    // The first message is 0.4 s into its fade here. The second replaces its text and restarts
    // alpha at 1 without waiting for the fade to end.
    line.setHint("Not enough money");
    EXPECT_EQ(text.text(), "Not enough money");
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);
}

}  // namespace
